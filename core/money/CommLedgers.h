#pragma once
// The money ledgers with a running balance on every row: receivables and payables of members and
// suppliers (jxc_ysyfk), their invoice ledger (jxc_fpdjb) and the cash and bank journal (jxc_xjyh).
// Rows run in (date text, id) order; whoever adds, changes or removes a row recomputes its ledger
// from that row on. Amounts cross these routines as plain decimal text; "0" when there is none.

#include <QString>

namespace Comm {

// Latest balance of the party on one side ("kh" customers, "ghs" suppliers), rounded to the total
// decimals.
QString LedgerBalance(const QString& party, const QString& type);
// Balance just before a row being booked: the newest row dated on or before `date`, and with an id
// below `beforeId` unless that is "0" or empty. Unrounded.
QString LedgerBalanceBefore(const QString& party, const QString& type, const QString& beforeId,
                            const QString& date);
// Rewrites k_ljje forward from `fromDate`, or from the row position (fromDate, fromId) when fromId
// is above 0, so rows before that position on the same date are not rewritten. For suppliers the
// final balance is mirrored into ghs_lwje.
void RecomputeLedger(const QString& party, const QString& type, const QString& fromDate, qint64 fromId = 0);

// The same over the audited rows of the invoice ledger (no mirror column).
QString InvoiceBalanceBefore(const QString& party, const QString& type, const QString& beforeId,
                             const QString& date);
void RecomputeInvoiceLedger(const QString& party, const QString& type, const QString& fromDate,
                            qint64 fromId = 0);

// Refuses (Comm::Refusal "收款账户不存在！") an account name the account list jxc_yhzh does not hold:
// money booked there would sit where no list, filter or recompute finds it.
void RequireCashAccount(const QString& account);
// Latest balance of a cash or bank account over its audited rows, unrounded.
QString CashBalance(const QString& account);
// Rewrites xj_ljje of the account's audited rows forward; unaudited rows keep theirs.
void RecomputeCashLedger(const QString& account, const QString& fromDate, qint64 fromId = 0);
// The row `id` of the account, dated `date`, with xj_je `amount`, has just been audited (`counting`)
// or set pending: its balance becomes the one before it plus the amount, and every later audited row
// moves by the amount (back by it when set pending; the row keeps its balance, as pending rows do).
// The same figures as RecomputeCashLedger from that row while the later balances are running sums,
// as every write leaves them, in one in-place pass; a repair recomputes.
void ShiftCashLedger(const QString& account, const QString& date, qint64 id, double amount, bool counting);

// Removes the money rows a document left and recomputes every balance after them: its cash rows
// (with `cashNotesNamingIt` also those whose note names it), its party-ledger rows and those booked
// against it (gl_djh2: receipts and payments for it, a registration's write-off), the write-off rows
// of those registrations with their discount-goods rows, and its invoice rows. Each party, account
// and invoice ledger touched is recomputed from its earliest removed date. Runs inside the caller's
// transaction (a savepoint of it): all of it or nothing.
void RemoveDocumentMoneyRows(const QString& docNo, bool cashNotesNamingIt = false);

}  // namespace Comm
