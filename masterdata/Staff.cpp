/*
 * Checks and writes the staff rows in jxc_user and adds up the amounts of a staff member's
 * documents. AddStaff and ModifyStaff do not test the name themselves, so a caller runs CheckStaff
 * first. Other tables refer to a person in two ways, some by u_name and some by u_sn. That is why
 * ModifyStaff has to carry a new name into them and DeleteStaff looks for both keys.
 */
#include "masterdata/Staff.h"

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRoutines.h"
#include "platform/NumberPattern.h"
#include "platform/Prompt.h"

namespace Staff {

namespace {
QString clean(const QString& text) { return Comm::SanitizeInputKeepMath(text); }
int flag(bool on) { return on ? 1 : 0; }
// The table and field names are pasted into the SQL text, so pass fixed literals; just the staff
// number is bound. SUM over no rows gives NULL, which COALESCE turns into 0.
double sumOf(const char* table, const char* field, const QString& uSn) {
    return DBO::QueryDouble(QStringLiteral("SELECT COALESCE(SUM(%2), 0) FROM %1 WHERE u_sn = ?")
                                .arg(QLatin1String(table), QLatin1String(field)),
                            {uSn});
}
}  // namespace

// The position in this list is the number kept in u_tcfs, so reordering the entries would change
// the meaning of stored rows.
QStringList CommissionModes() { return {QStringLiteral("按销售额提成"), QStringLiteral("按毛利提成")}; }

// The emptiness test sees the name as passed in. Without exceptId the id compared is -1, which
// excludes no row as long as ids are positive; with an id the person's own row does not count as a
// duplicate.
bool CheckStaff(const Person& s, const QString& exceptId) {
    if (s.name.isEmpty()) {
        Prompt::Info(QStringLiteral("员工姓名必须填写！"));
        return false;
    }
    // Compared as it will be stored, so a sanitised twin is found too.
    if (DBO::RowExists(QStringLiteral("SELECT id FROM jxc_user WHERE u_name = ? AND id <> ?"),
                       {clean(s.name), exceptId.isEmpty() ? -1 : exceptId.toInt()})) {
        Prompt::Info(QStringLiteral("员工姓名不能重复！"));
        return false;
    }
    return true;
}

QString AddStaff(const Person& s) {
    Comm::Transaction t;
    // The number is drawn inside the transaction that also inserts the row, so both belong to one
    // commit.
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_user"), QStringLiteral("u_sn"));
    // u_cgpl, u_xspl, u_jy and ck_sn are literals in the statement and have no entry in the
    // parameter list. Keep that in mind when adding a column, because the parameters match the
    // question marks purely by order.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_user (u_sn, u_jm, u_name, u_duty, u_tele, u_address, u_note, u_tc, "
                       "u_cg, u_xs, u_kc, u_cgpl, u_xspl, u_jy, u_tcfs, u_zdlr, u_tctxt, ck_sn, ck_name) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, '-1', ?)"),
        {sn, clean(PYComm::PinyinInitialsAnsi(s.name)), clean(s.name), clean(s.duty), clean(s.tele),
         clean(s.address), clean(s.note), s.tc, flag(s.cg), flag(s.xs), flag(s.kc), s.tcfs, s.zdlr, s.tctxt,
         QStringLiteral("所有仓库")});
    t.commit();
    return sn;
}

void ModifyStaff(const QString& id, const Person& s) {
    Comm::Transaction t;
    // Must be read before the UPDATE, which overwrites the one value that still links the person
    // to the rows holding his name.
    const QString oldName =
        DBO::QueryValue(QStringLiteral("SELECT u_name FROM jxc_user WHERE id = ?"), {id.toInt()});
    const QString name = clean(s.name);
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_user SET u_jm = ?, u_name = ?, u_duty = ?, u_tc = ?, u_tele = ?, "
                       "u_address = ?, u_note = ?, u_cg = ?, u_xs = ?, u_kc = ?, u_cgpl = 0, u_xspl = 0, "
                       "u_tcfs = ?, u_zdlr = ?, u_tctxt = ? WHERE id = ?"),
        {clean(PYComm::PinyinInitialsAnsi(s.name)), name, clean(s.duty), s.tc, clean(s.tele),
         clean(s.address), clean(s.note), flag(s.cg), flag(s.xs), flag(s.kc), s.tcfs, s.zdlr, s.tctxt,
         id.toInt()});
    // Both sides are in stored form, so a save that leaves the name alone skips the ledgers and
    // customer lists.
    if (oldName != name) {
        for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_zcmx"})
            DBO::ExecSqlText(
                QStringLiteral("UPDATE %1 SET u_name = ? WHERE u_name = ?").arg(QLatin1String(table)),
                {name, oldName});
        // kh_uname holds several names, each looked up here with its closing comma. The search is
        // a plain substring match and can find too much: looking for "Ann," also returns a list
        // holding "Joann,". RenameListEntry then works on the entries.
        const DBO::Rows customers =
            DBO::OpenSelectSql(QStringLiteral("SELECT id, kh_uname FROM jxc_khxx WHERE ") +
                                   DBO::Dialect::ContainsCI(QStringLiteral("kh_uname")),
                               {DBO::Dialect::ContainsParam(oldName + QLatin1Char(','))});
        for (int i = 0; i < customers.count(); ++i) {
            const QString list = customers.text(i, QStringLiteral("kh_uname"));
            const QString renamed = Comm::RenameListEntry(list, oldName, name, Qt::CaseInsensitive);
            // Lists that came back unchanged are not written.
            if (renamed != list)
                DBO::ExecSqlText(QStringLiteral("UPDATE jxc_khxx SET kh_uname = ? WHERE id = ?"),
                                 {renamed, customers.integer(i, QStringLiteral("id"))});
        }
    }
    // The staff row, the three ledgers and the customer lists are committed together, so a rename
    // does not end up half carried over.
    t.commit();
}

// Tests run from cheap to final: missing row, built-in number, use in documents, then the user's
// question. A missing row returns false without a message.
bool DeleteStaff(const QString& id) {
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT u_sn, u_name FROM jxc_user WHERE id = ?"), {id.toInt()});
    if (r.isEmpty()) return false;
    const QString sn = r.text(0, QStringLiteral("u_sn"));
    const QString name = r.text(0, QStringLiteral("u_name"));
    if (sn == QLatin1String("100001")) {
        Prompt::Info(QStringLiteral("系统内置员工，不能删除！"));
        return false;
    }
    // The first three tables are searched by name and the last two by number, following the key
    // each one stores. The chain stops at the first hit.
    const bool used =
        DBO::RowExists(QStringLiteral("SELECT id FROM jxc_goodslist WHERE u_name = ?"), {name}) ||
        DBO::RowExists(QStringLiteral("SELECT id FROM jxc_zcmx WHERE u_name = ?"), {name}) ||
        DBO::RowExists(QStringLiteral("SELECT id FROM jxc_xjyh WHERE u_name = ?"), {name}) ||
        DBO::RowExists(QStringLiteral("SELECT id FROM jxc_ysyfk WHERE u_sn = ?"), {sn}) ||
        DBO::RowExists(QStringLiteral("SELECT id FROM jxc_yyfy WHERE u_sn = ?"), {sn});
    if (used) {
        Prompt::Info(QStringLiteral("该员工已发生过业务，不能删除！"));
        return false;
    }
    // Asked before the transaction opens, so none is held while the dialog waits for an answer.
    if (!Prompt::Ask(QStringLiteral("您确定要删除当前员工吗！"))) return false;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_user WHERE id = ?"), {id.toInt()});
    t.commit();
    return true;
}

// The queries of the list and of the picker select each field named here, hidden ones included. A
// column added here has to be added to both SELECT statements.
std::vector<GridColumn> Columns() {
    return {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("u_name"), QStringLiteral("员工姓名"), 100)
            .count(QStringLiteral("合计人数：")),
        GridColumn::text(QStringLiteral("u_duty"), QStringLiteral("所任职务"), 90),
        GridColumn::number(QStringLiteral("u_tc"), QStringLiteral("提成比例"), QStringLiteral("0.00%;-0.00%"),
                           80),
        GridColumn::text(QStringLiteral("u_tele"), QStringLiteral("联系电话"), 110),
        GridColumn::text(QStringLiteral("u_address"), QStringLiteral("联系地址"), 160),
        GridColumn::text(QStringLiteral("u_note"), QStringLiteral("备注"), 140),
        GridColumn::hidden(QStringLiteral("u_sn")),
        GridColumn::hidden(QStringLiteral("u_jm")),
        GridColumn::hidden(QStringLiteral("u_cgpl")),
        GridColumn::hidden(QStringLiteral("u_xspl")),
        GridColumn::hidden(QStringLiteral("u_cg")),
        GridColumn::hidden(QStringLiteral("u_xs")),
        GridColumn::hidden(QStringLiteral("u_kc")),
        GridColumn::hidden(QStringLiteral("u_fdmc")),
    };
}

// The return sum is added with the sign it is stored with, not subtracted.
double PurchaseTotal(const QString& uSn) {
    return sumOf("jxc_jhd", "j_yfje", uSn) + sumOf("jxc_thd", "th_yfje", uSn);
}

double SaleTotal(const QString& uSn) {
    return sumOf("jxc_lsxsd", "ls_yfje", uSn) + sumOf("jxc_xsthd", "th_yfje", uSn);
}

// Just an exact 0 takes the empty branch; other values, negative ones included, go through the
// pattern.
QString TotalText(double value) {
    return value == 0 ? QString() : NumberPattern::format(QStringLiteral("#.##"), value);
}

}  // namespace Staff
