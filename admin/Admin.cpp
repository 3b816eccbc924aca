/*
 * Shows the operators of jxc_admin as a list and handles adding, modifying, deleting, copying and
 * pasting them. adminSpec describes the list as data and callbacks, which the constructor hands to
 * ListWindow; the callbacks open the dialogs or call into the Admin namespace. Copy reads one row
 * into members and paste inserts a new row from them, so paste needs a copy made since the last
 * activation. Modify and delete both go through MayTouchOperator, which keeps the administrators'
 * rows from everyone else.
 */
#include "admin/Admin.h"

#include "admin/Admin_Add.h"
#include "admin/Admin_Modi.h"
#include "core/database/CommTransaction.h"
#include "core/state/CommArgs.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// Runs while TF_Admin is still being constructed, so `self` may only be captured here, not used;
// the lambdas call it later.
ListSpec adminSpec(TF_Admin* self) {
    using K = ListAction::Kind;
    ListSpec s;
    s.className = QStringLiteral("TF_Admin");
    s.title = QStringLiteral("操作员设置");
    // The LEFT JOIN keeps an operator whose role row is missing, with an empty role name. a_jyt
    // sorts first: rows with 1 (disabled) come after rows with 0, and id orders each group.
    s.sql = QStringLiteral(
        "SELECT a.id, a.a_sn, a.a_name, r.r_name, a.a_zreoje, a.a_pos, a.a_jy "
        "FROM jxc_admin a LEFT JOIN jxc_role r ON r.r_sn = a.r_sn ORDER BY a.a_jyt, a.id");
    s.keyField = QStringLiteral("a_sn");
    s.searchLabel = QStringLiteral("输入操作员编号或名称查询：");
    s.searchFields = {QStringLiteral("a_name"), QStringLiteral("a_sn")};
    s.size = QSize(640, 440);
    s.columns = {
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("a_sn"), QStringLiteral("编号"), 70).count(QStringLiteral("数量：")),
        GridColumn::text(QStringLiteral("a_name"), QStringLiteral("用户名称"), 120),
        GridColumn::text(QStringLiteral("r_name"), QStringLiteral("所属角色"), 110),
        GridColumn::number(QStringLiteral("a_zreoje"), QStringLiteral("最多抹零金额"), QStringLiteral("0.00"),
                           100),
        GridColumn::flag(QStringLiteral("a_pos"), QStringLiteral("POS柜长"), 65),
        GridColumn::flag(QStringLiteral("a_jy"), QStringLiteral("停用"), 50),
    };
    s.actions = {
        ListAction::of(K::Add, QStringLiteral("btn_Add"), QStringLiteral("增加"), QStringLiteral("增加(&V)")),
        ListAction::of(K::Modify, QStringLiteral("btn_Modi"), QStringLiteral("修改"),
                       QStringLiteral("修改(&W)"), true),
        ListAction::of(K::Delete, QStringLiteral("btn_Dele"), QStringLiteral("删除"),
                       QStringLiteral("删除(&X)"), true),
        ListAction::custom(
            QStringLiteral("btnRCopy"), {}, QStringLiteral("复制操作员(&Y)"),
            [self] { self->btnRCopyClick(); }, true),
        ListAction::custom(QStringLiteral("btnRPaste"), {}, QStringLiteral("粘贴操作员(&Z)"),
                           [self] { self->btnRPasteClick(); })
            .onlyWhen([self] { return self->hasCopy(); }),
        ListAction::of(K::Print, QStringLiteral("btn_Print"), QStringLiteral("打印"), QStringLiteral("打印"),
                       true),
        ListAction::of(K::Export, QStringLiteral("btn_Export"), QStringLiteral("导出"),
                       QStringLiteral("导出Excel表"), true),
        ListAction::of(K::Exit, QStringLiteral("btn_Exit"), QStringLiteral("退出"), {}),
    };
    s.add = [](ListWindow&) { Modal::Show(*F_Admin_Add()); };
    s.modify = [](ListWindow& w) {
        if (!Admin::MayTouchOperator(w.currentText(QStringLiteral("a_sn")))) return;
        // TF_Admin_Modi reads the operator number from Comm::argExtra when it activates, so the
        // guard must stay in scope across Modal::Show.
        Comm::ArgGuard args(Comm::argExtra, w.currentText(QStringLiteral("a_sn")));
        Modal::Show(*F_Admin_Modi());
    };
    s.remove = [](ListWindow& w, int row) {
        return Admin::DeleteOperator(w.model()->text(row, QStringLiteral("a_sn")),
                                     w.model()->text(row, QStringLiteral("a_name")));
    };
    return s;
}

}  // namespace

TF_Admin::TF_Admin(QWidget* parent) : ListWindow(adminSpec(this), parent) {}

// Clearing the flag is enough to forget a copy: the copied values stay in their members, but paste
// tests the flag first.
void TF_Admin::FormActivate() {
    m_hasCopy = false;
    ListWindow::FormActivate();
}

void TF_Admin::btnRCopyClick() {
    // Read from the table and not from the list, whose query selects neither r_sn nor a_pwd.
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT a_name, r_sn, a_pwd, a_zreoje FROM jxc_admin WHERE a_sn = ?"),
        {currentText(QStringLiteral("a_sn"))});
    // If the row is gone, an earlier copy stays usable as it was.
    if (r.isEmpty()) return;
    m_copyName = r.text(0, QStringLiteral("a_name"));
    m_copyRole = r.text(0, QStringLiteral("r_sn"));
    m_copyPwd = r.text(0, QStringLiteral("a_pwd"));  // the hash travels as it is
    m_copyZreoje = r.num(0, QStringLiteral("a_zreoje"));
    m_hasCopy = true;
}

// Inserts a new operator with the copied role, password hash and rounding limit, so it starts with
// the source's password. a_pos is not copied: the new row starts with 0, and enabled.
void TF_Admin::btnRPasteClick() {
    if (!m_hasCopy) return;
    // A copy of an administrator would hand out the administrator role.
    if (m_copyRole == Comm::kAdminRoleSn && !Comm::IsAdministrator()) {
        Prompt::Info(Comm::kAdminOnlyText);
        return;
    }
    Comm::Transaction t;
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    // The new number at the end keeps copies of one operator apart: 张三 pasted as number 12 becomes
    // "复制 张三12".
    const QString name = QStringLiteral("复制 ") + m_copyName + sn;
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje, a_pos, a_jy, a_jyt) "
                       "VALUES (?, ?, ?, ?, ?, 0, 0, 0)"),
        {sn, name, m_copyRole, m_copyPwd, m_copyZreoje});
    Comm::WriteLog(QStringLiteral("增加操作员：") + name);
    t.commit();
    // After the commit, so that the list reads the stored row.
    refresh();
}

TF_Admin* F_Admin() { return Kept<TF_Admin>::get(); }

namespace Admin {

// An administrator passes without a query. For others the query needs number and role to match in
// one row, so an unknown number is let through; the modify dialog locks itself when it finds no
// row.
bool MayTouchOperator(const QString& sn) {
    if (Comm::IsAdministrator()) return true;
    // Otherwise anyone with the operators right could set an administrator's password and log in
    // as the administrator.
    if (!DBO::RowExists(QStringLiteral("SELECT id FROM jxc_admin WHERE a_sn = ? AND r_sn = ?"),
                        {sn, Comm::kAdminRoleSn}))
        return true;
    Prompt::Info(Comm::kAdminOnlyText);
    return false;
}

bool DeleteOperator(const QString& sn, const QString& name) {
    // Both tables are searched by operator name, not number, which is why the caller passes the
    // name too.
    if (DBO::RowExists(QStringLiteral("SELECT id FROM jxc_jhd WHERE a_name = ?"), {name}) ||
        DBO::RowExists(QStringLiteral("SELECT id FROM jxc_lsxsd WHERE a_name = ?"), {name})) {
        Prompt::Info(QStringLiteral("该操作员已发生过业务，不能删除！"));
        return false;
    }
    // The built-in operator's number equals the administrator role's number. This test stands
    // apart from MayTouchOperator because it must stop administrators as well.
    if (sn == Comm::kAdminRoleSn) {
        Prompt::Info(QStringLiteral("内置系统管理员不能删除！"));
        return false;
    }
    if (!MayTouchOperator(sn)) return false;
    if (!Prompt::Ask(QStringLiteral("您确定要删除当前操作员吗！"))) return false;
    // Opened only after the question is answered, so no transaction is held while the prompt
    // waits.
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_admin WHERE a_sn = ?"), {sn});
    Comm::WriteLog(QStringLiteral("删除操作员：") + name);
    t.commit();
    return true;
}

}  // namespace Admin

#include "moc_Admin.cpp"
