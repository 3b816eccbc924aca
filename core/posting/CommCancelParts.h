#pragma once
// Pieces the cancel routines share (CommCancelTrade.cpp, CommCancelStock.cpp); not for other callers.

#include <QString>
#include <functional>
#include <optional>

#include "core/database/DBO.h"
#include "core/posting/CommCancel.h"

namespace Comm::CancelParts {

// Shows a refusal under "系统提示" and returns it.
CancelResult refuse(CancelStatus status, const QString& text);
// The right of the kind; nullopt when the operator holds it.
std::optional<CancelResult> rightStop(const QString& module, int position, const QString& noRightText);
// The cancel hook; nullopt when it answers "ok".
std::optional<CancelResult> hookStop(const QString& docNo);
// The hook's answer without showing it ("ok" lets the cancel go on).
QString hookAnswer(const QString& docNo);
// The confirmation question, skipped during a bulk cancel; nullopt when it may go on.
std::optional<CancelResult> confirmStop(const QString& question);
// The stock test of a cancel that takes goods out again: a question while stock may go below zero
// (csKc), else a refusal; nullopt when there is enough or the answer was yes (`accepted` then says
// whether the user agreed to a shortage).
std::optional<CancelResult> shortageStop(const QString& docNo, const QString& ckSn, const QString& kind,
                                         bool* accepted = nullptr);
// The same test again inside the cancel's transaction, where nothing may be asked: a shortage the user
// did not agree to before (stock sold meanwhile) refuses the cancel (Comm::Refusal).
void recheckShortage(const QString& docNo, const QString& ckSn, const QString& kind, bool accepted);

// The text of a number that is not (or no longer) an audited document.
QString notAuditedText(const QString& docNo);
// Whether `table` holds an audited header (`statusColumn` 1) with the number in `keyColumn`.
bool isAudited(const QString& table, const QString& keyColumn, const QString& statusColumn,
               const QString& docNo);

// Runs the reversal as one transaction; on success cancelAuditResult := "ok".
CancelResult commitCancel(const std::function<void()>& reversal);

// Deletes the goods-ledger rows that `condition` selects and recomputes each stock card they stood
// on once, from the earliest date removed. Recomputing per removed row while the document's other
// rows of the same card are still there would leave that card wrong.
void removeGoodsLedgerRows(const QString& condition, const DBO::Params& params);
// g_pjjj := the goods-wide average cost, or `price` when no book stock is left; never below 0.
void restoreGoodsAverage(const QString& gSn, double price);

// Deletes the expense and income rows (jxc_yyfy) whose note names the document and, with
// `byNumberToo`, those that carry its number.
void removeExpenseRows(const QString& docNo, bool byNumberToo);

}  // namespace Comm::CancelParts
