/*
 * Books gifts exchanged for member points and later corrections to those exchanges. Single-gift
 * calls read the stored state, test it, write the redemption row and the member's points, then
 * pass the quantity to IssueGift, which draws a number and hands over to IssueGiftLine. Redeeming
 * collected lines calls IssueGiftLine directly under a number the caller already has. The quantity
 * is signed throughout: positive takes goods out of the warehouse, negative puts them back, so
 * corrections add ledger rows and leave earlier ones in place. The public redeeming, changing and
 * deleting functions open the transaction; the issue functions rely on it being open.
 */
#include "core/posting/GiftRedemption.h"

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommDefaults.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"

namespace Comm {

GiftGoods ReadGiftGoods(const QString& gSn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT COALESCE(g_zpjf, 0) AS jf, COALESCE(g_zpck, '') AS ck FROM jxc_goods "
                       "WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {gSn});
    // Unknown goods give the defaults: not found, 0 points per unit and an empty warehouse.
    // Callers here don't look at `found`; the empty warehouse is what stops them.
    if (r.isEmpty()) return {};
    // Trimming makes a warehouse stored as blanks count as empty, which the isEmpty() tests in the
    // callers depend on.
    return {true, r.num(0, "jf"), r.text(0, "ck").trimmed()};
}

double MemberPoints(const QString& hySn) {
    return DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(hy_jf, 0) FROM jxc_hyxx WHERE hy_sn = ? ORDER BY id LIMIT 1"),
        {hySn});
}

double GiftStock(const QString& gSn, const QString& ckSn) {
    return DBO::QueryDouble(
        QStringLiteral(
            "SELECT COALESCE(kc_sl, 0) FROM jxc_kcsp WHERE ck_sn = ? AND g_sn = ? ORDER BY id LIMIT 1"),
        {ckSn, gSn});
}

namespace {

// `points` is signed: negative takes points from the member, positive gives them back. The sum is
// done in SQL on the stored balance, so no balance read earlier is written back over it. It has no
// lower limit of its own; callers compare the balance first.
void addMemberPoints(const QString& hySn, double points) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_jf = COALESCE(hy_jf, 0) + ? WHERE hy_sn = ?"),
                     {points, hySn});
}

// A stored redemption as it was booked. Changes and deletions work from these values, so a later
// change to the goods' settings does not alter what is refunded.
struct Redemption {
    QString hySn, gSn, date;
    double quantity = 0, points = 0;
    // Points per unit as taken; the goods' own when the row took nothing to go by.
    double pointsPerUnit(const GiftGoods& g) const {
        // A row of 2 pieces for 100 points gives 50 per piece. A row changed to 0 pieces has no
        // rate left, and the test also keeps the division away from zero.
        return quantity > 0 ? points / quantity : g.pointsPerUnit;
    }
};

Redemption readRedemption(qint64 id) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_sn, g_sn, hz_rq, COALESCE(hz_sl, 0) AS sl, COALESCE(hz_dhjf, 0) AS jf "
                       "FROM jxc_hyzp WHERE id = ?"),
        {id});
    // Another station deleted it after the list was read.
    if (r.isEmpty()) throw Refusal(QStringLiteral("该赠品兑换记录已不存在，请刷新后重试！"));
    // The values fill the struct by position, so their order must stay that of the field
    // declarations: member, goods, date, quantity, points.
    return {r.text(0, "hy_sn"), r.text(0, "g_sn"), r.text(0, "hz_rq"), r.num(0, "sl"), r.num(0, "jf")};
}

// The warehouse the redemption took its gift from: that of its own ledger row, whatever the goods'
// gift mark says now; the goods' gift warehouse only when no such row is found.
QString redemptionWarehouse(const Redemption& r, const GiftGoods& g) {
    // No key links a redemption to its ledger row, so it is found by goods, member, date and note.
    // The note must stay identical to the one RedeemGift passes to IssueGift; rows from changes
    // and deletions carry other notes and are not matched. If several rows fit, such as the same
    // gift taken twice in a day, the newest decides.
    QString ck = DBO::QueryValue(
        QStringLiteral("SELECT ck_sn FROM jxc_goodslist WHERE gl_flag = 'dh' AND g_sn = ? AND ghs_sn = ? "
                       "AND gl_kdrq = ? AND gl_note = ? ORDER BY id DESC LIMIT 1"),
        {r.gSn, r.hySn, r.date, QStringLiteral("兑换赠品增加")});
    if (ck.isEmpty()) ck = g.warehouse;
    // Callers ask for the warehouse before their first write, so this refusal leaves points and
    // redemption row as they were.
    if (ck.isEmpty()) throw Refusal(kGiftNoWarehouseText);
    return ck;
}

}  // namespace

void IssueGiftLine(const GiftIssue& g) {
    const QString today = Clock::todayText();
    // The value at cost goes into the ledger row and, negated, into the month total: 4 pieces at
    // 12.5 give 50 in the row and -4 and -50 in the month.
    const double value = g.cost * g.quantity;
    const QString ckName = DBO::QueryValue(
        QStringLiteral("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = ? ORDER BY id LIMIT 1"), {g.ckSn});
    const QString hyName =
        g.hySn.isEmpty()
            ? QString()
            : DBO::QueryValue(
                  QStringLiteral("SELECT hy_name FROM jxc_hyxx WHERE hy_sn = ? ORDER BY id LIMIT 1"),
                  {g.hySn});
    const DBO::Rows goods = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_name, g_jm, dw_name, gg_name, color_name FROM jxc_goods WHERE g_sn = ? "
                       "ORDER BY id LIMIT 1"),
        {g.gSn});
    // Goods without a jxc_goods row still get their ledger row, with these texts empty, since
    // there is no row 0 to read from.
    const auto goodsText = [&goods](const char* f) { return goods.isEmpty() ? QString() : goods.text(0, f); };
    // The member is stored in ghs_sn and the day in gl_kdrq; redemptionWarehouse searches by both.
    // The new row's id is kept for the ledger recalculation below.
    const qint64 row = DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"),
                                              {{QStringLiteral("gl_flag"), QStringLiteral("dh")},
                                               {QStringLiteral("gl_djh"), g.no},
                                               {QStringLiteral("gl_kdrq"), today},
                                               {QStringLiteral("gl_chkrq"), today},
                                               {QStringLiteral("g_sn"), g.gSn},
                                               {QStringLiteral("g_name"), goodsText("g_name")},
                                               {QStringLiteral("g_jm"), goodsText("g_jm")},
                                               {QStringLiteral("dw_name"), goodsText("dw_name")},
                                               {QStringLiteral("gg_name"), goodsText("gg_name")},
                                               {QStringLiteral("color_name"), goodsText("color_name")},
                                               {QStringLiteral("gl_dj"), g.cost},
                                               {QStringLiteral("gl_pjjj"), g.cost},
                                               {QStringLiteral("gl_taxdj"), g.cost},
                                               {QStringLiteral("gl_sl"), g.quantity},
                                               {QStringLiteral("gl_sysl"), g.quantity},
                                               {QStringLiteral("gl_zje"), value},
                                               {QStringLiteral("gl_je"), value},
                                               {QStringLiteral("gl_lr"), 0},
                                               {QStringLiteral("gl_tax"), 0},
                                               {QStringLiteral("gl_taxje"), 0},
                                               {QStringLiteral("gl_lsj"), 0},
                                               {QStringLiteral("gl_dqkc"), 0},
                                               {QStringLiteral("gl_kc"), 0},
                                               {QStringLiteral("gl_kczje"), 0},
                                               {QStringLiteral("gl_sqsl"), 0},
                                               {QStringLiteral("gl_sqje"), 0},
                                               {QStringLiteral("gl_dzl"), 1},
                                               {QStringLiteral("u_name"), DefaultStaffName()},
                                               {QStringLiteral("a_name"), g.cashier},
                                               {QStringLiteral("ck_sn"), g.ckSn},
                                               {QStringLiteral("ck_name"), ckName},
                                               {QStringLiteral("ghs_sn"), g.hySn},
                                               {QStringLiteral("ghs_name"), hyName},
                                               {QStringLiteral("gl_fdmc"), QString()},
                                               {QStringLiteral("gl_checker"), g.cashier},
                                               {QStringLiteral("gl_note"), g.note}});
    // The month's rows exist before the stock moves, so a row created now is not filled with this move too.
    const QString month = today.left(7);
    EnsureMonthStockRows(month);
    // Relative moves, so a till selling the same goods meanwhile loses nothing.
    AddToStockRow(g.gSn, g.ckSn, -g.quantity, -g.quantity, g.quantity, g.cost);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) - ? WHERE g_sn = ?"),
                     {g.quantity, g.gSn});
    // Runs after the insert because it needs the id of the new row.
    RecomputeGoodsLedger(QString::number(row), QStringLiteral("0"));
    AddToMonthTotal(g.ckSn, month, -g.quantity, -value);
}

void RedeemGiftLines(const QString& no, const QString& ckSn, const QString& memberNo) {
    Transaction tx;
    // The column name is put into the SQL text because a placeholder can only stand for a value;
    // the calls below pass fixed names. The filter on document and cashier is the same as for the
    // lines issued later, so the points charged belong to exactly those lines.
    const auto linesSum = [&](const char* column) {
        return DBO::QueryDouble(
            QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM jxc_dhzp WHERE gl_djh = ? AND a_name = ?")
                .arg(QLatin1String(column)),
            {no, adminName});
    };
    const double points = linesSum("dh_jf"), pieces = linesSum("dh_sl");
    const bool ordinary = memberNo.isEmpty();
    const QString hySn =
        ordinary ? QString()
                 : DBO::QueryValue(
                       QStringLiteral("SELECT hy_sn FROM jxc_hyxx WHERE hy_bh = ? ORDER BY id LIMIT 1"),
                       {memberNo});
    if (!ordinary) {
        const qint64 has = static_cast<qint64>(MemberPoints(hySn));
        // Both sides are cut to whole points first: 120.9 held against 120.4 needed compares 120
        // with 120 and passes. The test for an empty hySn catches an unknown member number even
        // when the lines cost 0 points; otherwise it would be booked like an ordinary customer.
        if (hySn.isEmpty() || has < static_cast<qint64>(points))
            throw Refusal(QStringLiteral("积分不足，不能兑换！"));
    }
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_dhd (gl_djh, hy_sn, dh_dhrq, dh_sl, dh_jf, dh_note, a_name, "
                       "ck_sn) VALUES (?, ?, ?, ?, ?, '', ?, ?)"),
        {no, hySn, Clock::todayText(), pieces, points, adminName, ckSn});
    if (!hySn.isEmpty()) addMemberPoints(hySn, -points);
    // The left join keeps lines whose goods have no stock row in this warehouse; they are issued
    // at cost 0.
    const DBO::Rows lines = DBO::OpenSelectSql(
        QStringLiteral("SELECT d.g_sn, d.dh_sl, d.a_name, COALESCE(k.kc_cbj, 0) AS cost FROM jxc_dhzp d "
                       "LEFT JOIN jxc_kcsp k ON k.g_sn = d.g_sn AND k.ck_sn = ? "
                       "WHERE d.gl_djh = ? AND d.a_name = ? ORDER BY d.id"),
        {ckSn, no, adminName});
    for (int i = 0; i < lines.count(); ++i)
        IssueGiftLine({no, lines.text(i, "g_sn"), ckSn, hySn, lines.num(i, "dh_sl"), lines.num(i, "cost"),
                       QString(), lines.text(i, "a_name")});
    tx.commit();
}

QString IssueGift(const QString& gSn, const QString& ckSn, const QString& hySn, double quantity,
                  const QString& note, const QString& logText) {
    const QString no =
        NextDocNo(QStringLiteral("jxc_goodslist"), QStringLiteral("gl_djh"), QStringLiteral("DH"));
    // The cost here is the goods' own g_pjjj, whereas RedeemGiftLines uses the warehouse's kc_cbj.
    const double cost = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(g_pjjj, 0) FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {gSn});
    IssueGiftLine({no, gSn, ckSn, hySn, quantity, cost, note, adminName});
    WriteLog(logText + no + QStringLiteral("，共1种商品"));
    return no;
}

QString RedeemGift(const QString& hySn, const QString& gSn, qint64 quantity) {
    if (quantity < 0) throw Refusal(kGiftNegativeText);
    Transaction tx;
    const GiftGoods g = ReadGiftGoods(gSn);
    // Zero is accepted: it costs no points but still writes a redemption row and a ledger row of
    // quantity 0.
    const double points = static_cast<double>(quantity) * g.pointsPerUnit;
    if (points > MemberPoints(hySn)) throw Refusal(kGiftPointsShortText);
    if (g.warehouse.isEmpty()) throw Refusal(kGiftNoWarehouseText);
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_hyzp (g_sn, hy_sn, hz_sl, hz_dhjf, hz_rq, a_name) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {gSn, hySn, static_cast<double>(quantity), points, Clock::todayText(), adminName});
    addMemberPoints(hySn, -points);
    const QString no = IssueGift(gSn, g.warehouse, hySn, static_cast<double>(quantity),
                                 QStringLiteral("兑换赠品增加"), QStringLiteral("增加赠品兑换单"));
    tx.commit();
    return no;
}

QString ChangeGiftRedemption(qint64 id, qint64 quantity) {
    if (quantity < 0) throw Refusal(kGiftNegativeText);
    Transaction tx;
    const Redemption old = readRedemption(id);
    const GiftGoods g = ReadGiftGoods(old.gSn);
    const double newQty = static_cast<double>(quantity);
    // With 2 pieces booked for 100 points, a change to 5 costs 250, even if the goods now ask 60
    // per piece.
    const double newPoints = newQty * old.pointsPerUnit(g);
    if (newPoints > MemberPoints(old.hySn)) throw Refusal(kGiftChangePointsShortText);
    const QString warehouse = redemptionWarehouse(old, g);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyzp SET hz_sl = ?, hz_dhjf = ? WHERE id = ?"),
                     {newQty, newPoints, id});
    // Only the difference is booked: 100 old against 250 new takes 150 more, while a cut to 1
    // piece gives 50 back.
    addMemberPoints(old.hySn, old.points - newPoints);
    // The ledger gets the difference too: from 2 to 5 issues 3, from 2 to 1 issues -1, which
    // returns one piece to stock. Each change draws its own DH number.
    const QString no = IssueGift(old.gSn, warehouse, old.hySn, newQty - old.quantity,
                                 QStringLiteral("兑换赠品修改"), QStringLiteral("修改赠品兑换单"));
    tx.commit();
    return no;
}

QString DeleteGiftRedemption(qint64 id) {
    Transaction tx;
    const Redemption old = readRedemption(id);
    // Must come before the delete, since the search for the warehouse uses the member, goods and
    // date held in the redemption row.
    const QString warehouse = redemptionWarehouse(old, ReadGiftGoods(old.gSn));
    addMemberPoints(old.hySn, old.points);
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyzp WHERE id = ?"), {id});
    // Deleting a redemption of 3 issues -3, so the stock rises by 3 and the original ledger row
    // stays beside its opposite.
    const QString no = IssueGift(old.gSn, warehouse, old.hySn, -old.quantity, QStringLiteral("兑换赠品删除"),
                                 QStringLiteral("删除赠品兑换单"));
    tx.commit();
    return no;
}

}  // namespace Comm
