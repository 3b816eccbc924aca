/*
 * Trades member points for gift goods and keeps the redemption row, the member's points, the stock
 * and the ledger in step. Redeeming, changing and deleting each open a transaction, read what they
 * need, write the row and the points, then pass a signed quantity to IssueGift, which books the
 * goods under a new document number. A refusal or database error before the commit unwinds the
 * transaction and takes the writes back. IssueGift opens no transaction of its own, so it must be
 * called inside one.
 */
#include "core/GiftRedemption.h"

#include "core/CommClock.h"
#include "core/CommDefaults.h"
#include "core/CommErrors.h"
#include "core/CommLog.h"
#include "core/CommNumbering.h"
#include "core/CommSession.h"
#include "core/CommStock.h"
#include "core/CommTransaction.h"
#include "core/DBO.h"

namespace Comm {

GiftGoods ReadGiftGoods(const QString& gSn) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT COALESCE(g_zpjf, 0) AS jf, COALESCE(g_zpck, '') AS ck FROM jxc_goods "
                       "WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {gSn});
    if (r.isEmpty()) return {};
    // Trimming makes a warehouse of blanks count as none, which RedeemGift then refuses.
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

// Adds to the stored balance instead of writing a computed one, so a change made elsewhere
// meanwhile is kept. Negative points are taken away.
void addMemberPoints(const QString& hySn, double points) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyxx SET hy_jf = COALESCE(hy_jf, 0) + ? WHERE hy_sn = ?"),
                     {points, hySn});
}

struct Redemption {
    QString hySn, gSn;
    double quantity = 0, points = 0;
};

Redemption readRedemption(qint64 id) {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_sn, g_sn, COALESCE(hz_sl, 0) AS sl, COALESCE(hz_dhjf, 0) AS jf "
                       "FROM jxc_hyzp WHERE id = ?"),
        {id});
    // Another station deleted it after the list was read.
    if (r.isEmpty()) throw Refusal(QStringLiteral("该赠品兑换记录已不存在，请刷新后重试！"));
    return {r.text(0, "hy_sn"), r.text(0, "g_sn"), r.num(0, "sl"), r.num(0, "jf")};
}

}  // namespace

// Books the goods as a ledger line of kind dh, moves stock and month total, and returns the new
// document number. A positive quantity takes goods out, a negative one puts them back: 3 pieces at
// a cost of 2.5 are worth 7.5, so the month total moves by -3 and -7.5; deleting that redemption
// at the same cost passes -3 and moves it by 3 and 7.5.
QString IssueGift(const QString& gSn, const QString& ckSn, const QString& hySn, double quantity,
                  const QString& note, const QString& logText) {
    const QString no =
        NextDocNo(QStringLiteral("jxc_goodslist"), QStringLiteral("gl_djh"), QStringLiteral("DH"));
    const QString today = Clock::todayText();
    const double cost = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(g_pjjj, 0) FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {gSn});
    const double value = cost * quantity;
    const QString ckName = DBO::QueryValue(
        QStringLiteral("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = ? ORDER BY id LIMIT 1"), {ckSn});
    const QString hyName = DBO::QueryValue(
        QStringLiteral("SELECT hy_name FROM jxc_hyxx WHERE hy_sn = ? ORDER BY id LIMIT 1"), {hySn});
    // Goods texts are copied from jxc_goods as they are now, and the member's number and name go
    // into ghs_sn and ghs_name. The values below must follow the order of the question marks; gSn,
    // for the WHERE, comes last.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
            "color_name, gl_dj, gl_sl, gl_zje, gl_lr, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, "
            "ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_sqsl, "
            "gl_sqje, gl_note, gl_tax, gl_taxdj, gl_taxje, gl_je, gl_lsj) "
            "SELECT 'dh', ?, ?, g_sn, COALESCE(g_name, ''), COALESCE(g_jm, ''), COALESCE(dw_name, ''), "
            "COALESCE(gg_name, ''), COALESCE(color_name, ''), ?, ?, ?, 0, 1, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, "
            "?, 0, ?, ?, 0, 0, ?, 0, ?, 0, ?, 0 FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {no, today, cost, quantity, value, DefaultStaffName(), adminName, ckSn, ckName, hySn, hyName,
         quantity, cost, adminName, today, note, cost, value, gSn});
    // The month's rows exist before the stock moves, so a row created now is not filled with this move too.
    const QString month = today.left(7);
    EnsureMonthStockRows(month);
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT id FROM jxc_goodslist WHERE gl_djh = ? AND gl_flag = 'dh' ORDER BY id"), {no});
    for (int i = 0; i < rows.count(); ++i) {
        // Relative moves, so a till selling the same goods meanwhile loses nothing.
        AddToStockRow(gSn, ckSn, -quantity, -quantity, quantity, cost);
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) - ? WHERE g_sn = ?"),
                         {quantity, gSn});
        RecomputeGoodsLedger(rows.text(i, "id"), QStringLiteral("0"));
    }
    WriteLog(logText + no + QStringLiteral("，共") + QString::number(rows.count()) +
             QStringLiteral("种商品"));
    AddToMonthTotal(ckSn, month, -quantity, -value);
    return no;
}

// Too many pieces are refused before anything is written. At 200 points a piece, 3 pieces need
// 600: a balance of 600 passes, 599 is refused.
QString RedeemGift(const QString& hySn, const QString& gSn, qint64 quantity) {
    if (quantity < 0) throw Refusal(kGiftNegativeText);
    Transaction tx;
    const GiftGoods g = ReadGiftGoods(gSn);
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

// Issues only the difference in pieces: from 2 to 5 it passes 3, from 5 to 2 it passes -3 and the
// goods return to stock. The earlier ledger line stays and a further one is added.
QString ChangeGiftRedemption(qint64 id, qint64 quantity) {
    if (quantity < 0) throw Refusal(kGiftNegativeText);
    Transaction tx;
    const Redemption old = readRedemption(id);
    const GiftGoods g = ReadGiftGoods(old.gSn);
    const double newQty = static_cast<double>(quantity);
    if (newQty * g.pointsPerUnit > MemberPoints(old.hySn)) throw Refusal(kGiftChangePointsShortText);
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_hyzp SET hz_sl = ?, hz_dhjf = ? WHERE id = ?"),
                     {newQty, newQty * g.pointsPerUnit, id});
    addMemberPoints(old.hySn, old.quantity * g.pointsPerUnit - newQty * g.pointsPerUnit);
    const QString no = IssueGift(old.gSn, g.warehouse, old.hySn, newQty - old.quantity,
                                 QStringLiteral("兑换赠品修改"), QStringLiteral("修改赠品兑换单"));
    tx.commit();
    return no;
}

QString DeleteGiftRedemption(qint64 id) {
    Transaction tx;
    // Read before the delete, as the row holds the member, goods, quantity and points needed to
    // undo the redemption.
    const Redemption old = readRedemption(id);
    // Gives back the points stored on the row, whatever the goods cost in points today.
    addMemberPoints(old.hySn, old.points);
    const GiftGoods g = ReadGiftGoods(old.gSn);
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_hyzp WHERE id = ?"), {id});
    const QString no = IssueGift(old.gSn, g.warehouse, old.hySn, -old.quantity,
                                 QStringLiteral("兑换赠品删除"), QStringLiteral("删除赠品兑换单"));
    tx.commit();
    return no;
}

}  // namespace Comm
