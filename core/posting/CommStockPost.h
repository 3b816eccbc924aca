#pragma once
// Postings of the stock documents that move goods between or within warehouses without touching the
// goods-wide totals: the transfer (DB). Each runs inside its caller's audit transaction (a savepoint
// when the caller holds one), after the header was marked audited.

#include <QString>

namespace Comm {

// The audited transfer `docNo` of jxc_kcdbd/jxc_dbsp: per line an incoming row in ck_in and an
// outgoing row in ck_out ("db"), the stock rows of both warehouses (a missing one made at the line
// price), the month totals, each touched card recomputed once and the log line. g_kc stays.
void PostTransfer(const QString& docNo);

}  // namespace Comm
