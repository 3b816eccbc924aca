#include "purchasing/Cgth_Add.h"

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/LineMath.h"
#include "purchasing/CgthSele.h"
#include "purchasing/PurchasePicker.h"

TF_Cgth_Add* F_Cgth_Add() { return Kept<TF_Cgth_Add>::get(); }

namespace {

// Returns keep to the supplier's goods unless the setting says "0" or "False" (empty counts as on).
bool supplierGoodsOnly() { return Comm::csCt != QLatin1String("0") && Comm::csCt != QLatin1String("False"); }

// The supplier's goods: bought on an audited receipt of the supplier, into the warehouse when only stock
// shows. No index gives them in the list's order, so they are found and sorted by goods and order alone
// (`p` inside, ordered by its own column names so the first page can count them as it cuts them), and
// the page's rows alone get their columns and stock looked up outside.
PickerList supplierReturnList(GoodsPicker& p, bool anyStock, const std::optional<QString>& classCode) {
    PickerList l;
    l.alias = QStringLiteral("a");
    l.sortsEveryRow = true;
    // Whichever supplier and warehouse: the supplier's lines first, then their goods.
    l.plansKept = true;
    // "In use" as a range (the flag holds 0 or 1): a shop's SQLite file has no statistics, and with an
    // equality it would walk every goods in use by the order index, probing the supplier's goods for
    // each, instead of looking up only the goods the supplier's receipts name.
    QStringList where{QStringLiteral("a.g_jy < 1 AND a.g_sn <> '00000000'"),
                      Purchasing::BoughtFromSupplier(!anyStock)};
    QString from = QStringLiteral("jxc_goods a"), stockRow = QStringLiteral("d.id"), stockJoin, stock;
    if (anyStock) {
        l.params << p.pickGhsSn;
        stockRow.clear();
        stockJoin = QStringLiteral("LEFT JOIN jxc_kcsp b ON b.g_sn = a.g_sn AND b.ck_sn = ?");
        stock = QStringLiteral("COALESCE(b.kc_sl, 0)");
        // Sorted by the stock shown: without a stock row a goods counts as 0 on both databases (the
        // server would put the missing rows first in a descending sort).
        l.orderOf.insert(QStringLiteral("kc_sl"), stock);
    } else {
        from += QStringLiteral(" JOIN jxc_kcsp d ON d.g_sn = a.g_sn AND d.ck_sn = ?");
        where << QStringLiteral("d.kc_sl > 0");
        l.params << p.pickCkSn << p.pickGhsSn << p.pickCkSn;
        stockJoin = QStringLiteral("JOIN jxc_kcsp d ON d.id = p.vm_d");
        stock = QStringLiteral("d.kc_sl");
        l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("d.kc_sl"));
    }
    if (classCode) {
        where << QStringLiteral("a.gc_sn = ?");
        l.params << *classCode;
    }
    if (anyStock) l.params << p.pickCkSn;
    l.sql =
        QStringLiteral(
            "SELECT a.id, a.g_sn, a.g_name, a.g_jm, a.g_sptm, a.dw_name, a.gg_name, a.color_name, a.g_jj, "
            "%1 AS kc_sl FROM (SELECT a.id AS vm_id, a.g_cgpl AS vm_cgpl%2 FROM %3 WHERE %4 "
            "order by vm_cgpl desc, vm_id %5) p CROSS JOIN jxc_goods a %6 WHERE a.id = p.vm_id "
            "order by p.vm_cgpl desc, p.vm_id")
            .arg(
                stock,
                stockRow.isEmpty() ? QString() : QStringLiteral(", ") + stockRow + QStringLiteral(" AS vm_d"),
                from, where.join(QStringLiteral(" AND ")), SqlRowModel::kPageCut, stockJoin);
    return l;
}

// The goods of the list: active ones, most bought first; `a` the goods, `b` the warehouse's stock row
// where goods without one show 0, `d` where only goods in stock show.
PickerList returnList(GoodsPicker& p, const std::optional<QString>& classCode) {
    const bool bySupplier = supplierGoodsOnly();
    const bool anyStock = Comm::settings.issueAtZeroStock();
    if (bySupplier) return supplierReturnList(p, anyStock, classCode);
    PickerList l;
    l.alias = QStringLiteral("a");
    QStringList where{QStringLiteral("a.g_jy = 0 AND a.g_sn <> '00000000'")};
    QString from, stock;
    if (anyStock) {
        from = QStringLiteral("jxc_goods a LEFT JOIN jxc_kcsp b ON b.g_sn = a.g_sn AND b.ck_sn = ?");
        stock = QStringLiteral("COALESCE(b.kc_sl, 0)");
        l.orderOf.insert(QStringLiteral("kc_sl"), stock);
    } else {
        from = QStringLiteral("jxc_goods a JOIN jxc_kcsp d ON d.g_sn = a.g_sn AND d.ck_sn = ?");
        stock = QStringLiteral("d.kc_sl");
        where << QStringLiteral("d.kc_sl > 0");
        l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("d.kc_sl"));
    }
    l.params << p.pickCkSn;
    Purchasing::FinishPickerList(l, stock, from, where, classCode);
    return l;
}

// Direct add: one at the purchase price the settings choose, no tax, no discount, once the run's
// stock question lets it in.
void addReturnGoods(GoodsPicker& p, int row) {
    const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
    Comm::argGoodsSn = goods;
    if (!p.askStock(p.activeModel()->text(row, QStringLiteral("kc_sl")).toDouble())) return;
    Purchasing::AddToBasket(goods, 1);
}

GoodsPickerConfig returnPicker() {
    using F = DocColumn::Format;
    using S = ShownWhen;
    GoodsPickerConfig c;
    c.className = QStringLiteral("TF_Cgth_Add");
    c.caption = QStringLiteral("增加商品(采购退货)");
    c.unit = QStringLiteral("cgth");
    c.pageSize = 100;
    c.basketWidth = 461;
    c.enterKeepsSearch = true;
    c.defaultQuantity = false;
    c.repeatQuestion = false;
    c.stockRefused = QStringLiteral("库存数量小于退货数量，不能退货！");
    c.stockQuestion = QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?");
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"),    QStringLiteral("g_sn"),
                      QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")};
    c.goodsColumns = {
        {"g_sn", "商品编号", F::Text, 105},
        {"g_name", "商品名称", F::Text, 140, S::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格", F::Text, 65},
        {"color_name", "颜色", F::Text, 50},
        {"g_jj", "参考进价", F::Price, 70, S::Cost},
        {"kc_sl", "库存数", F::Qty, 60},
    };
    c.listFooter = QStringLiteral("合计数量");
    c.classFooter = QStringLiteral("合计数量");
    c.basketColumns = {
        {"g_name", "商品名称", F::Text, 100},
        {"dw_name", "单位", F::Text, 34},
        {"gg_name", "规格型号", F::Text, 58},
        {"color_name", "颜色", F::Text, 34},
        {"ts_dj", "进价", F::Price, 54, S::Cost},
        {"ts_dzl", "打折率", F::Rate, 58, S::Discount},
        {"ts_tax", "税率", F::Rate, 50, S::Tax},
        {"ts_taxdj", "含税单价", F::Price, 58, S::Tax},
        {"ts_sl", "数量", F::Qty, 50, S::Always, false, GridColumn::Footer::Sum},
        {"ts_zje", "总金额", F::Amount, 62, S::Cost, false, GridColumn::Footer::Sum},
    };
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品"),
                  QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")};
    c.addHint = QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\n快捷键 F8");
    c.list = returnList;
    c.addGoods = addReturnGoods;
    c.copyColumns = [] {
        return PickCopy::LineColumns(QStringLiteral("gl_djh"), QStringLiteral("th_"),
                                     QStringLiteral("th_bz"));
    };
    c.editLine = Purchasing::EditLineWith(Purchasing::OpenCgthSele);
    return c;
}

}  // namespace

TF_Cgth_Add::TF_Cgth_Add(QWidget* parent) : GoodsPicker(returnPicker(), parent) {}

#include "moc_Cgth_Add.cpp"
