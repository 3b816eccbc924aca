#pragma once
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

// Every message box and file chooser goes through here, so tests can answer them in order and
// see what the user would have seen.
namespace Prompt {

inline const QString kInfoCaption = QStringLiteral("系统提示");
inline const QString kAskCaption = QStringLiteral("信息提醒");

enum class Kind { Info, Ask, AskYesNoCancel, OpenFile, SaveFile, Folder };
enum class Answer { Yes, No, Cancel };

struct Request {
    Kind kind;
    QString caption;
    QString text;    // message, or the chooser's title
    QString dir;     // choosers: starting folder or file
    QString filter;  // file choosers: name filter
};

// What a handler returns: `answer` for questions, `path` for choosers (empty = cancelled).
struct Reply {
    Answer answer = Answer::No;
    QString path;
};

// Notice with caption "系统提示" and an OK button.
void Info(const QString& text);
// Notice with another caption.
void InfoWithCaption(const QString& caption, const QString& text);
// Yes/no question with caption "信息提醒"; true for yes.
bool Ask(const QString& text);
// Yes/no question under another caption.
bool AskWithCaption(const QString& caption, const QString& text);
Answer AskYesNoCancel(const QString& text);

// File and folder choosers; empty text when the user cancels.
QString OpenFile(const QString& title, const QString& dir, const QString& filter);
QString SaveFile(const QString& title, const QString& dir, const QString& filter);
QString Folder(const QString& title, const QString& dir);

// The box a notice or question shows, not yet shown: Enter answers the first button (是/确定), Esc
// the last (否 or 取消; a notice's only button).
std::unique_ptr<QMessageBox> MessageBox(const Request& request, QWidget* parent = nullptr);
// The answer of a box that was closed by a button (Esc included).
Answer AnswerOf(const QMessageBox& box);

using Handler = std::function<Reply(const Request&)>;
// Replaces the real dialogs (tests). nullptr restores them. Returns the previous handler.
Handler setHandler(Handler handler);

}  // namespace Prompt
