/*
 * Checks and writes warehouse records. Callers run CheckWarehouse before AddWarehouse or
 * ModifyWarehouse, because neither write repeats the checks; DeleteWarehouse does its own refusals
 * and asks the user. The default and POS flags are shared state across the whole table, so both
 * writes clear them before storing the record.
 */
#include "masterdata/Warehouses.h"

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "platform/Prompt.h"

namespace Warehouses {

namespace {
// Clears the flag on every row, the edited one included, so it must run before the record itself
// is written; afterwards it would wipe the flag just set. An unticked flag leaves the table as it
// is.
void clearOtherFlags(const Warehouse& w) {
    if (w.isDefault) DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ckxx SET ck_default = 0"));
    if (w.pos) DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ckxx SET ck_pos = 0"));
}
}  // namespace

// Lengths include the comma after each operator: exactly 200 characters pass, 201 are refused.
bool CheckWarehouse(const Warehouse& w) {
    if (w.name.isEmpty()) {
        Prompt::Info(QStringLiteral("仓库名称必须填写！"));
        return false;
    }
    if (w.nameList.isEmpty()) {
        Prompt::Info(QStringLiteral("必须选择操作员！"));
        return false;
    }
    // Both lists live in columns of 200 characters; a cut list would bind the wrong operators.
    if (w.nameList.size() > 200 || w.numberList.size() > 200) {
        Prompt::Info(QStringLiteral("所选操作员太多，请减少后再保存！"));
        return false;
    }
    return true;
}

QString AddWarehouse(const Warehouse& w) {
    Comm::Transaction t;
    clearOtherFlags(w);
    // Taken inside the transaction that uses it; the same number links the warehouse to its month
    // row below.
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_ckxx"), QStringLiteral("ck_sn"));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm, ck_fzr, ck_aname, ck_asn, ck_tele, "
                       "ck_address, ck_note, ck_default, ck_pos) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {sn, w.name, PYComm::PinyinInitialsAnsi(w.name), w.fzr, w.nameList, w.numberList, w.tele, w.address,
         w.note, w.isDefault ? 1 : 0, w.pos ? 1 : 0});
    // Starts the current month at zero. The key is year and month with two digits for the month,
    // so any day in March ends in "-03".
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcjs (js_rq, ck_sn, js_sl, js_zje, js_xssl, js_xsje, js_cgsl, "
                       "js_cgje, js_xslr, js_xscb) VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0)"),
        {Comm::Clock::today().toString(QStringLiteral("yyyy-MM")), sn});
    t.commit();
    return sn;
}

// oldName must be the name as the ledger rows hold it, because they are found by that text and not
// by ckSn.
void ModifyWarehouse(const QString& ckSn, const QString& oldName, const Warehouse& w) {
    Comm::Transaction t;
    clearOtherFlags(w);
    // The values follow this statement's column order, not that of the insert: ck_jm comes after
    // the flags, and ckSn last for the WHERE. The initials are derived again so that they follow a
    // changed name.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_ckxx SET ck_name = ?, ck_fzr = ?, ck_aname = ?, ck_asn = ?, ck_tele = ?, "
                       "ck_address = ?, ck_note = ?, ck_default = ?, ck_pos = ?, ck_jm = ? WHERE ck_sn = ?"),
        {w.name, w.fzr, w.nameList, w.numberList, w.tele, w.address, w.note, w.isDefault ? 1 : 0,
         w.pos ? 1 : 0, PYComm::PinyinInitialsAnsi(w.name), ckSn});
    // The ledgers keep the warehouse's name as documents wrote it, sanitised.
    const QString ledgerName = Comm::SanitizeInputKeepMath(w.name);
    // The comparison uses the sanitised form, since that is what would be written; if it equals
    // oldName, both ledgers already fit.
    if (oldName != ledgerName) {
        for (const char* table : {"jxc_goodslist", "jxc_xjyh"})
            DBO::ExecSqlText(
                QStringLiteral("UPDATE %1 SET ck_name = ? WHERE ck_name = ?").arg(QLatin1String(table)),
                {ledgerName, oldName});
    }
    t.commit();
}

// The refusals come before the question, so the user is not asked about a deletion that cannot
// happen. The transaction opens only after the answer and is not held while the prompt waits.
bool DeleteWarehouse(const QString& ckSn) {
    if (DBO::RowExists(QStringLiteral("SELECT id FROM jxc_goodslist WHERE ck_sn = ?"), {ckSn})) {
        Prompt::Info(QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！"));
        return false;
    }
    if (ckSn == QLatin1String("100001")) {
        Prompt::Info(QStringLiteral("该仓库为系统内置仓库，不能删除！"));
        return false;
    }
    if (!Prompt::Ask(QStringLiteral("您确定要删除该仓库信息吗！"))) return false;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_ckxx WHERE ck_sn = ?"), {ckSn});
    t.commit();
    return true;
}

}  // namespace Warehouses
