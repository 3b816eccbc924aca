#include "core/posting/CommStocktake.h"

#include <QList>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/posting/CommStockDocPost.h"
#include "core/state/CommAudit.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"

namespace {

// The first ledger id of a counted goods in the warehouse after the day: one indexed look per line,
// however long the ledger is. `anyRow` also counts rows without a document number.
qint64 firstLaterRow(const QString& number, const QString& date, const QString& ckSn, bool anyRow) {
    return static_cast<qint64>(DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(min((SELECT min(gl.id) FROM jxc_goodslist gl WHERE gl.g_sn = l.g_sn "
                       "AND gl.ck_sn = ? AND gl.gl_kdrq > ?%1)), 0) FROM jxc_kcpdsp l WHERE l.gl_djh = ?")
            .arg(anyRow ? QString() : QStringLiteral(" AND gl.gl_djh <> ''")),
        {ckSn, date + QStringLiteral(" 23:59:59"), number}));
}

}  // namespace

namespace Comm {

QString StocktakeLaterBusiness(const QString& number, const QString& date, const QString& ckSn) {
    const qint64 id = firstLaterRow(number, date, ckSn, false);
    if (id == 0) return {};
    const QString later =
        DBO::QueryValue(QStringLiteral("SELECT gl_djh FROM jxc_goodslist WHERE id = ?"), {id});
    return QStringLiteral("在【") + date + QStringLiteral("】日期之后盘点的商品已发生业务，，") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("单号为：【") + later + QStringLiteral("】，") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("不能盘点，该盘点单 ") + number +
           QStringLiteral(" 已作废！");
}

bool StocktakeGoodsMovedAfter(const QString& number, const QString& date, const QString& ckSn) {
    return firstLaterRow(number, date, ckSn, true) != 0;
}

void PostStocktake(const QString& number) {
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT h.pd_rq, h.pd_note, h.ck_sn, h.u_sn, "
            "(SELECT c.ck_name FROM jxc_ckxx c WHERE c.ck_sn = h.ck_sn ORDER BY c.id LIMIT 1) "
            "AS ck_name, (SELECT count(*) FROM jxc_ckxx c WHERE c.ck_sn = h.ck_sn) AS ck_found, "
            "(SELECT u.u_name FROM jxc_user u WHERE u.u_sn = h.u_sn ORDER BY u.id LIMIT 1) AS u_name "
            "FROM jxc_kcpd h WHERE h.gl_djh = ? ORDER BY h.pd_status DESC, h.id LIMIT 1"),
        {number});
    if (h.isEmpty()) return;
    const QString date = h.text(0, "pd_rq").left(10);
    const QString ckSn = h.text(0, "ck_sn");
    // Posting lines of goods or a warehouse nobody knows any more would book stock nobody can see.
    const bool goodsGone =
        DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_kcpdsp l WHERE l.gl_djh = ? AND NOT EXISTS "
                                      "(SELECT 1 FROM jxc_goods g WHERE g.g_sn = l.g_sn)"),
                       {number});
    if (h.integer(0, "ck_found") == 0 || goodsGone)
        throw Refusal(QStringLiteral("盘点单") + number +
                      QStringLiteral("的仓库或商品信息已不存在，不能审核！"));
    // A till may have sold a counted goods after the count day since the list was read.
    const QString later = StocktakeLaterBusiness(number, date, ckSn);
    if (!later.isEmpty()) throw Refusal(later);

    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcpdsp SET id2 = id WHERE gl_djh = ?"), {number});
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
            "color_name, gl_dj, gl_sl, gl_zje, gl_lr, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, "
            "ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_sqsl, "
            "gl_sqje, gl_note, gl_tax, gl_taxdj, gl_taxje, gl_je, gl_lsj, id2) "
            "SELECT 'pd', l.gl_djh, ?, l.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, "
            "l.pd_dj, "
            "l.pd_sl - l.kc_sl, l.pd_zje, 0, 1, ?, l.a_name, ?, ?, '', '库存盘点', l.pd_sl, '', 0, 0, "
            "l.pd_dj, 0, ?, ?, 0, 0, ?, 0, l.pd_dj, 0, l.pd_zje, 0, l.id2 "
            "FROM jxc_kcpdsp l JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ? AND l.pd_sl <> l.kc_sl "
            "ORDER BY l.id"),
        {date, h.text(0, "u_name"), ckSn, h.text(0, "ck_name"), adminName, Clock::todayText(),
         h.text(0, "pd_note"), number});
    const QString month = date.left(7);
    EnsureMonthStockRows(month);
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT gl.id, gl.g_sn, gl.gl_sl, gl.gl_zje, gl.gl_dj, l.pd_sl, l.kc_zsl AS was_zsl "
                       "FROM jxc_goodslist gl "
                       "JOIN jxc_kcpdsp l ON l.gl_djh = gl.gl_djh AND l.id2 = gl.id2 "
                       "WHERE gl.gl_djh = ? AND gl.gl_flag = 'pd' ORDER BY gl.id"),
        {number});
    double total = 0;
    QList<PostedLedgerRow> posted;
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        const double sl = rows.num(i, "gl_sl");
        const double counted = rows.num(i, "pd_sl");
        // The stock moves by what the ledger books, the count against the stock its line recorded: a
        // movement posted since the line was entered (a loss, a till's sale) stays in the stock as it
        // stays on the card. Where nothing moved, both quantities become the count.
        if (DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_sl = COALESCE(kc_sl, 0) + ?, "
                                            "kc_zsl = COALESCE(kc_zsl, 0) + ? WHERE g_sn = ? AND ck_sn = ?"),
                             {sl, counted - rows.num(i, "was_zsl"), gSn, ckSn}) == 0)
            // A counted goods the warehouse had no row of gets one: the count is what it holds now.
            AddToStockRow(gSn, ckSn, counted, counted, 0, rows.num(i, "gl_dj"));
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) + ? WHERE g_sn = ?"),
                         {sl, gSn});
        AddToMonthTotal(ckSn, month, sl, rows.num(i, "gl_zje"));
        total += rows.num(i, "gl_zje");
        posted.push_back({rows.integer(i, "id"), gSn, ckSn, date});
    }
    RecomputePostedRows(posted);
    WriteLog(QStringLiteral("库存盘点单通过") + number + QStringLiteral("审核，共") +
             QString::number(rows.count()) + QStringLiteral("个商品"));
    CostDifference d;
    d.docNo = number;
    d.date = date;
    d.handlerSn = h.text(0, "u_sn");
    d.note = QStringLiteral("商品盘点单") + number + QStringLiteral("成本差额");
    d.amount = total;
    if (total > 0) {
        d.kind = QStringLiteral("收入");
        d.flag = QStringLiteral("2");
    }
    BookCostDifference(d);
}

bool AuditStocktake(const QString& number) {
    return AuditDocument({QStringLiteral("jxc_kcpd"), QStringLiteral("gl_djh"), QStringLiteral("pd_status"),
                          QStringLiteral("pd_checker"), QStringLiteral("pd_chkrq"), QString()},
                         number, {}, [&](const DBO::Rows&) { PostStocktake(number); });
}

}  // namespace Comm
