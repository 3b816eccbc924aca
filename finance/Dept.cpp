/*
 * Lists the rows of jxc_dept and lets the user add, rename, delete or pick one. Adding and
 * renaming go through the F_Dept_Sele dialog, which reads Comm::argMode, set by a guard around the
 * showing; deleting goes to Finance::DeleteDepartment. The grid is read again after these, and a
 * picked number waits in m_chosen for the caller.
 */
#include "finance/Dept.h"

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "finance/Dept_Sele.h"
#include "finance/ExpenseBook.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// The spec is an argument of the base constructor, so `w` is still under construction here: the
// lambdas may keep the pointer, but nothing in this function may call through it.
ListSpec deptSpec(TF_Dept* w) {
    ListSpec l;
    l.className = QStringLiteral("TF_Dept");
    l.title = QStringLiteral("部门管理");
    l.size = QSize(480, 380);
    l.sql = QStringLiteral("SELECT * FROM jxc_dept ORDER BY id");
    // The grid hides id, yet rename and delete read it from the current row, so the column has to
    // stay in the list.
    l.columns = {GridColumn::text("de_sn", "部门编号", 100), GridColumn::text("de_name", "部门名称", 240),
                 GridColumn::hidden("id")};
    l.modify = [w](ListWindow&) { w->btn_ModiClick(); };
    l.actions = {
        ListAction::custom(QStringLiteral("btnAdd"), QStringLiteral("增加"), {}, [w] { w->btnAddClick(); }),
        ListAction::custom(
            QStringLiteral("btn_Modi"), QStringLiteral("修改"), {}, [w] { w->btn_ModiClick(); }, true),
        ListAction::custom(
            QStringLiteral("btnDele"), QStringLiteral("删除"), {}, [w] { w->btnDeleClick(); }, true),
        ListAction::custom(QStringLiteral("btnOK"), QStringLiteral("确定"), {}, [w] { w->btnOKClick(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btnExit"), QStringLiteral("退出"), {}),
    };
    return l;
}

}  // namespace

TF_Dept::TF_Dept(QWidget* parent) : ListWindow(deptSpec(this), parent) {}

// F_Dept() hands out a kept window; without the clearing, leaving by "退出" would return the choice
// of an earlier showing.
void TF_Dept::activated() { m_chosen.clear(); }

void TF_Dept::btnAddClick() {
    QString added;
    {
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("add"));
        if (Modal::Show(*F_Dept_Sele()) == QDialog::Accepted) added = F_Dept_Sele()->saved();
    }
    // The new row is in the grid only after this reopening, so it has to come before locate().
    model()->open();
    if (!added.isEmpty()) grid()->locate(QStringLiteral("de_sn"), added);  // the new one is current
}

void TF_Dept::btn_ModiClick() {
    if (currentRow() < 0) return;
    {
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("modi"));
        // Handed over before the showing, because the dialog's FormActivate copies the name into
        // its field.
        F_Dept_Sele()->setDepartment(currentText(QStringLiteral("id")).toLongLong(),
                                     currentText(QStringLiteral("de_sn")),
                                     currentText(QStringLiteral("de_name")));
        Modal::Show(*F_Dept_Sele());
    }
    refresh();
}

void TF_Dept::btnDeleClick() {
    if (currentRow() < 0) return;
    if (!Comm::HasRight(QStringLiteral("rcgl"), 6))
        return Prompt::Info(Comm::NoRightShortText(QStringLiteral("删除")));
    const QString sn = currentText(QStringLiteral("de_sn"));
    if (sn == QLatin1String("100001"))
        return Prompt::Info(QStringLiteral("该部门是系统内置部门，不能删除！"));
    // Tested before the question, so the user is not asked about a department that cannot go; a
    // voucher may still take it while the question is open.
    if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_yyfy WHERE de_sn = ?"), {sn}))
        return Prompt::Info(QStringLiteral("该部门已经在使用，不能删除！"));
    if (!Prompt::Ask(QStringLiteral("您确定要删除该部门信息吗！"))) return;
    try {
        Finance::DeleteDepartment(currentText(QStringLiteral("id")).toLongLong());  // checked again inside
    } catch (const Comm::Refusal& r) {
        // Caught here so that the refresh below runs after a refusal too.
        Prompt::Info(r.message());
    }
    refresh();
}

void TF_Dept::btnOKClick() {
    m_chosen = currentText(QStringLiteral("de_sn"));
    accept();
}

TF_Dept* F_Dept() { return Kept<TF_Dept>::get(); }

#include "moc_Dept.cpp"
