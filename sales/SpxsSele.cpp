/*
 * Edits one sales line of a goods item and stores it either as a row of the operator's basket or
 * as a line of a sales document. FormActivate sets the mode, takes warehouse, member and date from
 * the document window, and shows either the goods' defaults or the stored row. Typing, a chosen
 * quote or a chosen earlier sale changes the figures, and the price after discount is shown anew.
 * On confirm the typed figures pass the sales checks first, then the confirmed figures are shown,
 * written and the dialog closes. The mode that selected the row to read also selects the statement
 * that writes, so the two must stay paired.
 */
#include "sales/SpxsSele.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "sales/SalesLines.h"

namespace {

// The first two modes work on the basket table jxc_tempspxf, the last two on the document lines in
// jxc_lsxssp.
const QString kModeAdd = QStringLiteral("spxs_add");
const QString kModeBasket = QStringLiteral("spxs_modi");
const QString kModeWorking = QStringLiteral("spxs");
const QString kModePendingLine = QStringLiteral("spxs_modish");

LineEditorSetup saleLineSetup() {
    LineEditorSetup s;
    s.objectName = QStringLiteral("F_Spxs_Sele");
    s.caption = QStringLiteral("商品信息(商品销售)");
    s.priceCaption = QStringLiteral("参考售价：");
    s.priceRight = PriceRight::SalePrice;
    s.kindTag = QStringLiteral("xs");
    s.lastPrice = false;
    s.negativeQuantity = true;  // a negative quantity takes goods back
    s.discountHintOnFocus = true;
    Sales::SetSaleHistoryTabs(s);
    s.moreRows = [](QWidget* parent, QGridLayout* f, int row) {
        // The object names are what the constructor searches for with findChild. A name changed
        // here but not there leaves a null pointer, which FormActivate would then use.
        auto named = [](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        auto* cost = new NumberEdit(parent);
        auto* retail = new NumberEdit(parent);
        retail->setReadOnly(true);
        f->addWidget(named(GoodsPanel::caption(QStringLiteral("成本价："), parent), "lcbj"), row, 0);
        f->addWidget(named(cost, "tcbj"), row, 1);
        f->addWidget(named(GoodsPanel::caption(QStringLiteral("零售价："), parent), "LLsj"), row, 3);
        f->addWidget(named(retail, "tlsj"), row, 4);
        // Beside the discount's hint: the price after the discount.
        f->addWidget(named(GoodsPanel::caption(QStringLiteral("折后单价："), parent), "Lzhj2"), 3, 3);
        f->addWidget(named(new QLabel(parent), "lzhj"), 3, 4);
    };
    return s;
}

// Needs both the setting and the operator's right. FormActivate uses it to show the cost row and
// to decide whether a stored cost is loaded, so a hidden cost field holds the cost at the
// document's date.
bool costShown() { return Comm::settings.saleCostEditable() && Comm::canEditSaleCost; }

}  // namespace

TF_Spxs_Sele::TF_Spxs_Sele(QWidget* parent) : DocLineEditor(saleLineSetup(), parent) {
    // The further rows were built inside the base, before this object's members existed.
    tcbj = findChild<NumberEdit*>(QStringLiteral("tcbj"));
    tlsj = findChild<NumberEdit*>(QStringLiteral("tlsj"));
    lzhj = findChild<QLabel*>(QStringLiteral("lzhj"));
    m_costRow[0] = findChild<QLabel*>(QStringLiteral("lcbj"));
    m_costRow[1] = tcbj;
    m_retailRow[0] = findChild<QLabel*>(QStringLiteral("LLsj"));
    m_retailRow[1] = tlsj;
    m_discountedRow[0] = findChild<QLabel*>(QStringLiteral("Lzhj2"));
    m_discountedRow[1] = lzhj;
    // Tab leads from the remark to the cost field, which was created in the further rows.
    QWidget::setTabOrder(tbz, tcbj);
    // After the base's own rules: the discounted price follows whatever the typing changed.
    for (NumberEdit* e : {tdj, tsl, ttax, ttaxdj, tdzl, tzje})
        Guarded::connect(e, &QLineEdit::textEdited, this, [this] { showDiscountedPrice(); });
}

TF_Spxs_Sele* F_Spxs_Sele() { return Kept<TF_Spxs_Sele>::get(); }

// Goods defaults are prepared first and the branch for the mode then decides what is shown. The
// rights, formats and visibility come last and are set on each activation, so a changed setting
// shows at the next opening.
void TF_Spxs_Sele::FormActivate() {
    takeMode();
    DocumentWindow* w = m_window;
    // The document: the pending sale under the cursor (argDocKind "spxssh") or the one being entered.
    seleCkSn = w ? w->pickWarehouse() : QString();
    seleKhSn = w ? w->pickParty() : QString();
    // Ten characters keep the day of a yyyy-MM-dd text and drop a time behind it. Without a window
    // the cost is taken at today's date, with no warehouse or member.
    const QString date = w ? w->pickDate().left(10) : Comm::Clock::todayText();

    const DBO::Rows goods = showGoods(m_goodsSn, seleCkSn);
    // Read once per activation. lineAccepted compares with this figure, so stock moved while the
    // dialog is open is not noticed there.
    m_stock = Comm::StockQty(seleCkSn, m_goodsSn).toDouble();
    // Zero, for unknown goods or goods without a preset price, switches off the purchase price
    // question in lineAccepted.
    m_purchasePrice = goods.isEmpty() ? 0 : goods.num(0, "g_jj");
    LineMath::Line l;
    l.dj = goods.isEmpty() ? 0 : goods.num(0, "g_sj");
    l.sl = 1;
    l.dzl = 1;
    tlsj->setValue(goods.isEmpty() ? 0 : goods.num(0, "g_lsj"));
    tcbj->setValue(Comm::CostPriceAt(m_goodsSn, seleCkSn, date));

    if (m_mode == kModeAdd) {
        // The rate is a percentage here, unlike the discount, where 1 means full price. Stored
        // rows bring their own rate instead of this default.
        l.tax = Comm::settings.defaultTaxRate();
        if (Comm::settings.salePriceKind() == 1) l.dj = Comm::DefaultSalePrice(m_goodsSn).toDouble();
        showFigures(l);
        tbz->clear();
    } else if (m_mode == kModeBasket) {
        fillFromRow(
            DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_tempspxf WHERE id = ? AND a_name = ?"),
                               {m_basketRow, Comm::adminName}),
            QStringLiteral("ts_"), QStringLiteral("ts_note"), costShown());
    } else if (w && (m_mode == kModeWorking || m_mode == kModePendingLine)) {
        // The id is kept because write updates the same line later; with 0 write stores nothing.
        m_lineId = lineUnderCursor(m_mode == kModePendingLine);
        fillFromRow(DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_lsxssp WHERE id = ?"), {m_lineId}),
                    QStringLiteral("ls_"), QStringLiteral("ls_bz"), costShown());
    } else {
        showFigures(l);
    }
    // Both are derived from the figures on screen, so they have to follow the branches above.
    taxPriceFromPrice();
    showDiscountedPrice();

    // The goods' last audited sales (to this member when the setting says so) and the member's quotes.
    Sales::OpenSaleHistory(m_goodsSn, seleKhSn, 20,
                           [this](const QString& sql, const DBO::Params& p) { openHistory(sql, p); });
    // The ten newest quotes by id. The left join keeps a quote whose staff number matches nobody.
    openQuotes(QStringLiteral("SELECT b.id, b.kb_bjrq, b.kb_bj, a.g_jj, a.g_sj, c.u_name, b.kb_note "
                              "FROM jxc_khbj b JOIN jxc_goods a ON a.g_sn = b.g_sn "
                              "LEFT JOIN jxc_user c ON c.u_sn = b.u_sn "
                              "WHERE b.g_sn = ? AND b.kh_sn = ? ORDER BY b.id DESC LIMIT 10"),
               {m_goodsSn, seleKhSn}, true);

    applyFormatsAndRights();
    Comm::ApplyAmountFormat(tcbj);
    Comm::ApplyAmountFormat(tlsj);
    // The price with tax is tied to the price through the rate, so both fields are locked
    // together; one left open would still let the price change.
    const bool priceEditable = Comm::settings.salePriceEditable();
    tdj->setReadOnly(!priceEditable);
    ttaxdj->setReadOnly(!priceEditable);
    // A typed total derives the price or the discount: only where prices may change.
    setTotalShown(CanSeePrices(PriceRight::SalePrice) && priceEditable);
    for (QWidget* c : m_costRow) c->setVisible(costShown());
    for (QWidget* c : m_retailRow) c->setVisible(Comm::settings.retailPriceOn());
    for (QWidget* c : m_discountedRow) c->setVisible(discountsShown());
    // The quantity is selected, so the first key typed replaces the 1 proposed for a new line.
    tsl->setFocus();
    tsl->selectAll();
}

// The two tables share column endings, so the prefix picks the table's column: "ts_" gives ts_lsj
// and "ls_" gives ls_lsj. The remark columns break that pattern and are passed by name. A row that
// is not found leaves the fields as they are.
void TF_Spxs_Sele::fillFromRow(const DBO::Rows& row, const QString& prefix, const QString& remark,
                               bool withCost) {
    if (row.isEmpty()) return;
    showFigures(figuresOf(row, prefix));
    tlsj->setValue(row.num(0, prefix + QStringLiteral("lsj")));
    tbz->setText(row.text(0, remark));
    // The cost first taken, where the operator may change it; otherwise the cost at the date stands.
    if (withCost) tcbj->setValue(row.num(0, prefix + QStringLiteral("cbj2")));
}

// A price of 50 at discount 0.9 shows 45. Qt sends textEdited for typing and not for text set by
// code, so methods that set a price call this themselves.
void TF_Spxs_Sele::showDiscountedPrice() {
    const LineMath::Line l = figures();
    lzhj->setText(Comm::NumText(l.dzl * l.dj));
}

// Takes over the quoted price; quantity and discount stay as typed.
void TF_Spxs_Sele::quoteChosen(int row) {
    if (row < 0) return;
    tdj->setValue(cxGrid2->value(row, QStringLiteral("kb_bj")).toDouble());
    taxPriceFromPrice();
    showDiscountedPrice();
}

// Takes price and quantity of the earlier sale but not its discount, so the discounted price can
// differ from the one charged then.
void TF_Spxs_Sele::historyChosen(int row) {
    if (row < 0) return;
    tdj->setValue(cxGrid1->value(row, QStringLiteral("ls_dj")).toDouble());
    tsl->setValue(cxGrid1->value(row, QStringLiteral("ls_sl")).toDouble());
    taxPriceFromPrice();
    showDiscountedPrice();
}

// Plain refusals on discount and quantity come before the questions, so nobody answers a question
// for a line that is refused anyway.
bool TF_Spxs_Sele::lineAccepted(const LineMath::Line& t) {
    if (t.dzl <= 0) return Prompt::Info(QStringLiteral("打折率错误，重新输入！")), false;
    if (t.sl == 0) return Prompt::Info(QStringLiteral("数量不能为0，重新输入！")), false;
    if (t.dzl < Comm::settings.lowestDiscount()) return Prompt::Info(Sales::LowestDiscountText(false)), false;
    // With 5 in stock a quantity of 5 passes and 6 is refused or asked about. Goods taken back,
    // say -2, pass.
    if (t.sl > m_stock) {
        if (!Sales::NegativeStockAllowed())
            return Prompt::Info(QStringLiteral("库存数量小于销售数量，不能出库！")), false;
        if (!Prompt::Ask(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?")))
            return false;
    }
    // Price and cost are rounded alike before comparing, so digits beyond the shown decimals raise
    // no question: 11.99 at 0.85 is 10.1915, and with two decimals 10.19 against a cost of 10.194
    // counts as equal.
    const int decimals = Comm::settings.amountDecimals();
    const double discounted = Comm::RoundAmount(t.dzl * t.dj, decimals);
    // Against the goods' preset purchase price where it has one.
    if (m_purchasePrice > 0 && discounted < m_purchasePrice &&
        !Prompt::Ask(QStringLiteral("打折后售价小于进价，继续销售吗?")))
        return false;
    // Asked in addition to the purchase price question, and also while the cost row is hidden.
    if (discounted < Comm::RoundAmount(tcbj->value(), decimals) &&
        !Prompt::Ask(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?")))
        return false;
    return true;
}

// A refused line leaves the dialog open with its entries. The checks see the typed figures, while
// the confirmed ones are stored.
void TF_Spxs_Sele::btnOKClick() {
    const LineMath::Line typed = figures();
    if (!lineAccepted(typed)) return;
    const double cost = tcbj->value();
    const LineMath::Line l = LineMath::Confirmed(typed, true);
    showFigures(l);
    showDiscountedPrice();
    write(l, cost, Comm::SanitizeInput(tbz->text().trimmed()));
    accept();
}

// The twelve values stand in the order of the columns in all three statements below. A column
// added to one statement must be added to the others and here at the same position, or the later
// values shift.
void TF_Spxs_Sele::write(const LineMath::Line& l, double cost, const QString& remark) {
    // Follows the sign of the quantity: 3 at cost 12.5 gives 37.5, and -2 gives -25.
    const double totalCost = LineMath::RoundedAmount(l.sl * cost);
    const DBO::Params values{l.dj,  l.sl,    l.zje,   l.dzl, remark, l.je,
                             l.tax, l.taxdj, l.taxje, cost,  cost,   totalCost};
    if (m_mode == kModeAdd) {
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_tempspxf (ts_dj, ts_sl, ts_zje, ts_dzl, ts_note, ts_je, ts_tax, "
                           "ts_taxdj, ts_taxje, ts_cbj2, ts_cbj, ts_zcb, g_sn, a_name, t_zp, ts_lsj) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)"),
            values + DBO::Params{m_goodsSn, Comm::adminName, tlsj->value()});
        return;
    }
    // The operator's name in the condition keeps the update to the operator's own basket.
    if (m_mode == kModeBasket) {
        DBO::ExecSqlText(
            QStringLiteral(
                "UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_dzl = ?, ts_note = ?, "
                "ts_je = ?, ts_tax = ?, ts_taxdj = ?, ts_taxje = ?, ts_cbj2 = ?, ts_cbj = ?, "
                "ts_zcb = ? WHERE id = ? AND a_name = ?"),
            values + DBO::Params{m_basketRow, Comm::adminName});
        return;
    }
    DocumentWindow* w = m_window;
    if (!w || m_lineId == 0) return;
    const QString update = QStringLiteral(
        "UPDATE jxc_lsxssp SET ls_dj = ?, ls_sl = ?, ls_zje = ?, ls_dzl = ?, ls_bz = ?, ls_je = ?, ls_tax = "
        "?, "
        "ls_taxdj = ?, ls_taxje = ?, ls_cbj2 = ?, ls_cbj = ?, ls_zcb = ?, ls_cksl = ?");
    // Fills ls_cksl, the last column of the shared update, so it goes after the twelve values and
    // before the parameters of the condition.
    const DBO::Params issued{Sales::IssuedQuantity(l.sl)};
    if (m_mode == kModeWorking) {
        DBO::ExecSqlText(update + QStringLiteral(" WHERE id = ?"), values + issued + DBO::Params{m_lineId});
        // The list is read again to show the new figures, and then the cursor is put back on the
        // edited line.
        w->openGridViewData(w->currentDocNo);
        w->cxGrid1->locate(QStringLiteral("id"), QString::number(m_lineId));
    } else if (m_mode == kModePendingLine) {
        // A pending line also records the operator who changed it last. That column precedes the
        // condition, hence the name before the id.
        writePendingLine(update + QStringLiteral(", a_name = ? WHERE id = ?"),
                         values + issued + DBO::Params{Comm::adminName, m_lineId});
    }
}

#include "moc_SpxsSele.cpp"
