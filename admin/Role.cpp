/*
 * Builds the role list from one ListSpec: its query, columns, buttons and the handlers for adding,
 * changing and deleting. Adding and changing go through the F_Role_Add dialog, which takes its
 * mode and role number from Comm::argMode and Comm::argExtra. Deleting is done here in SQL, after
 * checks on the row's r_sn.
 */
#include "admin/Role.h"

#include "admin/Role_Add.h"
#include "core/database/CommTransaction.h"
#include "core/state/CommArgs.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

ListSpec roleSpec() {
    using K = ListAction::Kind;
    ListSpec s;
    s.className = QStringLiteral("TF_Role");
    s.title = QStringLiteral("角色管理");
    s.sql = QStringLiteral("SELECT id, r_sn, r_name FROM jxc_role ORDER BY id");
    s.keyField = QStringLiteral("r_sn");
    s.size = QSize(420, 400);
    s.columns = {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("r_sn"), QStringLiteral("角色编号"), 100)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("r_name"), QStringLiteral("角色名称"), 200),
    };
    s.actions = {
        ListAction::of(K::Add, QStringLiteral("btn_Add"), QStringLiteral("增加"), {}),
        ListAction::of(K::Modify, QStringLiteral("btn_Modi"), QStringLiteral("修改"), {}, true),
        ListAction::of(K::Delete, QStringLiteral("btn_Dele"), QStringLiteral("删除"), {}, true),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    s.add = [](ListWindow&) {
        // The guard must live until Modal::Show returns: the dialog reads the mode when it is
        // activated and again when OK is pressed.
        Comm::ArgGuard args(Comm::argMode, QStringLiteral("add"));
        Modal::Show(*F_Role_Add());
    };
    s.modify = [](ListWindow& w) {
        const QString sn = w.currentText(QStringLiteral("r_sn"));
        if (sn == Comm::kAdminRoleSn) {
            Prompt::Info(QStringLiteral("系统管理员不能修改！"));
            return;
        }
        Comm::ArgGuard args{{Comm::argMode, QStringLiteral("modi")}, {Comm::argExtra, sn}};
        Modal::Show(*F_Role_Add());
    };
    s.remove = [](ListWindow& w, int row) {
        const QString sn = w.model()->text(row, QStringLiteral("r_sn"));
        // A role that a jxc_admin row still refers to is kept, so no account is left pointing at a
        // missing r_sn. This test runs first, so an administrator role in use gets this message
        // and not the one below.
        if (DBO::RowExists(QStringLiteral("SELECT id FROM jxc_admin WHERE r_sn = ?"), {sn})) {
            Prompt::Info(QStringLiteral("该角色已在使用，不能删除！"));
            return false;
        }
        if (sn == Comm::kAdminRoleSn) {
            Prompt::Info(QStringLiteral("系统管理员不能删除！"));
            return false;
        }
        if (!Prompt::Ask(QStringLiteral("您确定要删除选中的角色吗？"))) return false;
        // The commit comes after both the deletion and its log line, so it is not reached if
        // either throws.
        Comm::Transaction t;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_role WHERE r_sn = ?"), {sn});
        Comm::WriteLog(QStringLiteral("删除角色：") + w.model()->text(row, QStringLiteral("r_name")));
        t.commit();
        return true;
    };
    return s;
}

}  // namespace

TF_Role::TF_Role(QWidget* parent) : ListWindow(roleSpec(), parent) {}

TF_Role* F_Role() { return Kept<TF_Role>::get(); }

#include "moc_Role.cpp"
