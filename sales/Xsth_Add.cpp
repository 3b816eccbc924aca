#include "sales/Xsth_Add.h"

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
#include "sales/XsthSele.h"

TF_Xsth_Add* F_Xsth_Add() { return Kept<TF_Xsth_Add>::get(); }

namespace {

using F = DocColumn::Format;
using S = ShownWhen;

// The goods `a` a return may take back, most sold first. Kept to what the member bought on audited
// sales of the warehouse, the warehouse's stock row `d` must exist (its quantity may be anything);
// otherwise every goods in use, with its total stock.
PickerList returnList(GoodsPicker& p, const std::optional<QString>& classCode) {
    PickerList l;
    l.alias = QStringLiteral("a");
    QStringList where{QStringLiteral("a.g_jy = 0 AND a.g_sn <> '00000000'")};
    QString from, stock;
    if (Comm::settings.saleReturnOnlySoldGoods()) {
        from = QStringLiteral("jxc_goods a JOIN jxc_kcsp d ON d.g_sn = a.g_sn AND d.ck_sn = ?");
        stock = QStringLiteral("d.kc_sl");
        // Read once from the member's audited sales of the warehouse, not probed per goods.
        where << QStringLiteral(
            "a.g_sn IN (SELECT x.g_sn FROM jxc_lsxsd y JOIN jxc_lsxssp x ON x.gl_djh = y.gl_djh "
            "WHERE y.ls_status = 1 AND y.ck_sn = ? AND y.kh_sn = ?)");
        l.params << p.pickCkSn << p.pickCkSn << p.pickGhsSn;
        l.sortsEveryRow = true;
    } else {
        from = QStringLiteral("jxc_goods a");
        stock = QStringLiteral("a.g_kc");
    }
    l.orderOf.insert(QStringLiteral("kc_sl"), stock);
    if (classCode) {
        where << QStringLiteral("a.gc_sn = ?");
        l.params << *classCode;
    }
    l.sql = QStringLiteral(
                "SELECT a.id, a.g_sn, a.g_name, a.g_jm, a.g_sptm, a.dw_name, a.gg_name, a.color_name, "
                "a.g_sj, %1 AS kc_sl, a.g_xspl FROM %2 WHERE %3 order by a.g_xspl desc, a.id")
                .arg(stock, from, where.join(QStringLiteral(" AND ")));
    return l;
}

// Direct add: one at the sale price as it comes (the preset one, or the member's last with the
// setting), no tax whatever the default rate, no discount, the cost at the return's date.
void addReturnGoods(GoodsPicker& p, int row) {
    const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
    Comm::argGoodsSn = goods;
    const DBO::Rows g = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sj, g_lsj FROM jxc_goods WHERE g_sn = ? ORDER BY id"), {goods});
    double price = g.isEmpty() ? 0 : g.num(0, "g_sj");
    if (Comm::settings.salePriceKind() == 1) price = Comm::DefaultSalePrice(goods).toDouble();
    const double cost = Comm::CostPriceAt(goods, p.pickCkSn, p.pickDate.left(10));
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, ts_je, ts_tax, "
                       "ts_taxdj, ts_taxje, ts_lsj, ts_cbj, ts_zcb, ts_note) "
                       "VALUES (?, ?, 1, ?, 1, ?, ?, 0, ?, 0, ?, ?, ?, '')"),
        {goods, price, LineMath::RoundedAmount(price), Comm::adminName, LineMath::RoundedAmount(price), price,
         g.isEmpty() ? 0.0 : g.num(0, "g_lsj"), cost, LineMath::RoundedAmount(cost)});
}

GoodsPickerConfig returnPicker() {
    GoodsPickerConfig c;
    c.className = QStringLiteral("TF_Xsth_Add");
    c.caption = QStringLiteral("增加商品(销售退货)");
    c.unit = QStringLiteral("xsth");
    c.pageSize = 400;
    c.basketWidth = 488;
    c.enterKeepsSearch = true;
    c.defaultQuantity = false;
    c.repeatQuestion = false;
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"),    QStringLiteral("g_sn"),
                      QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")};
    c.goodsColumns = {
        {"g_sn", "商品编号", F::Text, 105},
        {"g_name", "商品名称", F::Text, 140, S::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 65},
        {"color_name", "颜色", F::Text, 50},
        {"g_sj", "预设售价", F::Price, 70, S::SalePrice},
        {"kc_sl", "库存数", F::Qty, 60},
    };
    c.listFooter = QStringLiteral("商品数：");
    c.classFooter = QStringLiteral("商品数：");
    c.basketColumns = {
        // Narrow enough for the 488 wide basket to show every column.
        {"g_name", "商品名称", F::Text, 62, S::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 34},
        {"gg_name", "规格型号", F::Text, 58},
        {"color_name", "颜色", F::Text, 34},
        {"g_sj", "价格", F::Price, 50, S::SalePrice},
        {"ts_dzl", "打折率", F::Rate, 48, S::Discount},
        // Shown by the price right alone: the tax switch does not hide it here.
        {"ts_taxdj", "含税单价", F::Price, 58, S::SalePrice},
        {"ts_sl", "数量", F::Qty, 40, S::Always, false, GridColumn::Footer::Sum},
        {"ts_zje", "总金额", F::Amount, 50, S::SalePrice, false, GridColumn::Footer::Sum},
    };
    c.rules = {PriceRight::SalePrice, QStringLiteral("xs")};
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品"),
                  QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")};
    c.addHint = QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!--快捷键 F8");
    c.list = returnList;
    c.addGoods = addReturnGoods;
    c.copyColumns = [] {
        return PickCopy::LineColumns(QStringLiteral("gl_djh"), QStringLiteral("th_"), QStringLiteral("th_bz"),
                                     {{QStringLiteral("th_zhje"), QStringLiteral("t.ts_zje")},
                                      {QStringLiteral("th_lsj"), QStringLiteral("COALESCE(t.ts_lsj, 0)")},
                                      {QStringLiteral("th_cbj"), QStringLiteral("COALESCE(t.ts_cbj, 0)")},
                                      {QStringLiteral("th_zcb"), QStringLiteral("COALESCE(t.ts_zcb, 0)")}});
    };
    c.editLine = [](QWidget* parent, const QString& mode, const QString& goodsSn, qint64 basketRowId) {
        auto* picker = static_cast<GoodsPicker*>(parent);
        auto* window = dynamic_cast<DocumentWindow*>(picker->target());
        return window && F_Xsth_Sele()->showFor(*window, mode, goodsSn, picker->kind, basketRowId);
    };
    return c;
}

}  // namespace

TF_Xsth_Add::TF_Xsth_Add(QWidget* parent) : GoodsPicker(returnPicker(), parent) {}

#include "moc_Xsth_Add.cpp"
