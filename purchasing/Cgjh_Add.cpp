/*
 * Sets up the shared goods picker for purchase receipts: columns, search fields, two narrowing
 * boxes and the handlers behind its actions. purchaseList turns the state of the boxes into a
 * statement with its parameters. Picked goods reach the basket directly through addPurchaseGoods,
 * while newly created goods go through the line editor. copyColumns then maps basket rows to
 * receipt lines.
 */
#include "purchasing/Cgjh_Add.h"

#include <QCheckBox>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "kit/doc/LineMath.h"
#include "masterdata/MasterData.h"
#include "platform/FormBase.h"
#include "platform/Modal.h"
#include "purchasing/CgjhSele.h"
#include "purchasing/PurchasePicker.h"

TF_Cgjh_Add* F_Cgjh_Add() { return Kept<TF_Cgjh_Add>::get(); }

namespace {

using F = DocColumn::Format;
using S = ShownWhen;

// The same keys define the boxes in purchasePicker and find them again in cbGhs() and cbCk().
const QString kCbGhs = QStringLiteral("cbGhs");
const QString kCbCk = QStringLiteral("cbCk");

// Active goods: not stopped, and never the discount pseudo-goods.
const QString kActive = QStringLiteral("a.g_jy = 0 AND a.g_sn <> '00000000'");
// The statements of the purchase picker's lists, by the boxes ticked: the columns every grid
// shows, the goods table as `a`, the warehouse's stock row as `b`; most bought first.
PickerList purchaseList(TF_Cgjh_Add& p, const std::optional<QString>& classCode) {
    const bool bySupplier = p.cbGhs()->isChecked();
    const bool byWarehouse = p.cbCk()->isChecked();
    PickerList l;
    QString from;
    QString stock;
    QStringList where{kActive};
    if (byWarehouse) {
        // With the operator bound to warehouses the box stays ticked, and goods never stocked there show too.
        const bool all = !bySupplier && Comm::settings.operatorWarehouseBinding();
        // The warehouse condition belongs to the join, not the WHERE clause. That is what lets the
        // LEFT JOIN keep goods without a stock row there, with an empty kc_sl; the INNER JOIN
        // drops them.
        from = QStringLiteral("jxc_goods a %1 JOIN jxc_kcsp b ON b.g_sn = a.g_sn AND b.ck_sn = ?")
                   .arg(all ? QStringLiteral("LEFT") : QStringLiteral("INNER"));
        // Parameters are matched by position. The join comes before the WHERE clause, so its
        // warehouse number has to be first.
        l.params << p.pickCkSn;
        stock = QStringLiteral("b.kc_sl");
        if (bySupplier) {
            where << Purchasing::BoughtFromSupplier(true);
            // The supplier condition takes the supplier and the warehouse here, so with both boxes
            // ticked the order is warehouse, supplier, warehouse. The supplier-only branch below
            // passes just the supplier.
            l.params << p.pickGhsSn << p.pickCkSn;
            l.sortsEveryRow = true;
        }
        // Shape "2" also covers the case of both boxes ticked.
        p.listShape = QStringLiteral("2");
        // The grid column is called kc_sl in all three shapes, but its source changes: the
        // warehouse's stock row here, the goods row's own g_kc in the other two. Sorting needs the
        // real column.
        l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("b.kc_sl"));
    } else if (bySupplier) {
        from = QStringLiteral("jxc_goods a");
        stock = QStringLiteral("a.g_kc");
        where << Purchasing::BoughtFromSupplier(false);
        l.params << p.pickGhsSn;
        l.sortsEveryRow = true;
        p.listShape = QStringLiteral("3");
        l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("a.g_kc"));
    } else {
        from = QStringLiteral("jxc_goods a");
        stock = QStringLiteral("a.g_kc");
        p.listShape = QStringLiteral("1");
        l.orderOf.insert(QStringLiteral("kc_sl"), QStringLiteral("a.g_kc"));
    }
    l.alias = QStringLiteral("a");
    Purchasing::FinishPickerList(l, stock, from, where, classCode);
    return l;
}

// Direct add at the default quantity: the purchase price the settings choose, tax rate 0, no discount.
void addPurchaseGoods(GoodsPicker& p, int row) {
    const QString goods = p.activeModel()->text(row, QStringLiteral("g_sn"));
    // Set before the question about repeats, so it names these goods even when the answer stops
    // the add.
    Comm::argGoodsSn = goods;
    if (!p.askRepeat(goods)) return;
    Purchasing::AddToBasket(goods, p.defaultQty());
}

GoodsPickerConfig purchasePicker() {
    GoodsPickerConfig c;
    c.className = QStringLiteral("TF_Cgjh_Add");
    c.caption = QStringLiteral("增加商品(采购进货)");
    c.unit = QStringLiteral("cgjh");
    c.pageSize = 400;
    c.basketWidth = 509;
    c.searchFields = {QStringLiteral("g_name"), QStringLiteral("g_jm"),    QStringLiteral("g_sn"),
                      QStringLiteral("g_sptm"), QStringLiteral("gg_name"), QStringLiteral("color_name")};
    c.checks = {{kCbGhs, QStringLiteral("只显示当前供货商的商品信息")},
                {kCbCk, QStringLiteral("只显示所选仓库的商品信息")}};
    c.goodsColumns = {
        {"g_sn", "商品编号", F::Text, 105},
        {"g_name", "商品名称", F::Text, 140, S::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 45},
        {"gg_name", "规格型号", F::Text, 65},
        {"color_name", "颜色", F::Text, 50},
        {"g_jj", "参考进价", F::Price, 70, S::Cost},
        {"kc_sl", "库存数", F::Qty, 60},
    };
    c.listFooter = QStringLiteral("合计：");
    c.basketColumns = {
        {"g_name", "商品名称", F::Text, 100, S::Always, false, GridColumn::Footer::Count},
        {"dw_name", "单位", F::Text, 34},
        {"gg_name", "规格型号", F::Text, 58},
        {"color_name", "颜色", F::Text, 34},
        {"ts_dj", "进价", F::Price, 54, S::Cost, true},
        {"ts_sl", "数量", F::Qty, 50, S::Always, true, GridColumn::Footer::Sum},
        {"ts_taxdj", "含税单价", F::Price, 58, S::Tax, true},
        {"ts_dzl", "打折率", F::Rate, 58, S::Discount, true},
        {"g_sj", "折后价", F::Price, 54, S::Discount},
        {"ts_zje", "总金额", F::Amount, 62, S::Cost, false, GridColumn::Footer::Sum},
    };
    // These are the four columns flagged true in basketColumns; keep both lists in step. The
    // discounted price g_sj and the total ts_zje stay out.
    c.basketEditable = {QStringLiteral("ts_dj"), QStringLiteral("ts_sl"), QStringLiteral("ts_taxdj"),
                        QStringLiteral("ts_dzl")};
    c.guidance = {QStringLiteral("请输入商品编号或名称查询商品,双击列表或按回车键可以选择商品"),
                  QStringLiteral("可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选"),
                  QStringLiteral("如果是新的商品项目,即商品名称不在列表中,请点")};
    c.addHint = QStringLiteral("把左侧选中的的商品添加到当前的采购单据上!--快捷键 F8");
    c.list = [](GoodsPicker& p, const std::optional<QString>& classCode) {
        // The cast holds because purchasePicker() is used only by the TF_Cgjh_Add constructor.
        return purchaseList(static_cast<TF_Cgjh_Add&>(p), classCode);
    };
    c.activated = [](GoodsPicker& p) {
        QCheckBox* ck = p.check(kCbCk);
        // Keeps the box from signalling a change while it is being preset.
        const QSignalBlocker quiet(ck);
        const bool bound = Comm::settings.operatorWarehouseBinding();
        // A bound operator gets the box ticked and locked; for others it starts unticked and free.
        // The supplier box is not touched and keeps its state.
        ck->setChecked(bound);
        ck->setEnabled(!bound);
    };
    c.addGoods = addPurchaseGoods;
    c.newGoods = [](GoodsPicker& p) {
        QString goods;
        {
            // Starts with an empty goods number, so an empty value after the dialog means that no
            // goods were created.
            Comm::ArgGuard args(Comm::argGoodsSn, QString());
            args.clearOnExit(Comm::argFlag);
            Modal::Show(*MasterData::GoodsAddForm());
            // Has to be read inside this block, before the guard ends and gives up its hold on the
            // argument.
            goods = Comm::argGoodsSn;
        }
        if (goods.isEmpty()) return;
        // The new goods goes on as a single pick.
        if (p.config().editLine) {
            Comm::ArgGuard args{{Comm::argMode, QStringLiteral("cgjh_add")}, {Comm::argGoodsSn, goods}};
            // The final 0 is the basket row id: "cgjh_add" creates a new row, so there is none
            // yet.
            p.config().editLine(&p, QStringLiteral("cgjh_add"), goods, 0);
        }
    };
    c.copyColumns = [] {
        // Received at once unless goods receipts take the goods in.
        const QString received =
            Comm::settings.goodsReceiptOn() ? QStringLiteral("0") : QStringLiteral("t.ts_sl");
        // The received quantity is passed as SQL text and worked out per basket row: for ts_sl 10,
        // jh_rksl becomes 10, or 0 with goods receipts on. This is the same rule that write in
        // CgjhSele.cpp applies to single lines.
        return PickCopy::LineColumns(
            QStringLiteral("j_sn"), QStringLiteral("jh_"), QStringLiteral("jh_bz"),
            {{QStringLiteral("jh_rksl"), received}, {QStringLiteral("jh_qxsl"), QStringLiteral("0")}});
    };
    c.dropRowsWithoutGoods = true;
    // The call of editLine in newGoods above also ends up in this editor.
    c.editLine = Purchasing::EditLineWith(Purchasing::OpenCgjhSele);
    return c;
}

}  // namespace

TF_Cgjh_Add::TF_Cgjh_Add(QWidget* parent) : GoodsPicker(purchasePicker(), parent) {}

QCheckBox* TF_Cgjh_Add::cbGhs() const { return check(kCbGhs); }
QCheckBox* TF_Cgjh_Add::cbCk() const { return check(kCbCk); }

#include "moc_Cgjh_Add.cpp"
