/*
 * Books cash and bank movements as signed rows of jxc_xjyh, where xj_chk tells whether a row
 * counts and xj_ljje holds the account's running balance. Documents start pending and can be
 * changed or deleted only then; auditing and cancelling both run through setDocumentCounting,
 * which flips the flag and shifts later balances. Changes to an account's opening rebuild its
 * balances from the opening row instead. Ledger and documents refer to an account by its name, so
 * a rename has to rewrite them too. The voucher functions at the end only format an amount and
 * touch no table.
 */
#include "core/money/CashBook.h"

#include <cmath>
#include <utility>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/CommLedgers.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"

namespace {

// Stored in xj_dlx and the only mark of an opening row: openingRow and CashAccountHasBusiness both
// search by this text, so changing it would turn existing opening rows into business.
const QString kOpeningKind = QStringLiteral("期初金额");
// The account that can be neither modified nor deleted; it is recognised by this name alone.
const QString kCash = QStringLiteral("现金");

QString cleanText(const QString& text) { return Comm::SanitizeInputKeepMath(text.trimmed()); }

// `amount` comes already signed, positive for money in and negative for money out. `balance` stays
// 0 for pending rows; only an opening row, which counts from the start, passes its own.
void insertCashRow(const QString& number, const QString& date, const QString& kind, double amount,
                   const QString& account, const QString& staff, const QString& note, const QString& check,
                   double balance = 0) {
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_xjyh (gl_djh, xj_rq, xj_chk, xj_dlx, u_name, xj_je, "
                                    "xj_ljje, xj_kmmc, xj_note, a_name, ghs_name, ghs_sn, ck_name) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', '')"),
                     {number, date, check, kind, staff, amount, balance, account, note, Comm::adminName});
}

// Sets the rows of a document counting or not, moving the balances of their accounts. False when it
// has no rows. Only a row whose counting changes moves anything: a re-audit rewrites the same flag.
bool setDocumentCounting(const QString& number, bool counting) {
    if (number.isEmpty()) return false;  // the opening rows carry no number
    Comm::Transaction tx;
    // Read inside the write lock, so the later balances are the ones every writer has left.
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, xj_kmmc, xj_rq, xj_chk, xj_je FROM jxc_xjyh WHERE gl_djh = ? "
                       "ORDER BY xj_kmmc, xj_rq, id"),
        {number});
    if (rows.isEmpty()) return false;
    // Every account is checked before the first write. Only auditing needs this; a cancel goes
    // through without it.
    if (counting)
        for (int i = 0; i < rows.count(); ++i) Comm::RequireCashAccount(rows.text(i, "xj_kmmc"));
    // `rows` still holds the flags from before this update, and the loop below depends on that.
    // Auditing a pending transfer of 500 finds "0" on both rows and shifts one account by -500 and
    // the other by +500; auditing it again finds "1" and shifts nothing.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xjyh SET xj_chk = ? WHERE gl_djh = ?"),
                     {counting ? QStringLiteral("1") : QStringLiteral("0"), number});
    // The later balances already are running sums: each changed row shifts them, no recompute.
    for (int i = 0; i < rows.count(); ++i)
        if ((rows.text(i, "xj_chk") == QLatin1String("1")) != counting)
            Comm::ShiftCashLedger(rows.text(i, "xj_kmmc"), rows.text(i, "xj_rq"),
                                  rows.value(i, "id").toLongLong(), rows.num(i, "xj_je"), counting);
    tx.commit();
    return true;
}

// Throws rather than returning an empty row, so callers may read row 0 unchecked. They call it
// before their first write.
DBO::Rows accountRow(qint64 id) {
    const DBO::Rows row = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_yhzh WHERE id = ?"), {id});
    if (row.isEmpty()) throw Comm::Refusal(QStringLiteral("该银行账户已不存在！"));
    return row;
}

// A match on either field alone is enough: a new name with a type already in use is refused.
// `otherThan` exempts the account being modified from matching itself; a new account passes 0.
void refuseDuplicate(const QString& name, const QString& type, qint64 otherThan) {
    if (DBO::RowExists(
            // Trimmed on both sides: a name or type typed without the blanks a stored one ends in is
            // the same one.
            QStringLiteral(
                "SELECT 1 FROM jxc_yhzh WHERE (TRIM(yh_name) = ? OR TRIM(yh_type) = ?) AND id <> ?"),
            {name, type, otherThan}))
        throw Comm::Refusal(QStringLiteral("账户名称或账户类型不能重复！"));
}

// The documents that name an account to book their money on: purchases and their returns, sales and
// their returns, collections and payments (registrations of other kinds name no account), vouchers.
void renameInDocuments(const QString& oldName, const QString& name) {
    // Table, account column and an optional extra condition, needed where the table also holds
    // rows whose column names no account.
    static const char* const kAccountColumns[][3] = {
        {"jxc_jhd", "j_kmmc", nullptr},    {"jxc_thd", "th_kmmc", nullptr},
        {"jxc_lsxsd", "ls_kmmc", nullptr}, {"jxc_xsthd", "th_kmmc", nullptr},
        {"jxc_yyfy", "fy_kmmc", nullptr},  {"jxc_ysyfk_dj", "k_fkfs", "k_djlx IN ('SK', 'FK')"},
    };
    for (const auto& c : kAccountColumns)
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?%3")
                             .arg(QLatin1String(c[0]), QLatin1String(c[1]),
                                  c[2] ? QStringLiteral(" AND ") + QLatin1String(c[2]) : QString()),
                         {name, oldName});
}

// The account's opening row: its id and date, or id 0.
std::pair<qint64, QString> openingRow(const QString& name) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, xj_rq FROM jxc_xjyh WHERE xj_kmmc = ? AND xj_dlx = ? ORDER BY id LIMIT 1"),
        {name, kOpeningKind});
    // Id 0 tells the callers to skip both the update of the opening row and the recompute.
    if (r.isEmpty()) return {0, {}};
    return {r.value(0, "id").toLongLong(), r.text(0, "xj_rq")};
}

}  // namespace

namespace Comm {

// Any prefix other than "XJ" and "XC" gets the transfer text.
QString CashKindText(const QString& prefix) {
    if (prefix == QLatin1String("XJ")) return QStringLiteral("现金银行收款");
    if (prefix == QLatin1String("XC")) return QStringLiteral("现金银行付款");
    return QStringLiteral("现金银行转账");
}

QString SaveCashDocument(const CashDocument& doc) {
    Transaction tx;
    RequireCashAccount(doc.account);
    if (doc.kind == QLatin1String("XZ")) RequireCashAccount(doc.inAccount);
    const QString kind = CashKindText(doc.kind);
    // Both sides are rounded so that a binary trace does not refuse a transfer of the whole
    // balance: 0.1 + 0.2 is stored slightly above 0.3, yet may leave an account holding 0.3. Only
    // transfers are held to the balance, not payments.
    if (doc.kind == QLatin1String("XZ") &&
        RoundAmount(doc.amount, 6) > RoundAmount(CashBalance(doc.account).toDouble(), 6))
        throw Refusal(QStringLiteral("转出的金额不能大于出款账户中的金额！"));
    const QString number =
        NextDocNoForDate(QStringLiteral("jxc_xjyh"), QStringLiteral("gl_djh"), doc.kind, doc.date);
    // Receipts stay positive; payments and the out-row of a transfer turn negative. A transfer of
    // 500 stores -500 on `account` here and +500 on `inAccount` below, both under one number, so
    // they are audited and deleted together.
    const double signedAmount = doc.kind == QLatin1String("XJ") ? doc.amount : -doc.amount;
    insertCashRow(number, doc.date, kind, signedAmount, doc.account, doc.staff, cleanText(doc.note),
                  QStringLiteral("0"));
    // The in-row keeps the remark exactly as typed.
    if (doc.kind == QLatin1String("XZ"))
        insertCashRow(number, doc.date, kind, doc.amount, doc.inAccount, doc.staff, doc.note.left(200),
                      QStringLiteral("0"));
    tx.commit();
    return number;
}

bool ModifyCashDocument(qint64 id, const CashDocument& doc) {
    Transaction tx;
    const DBO::Rows row =
        DBO::OpenSelectSql(QStringLiteral("SELECT gl_djh, xj_chk FROM jxc_xjyh WHERE id = ?"), {id});
    // Tested inside the transaction, so an audit that came first wins and the row stays untouched.
    if (row.isEmpty() || row.text(0, "xj_chk") != QLatin1String("0")) return false;
    RequireCashAccount(doc.account);
    // The sign follows the stored number, not `doc.kind`, because the number cannot change here.
    const double signedAmount =
        row.text(0, "gl_djh").startsWith(QLatin1String("XJ")) ? doc.amount : -doc.amount;
    // A pending row is in no balance, so its date, amount and account can change without a shift
    // or recompute.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xjyh SET xj_rq = ?, u_name = ?, xj_je = ?, xj_kmmc = ?, "
                                    "xj_note = ? WHERE id = ?"),
                     {doc.date, doc.staff, signedAmount, doc.account, cleanText(doc.note), id});
    tx.commit();
    return true;
}

bool DeleteCashDocument(const QString& number) {
    // Opening rows have an empty number, and no document call may reach them.
    if (number.isEmpty()) return false;
    Transaction tx;
    // One audited row is enough to keep the whole document.
    if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_xjyh WHERE gl_djh = ?"), {number}) ||
        DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_xjyh WHERE gl_djh = ? AND xj_chk <> '0'"), {number}))
        return false;
    // Pending rows count in no balance: nothing to recompute.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_xjyh WHERE gl_djh = ?"), {number});
    tx.commit();
    return true;
}

// Takes any number, without the prefix test that CancelCashAudit makes.
bool AuditCashDocument(const QString& number) { return setDocumentCounting(number, true); }

bool CashAuditCancellable(const QString& number) {
    const QString prefix = number.left(2);
    return prefix == QLatin1String("XC") || prefix == QLatin1String("XJ") || prefix == QLatin1String("XZ");
}

bool CancelCashAudit(const QString& number) {
    // Refused before a transaction is opened or a row read.
    if (!CashAuditCancellable(number)) throw Refusal(QStringLiteral("只能取消审核出款、入款和转账信息！"));
    return setDocumentCounting(number, false);
}

bool CashAccountHasBusiness(const QString& name) {
    // Does not look at xj_chk, so a pending document already counts as business: it blocks
    // deleting the account and fixes its opening amount in ModifyCashAccount.
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_xjyh WHERE xj_kmmc = ? AND xj_dlx <> ?"),
                          {name, kOpeningKind});
}

void AddCashAccount(const CashAccount& account) {
    Transaction tx;
    const QString name = cleanText(account.name), type = cleanText(account.type),
                  note = cleanText(account.note);
    // Compares the cleaned texts, the same ones that are stored below.
    refuseDuplicate(name, type, 0);
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_yhzh (yh_sn, yh_type, yh_name, yh_zje, yh_note) VALUES (?, ?, ?, ?, ?)"),
        {NextSerial(QStringLiteral("jxc_yhzh"), QStringLiteral("yh_sn")), type, name, account.opening, note});
    // A new account has no other rows: its opening row is its balance.
    insertCashRow(QString(), account.date, kOpeningKind, account.opening, name, QString(), note,
                  QStringLiteral("1"), account.opening);
    tx.commit();
}

void ModifyCashAccount(qint64 id, const CashAccount& account) {
    Transaction tx;
    const DBO::Rows row = accountRow(id);
    const QString oldName = row.text(0, "yh_name");
    // Tests the stored name, not the one entered, so the account cannot be renamed away from it
    // either.
    if (oldName == kCash) throw Refusal(QStringLiteral("“现金”不能修改！"));
    const QString name = cleanText(account.name), type = cleanText(account.type),
                  note = cleanText(account.note);
    refuseDuplicate(name, type, id);
    // Asked under the old name, before the ledger rows are renamed. With business present a new
    // opening amount is ignored without a refusal, while name, type and note still change.
    const bool amountChanges = !CashAccountHasBusiness(oldName);
    // The optional column and its parameter depend on the same flag, and the id stays last; text
    // and parameters must be changed together.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_yhzh SET yh_type = ?, yh_name = ?, yh_note = ?") +
                         (amountChanges ? QStringLiteral(", yh_zje = ?") : QString()) +
                         QStringLiteral(" WHERE id = ?"),
                     amountChanges ? DBO::Params{type, name, note, account.opening, id}
                                   : DBO::Params{type, name, note, id});
    // Has to be looked up before the rename below. The opening row keeps its own date;
    // `account.date` is not used here.
    const auto [openingId, openingDate] = openingRow(oldName);
    if (openingId > 0)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xjyh SET xj_kmmc = ?, xj_note = ?, a_name = ?") +
                             (amountChanges ? QStringLiteral(", xj_je = ?") : QString()) +
                             QStringLiteral(" WHERE id = ?"),
                         amountChanges ? DBO::Params{name, note, adminName, account.opening, openingId}
                                       : DBO::Params{name, note, adminName, openingId});
    // The ledger and every document that books money on the account follow it, so a document
    // audited after the rename, or audited again after a cancel, reaches the renamed account.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xjyh SET xj_kmmc = ? WHERE xj_kmmc = ?"), {name, oldName});
    if (name != oldName) renameInDocuments(oldName, name);
    // Runs under the new name, which the ledger rows carry by now.
    if (openingId > 0) RecomputeCashLedger(name, openingDate);
    tx.commit();
}

void SetCashOpening(qint64 id, double amount) {
    Transaction tx;
    const QString name = accountRow(id).text(0, "yh_name");
    // Unlike ModifyCashAccount, this also works on an account with business and on "现金".
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_yhzh SET yh_zje = ? WHERE id = ?"), {amount, id});
    const auto [openingId, openingDate] = openingRow(name);
    if (openingId > 0) {
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xjyh SET xj_je = ? WHERE id = ?"), {amount, openingId});
        // Every later balance builds on the opening: raising it from 100 to 150 turns the balance
        // after a receipt of 50 from 150 into 200. Without an opening row only yh_zje changes.
        RecomputeCashLedger(name, openingDate);
    }
    tx.commit();
}

void DeleteCashAccount(qint64 id) {
    Transaction tx;
    const QString name = accountRow(id).text(0, "yh_name");
    if (name == kCash) throw Refusal(QStringLiteral("“现金”不能删除！"));
    // Also guards the deletion that follows, which goes by name alone: past this test only the
    // opening row can be left in the ledger.
    if (CashAccountHasBusiness(name)) throw Refusal(QStringLiteral("该账户已发生过业务，不能删除！"));
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_xjyh WHERE xj_kmmc = ?"), {name});
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_yhzh WHERE id = ?"), {id});
    tx.commit();
}

void RecomputeCashAccount(const QString& account, const QString& fromDate) {
    Transaction tx;
    RecomputeCashLedger(account, fromDate);
    tx.commit();
}

// Works on the absolute value so that the leading zero is found for negative amounts too, then
// puts the sign back: 1234.5 gives "1234.50", 0.5 gives ".50" and -0.5 gives "-.50". The sign
// comes from the rounded amount, so a negative that rounds to zero shows none.
QString VoucherDigitText(double amount) {
    const double rounded = RoundAmount(amount, 2);
    QString text = QString::number(std::abs(rounded), 'f', 2);
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    return rounded < 0 ? QLatin1Char('-') + text : text;
}

// Takes the text apart from its right end. "1234.50" puts "0" and "5" in boxes 0 and 1, then "4",
// "3", "2", "1" in boxes 2 to 5, and the symbol ends up in box 6. A minus sign takes a box like a
// digit, with the symbol above it. Expects exactly two decimals.
VoucherBoxes VoucherDigits(const QString& digitText, const QString& symbol) {
    VoucherBoxes boxes;
    QString d = digitText;
    const auto takeLast = [&d] {
        const QString c = d.right(1);
        d.chop(1);
        return c;
    };
    boxes[0] = takeLast();  // 分
    boxes[1] = d.right(1);  // 角
    d.chop(2);              // the jiao digit and the point
    // 元 to 亿: each digit puts the symbol above itself, overwritten by the next digit.
    for (size_t place = 2; place <= 10 && !d.isEmpty(); ++place) {
        // Stopping at place 10 keeps `place + 1` within the twelve boxes.
        boxes[place] = takeLast();
        boxes[place + 1] = symbol;
    }
    // Overwrites the symbol that the last pass of the loop left in this box.
    if (!d.isEmpty()) boxes[11] = takeLast();  // 十亿, nothing above it
    return boxes;
}

const QStringList& VoucherBoxNames() {
    // The position in this list is the index into VoucherBoxes, so both orders must change
    // together.
    static const QStringList names{"fen", "jiao",   "yuan",   "shi",     "bai", "qian",
                                   "wan", "shiwan", "baiwan", "qianwan", "yi",  "shiyi"};
    return names;
}

}  // namespace Comm
