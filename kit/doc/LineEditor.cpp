/*
 * Builds the shared goods line dialog, keeps its figures consistent while they are typed, and ties
 * it to a document window. Typing in a figure passes through typed(), which holds a Pause while
 * one rule reads the fields through figures() and writes the dependent ones. A derived editor
 * opens by running applyFormatsAndRights(), filling the lists and showing its figures; the lists
 * are released in done(). For documents, showFor() sets the window and the arguments before the
 * modal showing, takeMode() copies those arguments into members, and writePendingLine() saves the
 * line together with the document's amounts.
 */
#include "kit/doc/LineEditor.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <iterator>

#include "core/database/CommTransaction.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"

namespace {

NumberEdit* figureEdit(const char* name, QWidget* parent) {
    auto* e = new NumberEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(130);
    return e;
}

// Tax rate and discount: 4 decimals, a few characters; they show as typed, without a pattern.
void rateFormat(NumberEdit* e, int maxLength) {
    e->setDecimals(4);
    // The limit counts characters, the decimal point included: 6 leaves room for "0.8555", 9 for
    // "100.0000" and one more.
    e->setMaxLength(maxLength);
}

}  // namespace

// build() reads m_setup, so it runs in the body, after the member is initialised. It also runs
// before any derived part exists; virtual methods such as btnOKClick() are therefore reached only
// from signal handlers, later.
LineEditor::LineEditor(LineEditorSetup setup, QWidget* parent) : FormBase(parent), m_setup(std::move(setup)) {
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    build();
}

void LineEditor::build() {
    FormBuilder ui(this);

    // The goods, read only.
    goodsPanel = new GoodsPanel(this, m_setup.lastPrice ? QStringLiteral("上次进价：") : QString());
    // These labels belong to the panel; the editor only keeps second pointers to them so that
    // kinds can reach them directly.
    lblGsn = goodsPanel->lblGsn;
    lblGname = goodsPanel->lblGname;
    lblGgname = goodsPanel->lblGgname;
    lblDw = goodsPanel->lblDw;
    lblColor = goodsPanel->lblColor;
    lblSccs = goodsPanel->lblSccs;
    lblGbz = goodsPanel->lblGbz;
    lblKc = goodsPanel->lblKc;
    lblScjj = goodsPanel->lblScjj;
    ui.add(goodsPanel);

    // The figures: caption, field, unit or hint; caption, field.
    auto* fields = new QWidget(this);
    auto* f = new QGridLayout(fields);
    f->setContentsMargins(0, 4, 0, 4);
    tdj = figureEdit("tdj", fields);
    tsl = figureEdit("tsl", fields);
    ttax = figureEdit("ttax", fields);
    ttaxdj = figureEdit("ttaxdj", fields);
    tdzl = figureEdit("tdzl", fields);
    tsl->setNegativeAllowed(m_setup.negativeQuantity);
    rateFormat(ttax, 9);
    rateFormat(tdzl, 6);
    // Quantity 1 and discount factor 1 (no discount) are set before the signals are connected, so
    // no rule runs on a half-built form.
    tsl->setValue(1);
    tdzl->setValue(1);
    tbz = new QLineEdit(fields);
    tbz->setObjectName(QStringLiteral("tbz"));
    tbz->setMaxLength(m_setup.remarkLimit);
    KeyFilter::Install(tbz);

    QLabel* priceCaption = GoodsPanel::caption(m_setup.priceCaption, fields);
    f->addWidget(priceCaption, 0, 0);
    f->addWidget(tdj, 0, 1);
    f->addWidget(GoodsPanel::caption(QStringLiteral("数量："), fields), 0, 3);
    f->addWidget(tsl, 0, 4);
    QLabel* taxCaption = GoodsPanel::caption(QStringLiteral("税率："), fields);
    auto* percent = new QLabel(QStringLiteral("%"), fields);
    QLabel* taxPriceCaption = GoodsPanel::caption(QStringLiteral("含税单价："), fields);
    f->addWidget(taxCaption, 1, 0);
    f->addWidget(ttax, 1, 1);
    f->addWidget(percent, 1, 2);
    f->addWidget(taxPriceCaption, 1, 3);
    f->addWidget(ttaxdj, 1, 4);
    QLabel* discountCaption = GoodsPanel::caption(QStringLiteral("打折率："), fields);
    auto* hint = new QLabel(QStringLiteral("1为不打折,0.8为打8折"), fields);
    hint->setStyleSheet(QStringLiteral("color: #606060;"));
    f->addWidget(discountCaption, 2, 0);
    f->addWidget(tdzl, 2, 1);
    f->addWidget(hint, 3, 1, 1, 2);
    if (m_setup.discountHintOnFocus) {
        // Its place stays kept, so the figures do not move as the focus comes and goes.
        QSizePolicy kept = hint->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        hint->setSizePolicy(kept);
        // The application object outlives the dialog, so the hint is the connection's context and
        // the connection ends with it. The visibility test keeps the hint from turning up alone
        // when the discount row is hidden.
        connect(qApp, &QApplication::focusChanged, hint, [this, hint](QWidget*, QWidget* now) {
            if (tdzl->isVisible()) hint->setVisible(now == tdzl);
        });
    }
    // Without a total field tzje and m_totalRow stay null, so every later use has to test them.
    if (m_setup.total) {
        tzje = figureEdit("tzje", fields);
        QLabel* totalCaption = GoodsPanel::caption(QStringLiteral("总计："), fields);
        f->addWidget(totalCaption, 2, 3);
        f->addWidget(tzje, 2, 4);
        m_totalRow[0] = totalCaption;
        m_totalRow[1] = tzje;
    }
    // Enter walks the figures as they stand on the form, the remark last.
    QWidget* order[] = {tdj, tsl, ttax, ttaxdj, tdzl, tzje ? static_cast<QWidget*>(tzje) : tbz, tbz};
    // Without a total the last two entries are both the remark; that pair is skipped, as a field
    // cannot follow itself.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        if (order[i] != order[i + 1]) QWidget::setTabOrder(order[i], order[i + 1]);
    m_remarkRow[0] = GoodsPanel::caption(QStringLiteral("备注："), fields);
    m_remarkRow[1] = tbz;
    f->addWidget(m_remarkRow[0], 4, 0);
    f->addWidget(tbz, 4, 1, 1, 4);
    // The kind gets row 5. Row 6 takes the spare height, so a second row of its own would land in
    // the stretched one.
    if (m_setup.moreRows) m_setup.moreRows(fields, f, 5);
    // Without the lists below, the room left over goes under the figures, not between their rows.
    f->setRowStretch(6, 1);
    f->setColumnStretch(1, 1);
    f->setColumnStretch(4, 1);
    f->setColumnMinimumWidth(2, 110);
    ui.add(fields);
    // Each array groups a row's captions and fields, so that applyFormatsAndRights() shows or
    // hides them together.
    m_priceRow[0] = priceCaption;
    m_priceRow[1] = tdj;
    m_taxRow[0] = taxCaption;
    m_taxRow[1] = ttax;
    m_taxRow[2] = percent;
    m_taxRow[3] = taxPriceCaption;
    m_taxRow[4] = ttaxdj;
    m_discountRow[0] = discountCaption;
    m_discountRow[1] = tdzl;
    m_discountRow[2] = hint;

    // The lists below.
    pageControl = ui.make<QTabWidget>("pageControl");
    Q_JhLs = new SqlRowModel(this);
    Q_Zjbj = new SqlRowModel(this);
    cxGrid1 = new DataGrid(pageControl);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns(DocGridColumns(m_setup.historyColumns));
    cxGrid1->setModel(Q_JhLs);
    cxGrid2 = new DataGrid(pageControl);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setColumns(DocGridColumns(m_setup.quoteColumns));
    cxGrid2->setModel(Q_Zjbj);
    pageControl->addTab(cxGrid1, m_setup.historyTab);
    pageControl->addTab(cxGrid2, m_setup.quoteTab);
    if (!m_setup.priceAndQuantityOnly) pageControl->setMinimumHeight(200);
    ui.add(pageControl, 1);

    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    resize(640, m_setup.priceAndQuantityOnly ? 300 : 560);

    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(cxGrid2, &DataGrid::rowActivated, this, [this](int row) { quoteChosen(row); });
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, [this](int row) { historyChosen(row); });

    // Typing recalculates; the editor's own writes into the fields do not (textEdited is the user's).
    Guarded::connect(tsl, &QLineEdit::textEdited, this, [this] { typed(&LineEditor::totalFromFigures); });
    Guarded::connect(tdzl, &QLineEdit::textEdited, this, [this] { typed(&LineEditor::totalFromFigures); });
    Guarded::connect(tdj, &QLineEdit::textEdited, this, [this] { typed(&LineEditor::taxPriceFromPrice); });
    Guarded::connect(ttax, &QLineEdit::textEdited, this, [this] { typed(&LineEditor::taxPriceFromPrice); });
    Guarded::connect(ttaxdj, &QLineEdit::textEdited, this, [this] { typed(&LineEditor::priceFromTaxPrice); });
    if (tzje)
        Guarded::connect(tzje, &QLineEdit::textEdited, this,
                         [this] { typed(&LineEditor::figuresFromTotal); });
}

// Runs one rule for one edit by the user. The flag is tested first, so an edit arriving while
// fields are being filled is dropped. Pause puts back the former flag, not simply false, so an
// inner pause does not end an outer one.
void LineEditor::typed(void (LineEditor::*rule)()) {
    if (m_paused) return;
    Pause pause(*this);
    (this->*rule)();
}

LineMath::Line LineEditor::figures() const {
    LineMath::Line l;
    l.dj = tdj->value();
    l.sl = tsl->value();
    l.tax = ttax->value();
    l.taxdj = ttaxdj->value();
    l.dzl = tdzl->value();
    l.zje = tzje ? tzje->value() : 0;
    return l;
}

// With prefix "ts_" this reads ts_dj, ts_sl and so on. The total is not read: zje keeps its
// default, and a caller that passes the result to showFigures() must set it first if the total
// field is to show one. An empty row gives a default line.
LineMath::Line LineEditor::figuresOf(const DBO::Rows& row, const QString& prefix) {
    LineMath::Line l;
    if (row.isEmpty()) return l;
    l.dj = row.num(0, prefix + QStringLiteral("dj"));
    l.sl = row.num(0, prefix + QStringLiteral("sl"));
    l.tax = row.num(0, prefix + QStringLiteral("tax"));
    l.taxdj = row.num(0, prefix + QStringLiteral("taxdj"));
    l.dzl = row.num(0, prefix + QStringLiteral("dzl"));
    return l;
}

void LineEditor::showFigures(const LineMath::Line& l) {
    Pause pause(*this);
    tdj->setValue(l.dj);
    tsl->setValue(l.sl);
    ttax->setValue(l.tax);
    ttaxdj->setValue(l.taxdj);
    tdzl->setValue(l.dzl);
    if (tzje) tzje->setValue(l.zje);
}

// ---------------------------------------------------------------------------------------------
// Recalculation

void LineEditor::totalFromFigures() {
    if (!tzje) return;
    const LineMath::Line l = figures();
    tzje->setValue(LineMath::EditorTotal(l.taxdj, l.dzl, l.sl));
}

// The total comes last because totalFromFigures() reads the fields again; called earlier it would
// use the previous tax-inclusive price.
void LineEditor::taxPriceFromPrice() {
    const LineMath::Line l = figures();
    ttaxdj->setValue(LineMath::TaxPrice(l.dj, l.tax));
    totalFromFigures();
}

// The tax rate is held and the price gives way, the reverse of taxPriceFromPrice().
void LineEditor::priceFromTaxPrice() {
    const LineMath::Line l = figures();
    tdj->setValue(LineMath::PriceOfTaxPrice(l.taxdj, l.tax));
    totalFromFigures();
}

// Runs under the pause taken by typed(). The kind's own rule, if set, replaces everything below.
void LineEditor::figuresFromTotal() {
    if (m_setup.totalRule) return m_setup.totalRule(*this);
    const LineMath::Line l = figures();
    if (discountsShown()) {
        // A total of 180 for 2 pieces at a tax-inclusive 100 gives 180 / (100 * 2) = 0.9. When
        // either divisor is 0 nothing changes; the price is not adjusted instead.
        if (l.sl != 0 && l.taxdj != 0) tdzl->setValue(l.zje / (l.taxdj * l.sl));
        return;
    }
    if (l.sl == 0) return;
    // The rate is a percentage: a total of 226 for 2 pieces at 13 gives 226 / 2 / 1.13 = 100 as
    // the price before tax.
    const double price = l.zje / l.sl / (l.tax / 100 + 1);
    tdj->setValue(price);
    ttaxdj->setValue(LineMath::TaxPrice(price, l.tax));
}

// Does not come through typed(), so it takes its own pause. At tax rate 0 both prices are the
// quoted one, and the quantity and discount stay as they are for the new total.
void LineEditor::quoteChosen(int row) {
    if (row < 0) return;
    Pause pause(*this);
    const double price = cxGrid2->value(row, QStringLiteral("gb_bj")).toDouble();
    tdj->setValue(price);
    ttax->setValue(0);
    ttaxdj->setValue(price);
    totalFromFigures();
}

void LineEditor::done(int result) {
    Q_JhLs->close();
    Q_Zjbj->close();
    FormBase::done(result);
}

void LineEditor::setTotalShown(bool shown) {
    for (QWidget* w : m_totalRow)
        if (w) w->setVisible(shown);
}

void LineEditor::setPriceShown(bool shown) {
    for (QWidget* w : m_priceRow)
        if (w) w->setVisible(shown);
}

// Decides both whether the discount row may show and which figure a typed total changes, so the
// two stay in step.
bool LineEditor::discountsShown() const {
    return m_setup.discountAlways || Comm::IsOnForKind(Comm::csJhzk, m_setup.kindTag);
}

// ---------------------------------------------------------------------------------------------
// Opening

DBO::Rows LineEditor::showGoods(const QString& goodsSn, const QString& ckSn) {
    return goodsPanel->show(goodsSn, ckSn);
}

// Brings the first tab to the front, so call it before openQuotes(); the other way round it would
// undo that method's toFront.
void LineEditor::openHistory(const QString& sql, const DBO::Params& params) {
    Q_JhLs->setQuery(sql, params);
    Q_JhLs->open();
    pageControl->setCurrentIndex(0);
}

void LineEditor::openQuotes(const QString& sql, const DBO::Params& params, bool toFront) {
    Q_Zjbj->setQuery(sql, params);
    Q_Zjbj->open();
    const bool any = Q_Zjbj->rowCount() > 0;
    pageControl->setTabVisible(1, any);
    if (any && toFront) pageControl->setCurrentIndex(1);
}

// Sets the visibility of every row afresh from rights and settings, which is why setTotalShown()
// and setPriceShown() must follow it: run earlier, their choice would be overwritten.
void LineEditor::applyFormatsAndRights() {
    for (NumberEdit* e : {tdj, ttaxdj}) Comm::ApplyAmountFormat(e);
    if (tzje) Comm::ApplyAmountFormat(tzje);
    Comm::ApplyQtyFormat(tsl);
    ApplyDocColumnRules(cxGrid1, m_setup.historyColumns, rules());
    ApplyDocColumnRules(cxGrid2, m_setup.quoteColumns, rules());

    const bool prices = CanSeePrices(m_setup.priceRight);
    const bool full = !m_setup.priceAndQuantityOnly;
    const bool tax = full && Comm::IsOnForKind(Comm::csHs, m_setup.kindTag);
    // discountAlways appears here as well as in discountsShown() because it must also get past
    // priceAndQuantityOnly; the tax row has no such exception.
    const bool discount = (full || m_setup.discountAlways) && discountsShown();
    for (QWidget* w : m_priceRow) w->setVisible(prices);
    for (QWidget* w : m_totalRow)
        if (w) w->setVisible(prices);
    for (QWidget* w : m_taxRow) w->setVisible(tax);
    for (QWidget* w : m_discountRow) w->setVisible(discount);
    // Has to follow the loop above, which has just shown the hint along with its row.
    if (m_setup.discountHintOnFocus) m_discountRow[2]->setVisible(discount && tdzl->hasFocus());
    for (QWidget* w : m_remarkRow) w->setVisible(full);
    goodsPanel->setLastPriceVisible(prices);
    pageControl->setVisible(full && prices);
}

// ---------------------------------------------------------------------------------------------
// On a document window

void DocLineEditor::setSource(DocumentWindow* window, qint64 basketRowId) {
    m_window = window;
    m_basketRow = basketRowId;
}

bool DocLineEditor::showFor(DocumentWindow& window, const QString& mode, const QString& goodsSn,
                            const QString& docKind, qint64 basketRowId) {
    setSource(&window, basketRowId);
    // A named local, so the three arguments are held until the modal showing has returned.
    Comm::ArgGuard args{{Comm::argMode, mode}, {Comm::argGoodsSn, goodsSn}, {Comm::argDocKind, docKind}};
    return Modal::Show(*this) == QDialog::Accepted;
}

// Copies the shared arguments, so later steps do not depend on what they hold by then. The line id
// is cleared so that one from an earlier showing cannot be rewritten.
void DocLineEditor::takeMode() {
    m_mode = Comm::argMode;
    m_goodsSn = Comm::argGoodsSn;
    m_lineId = 0;
}

// Also gives 0 when the window has been destroyed, since the QPointer is then null. Callers must
// treat 0 as no line.
qint64 DocLineEditor::lineUnderCursor(bool pending) const {
    DocumentWindow* w = m_window;
    if (!w) return 0;
    DataGrid* grid = pending ? w->cxGrid3 : w->cxGrid1;
    const SqlRowModel* model = pending ? w->pendingLinesModel() : w->linesModel();
    const int row = grid->currentRow();
    return row < 0 ? 0 : model->text(row, QStringLiteral("id")).toLongLong();
}

// m_lineId must be set beforehand, as it names the line to show after the reload. Without a window
// nothing is written.
void DocLineEditor::writePendingLine(const QString& update, const DBO::Params& params) {
    DocumentWindow* w = m_window;
    if (!w) return;
    {
        // The commit is reached only after both the line and the amounts are written. The inner
        // block ends the transaction before the reload, which then reads committed rows.
        Comm::Transaction tx;
        DBO::ExecSqlText(update, params);
        w->updateCheckShdjYfje();
        tx.commit();
    }
    w->reloadPending(QString::number(m_lineId));
}

#include "moc_LineEditor.cpp"
