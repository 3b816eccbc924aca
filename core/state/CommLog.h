#pragma once
// The operation log (jxc_log).
#include <QString>

namespace Comm {

// ---- Operation log ----
// Appends one jxc_log row: now as "yyyy-MM-dd HH:mm:ss", adminName, the sentence.
void WriteLog(const QString& sentence);

}  // namespace Comm
