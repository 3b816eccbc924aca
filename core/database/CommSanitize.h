#pragma once
// Sanitising of typed input before it is stored.
#include <QString>
#include <QStringList>

namespace Comm {

// ---- Input sanitising ----
// Swaps SQL-significant ASCII characters for full-width look-alikes, drops carets and backquotes.
QString SanitizeInput(const QString& text);
// The same, keeping "(", ")", "+", "-" and "/" (names, codes and passwords).
QString SanitizeInputKeepMath(const QString& text);

// The forms a typed search text is looked for in: as typed (trimmed), and as each sanitiser would
// have stored it, so a stored text is found both by itself and by what was typed when it was saved.
// Empty for a blank text. Bind them as values: nothing needs removing from them.
QStringList SearchForms(const QString& typed);

}  // namespace Comm
