/*
 * Edits the figures of one purchase line and stores them either in the picker's basket or in a
 * receipt's line, as m_mode decides. FormActivate shows the goods and loads the figures for the
 * mode; btnOKClick confirms them and passes them to write, which chooses the target by the same
 * mode. In the two line modes activation also sets m_lineId, the row that write updates, so the
 * editor has to be activated before it is confirmed.
 */
#include "purchasing/CgjhSele.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/database/CommSanitize.h"
#include "core/posting/PurchaseLines.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

LineEditorSetup purchaseLineSetup() {
    LineEditorSetup s;
    s.objectName = QStringLiteral("F_Cgjh_Sele");
    s.caption = QStringLiteral("商品信息(采购进货)");
    s.historyColumns = TF_Cgjh_Sele::purchaseHistoryColumns();
    s.quoteColumns = TF_Cgjh_Sele::supplierQuoteColumns(ShownWhen::SalePrice);
    return s;
}

// The picker in Cgjh_Add.cpp passes "cgjh_add" as its own literal. A value changed only here would
// send that call to the last branch of FormActivate and keep it out of the basket branch of write.
const QString kModeNew = QStringLiteral("cgjh_new");
const QString kModeAdd = QStringLiteral("cgjh_add");
const QString kModeBasket = QStringLiteral("cgjh_modi");
const QString kModeWorking = QStringLiteral("cgjh");
const QString kModePendingLine = QStringLiteral("cgjh_modish");

}  // namespace

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget* parent) : PurchaseLineEditor(purchaseLineSetup(), parent) {}

TF_Cgjh_Sele* F_Cgjh_Sele() { return Kept<TF_Cgjh_Sele>::get(); }

void TF_Cgjh_Sele::FormActivate() {
    // Warehouse and supplier: the pending receipt under the cursor, or the receipt being entered.
    takeArguments(QStringLiteral("cgjhsh"));
    DocumentWindow* w = m_window;

    LineMath::Line l = showGoodsAtPurchasePrice();
    l.dzl = 1;

    openHistoryAndQuotes(true);

    // The mode's figures.
    if (m_mode == kModeAdd || m_mode == kModeNew) {
        l.dzl = 1;
        l.tax = Comm::settings.defaultTaxRate();
        showFigures(l);  // the quantity stays as the previous use left it
        // The editor is kept between uses, so the remark of the previous line would otherwise go
        // into this one.
        tbz->clear();
    } else if (m_mode == kModeBasket) {
        fillFromRow(
            DBO::OpenSelectSql(QStringLiteral("SELECT ts_dj, ts_dzl, ts_sl, ts_tax, ts_taxdj, ts_note "
                                              "FROM jxc_tempspxf WHERE id = ?"),
                               {m_basketRow}),
            QStringLiteral("ts_"), QStringLiteral("ts_note"));
    } else if (w && (m_mode == kModeWorking || m_mode == kModePendingLine)) {
        // The flag selects the pending receipt's lines instead of the working ones. The id is
        // remembered because write updates this same row later.
        m_lineId = lineUnderCursor(m_mode == kModePendingLine);
        fillFromRow(DBO::OpenSelectSql(QStringLiteral("SELECT jh_dj, jh_dzl, jh_sl, jh_tax, jh_taxdj, jh_bz "
                                                      "FROM jxc_jhsp WHERE id = ?"),
                                       {m_lineId}),
                    QStringLiteral("jh_"), QStringLiteral("jh_bz"));
    } else {
        showFigures(l);
    }

    // Runs after the branches because any of them may have replaced the price and tax rate.
    taxPriceFromPrice();
    applyFormatsAndRights();
    tsl->setFocus();
    tsl->selectAll();
}

// Serves both tables: the prefix selects the ts_ or jh_ columns. With no row found, the fields
// keep what they showed before.
void TF_Cgjh_Sele::fillFromRow(const DBO::Rows& row, const QString& prefix, const QString& remark) {
    if (row.isEmpty()) return;
    showFigures(figuresOf(row, prefix));
    tbz->setText(row.text(0, remark));
}

void TF_Cgjh_Sele::btnOKClick() {
    const LineMath::Line typed = figures();
    if (typed.sl == 0) {
        Prompt::Info(QStringLiteral("数量不能为0！"));
        return;
    }
    const LineMath::Line l = LineMath::Confirmed(typed, true);
    // Shows the confirmed figures before writing, so the fields and the stored row hold the same
    // numbers.
    showFigures(l);
    write(l, Comm::SanitizeInput(tbz->text().trimmed()));
    accept();
}

void TF_Cgjh_Sele::write(const LineMath::Line& l, const QString& remark) {
    DocumentWindow* w = m_window;
    // For 10 pieces, jh_rksl becomes 0 when separate goods receipts are on, as they still have to
    // be taken in, and 10 when they are off.
    const double received = Comm::settings.goodsReceiptOn() ? 0 : l.sl;

    if (m_mode == kModeAdd || m_mode == kModeBasket) {
        // True inserts a basket row, false changes the one being edited. The received quantity is
        // left out here; copyColumns in Cgjh_Add.cpp works it out when the basket is copied.
        writeBasket(m_mode == kModeAdd,
                    DBO::Params{l.dj, l.sl, l.zje, l.je, l.tax, l.taxdj, l.taxje, l.dzl, remark});
        return;
    }
    if (!w) return;

    const Comm::PurchaseLineFigures figures{l.dj,    l.sl,    l.zje, l.je,     l.tax,
                                            l.taxdj, l.taxje, l.dzl, received, remark};
    if (m_mode == kModeNew) {
        // Another operator may have started lines under the shown number meanwhile.
        const QString number = Comm::AddPurchaseLine(w->currentDocNo, w->kind().prefix,
                                                     w->dateCg->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                     m_goodsSn, figures);
        w->showNumber(number);
        // Rows count from 0, so the last of 5 is row 4; an empty grid has none to select.
        if (w->cxGrid1->rowCount() > 0) w->cxGrid1->setCurrentRow(w->cxGrid1->rowCount() - 1);
        w->showLineButtons();
        return;
    }

    if (m_lineId == 0) return;
    if (m_mode == kModeWorking) {
        Comm::UpdatePurchaseLine(m_lineId, figures);
        w->openGridViewData(w->currentDocNo);
        // Reloading the grid loses the position, so the cursor is put back on the edited line by
        // its id.
        w->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
    } else if (m_mode == kModePendingLine) {
        // The values follow the order of the placeholders: eleven columns, ending with the remark
        // and the operator, then the line id.
        writePendingLine(QStringLiteral("UPDATE jxc_jhsp SET jh_dj = ?, jh_sl = ?, jh_zje = ?, jh_je = ?, "
                                        "jh_tax = ?, jh_taxdj = ?, jh_taxje = ?, jh_dzl = ?, jh_rksl = ?, "
                                        "jh_bz = ?, a_name = ? WHERE id = ?"),
                         DBO::Params{l.dj, l.sl, l.zje, l.je, l.tax, l.taxdj, l.taxje, l.dzl, received,
                                     remark, Comm::adminName, m_lineId});
    }
}

namespace Purchasing {

bool OpenCgjhSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId) {
    return F_Cgjh_Sele()->showFor(window, mode, goodsSn, docKind, basketRowId);
}

}  // namespace Purchasing

#include "moc_CgjhSele.cpp"
