#pragma once
// The cash and bank book: cash documents (receipts "XJ", payments "XC", transfers "XZ") saved pending
// and audited into jxc_xjyh, the accounts of jxc_yhzh with their opening rows, and the voucher
// figures. Every write is one transaction with its recomputes: a refusal (Comm::Refusal with the
// message) or a failure leaves rows and balances as they were.

#include <QString>
#include <QStringList>
#include <array>

namespace Comm {

struct CashDocument {
    QString kind;       // "XJ" receipt, "XC" payment, "XZ" transfer
    QString date;       // "yyyy-MM-dd"
    QString account;    // the receipt's or payment's account; a transfer's out account
    QString inAccount;  // a transfer's in account
    QString staff;      // u_name
    QString note;       // as typed
    double amount = 0;  // as entered: the payment and the transfer's out-row store it negated
};

// The ledger kind of a document's prefix: "现金银行收款", "现金银行付款", "现金银行转账".
QString CashKindText(const QString& prefix);
// Saves a new pending document under the next number of its prefix and date, drawn inside the
// transaction, and returns the number. A transfer over the out account's audited balance, read
// inside, is refused with "转出的金额不能大于出款账户中的金额！".
QString SaveCashDocument(const CashDocument& doc);
// Rewrites the pending receipt or payment row `id` (date, staff, amount, account, remark); the
// number and the operator stay. False when the row is gone or was audited meanwhile.
bool ModifyCashDocument(qint64 id, const CashDocument& doc);
// Deletes every row of a pending document (both rows of a transfer). False when the number holds no
// row or an audited one.
bool DeleteCashDocument(const QString& number);
// Sets every row of the number audited; each row that starts counting moves its account's later
// balances by its amount (Comm::ShiftCashLedger). False when no row carries the number.
bool AuditCashDocument(const QString& number);
// Sets a cash document ("XC", "XJ", "XZ") pending again, moving its accounts back; other numbers are
// refused with "只能取消审核出款、入款和转账信息！". False when no row carries the number.
bool CancelCashAudit(const QString& number);
bool CashAuditCancellable(const QString& number);

struct CashAccount {
    QString type, name, note;
    double opening = 0;
    QString date;  // the opening row's date when adding
};
// Whether the account has any row but its opening row.
bool CashAccountHasBusiness(const QString& name);
// Adds the account with its audited opening row. Refused: "账户名称或账户类型不能重复！".
void AddCashAccount(const CashAccount& account);
// Changes the account `id`: type, name and remark, and its opening amount only while it has no
// business (read inside); the opening row follows, every ledger row of the old name takes the new one
// and the account is recomputed from its opening row. "现金" and duplicates are refused.
void ModifyCashAccount(qint64 id, const CashAccount& account);
// Sets the opening amount of the account `id` and recomputes the account from its opening row.
void SetCashOpening(qint64 id, double amount);
// Deletes the account `id` with its opening row. Refused: "“现金”不能删除！",
// "该账户已发生过业务，不能删除！".
void DeleteCashAccount(qint64 id);
// Recomputes one account from a date in a transaction of its own.
void RecomputeCashAccount(const QString& account, const QString& fromDate);

// A voucher's amount spread over its boxes: 分, 角, 元, 十, 百, 千, 万, 十万, 百万, 千万, 亿, 十亿. The
// digit text is the amount as "#.00" (no zero before the point); the currency symbol stands in the box
// above the highest character and the boxes above it stay empty.
using VoucherBoxes = std::array<QString, 12>;
QString VoucherDigitText(double amount);
VoucherBoxes VoucherDigits(const QString& digitText, const QString& symbol);
// The names of the twelve box variables in the same order.
const QStringList& VoucherBoxNames();

}  // namespace Comm
