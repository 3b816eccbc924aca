/*
 * Sets up the shared goods picker for loss and overflow documents by filling one GoodsPickerConfig
 * with texts, columns, a list query and two callbacks. A quick add writes a scratch row to
 * jxc_tempspxf directly, while the edit callback opens the quantity and note editor, which writes
 * to the same table. Rows are kept apart by operator through a_name, and they carry zero prices
 * because the cost is looked up later, when the picks become document lines.
 */
#include "inventory/Bsby_Add.h"

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "inventory/Bsby_Sele.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"

TF_Bsby_Add* F_Bsby_Add() { return Kept<TF_Bsby_Add>::get(); }

namespace {

// The goods in use with a stock row in the document's warehouse, without the discount goods, by code.
PickerList lossOverflowList(GoodsPicker& p, const std::optional<QString>& classCode) {
    // The placeholder for the warehouse stands in the JOIN, ahead of the one for the class in the
    // WHERE, so pickCkSn must be bound first and the class code second. Without a class code the
    // list covers all classes; with one, gc_sn has to match it exactly.
    PickerList l;
    l.alias = QStringLiteral("a");
    // The stock quantity comes from the joined row k and not from jxc_goods, so sorting by it
    // needs its own qualified name instead of the alias a.
    l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("k.kc_sl"));
    l.params << p.pickCkSn;
    QString where = QStringLiteral("a.g_jy = 0 AND a.g_sn <> '00000000'");
    if (classCode) {
        where += QStringLiteral(" AND a.gc_sn = ?");
        l.params << *classCode;
    }
    // The inner join drops goods that have no stock row in this warehouse, but a goods whose row
    // says 0 stays listed.
    l.sql = QStringLiteral(
                "SELECT a.id, a.g_sn, a.g_name, a.g_jm, a.g_sptm, a.dw_name, a.gg_name, a.color_name, "
                "k.kc_sl FROM jxc_goods a JOIN jxc_kcsp k ON k.g_sn = a.g_sn AND k.ck_sn = ? WHERE %1 "
                "order by a.g_sn")
                .arg(where);
    return l;
}

// The quick add: quantity 1, no note.
void addPicked(GoodsPicker& p, int row) {
    DBO::InsertFieldValues(QStringLiteral("jxc_tempspxf"),
                           {{"g_sn", p.activeModel()->text(row, QStringLiteral("g_sn"))},
                            {"ts_sl", p.defaultQty()},
                            {"ts_dj", 0.0},
                            {"ts_zje", 0.0},
                            {"ts_dzl", 0.0},
                            {"ts_note", QString()},
                            {"a_name", Comm::adminName}});
}

GoodsPickerConfig lossOverflowPicker() {
    using F = DocColumn::Format;
    GoodsPickerConfig c;
    c.className = QStringLiteral("TF_Bsby_Add");
    c.caption = QStringLiteral("增加商品(商品报损)");
    c.unit = QStringLiteral("bsby");
    c.basketWidth = 440;
    c.repeatQuestion = false;
    c.defaultQuantity = false;
    c.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                      QStringLiteral("gg_name"), QStringLiteral("g_sptm")};
    c.goodsColumns = {
        {"g_sn", "商品编号", F::Text, 100},
        {"g_name", "商品名称", F::Text, 150, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 75},
        {"color_name", "颜色", F::Text, 55},
        {"kc_sl", "库存", F::Qty, 70},
    };
    c.listFooter = QStringLiteral("商品数：");
    c.classFooter = QStringLiteral("商品数：");
    c.basketColumns = {
        {"g_name", "商品名称", F::Text, 120, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 40},
        {"gg_name", "规格型号", F::Text, 64},
        {"color_name", "颜色", F::Text, 40},
        {"ts_sl", "数量", F::Qty, 56},
        {"ts_note", "备注", F::Text, 80},
    };
    c.basketCount = QStringLiteral("商品数:");
    // The picked rows carry no price (ts_dzl 0): every row of the operator is the basket's.
    c.basketWhere.clear();
    c.basketNewestFirst = false;
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品")};
    c.list = lossOverflowList;
    c.addGoods = addPicked;
    c.editLine = [](QWidget* parent, const QString& mode, const QString& goodsSn, qint64 basketRowId) {
        // The cast is unchecked: the callback relies on being handed the picker itself as parent,
        // since warehouse and document number are read from it.
        auto* picker = static_cast<GoodsPicker*>(parent);
        BsbyLine line;
        line.mode = mode;
        line.goodsSn = goodsSn;
        line.rowId = basketRowId;
        line.ckSn = picker->pickCkSn;
        // Only a number starting with BY makes an overflow. A BS number is a loss, and so is an
        // empty one.
        line.loss = !picker->documentNumber().startsWith(QLatin1String("BY"));
        return ShowBsbySele(line);
    };
    return c;
}

}  // namespace

TF_Bsby_Add::TF_Bsby_Add(QWidget* parent) : GoodsPicker(lossOverflowPicker(), parent) {}

#include "moc_Bsby_Add.cpp"
