/*
 * Configures the shared goods picker for stock transfers and supplies the routines it calls back.
 * transferList builds the goods query for the source warehouse, addTransferGoods puts chosen goods
 * into the jxc_tempspxf basket, and copyColumns maps basket rows onto transfer lines. Editing a
 * single item goes through editLine to the transfer line editor. The price basis setting runs
 * through the whole path: it decides which price is listed, stored and visible.
 */
#include "inventory/Kcdb_Add.h"

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kcdb_Sele.h"
#include "inventory/TransferPrice.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"

TF_Kcdb_Add* F_Kcdb_Add() { return Kept<TF_Kcdb_Add>::get(); }

namespace {

// The goods with a stock row in the source warehouse (`k`), in use, without the discount goods: all
// of them in stock-row order, or a class's by goods code from the newest.
PickerList transferList(GoodsPicker& p, const std::optional<QString>& classCode) {
    PickerList l;
    l.alias = QStringLiteral("a");
    // orderOf gives the SQL expression a sort column stands for. The quantity is read from the
    // stock row `k`, while dj names the computed column below, so sorting by price follows
    // whichever price basis is in force.
    l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("k.kc_sl"));
    l.orderOf.insert(QStringLiteral("dj"), QStringLiteral("dj"));
    // 单价: the stock row's cost, or the preset purchase price under the purchase-price basis.
    const QString dj =
        Comm::settings.transferPriceKind() == 2 ? QStringLiteral("a.g_jj") : QStringLiteral("k.kc_cbj");
    // The parameters must follow the order of the placeholders in the final SQL: the warehouse
    // belongs to the JOIN and comes first, the class code belongs to the WHERE and comes second.
    // Swapping them would look up a warehouse by a class code.
    l.params << p.pickCkSn;
    QString where = QStringLiteral("a.g_jy = 0 AND a.g_sn <> '00000000'");
    // An absent class code means no class filter; a present one, even if empty, is compared with
    // gc_sn.
    if (classCode) {
        where += QStringLiteral(" AND a.gc_sn = ?");
        l.params << *classCode;
    }
    // The inner join on jxc_kcsp drops goods without a stock row in this warehouse, but a row
    // whose quantity is 0 or negative still lists. The three-argument arg() fills the markers in
    // one pass, so text put in for one marker is not searched for another.
    l.sql = QStringLiteral(
                "SELECT a.id, a.g_sn, a.g_name, a.g_jm, a.g_sptm, a.dw_name, a.gg_name, a.color_name, "
                "%1 AS dj, a.g_sj, k.kc_sl, k.kc_cbj FROM jxc_goods a JOIN jxc_kcsp k ON k.g_sn = a.g_sn "
                "AND k.ck_sn = ? WHERE %2 order by %3")
                .arg(dj, where, classCode ? QStringLiteral("a.g_sn desc") : QStringLiteral("k.id"));
    return l;
}

// Batch add: the default quantity at the price basis, once the run's stock question lets it in.
void addTransferGoods(GoodsPicker& p, int row) {
    // The goods code and stock come from the list that is active now, so `row` must be a row of
    // that same list.
    const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
    // When the stock question is refused, this row is left out and nothing is written for it.
    if (!p.askStock(p.activeModel()->text(row, QStringLiteral("kc_sl")).toDouble())) return;
    // The price is looked up again by goods, warehouse and date instead of being taken from the
    // listed dj, so the basket does not depend on how old the list is.
    const TransferPrice::Prices price = TransferPrice::Of(goods, p.pickCkSn, p.pickDate);
    const double qty = p.defaultQty();
    // ts_dzl carries the sale price and a_name the operator adding the goods. copyColumns later
    // passes both on to the transfer line.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name) VALUES (?, ?, "
                       "?, ?, ?, ?)"),
        {goods, price.dj, qty, TransferPrice::Amount(qty, price.dj, price.sj), price.sj, Comm::adminName});
}

// The price columns by the price basis: 单价 to an operator who sees costs, or 售价 under the
// sale-price basis.
void showPrices(GoodsPicker& p) {
    // There are three outcomes: the sale-price basis shows only the sale price, even to an
    // operator who may see costs; otherwise the unit price shows with the cost right; without that
    // right neither column shows.
    const bool bySale = TransferPrice::BySalePrice();
    for (DataGrid* grid : {p.cxGrid1, p.cxGrid2}) {
        grid->setColumnVisible(QStringLiteral("dj"), !bySale && Comm::canSeeCost);
        grid->setColumnVisible(QStringLiteral("g_sj"), bySale);
    }
    // The basket names the same two prices ts_dj and ts_dzl, so it needs its own calls.
    p.cxGrid3->setColumnVisible(QStringLiteral("ts_dj"), !bySale && Comm::canSeeCost);
    p.cxGrid3->setColumnVisible(QStringLiteral("ts_dzl"), bySale);
}

GoodsPickerConfig transferPicker() {
    using F = DocColumn::Format;
    GoodsPickerConfig c;
    c.className = QStringLiteral("TF_Kcdb_Add");
    c.caption = QStringLiteral("增加商品(库存调拨)");
    c.unit = QStringLiteral("kcdb");
    c.basketWidth = 476;
    c.repeatQuestion = false;
    // One text is for the case where stock may not go below zero, the other asks whether to go on
    // into negative stock. TF_Kcdb_Sele uses the same wording for a single line.
    c.stockRefused = QStringLiteral("调拨数量不能大于库存数量，重新输入！");
    c.stockQuestion = QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?");
    c.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                      QStringLiteral("g_sptm"), QStringLiteral("gg_name")};
    c.goodsColumns = {
        {"g_sn", "商品编号", F::Text, 100},
        {"g_name", "商品名称", F::Text, 140, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 70},
        {"color_name", "颜色", F::Text, 50},
        {"dj", "单价", F::Price, 70},
        {"g_sj", "售价", F::Price, 70},
        {"kc_sl", "库存量", F::Qty, 65},
    };
    c.listFooter = QStringLiteral("商品数");
    c.classFooter = QStringLiteral("商品数");
    c.basketColumns = {
        {"g_name", "商品名称", F::Text, 110, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 40},
        {"gg_name", "规格型号", F::Text, 64},
        {"color_name", "颜色", F::Text, 40},
        {"ts_dj", "单价", F::Price, 60},
        {"ts_dzl", "售价", F::Price, 60},
        {"ts_sl", "数量", F::Qty, 56},
    };
    c.basketCount = QStringLiteral("商品数:");
    // Every basket row shows: ts_dzl holds a sale price here, which may well be 0.
    c.basketWhere.clear();
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品"),
                  QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")};
    c.list = transferList;
    c.addGoods = addTransferGoods;
    c.columnsShown = showPrices;
    // Each pair is a transfer line column and the expression that fills it, with `t` as the basket
    // row. The document number is bound through the placeholder, and t_ph and t_scrq are written
    // as empty strings.
    c.copyColumns = [] {
        return PickColumns{
            {QStringLiteral("gl_djh"), QStringLiteral("?")},
            {QStringLiteral("db_sl"), QStringLiteral("t.ts_sl")},
            {QStringLiteral("g_sn"), QStringLiteral("t.g_sn")},
            {QStringLiteral("a_name"), QStringLiteral("t.a_name")},
            {QStringLiteral("db_dj"), QStringLiteral("t.ts_dj")},
            {QStringLiteral("db_zje"), QStringLiteral("t.ts_zje")},
            {QStringLiteral("db_sj"), QStringLiteral("t.ts_dzl")},
            {QStringLiteral("t_ph"), QStringLiteral("''")},
            {QStringLiteral("t_scrq"), QStringLiteral("''")},
        };
    };
    // The parent must be the GoodsPicker itself, since the static_cast is unchecked. The target is
    // checked: if it is not a DocumentWindow, the result is false and no editor opens.
    c.editLine = [](QWidget* parent, const QString& mode, const QString& goodsSn, qint64 basketRowId) {
        auto* picker = static_cast<GoodsPicker*>(parent);
        auto* window = dynamic_cast<DocumentWindow*>(picker->target());
        return window && Inventory::OpenKcdbSele(*window, mode, goodsSn, picker->kind, basketRowId);
    };
    return c;
}

}  // namespace

TF_Kcdb_Add::TF_Kcdb_Add(QWidget* parent) : GoodsPicker(transferPicker(), parent) {}

#include "moc_Kcdb_Add.cpp"
