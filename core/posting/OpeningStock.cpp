/*
 * Keeps four records of a goods' starting stock in step: the stock row in jxc_kcsp, the goods' own
 * totals and prices, the month total, and the ledger row in jxc_goodslist. Entering, changing and
 * deleting each open a Transaction, ask their refusals, write, and commit last, so leaving early
 * by a throw or a return keeps nothing. The stock row marks a goods as entered, while a ledger
 * row's number and flag tell the opening entry from later business. The bulk run only selects
 * goods and hands each one to the single entry.
 */
#include "core/posting/OpeningStock.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommDefaults.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace Comm {

namespace {

// The decimals of the entry's value: the totals' own when that setting is on, else the amounts'.
int valueDecimals() { return settings.ownTotalDecimals() ? TotalDecimals() : AmountDecimals(); }

// Stock movements are booked in the current month, although the ledger row is dated years back. An
// entry made in March 2024 raises "2024-03" while its ledger row says 2019-01-01.
QString openingMonth() { return Clock::today().toString(QStringLiteral("yyyy-MM")); }

// The stock row of the goods in the warehouse; empty when there is none.
DBO::Rows stockRow(const QString& gSn, const QString& ckSn) {
    // Gives the quantity and the unit cost. Callers test for an empty result before reading row 0.
    return DBO::OpenSelectSql(
        QStringLiteral("SELECT kc_sl, kc_cbj FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ?"), {gSn, ckSn});
}

// Called before the transaction is opened, so an unusable figure is refused without holding up
// other writers.
void checkFigures(double quantity, double cost) {
    if (!FigureFits(quantity)) throw Refusal(QStringLiteral("期初数量不是有效数字！"));
    if (!FigureFits(cost)) throw Refusal(QStringLiteral("成本价不是有效数字！"));
}

// The quantity is a difference added to the goods' total, with null counting as 0, but the prices
// are overwritten. A goods record has no warehouse, so the latest entry in whichever warehouse
// sets them. With g_kc at 10, a change from 5 to 8 passes 3 and leaves 13.
void setGoodsPrices(const QString& gSn, double kcChange, double cost) {
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) + ?, g_jj = ?, g_scjj = ?, g_pjjj = ? "
                       "WHERE g_sn = ?"),
        {kcChange, cost, cost, cost, gSn});
}

}  // namespace

// The year-month-day text form sorts in date order, which the string comparisons on gl_kdrq depend
// on.
QString OpeningStockDate() { return QString::number(Clock::today().year() - 5) + QStringLiteral("-01-01"); }

// Opening rows carry no document number, so the test on gl_djh passes over them; a null number
// counts as blank too.
bool HasStockBusiness(const QString& gSn, const QString& ckSn) {
    return DBO::RowExists(
        QStringLiteral(
            "SELECT 1 FROM jxc_goodslist WHERE g_sn = ? AND ck_sn = ? AND COALESCE(gl_djh, '') <> ''"),
        {gSn, ckSn});
}

void EnterOpeningStock(const QString& gSn, const QString& ckSn, double quantity, double cost) {
    checkFigures(quantity, cost);
    Transaction tx;
    // The mere existence of the row blocks the entry, even one whose quantity has dropped to 0.
    if (!stockRow(gSn, ckSn).isEmpty())
        throw Refusal(QStringLiteral("当前仓库中已存在该商品，不能重复建账！"));
    // Serves two ends: it proves the goods code exists before anything is written, and it supplies
    // the texts copied into the ledger row.
    const DBO::Rows g = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g_name, g_jm, dw_name, gg_name, color_name, g_bz FROM jxc_goods WHERE g_sn = ?"),
        {gSn});
    if (g.isEmpty()) throw Refusal(QStringLiteral("商品编号不正确！"));
    const auto t = [&g](const char* f) { return g.text(0, QString::fromLatin1(f)); };
    // Rounded once and then used for both the month total and the ledger, so the two agree. With
    // two decimals, 3 at 1.333 gives 3.999 and is booked as 4.00.
    const double amount = RoundAmount(quantity * cost, valueDecimals());
    const QString month = openingMonth();
    // Comes before AddToMonthTotal here and in the other routines, so that the month has its rows
    // when its total moves.
    EnsureMonthStockRows(month);
    AddToMonthTotal(ckSn, month, quantity, amount);
    DBO::InsertFieldValues(QStringLiteral("jxc_kcsp"), {{"kc_sl", quantity},
                                                        {"kc_cbj", cost},
                                                        {"kc_xssl", 0.0},
                                                        {"g_sn", gSn},
                                                        {"ck_sn", ckSn},
                                                        {"kc_zsl", quantity}});
    // The goods had no stock row here, so the whole quantity is the change.
    setGoodsPrices(gSn, quantity, cost);
    const QString warehouseName =
        DBO::QueryValue(QStringLiteral("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = ?"), {ckSn});
    const QString empty = QStringLiteral("");
    // The row carries no tax and no profit, so the taxed price equals the cost and every total
    // equals the amount. For 10 at 2.5, gl_sl and gl_kc are 10, and gl_zje, gl_je and gl_kczje are
    // 25. It counts as checked at once, by the current operator and with today's date.
    DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), {{"gl_flag", QStringLiteral("qc")},
                                                             {"gl_djh", empty},
                                                             {"gl_kdrq", OpeningStockDate()},
                                                             {"g_sn", gSn},
                                                             {"g_name", t("g_name")},
                                                             {"g_jm", t("g_jm")},
                                                             {"dw_name", t("dw_name")},
                                                             {"gg_name", t("gg_name")},
                                                             {"color_name", t("color_name")},
                                                             {"gl_dj", cost},
                                                             {"gl_sl", quantity},
                                                             {"gl_zje", amount},
                                                             {"gl_lr", 0.0},
                                                             {"gl_dzl", 1.0},
                                                             {"u_name", DefaultStaffName()},
                                                             {"a_name", adminName},
                                                             {"ck_sn", ckSn},
                                                             {"ck_name", warehouseName},
                                                             {"ghs_sn", empty},
                                                             {"ghs_name", QStringLiteral("期初建账")},
                                                             {"gl_sysl", quantity},
                                                             {"gl_fdmc", empty},
                                                             {"gl_dqkc", 0.0},
                                                             {"gl_kc", quantity},
                                                             {"gl_pjjj", cost},
                                                             {"gl_kczje", amount},
                                                             {"gl_checker", adminName},
                                                             {"gl_chkrq", Clock::todayText()},
                                                             {"gl_sqsl", 0.0},
                                                             {"gl_sqje", 0.0},
                                                             {"gl_note", t("g_bz")},
                                                             {"gl_tax", 0.0},
                                                             {"gl_taxdj", cost},
                                                             {"gl_taxje", 0.0},
                                                             {"gl_je", amount},
                                                             {"gl_lsj", 0.0}});
    tx.commit();
}

void ChangeOpeningStock(const QString& gSn, const QString& ckSn, double quantity, double cost) {
    checkFigures(quantity, cost);
    Transaction tx;
    const DBO::Rows before = stockRow(gSn, ckSn);
    if (before.isEmpty()) throw Refusal(QStringLiteral("当前仓库中不存在该商品，不能修改建账信息！"));
    // The ledger update below reaches unnumbered rows only, so numbered ones would keep stock
    // figures that no longer follow from the opening entry.
    if (HasStockBusiness(gSn, ckSn)) throw Refusal(QStringLiteral("该商品发生过业务，不能修改建账信息！"));
    // The old figures are taken before the update overwrites them; the goods' and the month's
    // totals move by the difference.
    const double oldSl = before.num(0, QStringLiteral("kc_sl"));
    const double oldCbj = before.num(0, QStringLiteral("kc_cbj"));
    const double amount = RoundAmount(quantity * cost, valueDecimals());
    // Both quantities are set outright, not adjusted, since without business the stock is just the
    // opening quantity.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_kcsp SET kc_cbj = ?, kc_sl = ?, kc_zsl = ? WHERE g_sn = ? AND ck_sn = ?"),
        {cost, quantity, quantity, gSn, ckSn});
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodslist SET gl_dj = ?, gl_sl = ?, gl_zje = ?, gl_pjjj = ?, "
                                    "gl_kc = ?, gl_taxdj = ?, gl_kczje = ?, gl_je = ? "
                                    "WHERE g_sn = ? AND ck_sn = ? AND COALESCE(gl_djh, '') = ''"),
                     {cost, quantity, amount, cost, quantity, cost, amount, amount, gSn, ckSn});
    setGoodsPrices(gSn, quantity - oldSl, cost);
    // The difference goes to the month in which the change is made, even when the entry was made
    // in an earlier one. From 10 at 2.5 to 8 at 3, the month moves by -2 in quantity and by 24 -
    // 25 = -1 in value.
    const QString month = openingMonth();
    EnsureMonthStockRows(month);
    // The value moves unrounded, by the old and the new product.
    AddToMonthTotal(ckSn, month, quantity - oldSl, quantity * cost - oldSl * oldCbj);
    tx.commit();
}

bool DeleteOpeningStock(const QString& gSn, const QString& ckSn, QString* usedBy) {
    Transaction tx;
    // The probes share two parameters and the result name djh, so one loop can run them all. Their
    // order decides which document is reported: purchases, then sales, then the ledger. The first
    // two join the header because the warehouse is read from there.
    const struct {
        const char* sql;
    } uses[] = {
        {"SELECT d.j_sn AS djh FROM jxc_jhsp l JOIN jxc_jhd d ON d.j_sn = l.j_sn WHERE l.g_sn = ? AND "
         "d.ck_sn = ? "
         "ORDER BY l.id LIMIT 1"},
        {"SELECT d.gl_djh AS djh FROM jxc_lsxssp l JOIN jxc_lsxsd d ON d.gl_djh = l.gl_djh WHERE l.g_sn = ? "
         "AND "
         "d.ck_sn = ? ORDER BY l.id LIMIT 1"},
        {"SELECT gl_djh AS djh FROM jxc_goodslist WHERE g_sn = ? AND ck_sn = ? AND COALESCE(gl_flag, '') <> "
         "'qc' "
         "ORDER BY id LIMIT 1"},
    };
    for (const auto& use : uses) {
        const DBO::Rows r = DBO::OpenSelectSql(QString::fromLatin1(use.sql), {gSn, ckSn});
        if (r.isEmpty()) continue;
        // Written only when the deletion is refused; after a true result the caller's string is
        // unchanged.
        if (usedBy) *usedBy = r.text(0, QStringLiteral("djh"));
        return false;
    }
    // A missing stock row is no refusal: the figures become 0, the totals stay as they are, and
    // leftover opening ledger rows are still removed.
    const DBO::Rows before = stockRow(gSn, ckSn);
    const double sl = before.isEmpty() ? 0 : before.num(0, QStringLiteral("kc_sl"));
    const double cbj = before.isEmpty() ? 0 : before.num(0, QStringLiteral("kc_cbj"));
    const QString name =
        DBO::QueryValue(QStringLiteral("SELECT g_name FROM jxc_goods WHERE g_sn = ?"), {gSn});
    // The quantity goes into the log because the rows holding it are deleted next.
    WriteLog(QStringLiteral("删除期初建账商品数据商品编号：") + gSn + QStringLiteral("，商品名称：") + name +
             QStringLiteral("，操作员：") + adminName + QStringLiteral("，仓库编号：") + ckSn +
             QStringLiteral("，库存数量：") + NumText(sl));
    // Without this row the goods can be entered again, singly or by the bulk run.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ?"), {gSn, ckSn});
    const QString month = openingMonth();
    EnsureMonthStockRows(month);
    // For 10 at 2.5 the month goes down by 10 and 25, and the goods' total by 10. The goods'
    // prices keep the values the entry gave them.
    if (sl != 0) {
        // The entry raised the stock total only, never the month's purchases: only the stock goes down.
        AddToMonthTotal(ckSn, month, -sl, -sl * cbj);
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) - ? WHERE g_sn = ?"),
                         {sl, gSn});
    }
    // No flag condition is needed: the last probe has shown that only "qc" rows are left.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goodslist WHERE g_sn = ? AND ck_sn = ?"), {gSn, ckSn});
    tx.commit();
    return true;
}

OpeningBulkResult EnterOpeningStockBulk(const QString& ckSn, const QString& gcSn, double quantity,
                                        const std::function<void(int done, int total)>& progress) {
    QString sql = QStringLiteral(
        "SELECT a.g_sn, a.g_name, a.g_jj FROM jxc_goods a WHERE a.g_sn <> '00000000' AND NOT EXISTS "
        "(SELECT 1 FROM jxc_kcsp k WHERE k.g_sn = a.g_sn AND k.ck_sn = ?)");
    // Parameters bind by position: the warehouse belongs to the subquery and must precede the
    // class.
    DBO::Params params{ckSn};
    if (!gcSn.isEmpty()) {
        sql += QStringLiteral(" AND a.gc_sn = ?");
        params << gcSn;
    }
    // The list is read once. A goods entered by someone else during the run is refused by the
    // single entry and ends up among the failures.
    const DBO::Rows goods = DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY a.g_sn"), params);
    OpeningBulkResult result;
    for (int i = 0; i < goods.count(); ++i) {
        const QString gSn = goods.text(i, QStringLiteral("g_sn"));
        // The count rises only after the entry has returned, so a goods is either counted or
        // listed as failed, and the loop goes on.
        try {
            EnterOpeningStock(gSn, ckSn, quantity, goods.num(i, QStringLiteral("g_jj")));
            ++result.entered;
        } catch (const std::exception& e) {
            const QString why = FailureText(e);
            result.failed << gSn + QStringLiteral(" ") + goods.text(i, QStringLiteral("g_name")) +
                                 QStringLiteral("：") + why;
        }
        // Reported after failures as well, so the last call has done equal to total.
        if (progress) progress(i + 1, goods.count());
        // The stock and ledger tables may grow here from nearly empty: their statistics are kept up as
        // they double, or SQLite goes on planning for the few rows they held and reads the whole stock
        // table for each goods' stock-row check.
        if (const int done = i + 1; done >= 64 && (done & (done - 1)) == 0) DBO::KeepStatistics();
    }
    // The loop keeps statistics up at 64, 128, 256 goods and so on; this covers the rows added
    // since, and runs shorter than 64.
    DBO::RefreshStatistics({QStringLiteral("jxc_kcsp"), QStringLiteral("jxc_goodslist")});
    return result;
}

}  // namespace Comm
