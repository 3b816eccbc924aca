#pragma once
// Expense and income vouchers (jxc_yyfy) with their types (jxc_fylx) and departments (jxc_dept), and
// the fixed-asset movements (jxc_gdzc). Every write is one transaction: a refusal (Comm::Refusal with
// its message) or a failure leaves the tables and the cash ledger as they were.

#include <QString>

namespace Finance {

// The account of a voucher that is booked to no account: its audit only marks it.
inline const QString kNoAccount = QStringLiteral("不记入账户");

struct ExpenseVoucher {
    bool income = false;  // "SR" income, else "FY" expense
    QString date;         // "yyyy-MM-dd"
    QString type;         // fy_lx, by name
    QString staffSn, deptSn;
    QString account;    // yh_name or kNoAccount
    QString note;       // as typed; trimmed and sanitised when stored
    double amount = 0;  // as entered: an expense is stored negated
};

// Saves a new pending voucher under the next "FY"/"SR" number of its date, drawn inside the
// transaction, and returns the number.
QString SaveExpenseVoucher(const ExpenseVoucher& v);
// Rewrites the pending voucher `id` (date, type, staff, department, account, amount, remark); its
// number stays. False when it is gone or was audited meanwhile.
bool ModifyExpenseVoucher(qint64 id, const ExpenseVoucher& v);
// Deletes the pending voucher of that number. False when none is pending under it.
bool DeleteExpenseVoucher(const QString& number);
// Audits the voucher: marks it and, unless it is booked to no account, appends its "费用付款" or
// "收入收款" cash row and recomputes the account. The flag is read inside: false, and nothing posted,
// when the voucher is gone or already audited.
bool AuditExpenseVoucher(const QString& number);
// Sets an audited voucher pending again and removes its cash rows. Numbers not of an "FY" or "SR"
// voucher (a stock audit's cost difference) are refused with "只能取消审核费用和收入信息！". False when
// the database holds it pending.
bool CancelExpenseAudit(const QString& number);
bool ExpenseAuditCancellable(const QString& number);

// Types: a name is unique over both directions ("类型已经存在，不能加入！"). Built-in types and types of
// vouchers cannot be deleted ("系统内置类型，不能删除！", "该项目类型已发生业务，不能删除！").
void AddExpenseType(const QString& name, const QString& note, bool income);
void ModifyExpenseType(qint64 id, const QString& name, const QString& note);
void DeleteExpenseType(qint64 id);

// Departments: numbered from "100001"; the built-in one and those of vouchers cannot be deleted
// ("该部门是系统内置部门，不能删除！", "该部门已经在使用，不能删除！"). Adding returns the new number.
QString AddDepartment(const QString& name);
void ModifyDepartment(qint64 id, const QString& name);
void DeleteDepartment(qint64 id);

// One movement of a fixed asset: a positive amount an increase, a negative one a decrease.
struct AssetMovement {
    QString number, name, date, type, unit, dept, months, supplier, innerClass, sizeModel, note, staff;
    double amount = 0;
};
// The columns' widths; longer entries are refused before anything is written.
inline constexpr int kAssetNumberWidth = 16;
// Adds the movement (operator: the logged-in one) and returns its id.
qint64 AddAssetMovement(const AssetMovement& m);
// Overwrites the movement `id`; its operator stays. False when it is gone.
bool ModifyAssetMovement(qint64 id, const AssetMovement& m);
void DeleteAssetMovement(qint64 id);

}  // namespace Finance
