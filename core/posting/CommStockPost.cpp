/*
 * Posts a warehouse transfer in one transaction of its own. Each document line becomes two ledger
 * rows, one into the target and one out of the source; these are read back and drive the stock
 * rows, the month totals and the card recompute. The goods' overall quantity is not touched, since
 * the two rows cancel out.
 */
#include "core/posting/CommStockPost.h"

#include <QList>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"

namespace Comm {

void PostTransfer(const QString& docNo) {
    Transaction tx;
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT h.ck_out, h.ck_in, h.db_dbrq, COALESCE(h.db_note, '') AS db_note, "
            "COALESCE((SELECT u_name FROM jxc_user u WHERE u.u_sn = h.u_sn ORDER BY u.id LIMIT 1), "
            "'') AS u_name FROM jxc_kcdbd h WHERE h.gl_djh = ? ORDER BY h.id DESC LIMIT 1"),
        {docNo});
    // Leaves before anything is written, so an unknown number has no effect and raises no error.
    if (h.isEmpty()) return;
    const QString date = h.text(0, "db_dbrq");
    const QString ckOut = h.text(0, "ck_out");
    const QString ckIn = h.text(0, "ck_in");
    const auto warehouseName = [](const QString& ckSn) {
        return DBO::QueryValue(QStringLiteral("SELECT ck_name FROM jxc_ckxx WHERE ck_sn = ? ORDER BY id"),
                               {ckSn});
    };
    // All incoming rows first, then all outgoing ones, each in line order.
    const QString insert = QStringLiteral(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
        "color_name, gl_dj, gl_taxdj, gl_sl, gl_zje, gl_je, gl_lr, gl_tax, gl_taxje, gl_lsj, gl_dqkc, gl_kc, "
        "gl_kczje, gl_sqsl, gl_sqje, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_sysl, "
        "gl_fdmc, gl_pjjj, gl_checker, gl_chkrq, gl_note) "
        "SELECT 'db', ?, ?, l.g_sn, COALESCE(g.g_name, ''), COALESCE(g.g_jm, ''), COALESCE(g.dw_name, ''), "
        "COALESCE(g.gg_name, ''), COALESCE(g.color_name, ''), l.db_dj, l.db_dj, %1l.db_sl, "
        "%1(l.db_dj * l.db_sl), %1(l.db_dj * l.db_sl), 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, ?, l.a_name, ?, ?, '', "
        "?, "
        "l.db_sl, '', COALESCE(g.g_pjjj, 0), ?, ?, ? "
        "FROM jxc_dbsp l LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? ORDER BY l.id");
    // Read once, so that both inserts carry the same checker and audit day.
    const QString checker = adminName;
    const QString today = Clock::todayText();
    // The sign replaces every %1 in the statement. A line of 5 at price 8 gives 5 and 40 on the
    // way in, -5 and -40 on the way out; gl_sysl stays 5 in both.
    for (const bool incoming : {true, false}) {
        const QString ck = incoming ? ckIn : ckOut;
        // The values must follow the order of the question marks; the document number is bound
        // twice, as gl_djh and in the WHERE clause.
        DBO::ExecSqlText(insert.arg(incoming ? QString() : QStringLiteral("-")),
                         {docNo, date, h.text(0, "u_name"), ck, warehouseName(ck),
                          incoming ? QStringLiteral("调拨入库") : QStringLiteral("调拨出库"), checker, today,
                          h.text(0, "db_note"), docNo});
    }

    const QString month = date.left(7);
    EnsureMonthStockRows(month);
    // Reading the rows back supplies their new ids and signed figures, which the bulk insert does
    // not return here.
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, g_sn, ck_sn, gl_kdrq, gl_sl, gl_dj, gl_je FROM jxc_goodslist "
                       "WHERE gl_djh = ? AND gl_flag = 'db' ORDER BY id"),
        {docNo});
    QList<PostedLedgerRow> posted;
    std::vector<StockRowAddition> incoming, outgoing;
    std::vector<MonthTotalMove> monthMoves;
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        const QString ck = rows.text(i, "ck_sn");
        const double sl = rows.num(i, "gl_sl");
        // Stock moves by the difference, so a till selling from the source meanwhile loses nothing.
        (ck == ckIn ? incoming : outgoing).push_back({gSn, sl, sl, 0, rows.num(i, "gl_dj")});
        // Uses the signed ledger amount, so the source's total falls by what the target's gains.
        monthMoves.push_back({ck, sl, rows.num(i, "gl_je")});
        posted.append({rows.value(i, "id").toLongLong(), gSn, ck, rows.text(i, "gl_kdrq")});
    }
    // AddToStockRows serves one warehouse per call, hence the two lists. The line price becomes
    // the cost of a stock row that has to be created.
    AddToStockRows(ckIn, incoming);
    AddToStockRows(ckOut, outgoing);
    AddToMonthTotals(month, monthMoves);
    // Comes after the stock rows exist, because the recompute may store a card's final average in
    // them.
    RecomputePostedRows(posted);
    // Two ledger rows belong to each line, so 6 rows are logged as 3 goods.
    WriteLog(QStringLiteral("增加已审核库存调拨单") + docNo + QStringLiteral("，共") +
             QString::number(rows.count() / 2) + QStringLiteral("种商品"));
    // Ledger, stock, totals and log entry all precede this single commit; an exception on the way
    // never reaches it.
    tx.commit();
}

}  // namespace Comm
