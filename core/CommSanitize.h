#pragma once
// Sanitising of typed input before it is stored.
#include <QString>

namespace Comm {

// ---- Input sanitising ----
// Swaps SQL-significant ASCII characters for full-width look-alikes, drops carets and backquotes.
QString SanitizeInput(const QString& text);
// The same, keeping "(", ")", "+", "-" and "/" (names, codes and passwords).
QString SanitizeInputKeepMath(const QString& text);

}  // namespace Comm
