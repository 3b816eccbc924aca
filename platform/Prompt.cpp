#include "platform/Prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
Prompt::Handler g_promptHandler;

QWidget* parentWindow() { return QApplication::activeWindow(); }

Prompt::Reply realDialog(const Prompt::Request& r) {
    using Prompt::Kind;
    Prompt::Reply reply;
    switch (r.kind) {
        case Kind::Info:
            QMessageBox::information(parentWindow(), r.caption, r.text, QMessageBox::Ok);
            reply.answer = Prompt::Answer::Yes;
            break;
        case Kind::Ask: {
            const auto b = QMessageBox::question(parentWindow(), r.caption, r.text,
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            reply.answer = b == QMessageBox::Yes ? Prompt::Answer::Yes : Prompt::Answer::No;
            break;
        }
        case Kind::AskYesNoCancel: {
            const auto b = QMessageBox::question(parentWindow(), r.caption, r.text,
                                                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                 QMessageBox::Cancel);
            reply.answer = b == QMessageBox::Yes  ? Prompt::Answer::Yes
                           : b == QMessageBox::No ? Prompt::Answer::No
                                                  : Prompt::Answer::Cancel;
            break;
        }
        case Kind::OpenFile:
            reply.path = QFileDialog::getOpenFileName(parentWindow(), r.text, r.dir, r.filter);
            break;
        case Kind::SaveFile:
            reply.path = QFileDialog::getSaveFileName(parentWindow(), r.text, r.dir, r.filter);
            break;
        case Kind::Folder:
            reply.path = QFileDialog::getExistingDirectory(parentWindow(), r.text, r.dir);
            break;
    }
    return reply;
}

Prompt::Reply run(const Prompt::Request& r) { return g_promptHandler ? g_promptHandler(r) : realDialog(r); }
}  // namespace

namespace Prompt {

void Info(const QString& text) { run({Kind::Info, kInfoCaption, text, {}, {}}); }

void InfoWithCaption(const QString& caption, const QString& text) {
    run({Kind::Info, caption, text, {}, {}});
}

bool Ask(const QString& text) { return run({Kind::Ask, kAskCaption, text, {}, {}}).answer == Answer::Yes; }

bool AskWithCaption(const QString& caption, const QString& text) {
    return run({Kind::Ask, caption, text, {}, {}}).answer == Answer::Yes;
}

Answer AskYesNoCancel(const QString& text) {
    return run({Kind::AskYesNoCancel, kAskCaption, text, {}, {}}).answer;
}

QString OpenFile(const QString& title, const QString& dir, const QString& filter) {
    return run({Kind::OpenFile, {}, title, dir, filter}).path;
}

QString SaveFile(const QString& title, const QString& dir, const QString& filter) {
    return run({Kind::SaveFile, {}, title, dir, filter}).path;
}

QString Folder(const QString& title, const QString& dir) {
    return run({Kind::Folder, {}, title, dir, {}}).path;
}

Handler setHandler(Handler handler) {
    Handler old = std::move(g_promptHandler);
    g_promptHandler = std::move(handler);
    return old;
}

}  // namespace Prompt
