/*
 * Writes expense and income vouchers, their types and departments, and fixed-asset movements. A
 * voucher starts with fy_chk '0' and can be changed or deleted only in that state; the audit sets
 * '1' and may append a cash row under the same number, and cancelling takes both back. The
 * conditions a write depends on are read after its transaction has begun, and commit() comes last,
 * so an early return or a throw leaves without committing.
 */
#include "finance/ExpenseBook.h"

#include "core/database/CommErrors.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommPosting.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"

namespace Finance {

namespace {

// Blanks go first, then the sanitiser runs, so what is compared for a type name is the same text
// that is stored.
QString clean(const QString& text) { return Comm::SanitizeInput(text.trimmed()); }

// The voucher's stored amount: an expense goes out negative.
double signedAmount(const ExpenseVoucher& v) { return v.income ? v.amount : -v.amount; }

// The voucher's account: "不记入账户" or one the account list shows.
void requireAccount(const ExpenseVoucher& v) {
    if (v.account != kNoAccount) Comm::RequireCashAccount(v.account);
}

// A text wider than its column is refused before the first write.
void refuseLonger(const QString& text, int width, const QString& message) {
    // size() counts UTF-16 units and the full width is still allowed: with width 16, a text of 16
    // passes and one of 17 is refused.
    if (text.size() > width) throw Comm::Refusal(message);
}

}  // namespace

QString SaveExpenseVoucher(const ExpenseVoucher& v) {
    Comm::Transaction tx;
    requireAccount(v);
    // The prefix is more than a label: ExpenseAuditCancellable knows a voucher by it, so another
    // prefix would have to be added there too.
    const QString prefix = v.income ? QStringLiteral("SR") : QStringLiteral("FY");
    const QString number =
        Comm::NextDocNoForDate(QStringLiteral("jxc_yyfy"), QStringLiteral("gl_djh"), prefix, v.date);
    // An expense of 80 is stored as fy_je -80 with fy_flag "1", an income of 80 as 80 with "2".
    // The audit later reads fy_flag to name the cash row, so sign and flag must come from the same
    // v.income.
    DBO::InsertFieldValues(
        QStringLiteral("jxc_yyfy"),
        {{QStringLiteral("gl_djh"), number},
         {QStringLiteral("fy_rq"), v.date},
         {QStringLiteral("fy_lx"), v.type},
         {QStringLiteral("u_sn"), v.staffSn},
         {QStringLiteral("de_sn"), v.deptSn},
         {QStringLiteral("fy_kmmc"), v.account},
         {QStringLiteral("fy_chk"), QStringLiteral("0")},
         {QStringLiteral("fy_je"), signedAmount(v)},
         {QStringLiteral("fy_note"), clean(v.note)},
         {QStringLiteral("a_name"), Comm::adminName},
         {QStringLiteral("fy_sc"), v.income ? QStringLiteral("收入") : QStringLiteral("费用")},
         {QStringLiteral("fy_flag"), v.income ? QStringLiteral("2") : QStringLiteral("1")}});
    tx.commit();
    return number;
}

bool ModifyExpenseVoucher(qint64 id, const ExpenseVoucher& v) {
    Comm::Transaction tx;
    requireAccount(v);
    // The fy_chk test sits in the UPDATE itself, so an audited voucher matches no row and the
    // result is false. fy_sc and fy_flag are not rewritten, which means v.income must be the
    // direction the voucher was saved with; it decides only the sign here.
    const int changed = DBO::ExecSqlText(
        QStringLiteral(
            "UPDATE jxc_yyfy SET fy_rq = ?, fy_lx = ?, u_sn = ?, de_sn = ?, fy_kmmc = ?, fy_je = ?, "
            "fy_note = ? WHERE id = ? AND fy_chk = '0'"),
        {v.date, v.type, v.staffSn, v.deptSn, v.account, signedAmount(v), clean(v.note), id});
    tx.commit();
    return changed > 0;
}

bool DeleteExpenseVoucher(const QString& number) {
    Comm::Transaction tx;
    // One audited row under the number is enough to stop the deletion. A number nobody holds
    // passes this test, removes 0 rows and also ends in false.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_yyfy WHERE gl_djh = ? AND fy_chk <> '0'"), {number}))
        return false;
    const int removed = DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_yyfy WHERE gl_djh = ?"), {number});
    tx.commit();
    return removed > 0;
}

bool AuditExpenseVoucher(const QString& number) {
    if (number.isEmpty()) return false;
    Comm::Transaction tx;
    // Read inside: a voucher audited from another list since is not posted a second time.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT a.fy_rq, a.fy_kmmc, a.fy_je, a.fy_note, a.fy_flag, a.fy_chk, "
                       "COALESCE(b.u_name, '') AS u_name, COALESCE(c.de_name, '') AS de_name "
                       "FROM jxc_yyfy a LEFT JOIN jxc_user b ON b.u_sn = a.u_sn "
                       "LEFT JOIN jxc_dept c ON c.de_sn = a.de_sn WHERE a.gl_djh = ? ORDER BY a.id"),
        {number});
    if (r.isEmpty() || r.text(0, "fy_chk") != QLatin1String("0")) return false;
    // The mark is set before the cash row is written. If AppendCashRow refuses the account, the
    // throw skips commit(), so no voucher stays marked without its money.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_yyfy SET fy_chk = '1' WHERE gl_djh = ?"), {number});
    const QString account = r.text(0, "fy_kmmc");
    if (account != kNoAccount) {
        // The amount is passed on with its stored sign: an expense entered as 80 arrives as xj_je
        // -80 under "费用付款", an income as 80 under "收入收款".
        const QString kind = r.text(0, "fy_flag") == QLatin1String("1") ? QStringLiteral("费用付款")
                                                                        : QStringLiteral("收入收款");
        // Refused on an account the list no longer shows.
        Comm::AppendCashRow({{"gl_djh", number},
                             {"xj_rq", r.text(0, "fy_rq")},
                             {"xj_chk", QStringLiteral("1")},
                             {"xj_dlx", kind},
                             {"u_name", r.text(0, "u_name")},
                             {"xj_je", r.value(0, "fy_je")},
                             {"xj_ljje", 0.0},
                             {"xj_kmmc", account},
                             {"ghs_name", r.text(0, "de_name")},
                             {"xj_note", r.text(0, "fy_note")},
                             {"a_name", Comm::adminName},
                             {"ghs_sn", QString(QLatin1String(""))},
                             {"ck_name", QString(QLatin1String(""))}});
    }
    tx.commit();
    return true;
}

bool ExpenseAuditCancellable(const QString& number) {
    // Looks at the first two letters only, in capitals, and does not ask the database. An empty
    // number fails, which the caller relies on.
    return number.startsWith(QLatin1String("FY")) || number.startsWith(QLatin1String("SR"));
}

bool CancelExpenseAudit(const QString& number) {
    // A stock audit's cost difference goes with its document; a row without number would take every
    // cash row without one, the openings.
    if (!ExpenseAuditCancellable(number)) throw Comm::Refusal(QStringLiteral("只能取消审核费用和收入信息！"));
    Comm::Transaction tx;
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT fy_kmmc, fy_chk FROM jxc_yyfy WHERE gl_djh = ? ORDER BY id"), {number});
    // An unknown number and a voucher still pending both give false, before anything is written.
    if (r.isEmpty() || r.text(0, "fy_chk") != QLatin1String("1")) return false;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_yyfy SET fy_chk = '0' WHERE gl_djh = ?"), {number});
    // A voucher without account got no cash row at its audit, so there is none to remove. Its
    // account cannot have changed since, because ModifyExpenseVoucher only touches rows with
    // fy_chk '0'.
    if (r.text(0, "fy_kmmc") != kNoAccount) Comm::RemoveDocumentMoneyRows(number);
    tx.commit();
    return true;
}

// ---- types ----

namespace {

void refuseTakenType(const QString& name, qint64 id) {
    // Renaming passes the type's own id, so saving it under its present name is no clash. Adding
    // passes 0, meant to exclude no row.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_fylx WHERE fy_lx = ? AND id <> ?"), {name, id}))
        throw Comm::Refusal(QStringLiteral("类型已经存在，不能加入！"));
}

}  // namespace

void AddExpenseType(const QString& name, const QString& note, bool income) {
    // Cleaned before the test for a taken name, so " 运费 " is compared as "运费" and cannot slip in
    // as a second entry.
    const QString n = clean(name);
    Comm::Transaction tx;
    refuseTakenType(n, 0);
    // fy_fx holds the direction: 1 for income, 0 for expense. ModifyExpenseType does not write it,
    // so it stays as chosen here.
    DBO::InsertFieldValues(QStringLiteral("jxc_fylx"), {{QStringLiteral("fy_lx"), n},
                                                        {QStringLiteral("fy_fx"), income ? 1 : 0},
                                                        {QStringLiteral("fy_note"), clean(note)}});
    tx.commit();
}

void ModifyExpenseType(qint64 id, const QString& name, const QString& note) {
    const QString n = clean(name);
    Comm::Transaction tx;
    refuseTakenType(n, id);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_fylx SET fy_lx = ?, fy_note = ? WHERE id = ?"),
                     {n, clean(note), id});
    tx.commit();
}

void DeleteExpenseType(qint64 id) {
    Comm::Transaction tx;
    // Vouchers refer to a type by its name, not its id, so the name is looked up first and serves
    // both tests below.
    const QString name = DBO::QueryValue(QStringLiteral("SELECT fy_lx FROM jxc_fylx WHERE id = ?"), {id});
    if (name == QStringLiteral("费用") || name == QStringLiteral("收入"))
        throw Comm::Refusal(QStringLiteral("系统内置类型，不能删除！"));
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_yyfy WHERE fy_lx = ?"), {name}))
        throw Comm::Refusal(QStringLiteral("该项目类型已发生业务，不能删除！"));
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_fylx WHERE id = ?"), {id});
    tx.commit();
}

// ---- departments ----

QString AddDepartment(const QString& name) {
    const QString n = clean(name);
    Comm::Transaction tx;
    // Drawn inside the transaction, so the number and the row that uses it are committed together.
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_dept"), QStringLiteral("de_sn"));
    DBO::InsertFieldValues(QStringLiteral("jxc_dept"),
                           {{QStringLiteral("de_sn"), sn}, {QStringLiteral("de_name"), n}});
    tx.commit();
    return sn;
}

void ModifyDepartment(qint64 id, const QString& name) {
    const QString n = clean(name);
    Comm::Transaction tx;
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_dept SET de_name = ? WHERE id = ?"), {n, id});
    tx.commit();
}

void DeleteDepartment(qint64 id) {
    Comm::Transaction tx;
    // Vouchers hold de_sn, so the id is turned into the number first. The built-in department is
    // recognised by that number too, and renaming it does not lift its protection.
    const QString sn = DBO::QueryValue(QStringLiteral("SELECT de_sn FROM jxc_dept WHERE id = ?"), {id});
    if (sn == QLatin1String("100001"))
        throw Comm::Refusal(QStringLiteral("该部门是系统内置部门，不能删除！"));
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_yyfy WHERE de_sn = ?"), {sn}))
        throw Comm::Refusal(QStringLiteral("该部门已经在使用，不能删除！"));
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_dept WHERE id = ?"), {id});
    tx.commit();
}

// ---- fixed assets ----

namespace {

// The field list shared by adding and overwriting. Both build it before they open a transaction,
// so a number that is too long is refused with nothing begun. a_name is left out on purpose of the
// overwrite, which must not touch the operator.
DBO::FieldValues assetFields(const AssetMovement& m) {
    refuseLonger(m.number.trimmed(), kAssetNumberWidth, QStringLiteral("资产编号不能超过16个字符！"));
    return {{QStringLiteral("zc_bh"), m.number.trimmed()},
            {QStringLiteral("zc_mc"), m.name.trimmed()},
            {QStringLiteral("zc_rq"), m.date},
            {QStringLiteral("zc_lx"), m.type.trimmed()},
            {QStringLiteral("zc_dw"), m.unit.trimmed()},
            {QStringLiteral("zc_je"), m.amount},
            {QStringLiteral("zc_bm"), m.dept.trimmed()},
            {QStringLiteral("zc_zjys"), m.months.trimmed()},
            {QStringLiteral("zc_ghs"), m.supplier.trimmed()},
            {QStringLiteral("zc_nbfl"), m.innerClass.trimmed()},
            {QStringLiteral("zc_ggxh"), m.sizeModel.trimmed()},
            {QStringLiteral("zc_note"), clean(m.note)},
            {QStringLiteral("u_name"), m.staff}};
}

}  // namespace

qint64 AddAssetMovement(const AssetMovement& m) {
    DBO::FieldValues f = assetFields(m);
    // Only a new movement gets the operator.
    f.emplace_back(QStringLiteral("a_name"), Comm::adminName);
    Comm::Transaction tx;
    const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_gdzc"), f);
    tx.commit();
    return id;
}

bool ModifyAssetMovement(qint64 id, const AssetMovement& m) {
    const DBO::FieldValues f = assetFields(m);
    QStringList sets;
    DBO::Params params;
    // Placeholders and values grow in the same loop, so they stay in step: 13 fields give "zc_bh =
    // ?, zc_mc = ?" and so on, with 13 values. The id must be appended after the loop, as the
    // 14th, for the WHERE. A field added to assetFields is picked up here by itself.
    for (const auto& [field, value] : f) {
        sets << field + QStringLiteral(" = ?");
        params << value;
    }
    params << id;
    Comm::Transaction tx;
    const int changed =
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_gdzc SET ") + sets.join(QStringLiteral(", ")) +
                             QStringLiteral(" WHERE id = ?"),
                         params);
    tx.commit();
    return changed > 0;
}

void DeleteAssetMovement(qint64 id) {
    Comm::Transaction tx;
    // An id that is already gone removes nothing and is not reported, unlike in
    // ModifyAssetMovement.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_gdzc WHERE id = ?"), {id});
    tx.commit();
}

}  // namespace Finance
