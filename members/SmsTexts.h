#pragma once
#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace Members {

// The placeholder help of the SMS settings and of the composer (which fills fewer of them).
QStringList SmsSettingsHelp();
QStringList SmsComposerHelp();
// Keeps a multi-line field at most `maxChars` characters long as it is typed or pasted.
void LimitPlainText(QPlainTextEdit* edit, int maxChars);

}  // namespace Members
