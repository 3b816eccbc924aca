/*
 * Configures the general goods picker for sales documents. The configuration carries the columns,
 * texts and rules, together with functions the picker calls to build its list, add goods, react to
 * an edited basket cell and copy the basket into the document. Goods chosen here become rows of
 * jxc_tempspxf under the operator's name, and copyColumns maps those rows to the ls_ columns of
 * the sales lines. Settings are asked inside the functions, so they count as they stand at the
 * time of the call.
 */
#include "sales/Spxs_Add.h"

#include <QCheckBox>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/posting/CommSales.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/LineMath.h"
#include "kit/doc/SaleGoodsList.h"
#include "platform/Prompt.h"
#include "sales/SalesLines.h"

TF_Spxs_Add* F_Spxs_Add() { return Kept<TF_Spxs_Add>::get(); }

namespace {

using F = DocColumn::Format;
using S = ShownWhen;

// The same keys create the check boxes in the configuration and find them again in chkKh and
// chkCk.
const QString kChkKh = QStringLiteral("chkKh");
const QString kChkCk = QStringLiteral("chkCk");

// The sales picker's lists. Without negative stock only goods in stock in the document's warehouse are
// offered; with it every goods, or (ticked "显示当前仓库的商品") those the warehouse keeps.
// "显示当前客户的商品" narrows to what this member bought on audited sales (of this warehouse when only stock
// may be sold).
PickerList saleList(TF_Spxs_Add& p, const std::optional<QString>& classCode) {
    // Without negative stock the list is held to the warehouse whatever the box says, which
    // matters because the box is hidden then and may still carry an old tick.
    const bool negative = Sales::NegativeStockAllowed();
    SaleGoodsQuery q;
    q.ckSn = p.pickCkSn;
    q.negativeStock = negative;
    q.keptOnly = !negative || p.chkCk()->isChecked();
    q.byMember = p.chkKh()->isChecked();
    // The picker's general party field holds the member's number in a sale.
    q.memberSn = p.pickGhsSn;
    q.memberInWarehouse = !negative;
    q.classCode = classCode;
    return SaleGoodsList(q);
}

// Direct add at the default quantity: the sale price the settings choose, the cost at the document's
// date, the default tax rate, no discount.
void addSaleGoods(GoodsPicker& p, int row) {
    // Both questions come before the insert, so a no adds nothing to the basket. The chosen goods
    // number stays in argGoodsSn even then.
    const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
    Comm::argGoodsSn = goods;
    if (!p.askRepeat(goods)) return;
    if (!p.askStock(p.activeModel()->value(row, QStringLiteral("kc_sl")).toDouble())) return;

    const double price = Comm::DefaultSalePrice(goods).toDouble();
    // A missing or empty retail price becomes 0 when it is converted for the insert.
    const QString retail =
        DBO::QueryValue(QStringLiteral("SELECT g_lsj FROM jxc_goods WHERE g_sn = ? ORDER BY id"), {goods});
    const double cost = Comm::CostPriceAt(goods, p.pickCkSn, p.pickDate.left(10));
    // Turned into a fraction for the arithmetic, 13 percent into 0.13, and multiplied by 100 again
    // for ts_tax, which holds the percentage.
    const double rate = Comm::settings.defaultTaxRate() / 100;
    const double qty = p.defaultQty();
    const int priceDecimals = Comm::settings.amountDecimals();
    // Price 20, quantity 3 and 13 percent give ts_je 60, ts_taxje 7.8, ts_zje 67.8 and ts_taxdj
    // 22.6. Each amount is computed from the unrounded price and rounded by itself, so rounding
    // the price first would change totals. The cost goes into both ts_cbj and ts_cbj2.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, t_zp, ts_je, "
                       "ts_tax, ts_taxdj, ts_taxje, ts_lsj, ts_cbj, ts_zcb, ts_cbj2, ts_note) "
                       "VALUES (?, ?, ?, ?, 1, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, '')"),
        {goods, Comm::RoundAmount(price, priceDecimals), qty,
         LineMath::RoundedAmount(qty * price * (1 + rate)), Comm::adminName,
         LineMath::RoundedAmount(qty * price), rate * 100,
         Comm::RoundAmount((1 + rate) * price, priceDecimals), LineMath::RoundedAmount(qty * price * rate),
         retail.toDouble(), cost, LineMath::RoundedAmount(qty * cost), cost});
}

// Replaces a column's value where the list already has the column and appends it otherwise, so
// that a correction does not name the same column twice.
void setValue(DBO::FieldValues& values, const QString& column, const QVariant& value) {
    for (auto& [c, v] : values)
        if (c == column) {
            v = value;
            return;
        }
    values.push_back({column, value});
}

// A basket cell typed: a discount below the lowest one is said and undone; the total cost follows the
// quantity.
QString basketEdited(GoodsPicker&, const DBO::Rows& row, const QString& field, const LineMath::Line& line,
                     DBO::FieldValues& values) {
    // The discount goes back to 1, not to the lowest one allowed: with a limit of 0.8, a typed 0.7
    // ends as 1. The amounts already in the list belong to the refused discount, so they are
    // recomputed and replaced too; unit prices do not depend on the discount and stay.
    if (field == QLatin1String("ts_dzl") && line.dzl < Comm::settings.lowestDiscount()) {
        Prompt::Info(Sales::LowestDiscountText(true));
        LineMath::Line l = line;
        l.dzl = 1;
        LineMath::ComputeAmounts(l);
        setValue(values, QStringLiteral("ts_dzl"), l.dzl);
        setValue(values, QStringLiteral("ts_je"), l.je);
        setValue(values, QStringLiteral("ts_zje"), l.zje);
        setValue(values, QStringLiteral("ts_taxje"), l.taxje);
    }
    // The quantity comes from the edited line and the unit cost from the basket row: 5 pieces at
    // cost 8 give 40.
    if (field == QLatin1String("ts_sl"))
        setValue(values, QStringLiteral("ts_zcb"), LineMath::RoundedAmount(row.num(0, "ts_cbj") * line.sl));
    return {};
}

// The functions set here capture nothing and work on the picker handed to them. Some cast it to
// TF_Spxs_Add, which holds because that class alone is built with this configuration.
GoodsPickerConfig salesPicker() {
    GoodsPickerConfig c;
    c.className = QStringLiteral("TF_Spxs_Add");
    c.caption = QStringLiteral("增加商品(商品销售)");
    c.unit = QStringLiteral("spxs");
    c.pageSize = 400;
    c.basketWidth = 503;
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"),    QStringLiteral("g_sn"),
                      QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")};
    c.checks = {{kChkKh, QStringLiteral("显示当前客户的商品")},
                {kChkCk, QStringLiteral("显示当前仓库的商品")}};
    c.goodsColumns = SaleGoodsColumns();
    c.listFooter = QStringLiteral("商品数：");
    c.classFooter = QStringLiteral("商品数：");
    c.basketColumns = {
        {"g_name", "商品名称", F::Text, 100, S::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 34},
        {"gg_name", "规格型号", F::Text, 58},
        {"color_name", "颜色", F::Text, 34},
        {"ts_dj", "单价", F::Price, 54, S::SalePrice, true},
        {"ts_sl", "数量", F::Qty, 50, S::Always, true, GridColumn::Footer::Sum},
        {"ts_taxdj", "含税单价", F::Price, 58, S::Tax, true},
        {"ts_dzl", "打折率", F::Rate, 58, S::Discount, true},
        {"g_sj", "折后价", F::Price, 54, S::Discount},
        {"ts_zje", "总金额", F::Amount, 62, S::SalePrice, false, GridColumn::Footer::Sum},
    };
    // The same four columns are marked as editable in the list above, and the two must agree. The
    // total and the price after discount are results and stay closed.
    c.basketEditable = {QStringLiteral("ts_dj"), QStringLiteral("ts_sl"), QStringLiteral("ts_taxdj"),
                        QStringLiteral("ts_dzl")};
    // Prices are typed in the basket only where the settings let sale prices change.
    c.rules = {PriceRight::SalePrice, QStringLiteral("xs"),
               [] { return Comm::settings.salePriceEditable(); }};
    // The operator's rows kept for a member (a counter sale waiting) are not the picker's.
    c.scope = {QStringLiteral("COALESCE(t.hy_sn, '') = ?"), {QString(QLatin1String(""))}};
    c.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表或按回车键可以直接选择商品"),
                  QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")};
    c.addHint = QStringLiteral("把左侧选中的的商品添加到当前的销售单据上!--快捷键 F8");
    c.list = [](GoodsPicker& p, const std::optional<QString>& classCode) {
        return saleList(static_cast<TF_Spxs_Add&>(p), classCode);
    };
    c.activated = [](GoodsPicker& p) {
        // Narrowing to the goods the warehouse keeps means something only while goods it does not keep
        // may be sold.
        p.check(kChkCk)->setVisible(Sales::NegativeStockAllowed());
    };
    c.basketEdited = basketEdited;
    c.addGoods = addSaleGoods;
    // A basket row of 5 pieces is copied with ls_cksl 5, or with 0 while goods issues are on. The
    // COALESCE calls give rows with null costs or retail price a 0 in the document.
    c.copyColumns = [] {
        // Issued at once unless goods issues take the goods out.
        const QString issued =
            Comm::settings.goodsIssueOn() ? QStringLiteral("0") : QStringLiteral("t.ts_sl");
        return PickCopy::LineColumns(QStringLiteral("gl_djh"), QStringLiteral("ls_"), QStringLiteral("ls_bz"),
                                     {{QStringLiteral("ls_zhje"), QStringLiteral("t.ts_zje")},
                                      {QStringLiteral("t_zp"), QStringLiteral("COALESCE(t.t_zp, '')")},
                                      {QStringLiteral("ls_lsj"), QStringLiteral("COALESCE(t.ts_lsj, 0)")},
                                      {QStringLiteral("ls_cksl"), issued},
                                      {QStringLiteral("ls_qxsl"), QStringLiteral("0")},
                                      {QStringLiteral("ls_cbj"), QStringLiteral("COALESCE(t.ts_cbj, 0)")},
                                      {QStringLiteral("ls_zcb"), QStringLiteral("COALESCE(t.ts_zcb, 0)")},
                                      {QStringLiteral("ls_cbj2"), QStringLiteral("COALESCE(t.ts_cbj2, 0)")}});
    };
    c.dropRowsWithoutGoods = true;
    // The parent must be the picker itself, since the static cast is not checked. The target is
    // checked: without a document window behind the picker no editor opens and the result is
    // false.
    c.editLine = [](QWidget* parent, const QString& mode, const QString& goodsSn, qint64 basketRowId) {
        auto* picker = static_cast<GoodsPicker*>(parent);
        auto* window = dynamic_cast<DocumentWindow*>(picker->target());
        return window && Sales::OpenSpxsSele(*window, mode, goodsSn, picker->kind, basketRowId);
    };
    return c;
}

}  // namespace

TF_Spxs_Add::TF_Spxs_Add(QWidget* parent) : GoodsPicker(salesPicker(), parent) {}

QCheckBox* TF_Spxs_Add::chkKh() const { return check(kChkKh); }
QCheckBox* TF_Spxs_Add::chkCk() const { return check(kChkCk); }

#include "moc_Spxs_Add.cpp"
