#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/Prompt.h"

// Answers prompts and modal windows in the order a test scripts them and records what was shown.
// Anything unscripted fails the test at once and is answered "no"/cancel, so nothing waits for a click.
class UiScript {
public:
    UiScript();
    ~UiScript();
    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;

    // Expects a notice; with text, its text must be exactly that.
    UiScript& info(const QString& expectedText = {});
    // The same, and runs `then` once it is answered (what the person does while the box is up).
    UiScript& info(const QString& expectedText, std::function<void()> then);
    // Expects a yes/no question and answers it.
    UiScript& ask(bool yes, const QString& expectedText = {});
    UiScript& askYesNoCancel(Prompt::Answer answer, const QString& expectedText = {});
    // Expects a notice or question and answers it with a key on the box the program would show, as a
    // person does: Enter takes the default button, Esc the escape button.
    UiScript& enter(const QString& expectedText = {});
    UiScript& esc(const QString& expectedText = {});
    // Expects a file or folder chooser and answers with `path` (empty: cancelled).
    UiScript& choose(const QString& path);
    // Expects a modal window (by objectName when given) and runs `body` in place of its event loop.
    UiScript& modal(const QString& objectName, std::function<int(QDialog&)> body);

    // Every prompt shown, as "caption|text".
    const QStringList& shown() const { return m_shown; }
    QString lastText() const { return m_lastText; }
    // The starting folder or suggested file of the last chooser.
    QString lastSuggestion() const { return m_lastSuggestion; }
    bool finished() const { return m_steps.empty(); }
    // Drops the steps not yet used (a test that stops early on purpose).
    void clear() { m_steps.clear(); }

private:
    struct Step {
        bool isModal = false;
        Prompt::Kind kind = Prompt::Kind::Info;
        QString expected;
        Prompt::Reply reply;
        std::function<int(QDialog&)> body;
        int key = 0;  // answered by this key on the real box
        std::function<void()> then;
    };
    UiScript& byKey(int key, const QString& expectedText);
    static Prompt::Reply pressOnBox(const Prompt::Request& r, int key);
    Prompt::Reply onPrompt(const Prompt::Request& r);
    int onModal(QDialog& d);

    std::deque<Step> m_steps;
    QStringList m_shown;
    QString m_lastText;
    QString m_lastSuggestion;
    Prompt::Handler m_oldPrompt;
};
