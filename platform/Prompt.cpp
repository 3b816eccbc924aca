/*
 * Turns notices, questions and file choosers into a Request and sends it through run(), which
 * gives it to the installed handler or else to the real Qt dialogs. The public functions then take
 * from the Reply the one field their kind uses: the answer for questions, the path for choosers.
 * Building a box and reading its clicked button are separate public steps, so both can be used
 * without the blocking exec() between them. The handler is a single global without locking.
 */
#include "platform/Prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
Prompt::Handler g_promptHandler;

// Null while no window of the application is active; the dialog then opens without a parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

Prompt::Reply realDialog(const Prompt::Request& r) {
    using Prompt::Kind;
    // A chooser leaves the answer at its default No, and a question leaves the path empty.
    Prompt::Reply reply;
    switch (r.kind) {
        case Kind::Info:
        case Kind::Ask:
        case Kind::AskYesNoCancel: {
            const std::unique_ptr<QMessageBox> box = Prompt::MessageBox(r, parentWindow());
            box->exec();
            reply.answer = Prompt::AnswerOf(*box);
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

// Captions are already filled in here, so a handler receives the same request the real dialog
// would show.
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

std::unique_ptr<QMessageBox> MessageBox(const Request& r, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(r.caption);
    box->setText(r.text);
    switch (r.kind) {
        case Kind::Ask:
            box->setIcon(QMessageBox::Question);
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(QMessageBox::Yes);
            box->setEscapeButton(QMessageBox::No);
            break;
        case Kind::AskYesNoCancel:
            box->setIcon(QMessageBox::Question);
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box->setDefaultButton(QMessageBox::Yes);
            // Esc must stay distinct from No here: AnswerOf turns it into Cancel, while in a plain
            // yes/no box Esc means No.
            box->setEscapeButton(QMessageBox::Cancel);
            break;
        default:
            box->setIcon(QMessageBox::Information);
            box->setStandardButtons(QMessageBox::Ok);
            box->setDefaultButton(QMessageBox::Ok);
            box->setEscapeButton(QMessageBox::Ok);
            break;
    }
    return box;
}

Answer AnswerOf(const QMessageBox& box) {
    // A notice's Ok counts as Yes. A box closed without a clicked button has no standard button to
    // report and falls to the default, Cancel.
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
        case QMessageBox::Ok:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

Handler setHandler(Handler handler) {
    Handler old = std::move(g_promptHandler);
    g_promptHandler = std::move(handler);
    return old;
}

}  // namespace Prompt
