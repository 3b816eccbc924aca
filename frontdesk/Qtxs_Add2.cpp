/*
 * Configures the goods picker that the counter's sale and return share, and implements the sale's
 * version of it. CounterPickerConfig builds one description whose callbacks list goods, add a unit
 * at once or open a line dialog; the returning flag captured in them switches texts, stock rules
 * and the member filter. Picks become jxc_tempspxf rows, and the picker's scope separates them
 * from rows already kept for a member. The sale picker is a single kept window, so its member
 * filter is stored in memberGoodsOnly and put back at each activation.
 */
#include "frontdesk/Qtxs_Add2.h"

#include <QCheckBox>

#include "core/database/DBO.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "frontdesk/DeskSale.h"
#include "frontdesk/Qtxs_Line.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/SaleGoodsList.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"

TF_Qtxs_Add2* F_Qtxs_Add2() { return Kept<TF_Qtxs_Add2>::get(); }

namespace {

using F = DocColumn::Format;
using S = ShownWhen;

// One key both creates the checkbox in the configuration and finds it again through check(). Only
// the sale's configuration has this box, so look it up only where returning is false.
const QString kChkKh = QStringLiteral("chkKh");

// Quick add: one unit at the preset price, no member price, rate or margin question; a sale's asks
// about its stock.
void quickAdd(GoodsPicker& p, int row, bool returning) {
    // Declining the stock question leaves the basket unchanged. A return skips the question
    // because it brings goods in.
    if (!returning && !p.askStock(p.activeModel()->value(row, QStringLiteral("kc_sl")).toDouble())) return;
    const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
    const DBO::Rows g = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sj, g_lsj FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"), {goods});
    // Goods without a master row have no price to take, so nothing is added.
    if (g.isEmpty()) return;
    const double price = g.num(0, "g_sj");
    // The cost is taken for the picker's warehouse at this moment and stored with the line, both
    // per unit and as the line's total cost.
    const double cost = Comm::CurrentCostPrice(goods, p.pickCkSn);
    // Quantity and rate are fixed at 1, so the line total is simply the price passed through
    // StoredAmount. Tax is 0, which makes the taxed unit price equal the plain one. The bound
    // values follow the order of the question marks, not of all the columns: changing a literal to
    // a parameter shifts every value after it.
    DBO::ExecSqlText(
        QStringLiteral(
            "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zje, ts_je, ts_tax, ts_taxdj, "
            "ts_taxje, ts_lsj, ts_cbj, ts_zcb, a_name, hy_sn, t_zp) "
            "VALUES (?, ?, 1, 1, ?, ?, 0, ?, 0, ?, ?, ?, ?, '', '')"),
        {goods, price, DeskSale::StoredAmount(price), DeskSale::StoredAmount(price), price, g.num(0, "g_lsj"),
         cost, DeskSale::StoredAmount(cost), Comm::adminName});
}

}  // namespace

// Callbacks added here must work for both uses. Anything that touches the member checkbox or casts
// to TF_Qtxs_Add2 belongs behind a test of returning.
GoodsPickerConfig CounterPickerConfig(bool returning) {
    GoodsPickerConfig c;
    c.className = returning ? QStringLiteral("TF_Qtxs_Th_Add") : QStringLiteral("TF_Qtxs_Add2");
    c.caption = returning ? QStringLiteral("前台销售退货(增加商品)") : QStringLiteral("添加商品(商品销售)");
    c.unit = QStringLiteral("qtxs");
    c.pageSize = 100;
    c.searchFields = {QStringLiteral("g_name"),  QStringLiteral("g_jm"),   QStringLiteral("g_sn"),
                      QStringLiteral("gg_name"), QStringLiteral("g_sptm"), QStringLiteral("color_name")};
    // Six columns over every goods: the goods' search index serves the search inside the list.
    c.searchInList = true;
    if (!returning) c.checks = {{kChkKh, QStringLiteral("只显示当前客户的商品信息")}};
    c.goodsColumns = SaleGoodsColumns();
    c.listFooter = QStringLiteral("记录数：");
    c.classFooter = QStringLiteral("记录数：");
    c.basketColumns = {
        {"g_name", "商品名称", F::Text, 110, S::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 40},
        {"ts_dj", "单价", F::Price, 60, S::SalePrice},
        {"ts_dzl", "折扣率", F::Rate, 54},
        {"ts_sl", "数量", F::Qty, 54, S::Always, false, GridColumn::Footer::Sum},
        {"ts_zje", "总金额", F::Amount, 70, S::SalePrice, false, GridColumn::Footer::Sum},
    };
    c.basketWidth = 460;
    c.rules = {PriceRight::SalePrice, QStringLiteral("xs")};
    c.defaultQuantity = false;
    c.repeatQuestion = false;
    // Picks not yet confirmed: rows kept for a member are the sale window's basket.
    c.scope = {QStringLiteral("COALESCE(t.hy_sn, '') = ?"), {QString(QLatin1String(""))}};
    c.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
    // A return's picks go back, not into a consumption.
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品"),
                  returning ? QStringLiteral("在右侧确认所选商品后按“确定(F5)”加入退货")
                            : QStringLiteral("在右侧确认所选商品后按“确定(F5)”加入消费")};
    c.addHint = returning ? QStringLiteral("把左侧选中的商品添加到本次退货中")
                          : QStringLiteral("把左侧选中的商品添加到本次消费中");
    // The flag and the search columns are captured by value because the callback runs after this
    // function's local configuration is gone. The query is built afresh on each call, so the
    // picker's current warehouse, member and search text apply.
    c.list = [returning, searchFields = c.searchFields](GoodsPicker& p,
                                                        const std::optional<QString>& classCode) {
        SaleGoodsQuery q;
        q.search = p.searchForms;
        q.searchColumns = searchFields;
        q.ckSn = p.pickCkSn;
        q.keptOnly = true;
        q.memberSn = p.pickGhsSn;
        q.classCode = classCode;
        if (returning) {
            // What the member bought here, stocked or not: a return adds stock.
            q.negativeStock = true;
            q.counterSalesOnly = true;
        } else {
            // The setting decides whether goods without stock are listed, whereas the return above
            // lists them regardless of it.
            q.negativeStock = Comm::settings.negativeStockAllowed();
            q.byMember = p.check(kChkKh)->isChecked();
            q.memberInWarehouse = true;
        }
        return SaleGoodsList(q);
    };
    c.activated = [returning](GoodsPicker& p) {
        if (!returning) {
            // The cast is valid only because a picker built with returning false is a
            // TF_Qtxs_Add2; using that configuration for another class would break it.
            auto& d = static_cast<TF_Qtxs_Add2&>(p);
            // Putting the stored choice back must not pass for a click by the operator, so the box
            // emits no toggled signal here.
            const QSignalBlocker quiet(d.chkKh());
            d.chkKh()->setChecked(d.memberGoodsOnly);
        }
        // One goods at a time goes through the line dialog.
        p.cxGrid1->setMultiSelect(false);
        p.cxGrid2->setMultiSelect(false);
    };
    c.addGoods = [returning](GoodsPicker& p, int row) { quickAdd(p, row, returning); };
    // The parent must be the picker itself, since warehouse, member and current row are read from
    // it. A mode ending in "_modi" reopens the basket row given by basketRowId; other modes add
    // goodsSn as a new line.
    c.editLine = [returning](QWidget* parent, const QString& mode, const QString& goodsSn,
                             qint64 basketRowId) {
        auto* p = static_cast<GoodsPicker*>(parent);
        if (mode.endsWith(QLatin1String("_modi")))
            return F_Qtxs_Modi()->showFor(basketRowId, p->pickCkSn, returning);
        // Stock comes from the list's current row, so the dialog shows the figure the operator
        // saw. With no current row it is passed as "0".
        const int row = p->activeGrid()->currentRow();
        const QString stock =
            row < 0 ? QStringLiteral("0") : p->activeModel()->text(row, QStringLiteral("kc_sl"));
        // The shared argSource carries the rate into the dialog; when it is empty the line starts
        // at 1, meaning no discount.
        const QString rate = Comm::argSource.isEmpty() ? QStringLiteral("1") : Comm::argSource;
        return F_Qtxs_Sele()->showFor(goodsSn, stock, p->pickGhsSn, p->pickCkSn, rate, returning);
    };
    return c;
}

// The handler records each click in memberGoodsOnly, from which the activation callback restores
// the box at the next opening.
TF_Qtxs_Add2::TF_Qtxs_Add2(QWidget* parent) : GoodsPicker(CounterPickerConfig(false), parent) {
    Guarded::connect(chkKh(), &QCheckBox::toggled, this, [this](bool on) { memberGoodsOnly = on; });
}

QCheckBox* TF_Qtxs_Add2::chkKh() const { return check(kChkKh); }

#include "moc_Qtxs_Add2.cpp"
