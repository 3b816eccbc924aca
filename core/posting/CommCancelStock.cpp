// Cancel-audit of the stock documents: transfers (DB), counts (PD), splits (CF), bundles (KB), losses
// (BS) and overflows (BY), and the choice of the cancel routine by a number's kind.
#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/posting/CommCancel.h"
#include "core/posting/CommCancelParts.h"
#include "core/posting/CommStock.h"
#include "core/state/CommLog.h"
#include "core/state/CommRights.h"

namespace {

using namespace Comm::CancelParts;
using Comm::CancelResult;
using Comm::CancelStatus;

enum class StockDocKind { Transfer, Stocktake, Split, Bundle, Loss, Overflow };

struct StockCancelKind {
    StockDocKind kind;
    int position;  // of module kcgl
    QString noRightText, logText;
    QString header, prefix;  // jxc_kcdbd, "db_": status, chkrq and checker columns
};

const StockCancelKind& stockCancelKind(StockDocKind kind) {
    static const StockCancelKind kinds[] = {
        {StockDocKind::Transfer, 12, "您没有取消审核库存调拨单的权限！", "取消审核库存调拨单", "jxc_kcdbd",
         "db_"},
        {StockDocKind::Stocktake, 13, "您没有取消审核库存盘点单的权限！", "取消审核库存盘点单：", "jxc_kcpd",
         "pd_"},
        {StockDocKind::Split, 15, "您没有取消审核商品拆分单的权限！", "取消审核商品拆分单", "jxc_cfd", "cf_"},
        {StockDocKind::Bundle, 15, "您没有取消审核商品捆绑单的权限！", "取消审核商品捆绑单", "jxc_kbd",
         "kb_"},
        {StockDocKind::Loss, 14, "您没有取消审核商品报损单的权限！", "取消审核商品报损单", "jxc_bsd", "bs_"},
        {StockDocKind::Overflow, 14, "您没有取消审核商品报溢单的权限！", "取消审核商品报溢单", "jxc_byd",
         "by_"},
    };
    return kinds[static_cast<int>(kind)];
}

// A count cannot be taken back once its goods have moved in its warehouse after the count day, nor
// once anything was booked for them after the count itself: putting back the quantities recorded at
// count time would undo that later movement in the stock rows but not on the card or in the total.
// The refusal's text; empty when the count may be taken back.
QString laterBusiness(const QString& docNo) {
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral("SELECT pd_rq, ck_sn FROM jxc_kcpd WHERE gl_djh = ? AND pd_status = 1 ORDER BY id"),
        {docNo});
    if (h.isEmpty()) return {};
    const QString day = h.text(0, "pd_rq");
    const auto lastOwnRow = static_cast<qint64>(DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(max(id), 0) FROM jxc_goodslist WHERE gl_djh = ?"), {docNo}));
    // A count that booked no row has nothing to put back; only a later-dated movement stops it then.
    const DBO::Rows later = DBO::OpenSelectSql(
        QStringLiteral("SELECT gl_djh FROM jxc_goodslist WHERE ck_sn = ? AND id > ? AND gl_djh <> ? %1"
                       "AND g_sn IN (SELECT g_sn FROM jxc_kcpdsp WHERE gl_djh = ?) ORDER BY id LIMIT 1")
            .arg(lastOwnRow > 0 ? QString() : QStringLiteral("AND gl_kdrq >= ? ")),
        lastOwnRow > 0
            ? DBO::Params{h.text(0, "ck_sn"), lastOwnRow, docNo, docNo}
            : DBO::Params{h.text(0, "ck_sn"), lastOwnRow, docNo, day + QStringLiteral(" 23:59:59"), docNo});
    if (later.isEmpty()) return {};
    return QStringLiteral("在【") + day + QStringLiteral("】日期之后盘点商品已发生业务，\r\n\r\n单号为：【") +
           later.text(0, "gl_djh") + QStringLiteral("】，\r\n\r\n该盘点单 ") + docNo +
           QStringLiteral(" 不能撤销！");
}

std::optional<CancelResult> laterBusinessStop(const QString& docNo) {
    const QString text = laterBusiness(docNo);
    if (text.isEmpty()) return std::nullopt;
    return refuse(CancelStatus::LaterBusiness, text);
}

// Takes every ledger row of the document back out of stock, goods totals and month totals, removes
// the rows and recomputes their cards, then re-averages the goods the kind averaged.
void reverseStockDocument(StockDocKind kind, const QString& docNo) {
    const bool count = kind == StockDocKind::Stocktake;
    // A count's lines carry the quantities the stock had when it was counted and the count itself.
    const DBO::Rows rows = DBO::OpenSelectSql(
        count
            ? QStringLiteral("SELECT gl.g_sn, gl.ck_sn, gl.gl_sl, gl.gl_je, gl.gl_zje, gl.gl_dj, gl.gl_kdrq, "
                             "l.pd_sl, l.kc_zsl AS was_zsl FROM jxc_goodslist gl "
                             "JOIN jxc_kcpdsp l ON l.gl_djh = gl.gl_djh AND l.id2 = gl.id2 "
                             "WHERE gl.gl_djh = ? ORDER BY gl.id")
            : QStringLiteral("SELECT g_sn, ck_sn, gl_sl, gl_je, gl_zje, gl_dj, gl_kdrq FROM jxc_goodslist "
                             "WHERE gl_djh = ? ORDER BY id"),
        {docNo});
    for (int i = 0; i < rows.count(); ++i) {
        const QString gSn = rows.text(i, "g_sn");
        const QString ckSn = rows.text(i, "ck_sn");
        const double sl = rows.num(i, "gl_sl");
        // The audit moved the stock by the count against the recorded quantities; the same moves go
        // back, so what was posted between entering the count and auditing it stays.
        if (count)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcsp SET kc_sl = COALESCE(kc_sl, 0) - ?, "
                                            "kc_zsl = COALESCE(kc_zsl, 0) - ? WHERE g_sn = ? AND ck_sn = ?"),
                             {sl, rows.num(i, "pd_sl") - rows.num(i, "was_zsl"), gSn, ckSn});
        else
            Comm::AddToStockRow(gSn, ckSn, -sl, -sl, 0, rows.num(i, "gl_dj"));
        // A transfer only moves goods between warehouses: the goods total stays.
        if (kind != StockDocKind::Transfer)
            DBO::ExecSqlText(
                QStringLiteral("UPDATE jxc_goods SET g_kc = COALESCE(g_kc, 0) - ? WHERE g_sn = ?"),
                {sl, gSn});
        const double value = kind == StockDocKind::Transfer ? rows.num(i, "gl_je") : rows.num(i, "gl_zje");
        Comm::AddToMonthTotal(ckSn, rows.text(i, "gl_kdrq").left(7), -sl, -value);
    }
    removeGoodsLedgerRows(QStringLiteral("gl_djh = ?"), {docNo});
    // A split re-averaged the goods it produced, a bundle every goods it moved.
    if (kind != StockDocKind::Split && kind != StockDocKind::Bundle) return;
    for (int i = 0; i < rows.count(); ++i)
        if (kind == StockDocKind::Bundle || rows.num(i, "gl_sl") > 0)
            restoreGoodsAverage(rows.text(i, "g_sn"), rows.num(i, "gl_dj"));
}

CancelResult cancelStockAudit(StockDocKind kind, const QString& docNo) {
    const StockCancelKind& k = stockCancelKind(kind);
    const QString status = k.prefix + QStringLiteral("status");
    if (auto stop = rightStop(QStringLiteral("kcgl"), k.position, k.noRightText)) return *stop;
    if (!isAudited(k.header, QStringLiteral("gl_djh"), status, docNo))
        return refuse(CancelStatus::NotAudited, notAuditedText(docNo));
    const bool count = kind == StockDocKind::Stocktake;
    if (!count) {
        if (auto stop = hookStop(docNo)) return *stop;
    }
    const QString question =
        count ? QStringLiteral("您的操作将取消当前的单据，确认吗？")
              : QStringLiteral("您的操作将取消当前选中的已审核单据：") + docNo + QStringLiteral("，确认吗？");
    if (auto stop = confirmStop(question)) return *stop;
    QString receiving;
    bool shortageAccepted = false;
    if (kind == StockDocKind::Transfer) {
        // Cancelling takes the goods back out of the receiving warehouse.
        receiving = DBO::QueryValue(
            QStringLiteral("SELECT ck_in FROM jxc_kcdbd WHERE gl_djh = ? AND db_status = 1 ORDER BY id"),
            {docNo});
        if (auto stop = shortageStop(docNo, receiving, QStringLiteral("DB"), &shortageAccepted)) return *stop;
    }
    if (count) {
        if (auto stop = laterBusinessStop(docNo)) return *stop;
    }

    return commitCancel([&] {
        if (!isAudited(k.header, QStringLiteral("gl_djh"), status, docNo))
            throw Comm::Refusal(notAuditedText(docNo));
        // Again under the write lock: a till may have sold the goods since the checks above.
        if (kind == StockDocKind::Transfer)
            recheckShortage(docNo, receiving, QStringLiteral("DB"), shortageAccepted);
        if (count) {
            const QString later = laterBusiness(docNo);
            if (!later.isEmpty()) throw Comm::Refusal(later);
        }
        if (!count) Comm::WriteLog(k.logText + docNo);
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND %2 = 0").arg(k.header, status),
                         {docNo});
        reverseStockDocument(kind, docNo);
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2status = 0, %2chkrq = '', %2checker = '' WHERE gl_djh = ?")
                .arg(k.header, k.prefix),
            {docNo});
        if (kind != StockDocKind::Transfer) removeExpenseRows(docNo, true);
        if (count) Comm::WriteLog(k.logText + docNo);
    });
}

}  // namespace

namespace Comm {

CancelResult CancelTransferAudit(const QString& docNo) {
    return cancelStockAudit(StockDocKind::Transfer, docNo);
}
CancelResult CancelStocktakeAudit(const QString& docNo) {
    return cancelStockAudit(StockDocKind::Stocktake, docNo);
}
CancelResult CancelSplitAudit(const QString& docNo) { return cancelStockAudit(StockDocKind::Split, docNo); }
CancelResult CancelBundleAudit(const QString& docNo) { return cancelStockAudit(StockDocKind::Bundle, docNo); }
CancelResult CancelLossAudit(const QString& docNo) { return cancelStockAudit(StockDocKind::Loss, docNo); }
CancelResult CancelOverflowAudit(const QString& docNo) {
    return cancelStockAudit(StockDocKind::Overflow, docNo);
}

CancelRoutine CancelRoutineFor(const QString& docNo) {
    static const struct {
        const char* prefix;
        CancelRoutine routine;
    } routines[] = {
        {"CJ", CancelPurchaseAudit},   {"CT", CancelPurchaseReturnAudit}, {"XS", CancelSaleAudit},
        {"XT", CancelSaleReturnAudit}, {"DB", CancelTransferAudit},       {"PD", CancelStocktakeAudit},
        {"CF", CancelSplitAudit},      {"KB", CancelBundleAudit},         {"BS", CancelLossAudit},
        {"BY", CancelOverflowAudit},
    };
    const QString prefix = docNo.left(2);
    for (const auto& r : routines)
        if (prefix == QLatin1String(r.prefix)) return r.routine;
    return nullptr;
}

}  // namespace Comm
