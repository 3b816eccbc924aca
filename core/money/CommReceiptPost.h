#pragma once
// Posting of saved customer receipts (SK) and supplier payments (FK) of jxc_ysyfk_dj: the ledger row,
// a write-off row with its discount-goods row when the document rounds off an amount, the audit mark,
// the cash/bank row and the log line, all in one transaction (a savepoint inside the caller's).

#include <QString>

namespace Comm {

void PostReceipt(const QString& docNo);
void PostPayment(const QString& docNo);
// The same rows and log line without the audit check and mark, for an audit that re-reads and marks
// the registration itself inside its transaction (Comm::AuditDocument).
void PostReceiptRows(const QString& docNo);
void PostPaymentRows(const QString& docNo);

}  // namespace Comm
