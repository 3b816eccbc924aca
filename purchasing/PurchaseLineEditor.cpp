/*
 * Holds the data steps the purchase and return line editors have in common. takeArguments settles
 * the goods, warehouse and supplier that the later queries filter by, so it has to run before the
 * goods are shown or the history and quotes opened. writeBasket then stores the finished figures
 * in the temporary basket table, in a transaction of its own.
 */
#include "purchasing/PurchaseLineEditor.h"

#include "core/database/CommTransaction.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "purchasing/PurchasePrice.h"

std::vector<DocColumn> PurchaseLineEditor::purchaseHistoryColumns() {
    using F = DocColumn::Format;
    using S = ShownWhen;
    return {
        {"j_jhrq", "供货日期", F::Text, 95},
        {"j_sn", "单据号", F::Text, 130},
        {"jh_dj", "采购单价", F::Price, 80, S::Cost},
        {"jh_sl", "数量", F::Qty, 70, S::Always, false, GridColumn::Footer::Sum},
        {"jh_zje", "总金额", F::Amount, 90, S::Cost},
    };
}

std::vector<DocColumn> PurchaseLineEditor::supplierQuoteColumns(ShownWhen salePrice) {
    using F = DocColumn::Format;
    using S = ShownWhen;
    return {
        {"gb_bjrq", "报价日期", F::Text, 95},        {"gb_bj", "报价", F::Price, 75, S::Cost},
        {"g_jj", "预设进价", F::Price, 75, S::Cost}, {"g_sj", "预设售价", F::Price, 75, salePrice},
        {"u_name", "报价人", F::Text, 70},           {"gb_note", "备注", F::Text, 120},
    };
}

void PurchaseLineEditor::takeArguments(const QString& pendingKind) {
    takeMode();
    DocumentWindow* w = m_window;
    // Cleared first because without a window neither branch below sets it, and a warehouse from an
    // earlier call would remain.
    seleCkSn.clear();
    seleGhsSn = Comm::argGhsSn;
    if (w && Comm::argDocKind == pendingKind) {
        // A negative row means no document is under the cursor; warehouse and supplier then both
        // become empty, replacing even the supplier taken from the arguments.
        const int row = w->cxGrid2->currentRow();
        seleCkSn = row < 0 ? QString() : w->pendingModel()->text(row, QStringLiteral("ck_sn"));
        seleGhsSn = row < 0 ? QString() : w->pendingModel()->text(row, QStringLiteral("ghs_sn"));
    } else if (w) {
        // Only the warehouse is read from the window here; the supplier stays the one from
        // argGhsSn.
        seleCkSn = KeyedCombo::currentKey(w->comCk);
    }
}

LineMath::Line PurchaseLineEditor::showGoodsAtPurchasePrice() {
    const DBO::Rows goods = showGoods(m_goodsSn, seleCkSn);
    LineMath::Line l = figures();
    // The setting decides the column at this moment, so the goods row must carry all three
    // candidates: g_scjj, g_jj and g_pjjj.
    l.dj = goods.isEmpty() ? 0 : goods.num(0, Purchasing::PurchasePriceColumn());
    return l;
}

void PurchaseLineEditor::openHistoryAndQuotes(bool quotesToFront) {
    QString history = QStringLiteral(
        "SELECT b.j_jhrq, a.j_sn, a.jh_dj, a.jh_sl, a.jh_zje, a.id FROM jxc_jhsp a "
        "JOIN jxc_jhd b ON b.j_sn = a.j_sn WHERE b.j_status = 1 AND a.g_sn = ?");
    DBO::Params historyParams{m_goodsSn};
    // The clause and its value are added together, because values are bound by position: goods
    // first, then the supplier. With the setting off, the goods number is the only parameter.
    if (Comm::settings.showSupplierHistory()) {
        history += QStringLiteral(" AND b.ghs_sn = ?");
        historyParams << seleGhsSn;
    }
    // Ranks by document number rather than by date, and within one receipt puts the line with the
    // highest id first.
    history += QStringLiteral(" ORDER BY a.j_sn DESC, a.id DESC LIMIT 10");
    openHistory(history, historyParams);
    openQuotes(QStringLiteral(
                   "SELECT a.id, a.gb_bjrq, a.gb_bj, g.g_jj, g.g_sj, u.u_name, a.gb_note FROM jxc_ghsbj a "
                   "LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn LEFT JOIN jxc_user u ON u.u_sn = a.u_sn "
                   "WHERE a.g_sn = ? AND a.ghs_sn = ? ORDER BY a.id LIMIT 10"),
               {m_goodsSn, seleGhsSn}, quotesToFront);
}

// The caller passes nine values in the column order both statements share. Adding appends goods
// and operator for 11 placeholders; rewriting appends the row id for 10. A change to one column
// list must be made in the other and in the callers.
void PurchaseLineEditor::writeBasket(bool add, const DBO::Params& values) {
    Comm::Transaction tx;
    if (add)
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_tempspxf (ts_dj, ts_sl, ts_zje, ts_je, ts_tax, ts_taxdj, "
                           "ts_taxje, ts_dzl, ts_note, g_sn, a_name) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values + DBO::Params{m_goodsSn, Comm::adminName});
    else
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_je = ?, "
                           "ts_tax = ?, ts_taxdj = ?, ts_taxje = ?, ts_dzl = ?, ts_note = ? "
                           "WHERE id = ?"),
            values + DBO::Params{m_basketRow});
    tx.commit();
}
