/*
 * Edits the quantity and price of one goods item for a stock transfer, either in the picker's
 * basket or directly on a jxc_dbsp line. OpenKcdbSele shows the one kept dialog in a given mode;
 * FormActivate then loads the figures for that mode, and btnOKClick checks them and writes them
 * back to the same place. Both steps branch on the mode and share the row ids and the stock
 * quantity read at the opening.
 */
#include "inventory/Kcdb_Sele.h"

#include <QGridLayout>
#include <QLabel>

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/posting/CommStock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/TransferPrice.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Kcdb_Sele* F_Kcdb_Sele() { return Kept<TF_Kcdb_Sele>::get(); }

namespace {

// These mode strings come in from the callers and are compared in both FormActivate and
// btnOKClick, so a new mode needs a branch in each.
const QString kEntryLine = QStringLiteral("kcdb");
const QString kNewBasketRow = QStringLiteral("kcdb_add");
const QString kBasketRow = QStringLiteral("kcdb_modi");
const QString kPendingLine = QStringLiteral("modish");

LineEditorSetup transferLineSetup() {
    LineEditorSetup s;
    s.objectName = QStringLiteral("TF_Kcdb_Sele");
    s.caption = QStringLiteral("商品信息(库存调拨)");
    s.priceCaption = QStringLiteral("单价：");
    s.lastPrice = false;
    s.total = false;
    s.negativeQuantity = true;  // the confirm refuses what is not above 0
    s.priceAndQuantityOnly = true;
    // The sale price the line was priced with, beside the quantity.
    s.moreRows = [](QWidget* parent, QGridLayout* figures, int row) {
        // The field is disabled, so the operator cannot type in it, but btnOKClick still reads its
        // value and saves it with the line.
        auto* sale = new NumberEdit(parent);
        sale->setObjectName(QStringLiteral("tgsj"));
        sale->setMinimumWidth(130);
        sale->setEnabled(false);
        QLabel* caption = GoodsPanel::caption(QStringLiteral("售价："), parent);
        caption->setObjectName(QStringLiteral("lblGsj"));
        figures->addWidget(caption, row, 0);
        figures->addWidget(sale, row, 1);
    };
    return s;
}

}  // namespace

TF_Kcdb_Sele::TF_Kcdb_Sele(QWidget* parent) : DocLineEditor(transferLineSetup(), parent) {
    // tgpjjj is the base editor's price field under another name, not a second field; changes
    // through either pointer reach the same widget.
    tgpjjj = tdj;
    tgpjjj->setObjectName(QStringLiteral("tgpjjj"));
    // The sale price field was made by the moreRows routine during base construction, so it can
    // only be found by its object name. Renaming it there would leave this pointer null.
    tgsj = findChild<NumberEdit*>(QStringLiteral("tgsj"));
    for (NumberEdit* e : {tgpjjj, tsl, tgsj}) e->setMaxLength(9);
}

void TF_Kcdb_Sele::FormActivate() {
    // The mode, window and goods code used below must be taken over first, because the same dialog
    // instance serves one call after another.
    takeMode();
    DocumentWindow* w = m_window;
    // The source warehouse and date of the transfer served: the entry tab's or the pending one's.
    const QString ck = w ? w->pickWarehouse() : QString();
    const QString date = w ? w->pickDate() : QString();
    const DBO::Rows goods = showGoods(m_goodsSn, ck);
    // Stock is read once here; btnOKClick compares with this figure and does not query again.
    m_stock = Comm::StockQty(ck, m_goodsSn).toDouble();
    // Starting values are the preset prices from the goods record and a quantity of 1. They stand
    // unless a saved row or the transfer price replaces them; goods that are not found start at 0.
    double dj = goods.isEmpty() ? 0 : goods.num(0, "g_jj");
    double sj = goods.isEmpty() ? 0 : goods.num(0, "g_sj");
    double sl = 1;
    DBO::Rows row;
    if (m_mode == kBasketRow) {
        row = DBO::OpenSelectSql(
            QStringLiteral("SELECT ts_sl AS sl, ts_dj AS dj, ts_dzl AS sj FROM jxc_tempspxf WHERE id = ?"),
            {m_basketRow});
    } else if (w && (m_mode == kEntryLine || m_mode == kPendingLine)) {
        // The line id is remembered for btnOKClick, which updates exactly this row even though it
        // is a line of the entry tab in one mode and of a pending transfer in the other.
        m_lineId = lineUnderCursor(m_mode == kPendingLine);
        row = DBO::OpenSelectSql(
            QStringLiteral("SELECT db_sl AS sl, db_dj AS dj, db_sj AS sj FROM jxc_dbsp WHERE id = ?"),
            {m_lineId});
    } else if (m_mode == kNewBasketRow) {
        dj = TransferPrice::Of(m_goodsSn, ck, date).dj;
    }
    // Both queries alias their columns to sl, dj and sj, so one block serves basket rows and
    // document lines. If the row is gone, the starting values stay.
    if (!row.isEmpty()) {
        sl = row.num(0, "sl");
        dj = row.num(0, "dj");
        sj = row.num(0, "sj");
    }
    LineMath::Line l;
    l.dj = dj;
    l.sl = sl;
    showFigures(l);
    tgsj->setValue(sj);
    applyFormatsAndRights();
    Comm::ApplyAmountFormat(tgsj);
    // The sale-price basis changes only the quantity: the cost stays out of sight.
    const bool bySale = TransferPrice::BySalePrice();
    // Hiding the price does not empty it: the cost loaded above is still saved on confirm.
    setPriceShown(!bySale && Comm::canSeeCost);
    findChild<QLabel*>(QStringLiteral("lblGsj"))->setVisible(bySale);
    tgsj->setVisible(bySale);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Kcdb_Sele::btnOKClick() {
    const double sl = tsl->value();
    // The field itself accepts negative numbers, so 0 and below are stopped here.
    if (sl <= 0) return Prompt::Info(QStringLiteral("数量必须大于0，重新输入！"));
    const int decimals = Comm::settings.amountDecimals();
    // Prices are rounded before the amount is worked out, so the amount is based on the same
    // prices that are stored.
    const double dj = Comm::RoundAmount(tgpjjj->value(), decimals);
    const double sj = Comm::RoundAmount(tgsj->value(), decimals);
    // With a stock of 3, a quantity of 3 passes without a question. A quantity of 5 is refused
    // when issuing beyond stock is off; when it is on, the operator is asked, and declining keeps
    // the dialog open.
    if (sl > m_stock) {
        if (!Comm::settings.issueAtZeroStock())
            return Prompt::Info(QStringLiteral("调拨数量不能大于库存数量，重新输入！"));
        if (!Prompt::Ask(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?"))) return;
    }
    const double zje = TransferPrice::Amount(sl, dj, sj);
    DocumentWindow* w = m_window;
    if (m_mode == kNewBasketRow) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {m_goodsSn, dj, sl, zje, sj, Comm::adminName});
    } else if (m_mode == kBasketRow) {
        // Unlike the insert, the update leaves a_name alone, so the basket row keeps its operator.
        DBO::ExecSqlText(
            QStringLiteral(
                "UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_dzl = ? WHERE id = ?"),
            {dj, sl, zje, sj, m_basketRow});
    } else if (w && m_lineId != 0 && m_mode == kEntryLine) {
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_dbsp SET db_sl = ?, db_dj = ?, db_zje = ?, db_sj = ? WHERE id = ?"),
            {sl, dj, zje, sj, m_lineId});
        // The grid is reloaded to show the new figures, then the cursor is put back on the edited
        // line by its id.
        w->openGridViewData(w->currentDocNo);
        w->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
    } else if (w && m_lineId != 0 && m_mode == kPendingLine) {
        // The pending line becomes the editing operator's.
        writePendingLine(QStringLiteral("UPDATE jxc_dbsp SET a_name = ?, db_sl = ?, db_dj = ?, db_zje = ?, "
                                        "db_sj = ? WHERE id = ?"),
                         {Comm::adminName, sl, dj, zje, sj, m_lineId});
    }
    accept();
}

namespace Inventory {

bool OpenKcdbSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId) {
    return F_Kcdb_Sele()->showFor(window, mode, goodsSn, docKind, basketRowId);
}

}  // namespace Inventory

#include "moc_Kcdb_Sele.cpp"
