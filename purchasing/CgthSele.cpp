/*
 * Edits one purchase return line, either a row of the picker's basket or a line of jxc_thsp.
 * FormActivate() takes the arguments, loads the figures for the current mode and shows them;
 * btnOKClick() tests the quantity, completes the amounts and lets write() store them. The mode and
 * the line id found at activation decide where write() stores, so activation has to come first.
 */
#include "purchasing/CgthSele.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

LineEditorSetup returnLineSetup() {
    LineEditorSetup s;
    s.objectName = QStringLiteral("F_Cgth_Sele");
    s.caption = QStringLiteral("商品信息(采购退货)");
    s.priceCaption = QStringLiteral("退货单价：");
    s.lastPrice = false;
    s.total = false;
    s.negativeQuantity = true;  // the confirm refuses what is not above 0
    s.remarkLimit = 60;
    s.historyColumns = TF_Cgth_Sele::purchaseHistoryColumns();
    // The preset sale price follows the cost right here: the whole list is about costs.
    s.quoteColumns = TF_Cgth_Sele::supplierQuoteColumns(ShownWhen::Cost);
    return s;
}

// Callers pass these strings as the mode, and the return window also tests the "_modish" ending,
// so they cannot be changed here alone.
const QString kReturnAdd = QStringLiteral("cgth_add");
const QString kReturnBasket = QStringLiteral("cgth_modi");
const QString kReturnWorking = QStringLiteral("cgth");
const QString kReturnPendingLine = QStringLiteral("cgth_modish");

}  // namespace

TF_Cgth_Sele::TF_Cgth_Sele(QWidget* parent) : PurchaseLineEditor(returnLineSetup(), parent) {}

TF_Cgth_Sele* F_Cgth_Sele() { return Kept<TF_Cgth_Sele>::get(); }

void TF_Cgth_Sele::FormActivate() {
    takeArguments(QStringLiteral("cgthsh"));
    DocumentWindow* w = m_window;

    LineMath::Line l = showGoodsAtPurchasePrice();

    openHistoryAndQuotes(false);

    // Stays empty for a new pick and also when the query finds no line; both then take the
    // defaults below.
    DBO::Rows row;
    if (m_mode == kReturnBasket) {
        // Both queries rename their columns to the same short names, so one block can read a
        // basket row or a return line.
        row = DBO::OpenSelectSql(
            QStringLiteral("SELECT ts_dj AS dj, ts_dzl AS dzl, ts_sl AS sl, ts_tax AS tax, "
                           "ts_taxdj AS taxdj, ts_note AS bz FROM jxc_tempspxf WHERE id = ?"),
            {m_basketRow});
    } else if (w && (m_mode == kReturnWorking || m_mode == kReturnPendingLine)) {
        // Remembered for write(), which updates this id and does not look at the cursor again.
        m_lineId = lineUnderCursor(m_mode == kReturnPendingLine);
        row = DBO::OpenSelectSql(
            QStringLiteral("SELECT th_dj AS dj, th_dzl AS dzl, th_sl AS sl, th_tax AS tax, "
                           "th_taxdj AS taxdj, th_bz AS bz FROM jxc_thsp WHERE id = ?"),
            {m_lineId});
    }
    if (!row.isEmpty()) {
        l.dj = row.num(0, "dj");
        l.dzl = row.num(0, "dzl");
        l.sl = row.num(0, "sl");
        l.tax = row.num(0, "tax");
        tbz->setText(row.text(0, "bz"));
    } else {
        // A new pick: no discount, the default tax rate; the quantity stays as the last use left it.
        l.dzl = 1;
        l.tax = Comm::settings.defaultTaxRate();
        // A quantity of 3 left from the last use stays 3; only 0 becomes 1.
        if (l.sl == 0) l.sl = 1;
        tbz->clear();
    }
    showFigures(l);
    // Takes no figures as arguments but works from the fields, so it has to follow showFigures().
    taxPriceFromPrice();
    applyFormatsAndRights();
    pageControl->setCurrentIndex(0);
    tsl->setFocus();
    tsl->selectAll();
}

// Takes price and quantity from an earlier purchase and drops the tax: a price of 12.5 gives a tax
// rate of 0 and a taxed price of 12.5 as well. The discount rate stays as it was.
void TF_Cgth_Sele::historyChosen(int row) {
    LineMath::Line l = figures();
    l.dj = Q_JhLs->text(row, QStringLiteral("jh_dj")).toDouble();
    l.sl = Q_JhLs->text(row, QStringLiteral("jh_sl")).toDouble();
    l.tax = 0;
    l.taxdj = l.dj;
    Pause pause(*this);
    showFigures(l);
}

void TF_Cgth_Sele::btnOKClick() {
    const LineMath::Line typed = figures();
    if (typed.sl <= 0) return Prompt::Info(QStringLiteral("数量不能为0或负数！"));
    // The whole stock of the warehouse, as shown; other lines of the return are not deducted.
    const double stock = lblKc->text().toDouble();
    // With a stock of 5, returning 5 passes without a question; 6 is refused, or asked about if
    // the settings allow issuing at zero stock.
    if (typed.sl > stock) {
        if (!Comm::settings.issueAtZeroStock())
            return Prompt::Info(QStringLiteral("库存数量小于退货数量，不能退货！"));
        if (!Prompt::Ask(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?"))) return;
    }
    const LineMath::Line l = LineMath::Confirmed(typed, false);
    {
        // The inner block ends the pause as soon as the completed figures are shown, before
        // anything is written.
        Pause pause(*this);
        showFigures(l);
    }
    write(l, Comm::SanitizeInput(tbz->text().trimmed()));
    accept();
}

void TF_Cgth_Sele::write(const LineMath::Line& l, const QString& remark) {
    // The order must match the placeholders of the UPDATE below; writeBasket() receives the same
    // list.
    const DBO::Params values{l.dj, l.sl, l.zje, l.je, l.tax, l.taxdj, l.taxje, l.dzl, remark};
    if (m_mode == kReturnAdd || m_mode == kReturnBasket) {
        writeBasket(m_mode == kReturnAdd, values);
        return;
    }
    DocumentWindow* w = m_window;
    if (!w || m_lineId == 0) return;
    const QString sets = QStringLiteral(
        "UPDATE jxc_thsp SET th_dj = ?, th_sl = ?, th_zje = ?, th_je = ?, th_tax = ?, th_taxdj = ?, "
        "th_taxje = ?, th_dzl = ?, th_bz = ?");
    if (m_mode == kReturnWorking) {
        DBO::ExecSqlText(sets + QStringLiteral(" WHERE id = ?"), values + DBO::Params{m_lineId});
        // The grid is reloaded to show the new figures, then the cursor is put back on the edited
        // line.
        w->openGridViewData(w->currentDocNo);
        w->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
    } else if (m_mode == kReturnPendingLine) {
        // A pending line also records the current operator in a_name, so that value goes in before
        // the id, which fills the last placeholder.
        writePendingLine(sets + QStringLiteral(", a_name = ? WHERE id = ?"),
                         values + DBO::Params{Comm::adminName, m_lineId});
    }
}

namespace Purchasing {

// Lets the window and the picker open the editor without naming its class; the result of showFor()
// is passed on unchanged.
bool OpenCgthSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, const QString& docKind,
                  qint64 basketRowId) {
    return F_Cgth_Sele()->showFor(window, mode, goodsSn, docKind, basketRowId);
}

}  // namespace Purchasing

#include "moc_CgthSele.cpp"
