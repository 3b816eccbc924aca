/*
 * Loads one operator into the shared form and writes the changes back. The caller must put the
 * operator's number in Comm::argExtra before showing the dialog. FormActivate remembers the row's
 * id, number, old name and old role, and saveValue works from these; m_locked, set at the same
 * time, blocks both the fields and the save. The row, a newly typed password and the name entries
 * in the warehouses are updated in one transaction.
 */
#include "admin/Admin_Modi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "admin/Admin.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommLog.h"
#include "core/state/CommPassword.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommSession.h"
#include "kit/Kept.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"

TF_Admin_Modi::TF_Admin_Modi(QWidget* parent) : AdminForm(parent) {
    setObjectName(QStringLiteral("TF_Admin_Modi"));
    setWindowTitle(QStringLiteral("修改操作员"));
}

void TF_Admin_Modi::FormActivate() {
    // Must come before selectKey, which looks for the role among the loaded entries.
    fillRoles();
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT id, a_sn, a_name, r_sn, a_zreoje, a_pos, a_jy FROM jxc_admin WHERE a_sn = ?"),
        {Comm::argExtra});
    // A missing row leaves all four members empty, and the empty m_id then locks the dialog.
    m_id = r.isEmpty() ? QString() : r.text(0, QStringLiteral("id"));
    m_sn = r.isEmpty() ? QString() : r.text(0, QStringLiteral("a_sn"));
    m_oldName = r.isEmpty() ? QString() : r.text(0, QStringLiteral("a_name"));
    m_oldRole = r.isEmpty() ? QString() : r.text(0, QStringLiteral("r_sn"));
    tname->setText(m_oldName);
    KeyedCombo::selectKey(comRole, m_oldRole);
    tzreoje->setValue(r.isEmpty() ? 0 : r.num(0, QStringLiteral("a_zreoje")));
    // The stored password is a hash: the fields start empty and an empty field keeps it.
    tpwd->clear();
    tpwd1->clear();
    chkPos->setChecked(!r.isEmpty() && r.integer(0, QStringLiteral("a_pos")) != 0);
    chkJy->setChecked(!r.isEmpty() && r.integer(0, QStringLiteral("a_jy")) != 0);

    // The built-in operator keeps its role and can't be disabled, even by an administrator, who
    // may still change its name, password and the other fields. The lock goes further and also
    // covers a missing row and any other operator holding the administrator role.
    const bool builtIn = m_sn == Comm::kAdminRoleSn;
    // An operator of the administrator role is the administrator role's alone.
    m_locked = m_id.isEmpty() || ((builtIn || m_oldRole == Comm::kAdminRoleSn) && !Comm::IsAdministrator());
    comRole->setEnabled(!builtIn && !m_locked);
    chkJy->setEnabled(!builtIn && !m_locked);
    for (QWidget* w : std::initializer_list<QWidget*>{tname, tpwd, tpwd1, tzreoje, chkPos, btnOK})
        w->setEnabled(!m_locked);
    tname->setFocus();
}

bool TF_Admin_Modi::saveValue() {
    // saveValue is public, so it tests the lock itself and doesn't rely on the disabled button.
    if (m_locked) return false;
    if (!checkInput(m_id, m_oldRole)) return false;
    // The role may have changed since the dialog opened.
    if (!Admin::MayTouchOperator(m_sn)) return false;
    const QString name = normalName();
    const bool builtIn = m_sn == Comm::kAdminRoleSn;
    // For the built-in row the loaded role is written back, whatever the combo box shows.
    const QString role = builtIn ? m_oldRole : roleKey();
    const int disabled = !builtIn && chkJy->isChecked() ? 1 : 0;
    Comm::Transaction t;
    // `disabled` fills both a_jy and a_jyt; the second is the list's first sort key, so a disabled
    // operator moves to the end.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_admin SET a_name = ?, r_sn = ?, a_zreoje = ?, a_pos = ?, a_jy = ?, "
                       "a_jyt = ? WHERE id = ?"),
        {name, role, tzreoje->value(), chkPos->isChecked() ? 1 : 0, disabled, disabled, m_id.toInt()});
    const QString typed = Comm::PasswordNormalForm(tpwd->text());
    if (!typed.isEmpty())
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_admin SET a_pwd = ? WHERE id = ?"),
                         {Comm::HashPassword(typed), m_id.toInt()});
    // Only lists that RenameListEntry really changed are written back. This runs before the
    // commit, so operator and warehouses change their names together.
    if (name != m_oldName) {
        // Warehouses keep their operators by name: the renamed one's entry follows.
        const DBO::Rows lists = DBO::OpenSelectSql(QStringLiteral("SELECT id, ck_aname FROM jxc_ckxx"));
        for (int i = 0; i < lists.count(); ++i) {
            const QString old = lists.text(i, QStringLiteral("ck_aname"));
            const QString renamed = Comm::RenameListEntry(old, m_oldName, name);
            if (renamed != old)
                DBO::ExecSqlText(QStringLiteral("UPDATE jxc_ckxx SET ck_aname = ? WHERE id = ?"),
                                 {renamed, lists.integer(i, QStringLiteral("id"))});
        }
    }
    Comm::WriteLog(QStringLiteral("修改操作员：") + name);
    t.commit();
    return true;
}

TF_Admin_Modi* F_Admin_Modi() { return Kept<TF_Admin_Modi>::get(); }

#include "moc_Admin_Modi.cpp"
