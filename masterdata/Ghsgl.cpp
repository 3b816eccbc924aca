/*
 * Sets up the supplier list window by describing it as data: a ListSpec holds the query, search
 * fields, columns, actions and callbacks, and ListWindow works from it. The callbacks open the
 * dialogs or call the shared partner functions for deleting, flagging, printing and searching.
 * Values travel to the dialogs through the Comm slots, held by a guard while a dialog is open. The
 * window class itself adds only the start row, the disable switch and the change of the short
 * code.
 */
#include "masterdata/Ghsgl.h"

#include <QLineEdit>

#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "masterdata/Ghsgl_Add.h"
#include "masterdata/Ghsgl_Copy.h"
#include "masterdata/Ghsgl_Import.h"
#include "masterdata/Ghsgl_Jm.h"
#include "masterdata/Ghsgl_Modi.h"
#include "masterdata/Ghsgl_Search.h"
#include "masterdata/PartnerList.h"
#include "masterdata/PartnerOps.h"
#include "platform/Modal.h"

namespace {

ListSpec ghsglSpec(TF_Ghsgl* w) {
    using K = ListAction::Kind;
    ListSpec s;
    s.className = QStringLiteral("TF_Ghsgl");
    s.title = QStringLiteral("供货商信息");
    // Disabled suppliers are listed too, unlike in pickers that filter on ghs_forbid, so they can
    // be found here and enabled again.
    s.sql = QStringLiteral("SELECT * FROM jxc_ghsxx ORDER BY id");
    s.searchLabel = QStringLiteral("请输入供货商的相关信息进行查询：");
    s.searchFields = {QStringLiteral("ghs_sn"),  QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"),
                      QStringLiteral("ghs_lxr"), QStringLiteral("ghs_tele"), QStringLiteral("ghs_address")};
    s.size = QSize(980, 560);
    // The visible widths total 950 in a window 980 wide. A wider or additional column should take
    // its pixels from another to keep that balance. The hidden id is read by modifyShortCode.
    s.columns = {
        // The designed widths add up to the grid's width, so automatic width shrinks none of them.
        GridColumn::text("ghs_sn", "编号", 66).footerText(QStringLiteral("记录数")),
        GridColumn::text("ghs_name", "供货商名称", 130).count({}),
        GridColumn::text("ghs_lxr", "联系人", 60),
        GridColumn::text("ghs_tele", "联系电话", 100),
        GridColumn::text("gt_name", "供货商类型", 80),
        GridColumn::text("z_name", "所属地区", 66),
        GridColumn::number("ghs_lwje", "我方应付金额", QStringLiteral("￥,0.00;￥-,0.00"), 92),
        GridColumn::text("ghs_address", "联系地址", 100),
        GridColumn::flag("ghs_default", "默认供货商", 80),
        GridColumn::flag("ghs_forbid", "禁用", 40),
        GridColumn::text("ghs_jm", "简码", 76),
        GridColumn::text("ghs_note", "备注", 60),
        GridColumn::hidden("id"),
        GridColumn::hidden("ghs_pl"),
    };
    ListAction forbid = ListAction::custom(
        QStringLiteral("itemForbid"), {}, QStringLiteral("禁用(&V)"), [w] { w->toggleForbid(); }, true);
    // Evaluated when asked, so the mark follows the row under the cursor. It has to be set before
    // forbid goes into s.actions, because the list stores a copy.
    forbid.checked = [w] { return PartnerList::CurrentFlag(*w, QStringLiteral("ghs_forbid")); };
    s.actions = {
        ListAction::of(K::Add, QStringLiteral("btnAdd"), QStringLiteral("增加"), QStringLiteral("增加(&S)")),
        ListAction::of(K::Modify, QStringLiteral("btnModi"), QStringLiteral("修改"),
                       QStringLiteral("修改(&T)"), true),
        ListAction::of(K::Delete, QStringLiteral("btnDele"), QStringLiteral("删除"),
                       QStringLiteral("删除(&U)"), true),
        forbid,
        ListAction::custom(
            QStringLiteral("itemJm"), {}, QStringLiteral("修改简码(&W)"), [w] { w->modifyShortCode(); },
            true),
        ListAction::custom(
            QStringLiteral("btnPrint"), QStringLiteral("打印"), QStringLiteral("打印(&Z)"),
            [w] {
                PartnerList::Print(*w, QStringLiteral("供货商信息"),
                                   {"ghs_name", "ghs_lxr", "ghs_tele", "ghs_address", "ghs_note"});
            },
            true),
        ListAction::of(K::Search, QStringLiteral("btnSearch"), QStringLiteral("查找"),
                       QStringLiteral("查找(&X)")),
        ListAction::of(K::All, QStringLiteral("itemAll"), {}, QStringLiteral("全部(&Y)")),
        ListAction::of(K::Export, QStringLiteral("btnExport"), QStringLiteral("导出"), {}, true),
        ListAction::custom(QStringLiteral("btnImport"), QStringLiteral("导入"), {},
                           [w] {
                               // Import and copy can add many suppliers at once, so the list is
                               // read again however the dialog was left.
                               Modal::Show(*F_Ghsgl_Import());
                               w->refresh();
                           }),
        ListAction::custom(QStringLiteral("btnCopy"), QStringLiteral("复制"), {},
                           [w] {
                               Modal::Show(*F_Ghsgl_Copy());
                               w->refresh();
                           }),
        // The row of buttons ends with the way out.
        ListAction::of(K::Exit, QStringLiteral("btnExit"), QStringLiteral("退出"), {}),
    };
    s.add = [](ListWindow&) { Modal::Show(*F_Ghsgl_Add()); };
    // The dialog learns which supplier to edit from argExtra. The guard lives to the end of the
    // lambda and so covers the whole modal run.
    s.modify = [](ListWindow& list) {
        Comm::ArgGuard args(Comm::argExtra, list.currentText(QStringLiteral("ghs_sn")));
        Modal::Show(*F_Ghsgl_Modi());
    };
    // Works on the row it is handed, not on the current one, and passes the result of the deletion
    // back to the list.
    s.remove = [](ListWindow& list, int row) {
        return Partners::DeleteSupplier(list.model()->text(row, QStringLiteral("ghs_sn")));
    };
    s.search = [](ListWindow& list) { PartnerList::Search(list, *F_Ghsgl_Search()); };
    return s;
}

}  // namespace

// The spec is built before the ListWindow base exists, so ghsglSpec may store this pointer in its
// lambdas but must not call anything through it.
TF_Ghsgl::TF_Ghsgl(QWidget* parent) : ListWindow(ghsglSpec(this), parent) {
    PartnerList::AddNote(*this, QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)"));
}

// Puts the cursor on the first supplier, so the actions that work on a row have one from the
// start. An empty list is left alone.
void TF_Ghsgl::activated() {
    if (grid()->rowCount() > 0) grid()->setCurrentRow(0);
}

void TF_Ghsgl::toggleForbid() {
    PartnerList::ToggleFlag(*this, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_forbid"));
}

// argGoodsSn serves here as the dialog's answer, not as a goods number: if it is empty after the
// dialog closes, nothing is saved. The guard clears it on exit, so the answer does not linger for
// another window.
void TF_Ghsgl::modifyShortCode() {
    if (grid()->rowCount() == 0 || currentRow() < 0) return;
    // Read before the dialog opens, so the update goes to the supplier that was current when the
    // action started.
    const QString id = currentText(QStringLiteral("id"));
    Comm::ArgGuard args;
    args.clearOnExit(Comm::argGoodsSn);
    F_Ghsgl_Jm()->setSupplier(currentText(QStringLiteral("ghs_name")), currentText(QStringLiteral("ghs_jm")));
    Modal::Show(*F_Ghsgl_Jm());
    if (Comm::argGoodsSn.isEmpty()) return;
    // The new code is taken from the dialog's field after it has closed, so the dialog object has
    // to outlive Modal::Show.
    Partners::SetSupplierShortCode(id, F_Ghsgl_Jm()->tjm->text());
    refresh();
}

TF_Ghsgl* F_Ghsgl() { return Kept<TF_Ghsgl>::get(); }

#include "moc_Ghsgl.cpp"
