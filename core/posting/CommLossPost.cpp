/*
 * Posts audited stock losses and overflows with one routine, steered by a LossOverflowKind record
 * that supplies table names, column prefix and wording. AuditLossOverflow picks the kind from the
 * number and hands the header to AuditDocument, which calls back into PostLossOverflow. There the
 * document's lines become signed ledger rows, and those rows are read back to drive the stock,
 * goods and month moves, the recomputation, the log and the cost voucher. Both refusals come
 * before the first write.
 */
#include "core/posting/CommLossPost.h"

#include <QList>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/database/DBOBulk.h"
#include "core/posting/CommStock.h"
#include "core/posting/CommStockDocPost.h"
#include "core/state/CommAudit.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"

namespace Comm {

// Built once on the first call and shared by reference afterwards. The values fill the struct by
// position, and most are strings, so a member added or moved in LossOverflowKind shifts them
// without a compile error.
const LossOverflowKind& LossKind() {
    static const LossOverflowKind k{QStringLiteral("BS"),
                                    QStringLiteral("jxc_bsd"),
                                    QStringLiteral("jxc_bssp"),
                                    QStringLiteral("bs_"),
                                    QStringLiteral("bs_bsrq"),
                                    QStringLiteral("商品报损"),
                                    -1};
    return k;
}

// The sign of 1 makes isLoss() false, and PostLossOverflow branches on that; it never multiplies
// by the sign.
const LossOverflowKind& OverflowKind() {
    static const LossOverflowKind k{QStringLiteral("BY"),
                                    QStringLiteral("jxc_byd"),
                                    QStringLiteral("jxc_bysp"),
                                    QStringLiteral("by_"),
                                    QStringLiteral("by_byrq"),
                                    QStringLiteral("商品报溢"),
                                    1};
    return k;
}

// The test is case-sensitive, so "by12" or an empty number counts as a loss and is looked up in
// jxc_bsd.
const LossOverflowKind& LossOverflowKindOf(const QString& number) {
    return number.startsWith(QLatin1String("BY")) ? OverflowKind() : LossKind();
}

// Does not test the status itself: a second call for the same number would post everything again,
// so AuditLossOverflow is the way in.
void PostLossOverflow(const QString& number) {
    const LossOverflowKind& k = LossOverflowKindOf(number);
    // The audited header (just marked) with its handler's name; a vanished handler leaves it empty.
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral("SELECT h.ck_sn, h.u_sn, h.%1 AS rq, COALESCE(h.%2note, '') AS note, "
                       "COALESCE((SELECT u.u_name FROM jxc_user u WHERE u.u_sn = h.u_sn ORDER BY u.id "
                       "LIMIT 1), '') AS u_name, "
                       "(SELECT c.ck_name FROM jxc_ckxx c WHERE c.ck_sn = h.ck_sn ORDER BY c.id LIMIT 1) "
                       "AS ck_name FROM %3 h WHERE h.gl_djh = ? ORDER BY h.%2status DESC, h.id LIMIT 1")
            .arg(k.dateColumn, k.p, k.header),
        {number});
    const QString missing =
        QStringLiteral("单据") + number + QStringLiteral("的仓库或商品信息已不存在，不能审核！");
    if (h.isEmpty() ||
        !DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_ckxx WHERE ck_sn = ?"), {h.text(0, "ck_sn")}))
        throw Refusal(missing);
    // The insert below joins jxc_goods, so a line whose goods are gone would drop out of the
    // posting silently; one such line refuses the whole document.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM %1 l WHERE l.gl_djh = ? AND NOT EXISTS "
                                      "(SELECT 1 FROM jxc_goods g WHERE g.g_sn = l.g_sn)")
                           .arg(k.lines),
                       {number}))
        throw Refusal(missing);

    const QString ckSn = h.text(0, "ck_sn");
    const QString date = h.text(0, "rq");
    // The month comes from the document's date, not from the day of the audit: 2024-05-17 gives
    // 2024-05.
    const QString month = date.left(7);
    // Placed before quantity and amounts in the SQL: a loss line of 3 at 2.5 enters the ledger as
    // -3 and -7.5, an overflow line as 3 and 7.5. The price and gl_sysl stay unsigned.
    const QString s = k.isLoss() ? QStringLiteral("-") : QString();
    // The rows written below are the ones after the highest id now: writers are serialised by the
    // transaction, and the number is not indexed in the ledger.
    const auto before = static_cast<qint64>(
        DBO::QueryDouble(QStringLiteral("SELECT COALESCE(max(id), 0) FROM jxc_goodslist")));
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
            "color_name, gl_dj, gl_sl, gl_zje, gl_lr, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, "
            "ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_kc, gl_kczje, gl_pjjj, gl_checker, gl_chkrq, gl_sqsl, "
            "gl_sqje, gl_bz, gl_note, gl_tax, gl_taxje, gl_lsj, gl_taxdj, gl_je) "
            "SELECT ?, ?, ?, l.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, l.%1dj, "
            "%2l.%1sl, %2l.%1zje, 0, 1, ?, l.a_name, ?, ?, '', ?, l.%1sl, '', 0, 0, 0, "
            "COALESCE(g.g_pjjj, 0), ?, ?, 0, 0, COALESCE(l.%1note, ''), ?, 0, 0, 0, l.%1dj, %2l.%1zje "
            "FROM %3 l JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? ORDER BY l.id")
            .arg(k.p, s, k.lines),
        {k.p.left(2), number, date, h.text(0, "u_name"), ckSn, h.text(0, "ck_name"), k.name, adminName,
         Clock::todayText(), h.text(0, "note"), number});
    // Read back because the recomputation needs the new ids, and the moves then use exactly what
    // the ledger holds.
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, g_sn, gl_sl, gl_zje, gl_dj FROM jxc_goodslist WHERE id > ? AND gl_djh = ? "
                       "ORDER BY id"),
        {before, number});

    EnsureMonthStockRows(month);
    double total = 0;
    QList<PostedLedgerRow> posted;
    std::vector<StockRowAddition> stock;
    std::vector<DBO::KeyedRow> goods;
    std::vector<MonthTotalMove> monthMoves;
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        // Already signed by the insert, so every move below is an addition for both kinds.
        const double q = rows.num(i, "gl_sl");
        const double v = rows.num(i, "gl_zje");
        total += v;
        // Relative moves: a till selling meanwhile loses nothing. An overflow of goods the warehouse
        // never held makes its stock row (its cost then follows the card's recomputation below).
        stock.push_back({gSn, q, q, 0, rows.num(i, "gl_dj")});
        goods.push_back({{q}, {}, gSn});
        monthMoves.push_back({ckSn, q, v});
        posted.append({rows.value(i, "id").toLongLong(), gSn, ckSn, date});
    }
    AddToStockRows(ckSn, stock);
    DBO::UpdateByKey(QStringLiteral("jxc_goods"), QStringLiteral("g_sn"),
                     QStringLiteral("g_kc = COALESCE(g_kc, 0) + %1"), goods);
    AddToMonthTotals(month, monthMoves);
    // Comes after the insert, which left gl_kc and gl_kczje at 0 in the new rows.
    RecomputePostedRows(posted);
    WriteLog((k.isLoss() ? QStringLiteral("增加已审核商品报损单") : QStringLiteral("增加已审核商品报溢单")) +
             number + QStringLiteral("，共") + QString::number(rows.count()) + QStringLiteral("种商品"));
    CostDifference d;
    d.docNo = number;
    d.date = date;
    d.handlerSn = h.text(0, "u_sn");
    d.note = (k.isLoss() ? QStringLiteral("报损单") : QStringLiteral("报溢单")) + number +
             QStringLiteral("成本差额");
    // Keeps the ledger's sign: lines of 7.5 and 2.5 give -10 for a loss and 10 for an overflow.
    d.amount = total;
    d.kind = k.isLoss() ? QStringLiteral("费用") : QStringLiteral("收入");
    d.flag = k.isLoss() ? QStringLiteral("1") : QStringLiteral("2");
    BookCostDifference(d);
}

bool AuditLossOverflow(const QString& number) {
    const LossOverflowKind& k = LossOverflowKindOf(number);
    // The column names come from the prefix, "bs_" giving bs_status. The header must be marked
    // before the callback runs, as PostLossOverflow takes the row with the highest status.
    return AuditDocument({k.header, QStringLiteral("gl_djh"), k.p + QStringLiteral("status"),
                          k.p + QStringLiteral("checker"), k.p + QStringLiteral("chkrq"), QString()},
                         number, {}, [&](const DBO::Rows&) { PostLossOverflow(number); });
}

}  // namespace Comm
