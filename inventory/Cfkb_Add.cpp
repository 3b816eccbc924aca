/*
 * Sets up the goods picker of the split and bundle window, with one flag deciding between the two
 * kinds. The configuration's callbacks cast the general picker back to CfkbPicker and pass on to
 * the goods query or the direct add. Chosen goods wait as rows of jxc_tempspxf, whose ghs_sn holds
 * the warehouse here, until the column map carries them into the cf_ or kb_ line columns. Callers
 * must set Comm::argGoodsSn before showing the picker, as the goods to leave out is taken from it
 * on activation.
 */
#include "inventory/Cfkb_Add.h"

#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "inventory/Cfkb.h"
#include "inventory/Cfkb_Sele.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/Prompt.h"

namespace {

using F = DocColumn::Format;
using S = ShownWhen;

PickerList cfkbList(CfkbPicker& p, const std::optional<QString>& classCode) {
    PickerList l;
    l.alias = QStringLiteral("a");
    // Without a class code the condition disappears. A code that is present but empty still
    // filters, since the test is on the optional and not on its text.
    const QString cls = classCode ? QStringLiteral(" AND a.gc_sn = ?") : QString();
    if (p.split()) {
        // Every goods, the most purchased first, with its total stock.
        l.sql = QStringLiteral(
                    "SELECT a.*, a.g_kc AS kc_sl FROM jxc_goods a WHERE a.g_jy = 0 AND "
                    "a.g_sn <> '00000000' AND a.g_sn <> ?%1 ORDER BY a.g_cgpl DESC, a.id")
                    .arg(cls);
        l.params = {p.excludedGoods};
        // kc_sl is an alias whose source differs by kind, so sorting by that column needs the real
        // expression: the goods' total stock here, the warehouse's stock in the other branch.
        l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("a.g_kc"));
    } else {
        // The goods the chosen warehouse holds a stock row of, with its cost and stock there.
        l.sql = QStringLiteral(
                    "SELECT a.*, b.kc_cbj, b.kc_sl FROM jxc_goods a JOIN jxc_kcsp b ON b.g_sn = a.g_sn "
                    "AND b.ck_sn = ? WHERE a.g_jy = 0 AND a.g_sn <> '00000000' AND a.g_sn <> ?%1 "
                    "ORDER BY a.g_sn")
                    .arg(cls);
        // The parameters follow the order of the ? marks in the text: the join's warehouse, then
        // the excluded goods, then the class code appended below.
        l.params = {p.pickCkSn, p.excludedGoods};
        l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("b.kc_sl"));
        l.orderOf.insert(QStringLiteral("kc_cbj"), QStringLiteral("b.kc_cbj"));
    }
    if (classCode) l.params << *classCode;
    return l;
}

// A double click with the quick-add setting: one piece at the warehouse's cost on the document date.
void quickAdd(CfkbPicker& p, int row) {
    const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
    // A bundle uses up its lines, so at least one whole piece must be in stock; 0.5 is refused. A
    // split brings its lines into stock and needs no such test.
    if (!p.split() && p.activeModel()->value(row, QStringLiteral("kc_sl")).toDouble() < 1)
        return Prompt::Info(QStringLiteral("被捆绑商品的数量不不足，不能添加！"));
    const double price = Comm::CostPriceAt(goods, p.pickCkSn, p.pickDate);
    DBO::InsertFieldValues(QStringLiteral("jxc_tempspxf"), {{"g_sn", goods},
                                                            {"ts_dj", price},
                                                            {"ts_sl", 1.0},
                                                            {"ts_zje", CfkbLineTotal(1, price)},
                                                            {"ts_dzl", 1.0},
                                                            {"a_name", Comm::adminName},
                                                            {"ghs_sn", p.pickCkSn}});
}

// `split` picks captions, cost column and copy targets. The chosen warehouse is where split goods
// arrive and where bundled goods leave, hence the two captions for ck_name.
GoodsPickerConfig cfkbPicker(bool split) {
    GoodsPickerConfig c;
    c.className = split ? QStringLiteral("TF_Cfkb_Add") : QStringLiteral("TF_Cfkb_Add2");
    c.caption = split ? QStringLiteral("增加商品(拆分商品)") : QStringLiteral("增加商品(捆绑商品)");
    c.unit = QStringLiteral("cfkb");
    c.basketWidth = 488;
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                      QStringLiteral("gg_name")};
    c.goodsColumns = {{"g_sn", "商品编号", F::Text, 105},
                      {"g_name", "商品名称", F::Text, 140, S::Always, false, GridColumn::Footer::Count},
                      {"dw_name", "单位", F::Text, 45},
                      {"gg_name", "规格", F::Text, 65},
                      {"color_name", "颜色", F::Text, 50},
                      split ? DocColumn{"g_jj", "参考进价", F::Price, 70, S::Cost}
                            : DocColumn{"kc_cbj", "成本价", F::Price, 70, S::Cost},
                      {"kc_sl", "库存数", F::Qty, 60}};
    c.listFooter = c.classFooter = QStringLiteral("商品数：");
    c.basketColumns = {{"g_name", "商品名称", F::Text, 86, S::Always, false, GridColumn::Footer::Count},
                       {"dw_name", "单位", F::Text, 34},
                       {"gg_name", "规格型号", F::Text, 58},
                       {"color_name", "颜色", F::Text, 34},
                       {"ts_dj", "单价", F::Price, 54, S::Cost},
                       {"ts_sl", "数量", F::Qty, 50, S::Always, false, GridColumn::Footer::Sum},
                       {"ts_zje", "总金额", F::Amount, 62, S::Cost, false, GridColumn::Footer::Sum},
                       {"ck_name", split ? "入库仓库" : "出库仓库", F::Text, 64}};
    c.basketWhere.clear();
    c.basketMoreColumns = QStringLiteral(", c.ck_name");
    c.basketJoins = QStringLiteral("LEFT JOIN jxc_ckxx c ON c.ck_sn = t.ghs_sn");
    c.defaultQuantity = false;
    c.repeatQuestion = false;
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品")};
    if (!split) c.warehouseCaption = QStringLiteral("出库仓库：");
    // The downcasts in these callbacks hold because this configuration is handed to the base class
    // by CfkbPicker's constructor alone.
    c.list = [](GoodsPicker& p, const std::optional<QString>& classCode) {
        return cfkbList(static_cast<CfkbPicker&>(p), classCode);
    };
    // Copied when the picker is activated, so the list keeps its exclusion even if the global
    // argument changes afterwards.
    c.activated = [](GoodsPicker& p) { static_cast<CfkbPicker&>(p).excludedGoods = Comm::argGoodsSn; };
    c.addGoods = [](GoodsPicker& p, int row) { quickAdd(static_cast<CfkbPicker&>(p), row); };
    // The picker's target must be a TF_Cfkb for this cast to hold. With no target the line dialog
    // gets an empty date.
    c.editLine = [split](QWidget* parent, const QString&, const QString&, qint64 basketRowId) {
        const auto* picker = static_cast<GoodsPicker*>(parent);
        const auto* window = static_cast<const TF_Cfkb*>(picker->target());
        return ShowCfkbLine(split, basketRowId, window ? window->lineDate(split) : QString(),
                            picker->pickCkSn);
    };
    const QString p = split ? QStringLiteral("cf_") : QStringLiteral("kb_");
    // The document number is bound to the single ?, while the other values come from the scratch
    // row `t`. The prefix is captured by value because the callback outlives this function.
    c.copyColumns = [p] {
        return PickColumns{{QStringLiteral("gl_djh"), QStringLiteral("?")},
                           {p + QStringLiteral("dj"), QStringLiteral("t.ts_dj")},
                           {p + QStringLiteral("sl"), QStringLiteral("t.ts_sl")},
                           {p + QStringLiteral("zje"), QStringLiteral("t.ts_zje")},
                           {QStringLiteral("g_sn"), QStringLiteral("t.g_sn")},
                           {QStringLiteral("a_name"), QStringLiteral("t.a_name")},
                           {QStringLiteral("ck_sn"), QStringLiteral("t.ghs_sn")}};
    };
    return c;
}

}  // namespace

// The base class is constructed before m_split is set, so the configuration is built from the
// parameter and its callbacks ask split() later, when they run.
CfkbPicker::CfkbPicker(bool split, QWidget* parent)
    : GoodsPicker(cfkbPicker(split), parent), m_split(split) {}

TF_Cfkb_Add* F_Cfkb_Add() { return Kept<TF_Cfkb_Add>::get(); }
TF_Cfkb_Add2* F_Cfkb_Add2() { return Kept<TF_Cfkb_Add2>::get(); }

#include "moc_Cfkb_Add.cpp"
