/*
 * Sets up the customer list window over jxc_khxx. Nearly everything is data in a ListSpec: the
 * query, the columns, the searchable fields and the actions, whose callbacks open the add, modify,
 * import, copy and search dialogs or call the partner functions. ListWindow receives that spec in
 * its constructor and drives the callbacks. The customer number kh_sn links the list to the modify
 * dialog and to the delete, so it has to stay in the column set although it is hidden.
 */
#include "masterdata/Khgl.h"

#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "masterdata/Khgl_Add.h"
#include "masterdata/Khgl_Copy.h"
#include "masterdata/Khgl_Import.h"
#include "masterdata/Khgl_Modi.h"
#include "masterdata/Khgl_Search.h"
#include "masterdata/PartnerList.h"
#include "masterdata/PartnerOps.h"
#include "platform/Modal.h"

namespace {

// Called while the window's base class is not constructed yet, so w may only be captured here. The
// lambdas use it later, when the user triggers an action.
ListSpec khglSpec(TF_Khgl* w) {
    using K = ListAction::Kind;
    ListSpec s;
    s.className = QStringLiteral("TF_Khgl");
    s.title = QStringLiteral("客户信息");
    // No filter on kh_forbid: disabled customers must stay listed, or the flag could not be taken
    // off again here.
    s.sql = QStringLiteral("SELECT * FROM jxc_khxx ORDER BY id");
    s.searchLabel = QStringLiteral("请输入客户的相关信息进行查询：");
    s.searchFields = {QStringLiteral("kh_sn"),  QStringLiteral("kh_name"), QStringLiteral("kh_jm"),
                      QStringLiteral("kh_lxr"), QStringLiteral("kh_tele"), QStringLiteral("kh_address")};
    s.size = QSize(980, 560);
    // The hidden columns are not shown but stay readable by field name; modify and remove take
    // kh_sn from them.
    s.columns = {
        GridColumn::text("kh_name", "客户名称", 150).count(QStringLiteral("合计：")),
        GridColumn::text("kh_lxr", "联系人", 70),
        GridColumn::text("kh_tele", "联系电话", 100),
        GridColumn::text("kt_name", "客户类型", 80),
        GridColumn::text("z_name", "所属地区", 70),
        GridColumn::text("kh_address", "联系地址", 140),
        GridColumn::flag("kh_default", "默认客户", 60),
        GridColumn::flag("kh_forbid", "禁用", 40),
        GridColumn::text("kh_note", "备注", 110),
        GridColumn::list("kh_uname", "业务员", 120),
        GridColumn::hidden("id"),
        GridColumn::hidden("kh_sn"),
        GridColumn::hidden("kh_jm"),
        GridColumn::hidden("kh_lwje"),
        GridColumn::hidden("kh_pl"),
        GridColumn::hidden("kh_usn"),
    };
    ListAction forbid = ListAction::custom(
        QStringLiteral("itemForbid"), {}, QStringLiteral("禁用(&W)"), [w] { w->toggleForbid(); }, true);
    // Evaluated against the current row, so the check mark follows the selected customer's
    // kh_forbid.
    forbid.checked = [w] { return PartnerList::CurrentFlag(*w, QStringLiteral("kh_forbid")); };
    s.actions = {
        ListAction::of(K::Add, QStringLiteral("btnAdd"), QStringLiteral("增加"), QStringLiteral("增加(&T)")),
        ListAction::of(K::Modify, QStringLiteral("btnModi"), QStringLiteral("修改"),
                       QStringLiteral("修改(&U)"), true),
        ListAction::of(K::Delete, QStringLiteral("btnDele"), QStringLiteral("删除"),
                       QStringLiteral("删除(&V)"), true),
        forbid,
        ListAction::custom(
            QStringLiteral("btnPrint"), QStringLiteral("打印"), QStringLiteral("打印(&Z)"),
            [w] {
                PartnerList::Print(*w, QStringLiteral("客户信息"),
                                   {"kh_name", "kh_lxr", "kh_tele", "kh_address", "kh_note"});
            },
            true),
        ListAction::of(K::Search, QStringLiteral("btnSearch"), QStringLiteral("查找"),
                       QStringLiteral("查找(&X)")),
        ListAction::of(K::All, QStringLiteral("itemAll"), {}, QStringLiteral("全部(&Y)")),
        ListAction::of(K::Export, QStringLiteral("btnExport"), QStringLiteral("导出"), {}, true),
        ListAction::custom(QStringLiteral("btnImport"), QStringLiteral("导入"), {},
                           [w] {
                               // The import dialog writes customers itself, so the list is
                               // refreshed once the modal call returns.
                               Modal::Show(*F_Khgl_Import());
                               w->refresh();
                           }),
        ListAction::custom(QStringLiteral("btnCopy"), QStringLiteral("复制"), {},
                           [w] {
                               Modal::Show(*F_Khgl_Copy());
                               w->refresh();
                           }),
        // The row of buttons ends with the way out.
        ListAction::of(K::Exit, QStringLiteral("btnExit"), QStringLiteral("退出"), {}),
    };
    s.add = [](ListWindow&) { Modal::Show(*F_Khgl_Add()); };
    // The customer number travels through argExtra, which TF_Khgl_Modi::FormActivate reads when
    // the dialog opens. The guard must therefore be alive before Show and stay so during it.
    s.modify = [](ListWindow& list) {
        Comm::ArgGuard args(Comm::argExtra, list.currentText(QStringLiteral("kh_sn")));
        Modal::Show(*F_Khgl_Modi());
    };
    // Uses the row handed in, not the current one, and passes DeleteCustomer's result back to the
    // list window.
    s.remove = [](ListWindow& list, int row) {
        return Partners::DeleteCustomer(list.model()->text(row, QStringLiteral("kh_sn")));
    };
    s.search = [](ListWindow& list) { PartnerList::Search(list, *F_Khgl_Search()); };
    return s;
}

}  // namespace

// The window hands itself to the spec for the callbacks; the note can be added only in the body,
// once the base window exists.
TF_Khgl::TF_Khgl(QWidget* parent) : ListWindow(khglSpec(this), parent) {
    PartnerList::AddNote(*this, QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)"));
}

// Selects the first customer so that the row actions have a current row; an empty grid is left
// alone.
void TF_Khgl::activated() {
    if (grid()->rowCount() > 0) grid()->setCurrentRow(0);
}

void TF_Khgl::toggleForbid() {
    PartnerList::ToggleFlag(*this, QStringLiteral("jxc_khxx"), QStringLiteral("kh_forbid"));
}

// The window is obtained through Kept, so its state can outlast one showing.
TF_Khgl* F_Khgl() { return Kept<TF_Khgl>::get(); }

#include "moc_Khgl.cpp"
