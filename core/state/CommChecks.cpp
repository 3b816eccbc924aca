/*
 * Both hooks ignore their arguments and answer "ok", so neither stops its caller.
 */
#include "core/state/CommChecks.h"

namespace Comm {

// ---- Check hooks ----

QString CheckDocumentDate(const QString&, const QString&) { return QStringLiteral("ok"); }
QString CheckCancelAudit(const QString&) { return QStringLiteral("ok"); }

}  // namespace Comm
