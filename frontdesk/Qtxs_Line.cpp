/*
 * Edits one line of the counter's basket in jxc_tempspxf: one dialog inserts a row for a picked
 * goods, the other rewrites an existing row. Their shared base builds the layout, keeps the
 * discounted price in step with the typing and holds the checks and questions of the confirm.
 * showFor runs prepare, which sets the keys and clears the return flag, then sets that flag and
 * shows the dialog. FormActivate loads the figures; btnOKClick checks them, reads the cost and
 * writes. A failed check or a question answered no leaves the basket unwritten and the dialog
 * open.
 */
#include "frontdesk/Qtxs_Line.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "frontdesk/DeskSale.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/doc/GoodsPanel.h"
#include "kit/doc/LineMath.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/NumberPattern.h"
#include "platform/Prompt.h"

TF_Qtxs_Sele* F_Qtxs_Sele() { return Kept<TF_Qtxs_Sele>::get(); }
TF_Qtxs_Modi* F_Qtxs_Modi() { return Kept<TF_Qtxs_Modi>::get(); }

namespace {

const QString kStockQuestion = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");

// Builds the setup both dialogs hand to LineEditor. They differ in the object name, the retail
// price row and totalRule, which decides what a typed total changes.
LineEditorSetup deskSetup(const QString& objectName, bool withRetailPrice,
                          std::function<void(LineEditor&)> totalRule) {
    LineEditorSetup s;
    s.objectName = objectName;
    s.caption = QStringLiteral("商品信息(商品销售)");
    s.priceCaption = QStringLiteral("参考售价：");
    s.priceRight = PriceRight::SalePrice;
    s.kindTag = QStringLiteral("xs");
    s.lastPrice = false;
    s.priceAndQuantityOnly = true;
    s.discountAlways = true;
    s.totalRule = std::move(totalRule);
    // The flag is captured by value because the lambda outlives this function inside the returned
    // setup. The widgets need their object names: the constructors find them again by these.
    s.moreRows = [withRetailPrice](QWidget* parent, QGridLayout* f, int row) {
        auto named = [](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
        // Beside the discount's hint: the price after the discount.
        f->addWidget(named(GoodsPanel::caption(QStringLiteral("折后单价："), parent), "Lzhj"), 3, 3);
        f->addWidget(named(new QLabel(parent), "lzhj"), 3, 4);
        if (!withRetailPrice) return;
        auto* retail = new NumberEdit(parent);
        retail->setReadOnly(true);
        f->addWidget(named(GoodsPanel::caption(QStringLiteral("零售价："), parent), "LLsj"), row, 0);
        f->addWidget(named(retail, "tlsj"), row, 1);
        f->addWidget(named(new QCheckBox(QStringLiteral("输入合计金额自动打折"), parent), "chkZk"), row, 3, 1,
                     2);
    };
    return s;
}

// The rate a typed total gives at the price and quantity shown; nothing when either is 0.
void rateFromTotal(LineEditor& e) {
    const LineMath::Line l = e.figures();
    // At price 50 and quantity 2, a typed total of 80 gives 80 / (50 * 2) = 0.8. The test keeps a
    // zero out of the division, and the rate then stays as it was.
    if (l.sl != 0 && l.dj != 0) e.tdzl->setValue(l.zje / (l.dj * l.sl));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shared

DeskLineEditor::DeskLineEditor(const QString& objectName, bool withRetailPrice,
                               std::function<void(LineEditor&)> totalRule, QWidget* parent)
    : LineEditor(deskSetup(objectName, withRetailPrice, std::move(totalRule)), parent) {
    // moreRows hands back no pointers, so the label it made is looked up by name.
    lzhj = findChild<QLabel*>(QStringLiteral("lzhj"));
    // A zero can still be typed; figuresAccepted refuses it on confirming.
    tsl->setNegativeAllowed(false);
    // After the base's own rules: the discounted price follows whatever the typing changed.
    for (NumberEdit* e : {tdj, tsl, tdzl, tzje})
        Guarded::connect(e, &QLineEdit::textEdited, this, [this] { showDiscountedPrice(); });
}

void DeskLineEditor::showLine(double price, double quantity, double rate) {
    LineMath::Line l;
    // These dialogs work without tax, so the taxed price equals the price, as it does in the rows
    // they write.
    l.dj = l.taxdj = price;
    l.sl = quantity;
    l.dzl = rate;
    l.zje = LineMath::EditorTotal(price, rate, quantity);
    showFigures(l);
    // textEdited is emitted for typing only, so figures set from code need this call.
    showDiscountedPrice();
}

void DeskLineEditor::showDiscountedPrice() {
    const LineMath::Line l = figures();
    // Shown as every price of the dialog is; the figure itself stays unrounded.
    lzhj->setText(
        NumberPattern(Comm::AmountPattern(Comm::settings.amountDecimals(), Comm::settings.currencySymbol()))
            .format(discounted(l)));
}

// The first check of both confirms. The rate is a factor with 1 for no discount; there is no upper
// limit here, so 1.2 passes and raises the price.
bool DeskLineEditor::figuresAccepted() {
    const LineMath::Line l = figures();
    if (l.dzl <= 0) {
        Prompt::Info(QStringLiteral("打折率错误，重新输入！"));
        tdzl->setFocus();
        return false;
    }
    if (l.sl <= 0) {
        Prompt::Info(QStringLiteral("数量必须大于0，重新输入！"));
        tsl->setFocus();
        return false;
    }
    return true;
}

bool DeskLineEditor::abovePurchasePrice(const QString& goodsSn) {
    const LineMath::Line l = figures();
    // A null purchase price counts as 0, so a discounted price above 0 then passes without a
    // question.
    const double purchase = DBO::QueryDouble(
        QStringLiteral("SELECT COALESCE(g_jj, 0) FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {goodsSn});
    // Both sides are rounded to the price decimals and an equal price asks too. With two decimals,
    // 10 at rate 0.8 gives 8.00: a purchase price of 8.00 asks, 7.99 does not.
    return discounted(l) > Comm::RoundAmount(purchase, Comm::AmountDecimals()) ||
           Prompt::Ask(QStringLiteral("打折后售价小于进价，继续销售吗?"));
}

// Serves the display and the questions. The rows store price times rate without this rounding.
double DeskLineEditor::discounted(const LineMath::Line& l) {
    return Comm::RoundAmount(l.dj * l.dzl, Comm::AmountDecimals());
}

// Selling exactly the stock, such as 5 of 5, passes without a question.
bool DeskLineEditor::stockAllows(double stock, bool refuse) {
    // A return brings goods back: no stock to run short of.
    if (m_returning || figures().sl <= stock) return true;
    if (refuse) {
        Prompt::Info(QStringLiteral("库存数量小于销售数量，不能出库！"));
        return false;
    }
    return Prompt::Ask(kStockQuestion);
}

// ---------------------------------------------------------------------------------------------
// The picker's line dialog

TF_Qtxs_Sele::TF_Qtxs_Sele(QWidget* parent)
    : DeskLineEditor(
          QStringLiteral("TF_Qtxs_Sele"), true,
          [this](LineEditor&) {
              // Ticked: the total gives the rate; clear: no discount, the total gives the quantity.
              if (chkZk->isChecked()) return rateFromTotal(*this);
              const LineMath::Line l = figures();
              // The typed total is taken as undiscounted, so the rate goes back to 1: at price 10,
              // a total of 45 gives quantity 4.5. At price 0 the quantity is left alone.
              tdzl->setValue(1);
              if (l.dj != 0) tsl->setValue(l.zje / l.dj);
          },
          parent) {
    tlsj = findChild<NumberEdit*>(QStringLiteral("tlsj"));
    // The total rule given to the base reads this pointer when it runs, so it has to be set before
    // a total can be typed.
    chkZk = findChild<QCheckBox*>(QStringLiteral("chkZk"));
}

void TF_Qtxs_Sele::prepare(const QString& goodsSn, const QString& stockText, const QString& memberSn,
                           const QString& ckSn, const QString& rateText) {
    m_goodsSn = goodsSn;
    m_memberSn = memberSn;
    m_ckSn = ckSn;
    m_rateText = rateText;
    // Text that is not a number gives a stock of 0, so any quantity sold then meets the stock
    // check.
    m_stock = stockText.toDouble();
    // Cleared on each call so that a return's flag does not carry over to the next sale; showFor
    // has to set it after prepare, not before.
    m_returning = false;
}

bool TF_Qtxs_Sele::showFor(const QString& goodsSn, const QString& stockText, const QString& memberSn,
                           const QString& ckSn, const QString& rateText, bool returning) {
    prepare(goodsSn, stockText, memberSn, ckSn, rateText);
    m_returning = returning;
    // FormActivate and btnOKClick work from the members set by prepare, not from these shared
    // arguments.
    Comm::ArgGuard args{{Comm::argCaller, QStringLiteral("qtxs_add2")},
                        {Comm::argGoodsSn, goodsSn},
                        {Comm::argFlag, stockText}};
    return Modal::Show(*this) == QDialog::Accepted;
}

void TF_Qtxs_Sele::FormActivate() {
    // Held until the method returns, so it covers every figure set below.
    const Pause loading(*this);
    const DBO::Rows goods = showGoods(m_goodsSn, m_ckSn);
    lblKc->setText(Comm::NumText(m_stock));
    bool ok = false;
    double rate = m_rateText.toDouble(&ok);
    // An empty or unreadable rate means no discount. A readable 0 is kept and is refused on
    // confirming.
    if (!ok) rate = 1;
    showLine(DeskSale::LinePrice(m_goodsSn, m_memberSn), 1, rate);
    tlsj->setValue(goods.isEmpty() ? 0 : goods.num(0, "g_lsj"));
    applyFormatsAndRights();
    Comm::ApplyAmountFormat(tlsj);
    // Caption and field are hidden together. The hidden field keeps its value, which btnOKClick
    // still writes to the row.
    for (const char* name : {"LLsj", "tlsj"})
        findChild<QWidget*>(QString::fromLatin1(name))->setVisible(Comm::settings.retailPriceOn());
    const bool priceEditable = Comm::settings.salePriceEditableUnlessOff();
    // Comes after applyFormatsAndRights so that this setting has the last word on the price field.
    tdj->setReadOnly(!priceEditable);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Qtxs_Sele::btnOKClick() {
    if (!figuresAccepted()) return;
    // A shortage is refused outright unless negative stock is allowed, when it becomes a question.
    if (!stockAllows(m_stock, !Comm::settings.negativeStockAllowed())) return;
    if (!abovePurchasePrice(m_goodsSn)) return;
    // Read on confirming for this goods and warehouse; the same figure serves the question below
    // and the cost stored with the row.
    const double cost = Comm::CurrentCostPrice(m_goodsSn, m_ckSn);
    const LineMath::Line l = figures();
    // An equal price asks as well. This follows the purchase price question, so one low price can
    // ask twice.
    if (discounted(l) <= Comm::RoundAmount(cost, Comm::AmountDecimals()) &&
        !Prompt::Ask(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?")))
        return;
    const double total = DeskSale::StoredAmount(l.zje);
    // a_name ties the row to the operator, and the row editor looks for it under that name. The
    // member served to find the price and is not written here.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zhdj, ts_zje, ts_je, ts_tax, "
            "ts_taxdj, ts_taxje, ts_lsj, ts_cbj, ts_zcb, a_name, hy_sn, t_zp) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, '', '')"),
        {m_goodsSn, l.dj, l.sl, l.dzl, l.dj * l.dzl, total, total, l.dj, tlsj->value(), cost,
         DeskSale::StoredAmount(l.sl * cost), Comm::adminName});
    accept();
}

// ---------------------------------------------------------------------------------------------
// The basket row editor

TF_Qtxs_Modi::TF_Qtxs_Modi(QWidget* parent)
    : DeskLineEditor(QStringLiteral("TF_Qtxs_Modi"), false, rateFromTotal, parent) {}

// The row is looked up by id and operator together, so one that is gone or belongs to another
// operator gives false and showFor returns without opening the dialog.
bool TF_Qtxs_Modi::prepare(qint64 rowId, const QString& ckSn) {
    m_rowId = rowId;
    m_ckSn = ckSn;
    m_returning = false;
    m_goodsSn = DBO::QueryValue(QStringLiteral("SELECT g_sn FROM jxc_tempspxf WHERE id = ? AND a_name = ?"),
                                {rowId, Comm::adminName});
    return !m_goodsSn.isEmpty();
}

bool TF_Qtxs_Modi::showFor(qint64 rowId, const QString& ckSn, bool returning) {
    if (!prepare(rowId, ckSn)) return false;
    m_returning = returning;
    Comm::ArgGuard args{{Comm::argGoodsSn, m_goodsSn}};
    return Modal::Show(*this) == QDialog::Accepted;
}

void TF_Qtxs_Modi::FormActivate() {
    const Pause loading(*this);
    showGoods(m_goodsSn, m_ckSn);
    // Read once on opening, where the other dialog is handed the listed figure; the confirm
    // compares the quantity with this value.
    m_stock = Comm::StockQty(m_ckSn, m_goodsSn).toDouble();
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT ts_dj, ts_sl, ts_dzl FROM jxc_tempspxf WHERE id = ? AND a_name = ?"),
        {m_rowId, Comm::adminName});
    // The total always follows price, rate and quantity, also for a row the quick add left without a
    // discounted price.
    if (!r.isEmpty()) showLine(r.num(0, "ts_dj"), r.num(0, "ts_sl"), r.num(0, "ts_dzl"));
    applyFormatsAndRights();
    tdj->setFocus();
    tdj->selectAll();
}

void TF_Qtxs_Modi::btnOKClick() {
    if (!figuresAccepted()) return;
    if (!abovePurchasePrice(m_goodsSn)) return;
    // Asked, never refused here.
    if (!stockAllows(m_stock, false)) return;
    const double cost = Comm::CurrentCostPrice(m_goodsSn, m_ckSn);
    // Runs after the questions, which compared the rate as it stood before. With totals in whole
    // units, price 10, quantity 3 and rate 0.88 give 26.4; the total becomes 26 and the rate 26 /
    // 30, about 0.8667.
    if (Comm::settings.ownTotalDecimals()) {
        // The rounded total stands and the rate follows it.
        const Pause rewriting(*this);
        tzje->setValue(Comm::RoundAmount(tzje->value(), Comm::TotalDecimals()));
        rateFromTotal(*this);
        showDiscountedPrice();
    }
    // Taken after the adjustment, so the row gets the rounded total together with the rate that
    // belongs to it.
    const LineMath::Line l = figures();
    const double total = DeskSale::StoredAmount(l.zje);
    // The operator is part of the condition again, so the update cannot reach another operator's
    // row.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_tempspxf SET ts_dj = ?, ts_sl = ?, ts_zje = ?, ts_dzl = ?, ts_zhdj = ?, "
                       "ts_je = ?, ts_tax = 0, ts_taxdj = ?, ts_taxje = 0, ts_cbj = ?, ts_zcb = ? "
                       "WHERE id = ? AND a_name = ?"),
        {l.dj, l.sl, total, l.dzl, l.dj * l.dzl, total, l.dj, cost, DeskSale::StoredAmount(l.sl * cost),
         m_rowId, Comm::adminName});
    accept();
}

#include "moc_Qtxs_Line.cpp"
