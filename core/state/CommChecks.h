#pragma once
// Hooks that documents pass before save, audit and cancel-audit.
#include <QString>

namespace Comm {

// ---- Check hooks before save, audit and cancel-audit: "ok" lets the caller go on, any other
// text is shown under "系统提示" and stops it. ----
QString CheckDocumentDate(const QString& docNo, const QString& docDate);
QString CheckCancelAudit(const QString& docNo);

}  // namespace Comm
