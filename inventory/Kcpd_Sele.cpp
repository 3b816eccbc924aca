/*
 * Takes the counted quantity of one goods and stores it with the resulting gain or loss, in a
 * scratch row of the operator or in a line of a stock count. OpenKcpdSele sets the window and row
 * id, lends mode and goods number through the shared arguments and shows the dialog modally.
 * FormActivate copies these into members and finds the starting quantity, and btnOKClick branches
 * on the same mode to write. The wrote flag carries the outcome back to the opener, so it is
 * cleared at each activation and read after the dialog closes.
 */
#include "inventory/Kcpd_Sele.h"

#include <QPushButton>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Kcpd_Sele* F_Kcpd_Sele() { return Kept<TF_Kcpd_Sele>::get(); }

namespace {

// The mode decides twice: where FormActivate reads the starting quantity and which table
// btnOKClick writes. Callers must pass exactly these strings.
const QString kCountEntryLine = QStringLiteral("kcpd");
const QString kCountNewRow = QStringLiteral("kcpd_add");
const QString kCountBasketRow = QStringLiteral("kcpd_modi");
const QString kCountPendingLine = QStringLiteral("kcpd_modi2");

// Returns 0 when no row is current, the model is closed or the row lies past its end; btnOKClick
// takes 0 as "no line" and leaves the count lines alone.
qint64 countLineUnderCursor(const DataGrid* grid, const SqlRowModel* model) {
    const int row = grid->currentRow();
    return row < 0 || !model->isOpen() || row >= model->rowCount()
               ? 0
               : model->value(row, QStringLiteral("id")).toLongLong();
}

}  // namespace

double CountAmount(double cost, double counted, double stock) {
    // At cost 2.5 with 8 counted and 10 in stock this gives 2.5 * (8 - 10) = -5, a loss.
    const double amount = cost * (counted - stock);
    if (Comm::settings.ownTotalDecimals())
        return Comm::RoundAmount(amount, Comm::settings.totalDecimals());  // it adds the 0.000000001
    return amount;
}

TF_Kcpd_Sele::TF_Kcpd_Sele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kcpd_Sele"));
    setWindowTitle(QStringLiteral("盘点商品设置"));
    FormBuilder ui(this);
    goods = new GoodsPanel(this, QString());
    goods->setObjectName(QStringLiteral("pnlGoods"));
    ui.add(goods);
    FormGrid g = ui.grid(1);
    tsl = ui.make<NumberEdit>("tsl");
    tsl->setMaxLength(12);
    g.pair(QStringLiteral("盘点数量："), tsl);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Kcpd_Sele::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kcpd_Sele::FormActivate() {
    // Without this reset, a cancelled showing would report the write of an earlier one.
    wrote = false;
    m_mode = Comm::argMode;
    m_goodsSn = Comm::argGoodsSn;
    m_lineId = 0;
    // The warehouse of the count served: the new count's or the pending one's (argDocKind).
    m_ckSn = window ? window->pickWarehouse() : QString();
    goods->show(m_goodsSn, m_ckSn);
    // Should the goods have several stock rows in the warehouse, the one with the lowest id
    // counts; btnOKClick picks the cost by the same rule.
    const DBO::Rows stock = DBO::OpenSelectSql(
        QStringLiteral("SELECT kc_sl, kc_zsl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ? ORDER BY id LIMIT 1"),
        {m_goodsSn, m_ckSn});
    // A goods without a stock row counts as zero stock, so whatever is counted becomes a gain.
    m_stock = stock.isEmpty() ? 0 : stock.num(0, "kc_sl");
    m_bookStock = stock.isEmpty() ? 0 : stock.num(0, "kc_zsl");
    // The stock quantity is the proposal for a new row; the other modes replace it with the
    // quantity already stored.
    double counted = m_stock;
    if (window && m_mode == kCountEntryLine) {
        m_lineId = countLineUnderCursor(window->cxGrid1, window->linesModel());
        counted = DBO::QueryDouble(QStringLiteral("SELECT pd_sl FROM jxc_kcpdsp WHERE id = ?"), {m_lineId});
    } else if (window && m_mode == kCountPendingLine) {
        m_lineId = countLineUnderCursor(window->cxGrid3, window->pendingLinesModel());
        counted = DBO::QueryDouble(QStringLiteral("SELECT pd_sl FROM jxc_kcpdsp WHERE id = ?"), {m_lineId});
    } else if (m_mode == kCountBasketRow) {
        // Matching a_name as well as the id keeps the lookup to the operator's own scratch rows.
        counted =
            DBO::QueryDouble(QStringLiteral("SELECT ts_sl FROM jxc_tempspxf WHERE id = ? AND a_name = ?"),
                             {basketRowId, Comm::adminName});
    }
    Comm::ApplyQtyFormat(tsl);
    tsl->setValue(counted);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Kcpd_Sele::btnOKClick() {
    // Typed text has to be taken over before value() is read, or the check and the writes below
    // could work with the previous number.
    tsl->takeTyped();
    const double q = tsl->value();
    // Returning before accept() keeps the dialog open for a correction. Zero passes: with 10 in
    // stock at cost 2.5 it records a loss of 25.
    if (q < 0) return Prompt::Info(QStringLiteral("数量不能为负数！"));
    if (m_mode == kCountNewRow) {
        const double cost = DBO::QueryDouble(
            QStringLiteral("SELECT kc_cbj FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ? ORDER BY id LIMIT 1"),
            {m_goodsSn, m_ckSn});
        // In this table ts_dj carries the stock quantity and ts_dzl the unit cost. The "kcpd_modi"
        // branch reads both back under these meanings, so the two places must change together.
        DBO::InsertFieldValues(QStringLiteral("jxc_tempspxf"), {{"g_sn", m_goodsSn},
                                                                {"ts_dj", m_stock},
                                                                {"ts_sl", q},
                                                                {"ts_dzl", cost},
                                                                {"ts_zje", CountAmount(cost, q, m_stock)},
                                                                {"a_name", Comm::adminName},
                                                                {"ts_je", m_bookStock}});
    } else if (m_mode == kCountBasketRow) {
        // Cost and stock come from the scratch row itself, so a later stock movement does not
        // shift the basis of the amount. The update below filters by id alone; this read is what
        // ties it to the operator.
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT ts_dzl, ts_dj FROM jxc_tempspxf WHERE id = ? AND a_name = ?"),
            {basketRowId, Comm::adminName});
        if (!r.isEmpty())
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_tempspxf SET ts_sl = ?, ts_zje = ? WHERE id = ?"),
                             {q, CountAmount(r.num(0, "ts_dzl"), q, r.num(0, "ts_dj")), basketRowId});
    } else if (window && m_lineId != 0 && (m_mode == kCountEntryLine || m_mode == kCountPendingLine)) {
        // The line's own pd_dj and kc_sl are the basis here, not the current stock row shown in
        // the panel.
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT pd_dj, kc_sl FROM jxc_kcpdsp WHERE id = ?"), {m_lineId});
        if (!r.isEmpty()) {
            const double amount = CountAmount(r.num(0, "pd_dj"), q, r.num(0, "kc_sl"));
            if (m_mode == kCountEntryLine) {
                DBO::ExecSqlText(QStringLiteral("UPDATE jxc_kcpdsp SET pd_sl = ?, pd_zje = ? WHERE id = ?"),
                                 {q, amount, m_lineId});
                window->openGridViewData(window->currentDocNo);
                // The cursor is set after the lines have been shown again, so the operator stays
                // on the line just changed.
                window->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
            } else {
                // The pending line becomes the changing operator's; the header's totals follow.
                DBO::ExecSqlText(
                    QStringLiteral("UPDATE jxc_kcpdsp SET a_name = ?, pd_sl = ?, pd_zje = ? WHERE id = ?"),
                    {Comm::adminName, q, amount, m_lineId});
                window->updateCheckShdjYfje();
            }
        }
    }
    wrote = true;
    accept();
}

// Going through btnOKClick gives the save key the same takeover of typed text and the same
// negative check as the button.
void TF_Kcpd_Sele::onSaveKey() { btnOKClick(); }

namespace Inventory {

// The window and row id must be set before Show, because FormActivate uses them. The argument
// guard has to live until Show returns for the same reason. basketRowId matters in "kcpd_modi"
// mode alone.
bool OpenKcpdSele(DocumentWindow& window, const QString& mode, const QString& goodsSn, qint64 basketRowId) {
    TF_Kcpd_Sele* d = F_Kcpd_Sele();
    d->window = &window;
    d->basketRowId = basketRowId;
    Comm::ArgGuard args{{Comm::argMode, mode}, {Comm::argGoodsSn, goodsSn}};
    Modal::Show(*d);
    return d->wrote;
}

}  // namespace Inventory

#include "moc_Kcpd_Sele.cpp"
