/*
 * Stands in for the person at prompts and modal windows by installing handlers for both while the
 * object lives. The scripting methods append steps to one queue; onPrompt and onModal take them
 * from the front, so prompts and windows share a single order. A matching step gives a ready
 * reply, runs a body on the dialog, or sends a key to a real message box. Something that does not
 * match fails the test and leaves the queue as it was. Steps still queued at destruction fail the
 * test too.
 */
#include "tests/support/UiScript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include "platform/Modal.h"

namespace {
const char* kindName(Prompt::Kind k) {
    switch (k) {
        case Prompt::Kind::Info:
            return "Info";
        case Prompt::Kind::Ask:
            return "Ask";
        case Prompt::Kind::AskYesNoCancel:
            return "AskYesNoCancel";
        case Prompt::Kind::OpenFile:
            return "OpenFile";
        case Prompt::Kind::SaveFile:
            return "SaveFile";
        case Prompt::Kind::Folder:
            return "Folder";
    }
    return "?";
}
bool isChooser(Prompt::Kind k) {
    return k == Prompt::Kind::OpenFile || k == Prompt::Kind::SaveFile || k == Prompt::Kind::Folder;
}
bool isMessage(Prompt::Kind k) { return !isChooser(k); }
}  // namespace

UiScript::UiScript() {
    // Both handlers capture this, so the destructor must replace them before the object is gone.
    m_oldPrompt = Prompt::setHandler([this](const Prompt::Request& r) { return onPrompt(r); });
    Modal::setHandler([this](QDialog& d) { return onModal(d); });
}

UiScript::~UiScript() {
    Prompt::setHandler(m_oldPrompt);
    Modal::setHandler(nullptr);
    if (!m_steps.empty()) ADD_FAILURE() << m_steps.size() << " scripted prompt(s) or window(s) never came";
}

UiScript& UiScript::info(const QString& expectedText, std::function<void()> then) {
    info(expectedText);
    // The call above has just appended the step, so back() is the one to extend.
    m_steps.back().then = std::move(then);
    return *this;
}

UiScript& UiScript::info(const QString& expectedText) {
    // The braces fill Step in declaration order: isModal, kind, expected, reply, body. key stays 0
    // and then stays empty.
    m_steps.push_back({false, Prompt::Kind::Info, expectedText, {Prompt::Answer::Yes, {}}, {}});
    return *this;
}

UiScript& UiScript::ask(bool yes, const QString& expectedText) {
    m_steps.push_back(
        {false, Prompt::Kind::Ask, expectedText, {yes ? Prompt::Answer::Yes : Prompt::Answer::No, {}}, {}});
    return *this;
}

UiScript& UiScript::askYesNoCancel(Prompt::Answer answer, const QString& expectedText) {
    m_steps.push_back({false, Prompt::Kind::AskYesNoCancel, expectedText, {answer, {}}, {}});
    return *this;
}

UiScript& UiScript::enter(const QString& expectedText) { return byKey(Qt::Key_Return, expectedText); }

UiScript& UiScript::esc(const QString& expectedText) { return byKey(Qt::Key_Escape, expectedText); }

UiScript& UiScript::byKey(int key, const QString& expectedText) {
    Step step;
    step.expected = expectedText;
    // A non-zero key makes onPrompt accept any message kind and take the reply from the button
    // pressed, so kind and reply keep their defaults.
    step.key = key;
    m_steps.push_back(std::move(step));
    return *this;
}

Prompt::Reply UiScript::pressOnBox(const Prompt::Request& r, int key) {
    // A desktop hands the activation back to the window under a box once the box closes; the
    // offscreen platform does not, so the test does what the window system would.
    const QPointer<QWidget> under = QApplication::activeWindow();
    const std::unique_ptr<QMessageBox> box = Prompt::MessageBox(r);
    // Declared after the box, so it runs while the box still exists, on the failing return as
    // well, and only after the answer has been read. The QPointer turns null if the window under
    // the box is deleted meanwhile.
    const auto giveBack = qScopeGuard([&] {
        box->hide();
        if (!under || !under->isVisible()) return;
        under->activateWindow();
        (void)QTest::qWaitForWindowActive(under);
    });
    box->show();
    if (!QTest::qWaitForWindowExposed(box.get())) ADD_FAILURE() << "the box did not show";
    // The key reaches the button that has the box's focus first, as a person's key would.
    QWidget* target = box->focusWidget() ? box->focusWidget() : box.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
    if (!box->clickedButton()) {
        ADD_FAILURE() << "the key answered nothing: " << r.text.toStdString();
        return {Prompt::Answer::Cancel, {}};
    }
    return {Prompt::AnswerOf(*box), {}};
}

UiScript& UiScript::choose(const QString& path) {
    // OpenFile stands for every chooser here, since onPrompt lets it match SaveFile and Folder
    // requests too.
    m_steps.push_back({false, Prompt::Kind::OpenFile, {}, {Prompt::Answer::Yes, path}, {}});
    return *this;
}

UiScript& UiScript::modal(const QString& objectName, std::function<int(QDialog&)> body) {
    // The kind is only a filler: onPrompt rejects a modal step before comparing kinds. expected
    // holds the object name instead of a text.
    m_steps.push_back({true, Prompt::Kind::Info, objectName, {}, std::move(body)});
    return *this;
}

Prompt::Reply UiScript::onPrompt(const Prompt::Request& r) {
    // Recorded before matching, so unscripted prompts appear in shown() as well.
    m_shown << r.caption + QLatin1Char('|') + r.text;
    m_lastText = r.text;
    if (isChooser(r.kind)) m_lastSuggestion = r.dir;
    // An enter() step matches Info, Ask and AskYesNoCancel but no chooser; an ask() step matches
    // Ask alone.
    const bool kindMatches =
        !m_steps.empty() && !m_steps.front().isModal &&
        (m_steps.front().key
             ? isMessage(r.kind)
             : m_steps.front().kind == r.kind || (isChooser(m_steps.front().kind) && isChooser(r.kind)));
    if (!kindMatches) {
        ADD_FAILURE() << "unscripted " << kindName(r.kind) << " prompt: " << r.text.toStdString();
        return {Prompt::Answer::Cancel, {}};
    }
    // Removed before any callback runs, so a prompt raised from within one meets the next step
    // rather than this one again.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    if (!step.expected.isEmpty()) {
        EXPECT_EQ(r.text.toStdString(), step.expected.toStdString());
    }
    // Runs before the reply is returned, while the code that asked is still waiting for it.
    if (step.then) step.then();
    if (step.key) return pressOnBox(r, step.key);
    return step.reply;
}

int UiScript::onModal(QDialog& d) {
    if (m_steps.empty() || !m_steps.front().isModal) {
        ADD_FAILURE() << "unscripted modal window: " << d.objectName().toStdString();
        return QDialog::Rejected;
    }
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    if (!step.expected.isEmpty()) {
        EXPECT_EQ(d.objectName().toStdString(), step.expected.toStdString());
    }
    // As with a box: once the window closes the desktop hands the activation back to the one under it.
    const QPointer<QWidget> under = QApplication::activeWindow();
    // Runs after the body has produced its result. It does nothing when the dialog itself was the
    // active window or the earlier window is active already.
    const auto giveBack = qScopeGuard([&] {
        if (!under || !under->isVisible() || under == &d || QApplication::activeWindow() == under) return;
        under->activateWindow();
        (void)QTest::qWaitForWindowActive(under);
    });
    return step.body ? step.body(d) : QDialog::Rejected;
}
