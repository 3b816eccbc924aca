/*
 * Configures the shared goods picker for stock counts. countPicker fills one GoodsPickerConfig
 * with columns, texts and callbacks, and the constructor hands it to the base class. countList
 * supplies the goods query; picks go through addCountedAsStock or the counting dialog and are held
 * as rows of jxc_tempspxf. copyColumns then says which scratch column feeds which count line
 * column. The scratch columns carry meanings particular to this picker, so the insert, the basket
 * columns and copyColumns have to change together.
 */
#include "inventory/Kcpd_Add.h"

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "inventory/Kcpd_Sele.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/Prompt.h"

TF_Kcpd_Add* F_Kcpd_Add() { return Kept<TF_Kcpd_Add>::get(); }

namespace {

const QString kCountRepeated =
    QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

// The goods with a stock row in the count's warehouse, in use, without the discount goods, by code.
PickerList countList(GoodsPicker& p, const std::optional<QString>& classCode) {
    PickerList l;
    l.alias = QStringLiteral("a");
    l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("k.kc_sl"));
    // Parameters are bound by position: the warehouse's mark stands in the join, ahead of the
    // class mark in the WHERE, so it has to be added first.
    l.params << p.pickCkSn;
    QString where = QStringLiteral("a.g_jy = 0 AND a.g_sn <> '00000000'");
    // No class code means goods of every class; an empty string that is present still filters, on
    // an empty gc_sn.
    if (classCode) {
        where += QStringLiteral(" AND a.gc_sn = ?");
        l.params << *classCode;
    }
    l.sql = QStringLiteral(
                "SELECT a.id, a.g_sn, a.g_name, a.g_jm, a.dw_name, a.gg_name, a.g_sptm, a.color_name, "
                "k.kc_sl FROM jxc_goods a JOIN jxc_kcsp k ON k.g_sn = a.g_sn AND k.ck_sn = ? WHERE %1 "
                "order by a.g_sn")
                .arg(where);
    return l;
}

// Several goods at once (or a double click while it adds directly): counted as their stock, no
// dialog; a goods already picked or on the count is passed over, the message shown once a run.
void addCountedAsStock(GoodsPicker& p, int row) {
    const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
    // A non-empty repeatAnswer means the message has been shown already, so later repeats are
    // passed over silently.
    if (p.isRepeat(goods)) {
        if (p.repeatAnswer.isEmpty()) Prompt::Info(kCountRepeated);
        p.repeatAnswer = QStringLiteral("1");
        return;
    }
    // A goods without a stock row here goes in with zero for stock, cost and book quantity; of
    // several rows the lowest id is used.
    const DBO::Rows k = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT kc_sl, kc_zsl, kc_cbj FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ? ORDER BY id LIMIT 1"),
        {goods, p.pickCkSn});
    const double sl = k.isEmpty() ? 0 : k.num(0, "kc_sl");
    // Counted and stock quantity get the same figure, so the difference amount ts_zje is 0. With
    // stock 12 and cost 5 the row holds ts_dj 12, ts_sl 12, ts_dzl 5 and ts_zje 0.
    DBO::InsertFieldValues(QStringLiteral("jxc_tempspxf"), {{"g_sn", goods},
                                                            {"ts_dj", sl},
                                                            {"ts_sl", sl},
                                                            {"ts_dzl", k.isEmpty() ? 0 : k.num(0, "kc_cbj")},
                                                            {"ts_zje", 0.0},
                                                            {"a_name", Comm::adminName},
                                                            {"ts_je", k.isEmpty() ? 0 : k.num(0, "kc_zsl")}});
}

// The callbacks capture nothing and work only on what they are passed, so the config holds no
// pointer to a picker or window.
GoodsPickerConfig countPicker() {
    using F = DocColumn::Format;
    GoodsPickerConfig c;
    c.className = QStringLiteral("TF_Kcpd_Add");
    c.caption = QStringLiteral("盘点商品添加");
    c.unit = QStringLiteral("kcpd");
    c.basketWidth = 457;
    c.defaultQuantity = false;
    c.repeatQuestion = false;
    // These are all columns that countList selects; g_jm can be searched although no list column
    // shows it.
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                      QStringLiteral("g_sptm"), QStringLiteral("gg_name")};
    c.goodsColumns = {
        {"g_sn", "商品编号", F::Text, 100},
        {"g_name", "商品名称", F::Text, 150, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 75},
        {"g_sptm", "条码", F::Text, 95},
        {"color_name", "颜色", F::Text, 50},
        {"kc_sl", "库存数", F::Qty, 70, ShownWhen::Always, false, GridColumn::Footer::Sum},
    };
    c.listFooter = QStringLiteral("记录数：");
    c.classFooter = QStringLiteral("记录数：");
    // Cost and book quantity travel in the basket rows without being shown; ts_dj, elsewhere a
    // price, is the stock quantity here.
    c.basketColumns = {
        {"g_sn", "商品编号", F::Text, 66, ShownWhen::Always, false, GridColumn::Footer::Count},
        {"g_name", "商品名称", F::Text, 84},
        {"dw_name", "单位", F::Text, 36},
        {"gg_name", "规格型号", F::Text, 56},
        {"color_name", "颜色", F::Text, 36},
        {"ts_dj", "库存数量", F::Qty, 64, ShownWhen::Always, false, GridColumn::Footer::Sum},
        {"ts_sl", "盘点数量", F::Qty, 64, ShownWhen::Always, false, GridColumn::Footer::Sum},
    };
    // Every basket row shows: ts_dzl holds the cost here, and a goods of cost 0 is counted too.
    c.basketWhere.clear();
    c.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品"),
                  QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选")};
    c.list = countList;
    c.addGoods = addCountedAsStock;
    // This path ignores repeatAnswer, so each refused single pick shows the message.
    c.singlePickCheck = [](GoodsPicker& p, int row) {
        if (!p.isRepeat(p.activeModel()->text(row, QStringLiteral("g_sn")))) return true;
        Prompt::Info(kCountRepeated);
        return false;
    };
    // Pairs each count line column with its source: the question mark is left for the document
    // number, the rest is read from the scratch row under alias t.
    c.copyColumns = [] {
        return PickColumns{
            {QStringLiteral("gl_djh"), QStringLiteral("?")},
            {QStringLiteral("pd_sl"), QStringLiteral("t.ts_sl")},
            {QStringLiteral("kc_sl"), QStringLiteral("t.ts_dj")},
            {QStringLiteral("g_sn"), QStringLiteral("t.g_sn")},
            {QStringLiteral("a_name"), QStringLiteral("t.a_name")},
            {QStringLiteral("pd_dj"), QStringLiteral("t.ts_dzl")},
            {QStringLiteral("pd_zje"), QStringLiteral("t.ts_zje")},
            {QStringLiteral("kc_zsl"), QStringLiteral("t.ts_je")},
        };
    };
    // The parent must be the picker itself, as the static cast is not checked. If the picker's
    // target is not a DocumentWindow, the result is false and no dialog opens.
    c.editLine = [](QWidget* parent, const QString& mode, const QString& goodsSn, qint64 basketRowId) {
        auto* picker = static_cast<GoodsPicker*>(parent);
        auto* window = dynamic_cast<DocumentWindow*>(picker->target());
        return window && Inventory::OpenKcpdSele(*window, mode, goodsSn, basketRowId);
    };
    return c;
}

}  // namespace

TF_Kcpd_Add::TF_Kcpd_Add(QWidget* parent) : GoodsPicker(countPicker(), parent) {}

#include "moc_Kcpd_Add.cpp"
