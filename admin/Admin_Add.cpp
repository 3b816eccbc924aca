/*
 * Builds the operator form shared by the add and modify dialogs, with its input checks, and
 * implements the add dialog. The OK button leads to btnOKClick, which calls the subclass's
 * saveValue and closes the dialog only when that returns true. A subclass calls fillRoles in
 * FormActivate before it selects a role, and has to pass checkInput in saveValue before it writes.
 * Adding takes the next number, inserts the row and logs it in one transaction.
 */
#include "admin/Admin_Add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommPassword.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

// Two builders are at work: `fields` lays out the rows inside the group box, while `ui` places the
// box and the buttons on the dialog itself.
AdminForm::AdminForm(QWidget* parent) : FormBase(parent) {
    FormBuilder ui(this);
    auto* group = new QGroupBox(QStringLiteral("操作员信息"), this);
    auto* inner = new QWidget(group);
    FormBuilder fields(inner);
    tname = fields.make<QLineEdit>("tname");
    tname->setMaxLength(16);
    tname->setMinimumWidth(180);
    tpwd = fields.make<QLineEdit>("tpwd");
    tpwd1 = fields.make<QLineEdit>("tpwd1");
    for (QLineEdit* e : {tpwd, tpwd1}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(16);
        KeyFilter::Install(e);
    }
    tzreoje = fields.make<NumberEdit>("tzreoje");
    comRole = fields.make<QComboBox>("comRole");
    chkPos = fields.make<QCheckBox>("chkPos");
    chkPos->setText(QStringLiteral("POS柜长"));
    fields.row(QStringLiteral("用户名称："), tname);
    fields.row(QStringLiteral("用户密码："), tpwd);
    fields.row(QStringLiteral("再次输入密码："), tpwd1);
    fields.row(QStringLiteral("抹零金额："), tzreoje);
    fields.row(QStringLiteral("所属角色："), comRole);
    fields.row(QString(), chkPos);
    chkJy = fields.make<QCheckBox>("chkJy");
    chkJy->setText(QStringLiteral("停用"));
    fields.row(QString(), chkJy);
    auto* box = new QVBoxLayout(group);
    box->addWidget(inner);
    ui.add(group);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &AdminForm::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// On false the dialog stays open with the entries in place, so the user can correct them.
void AdminForm::btnOKClick() {
    if (saveValue()) accept();
}

void AdminForm::fillRoles() {
    Comm::FillKeyedCombo(comRole, QStringLiteral("jxc_role"), QStringLiteral("r_name"),
                         QStringLiteral("r_sn"), QStringLiteral("id"), {});
    // Only an administrator may hand out the administrator role.
    const int admin = KeyedCombo::indexOfKey(comRole, Comm::kAdminRoleSn);
    // Without an administrator role in the list the index is negative and nothing is disabled. A
    // disabled item stays visible and code can still select it; only the user can't pick it. That
    // is why checkInput tests the role again.
    if (auto* m = qobject_cast<QStandardItemModel*>(comRole->model()); m && admin >= 0)
        m->item(admin)->setEnabled(Comm::IsAdministrator());
}

// The duplicate check and both saves use this form, so the name compared is the name stored.
QString AdminForm::normalName() const { return Comm::SanitizeInputKeepMath(tname->text().trimmed()); }

QString AdminForm::roleKey() const { return KeyedCombo::currentKey(comRole); }

// Stops at the first failed check, after its message. The checks only read, so a refusal leaves
// the database as it was.
bool AdminForm::checkInput(const QString& exceptId, const QString& keptRole) {
    if (tname->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("用户名称必须填写！"));
        return false;
    }
    // Spaces at the ends don't count: "abc " matches "abc". Two empty fields match as well, which
    // the modify dialog needs for keeping the old password.
    if (tpwd->text().trimmed() != tpwd1->text().trimmed()) {
        Prompt::Info(QStringLiteral("两次密码输入不一致！"));
        return false;
    }
    // When modifying, the row's own id is left out: saving row 7 under its unchanged name would
    // otherwise find row 7 and report a duplicate.
    const bool taken =
        exceptId.isEmpty()
            ? DBO::RowExists(QStringLiteral("SELECT id FROM jxc_admin WHERE a_name = ?"), {normalName()})
            : DBO::RowExists(QStringLiteral("SELECT id FROM jxc_admin WHERE a_name = ? AND id <> ?"),
                             {normalName(), exceptId.toInt()});
    if (taken) {
        Prompt::Info(QStringLiteral("用户名称不能重复！"));
        return false;
    }
    if (roleKey().isEmpty()) {
        Prompt::Info(QStringLiteral("请选择所属角色！"));
        return false;
    }
    // Also catches the administrator role when code selected it, as happens when it is the only
    // role in the list. When adding, keptRole is empty, so the exception for a kept role can't
    // apply.
    if (roleKey() == Comm::kAdminRoleSn && keptRole != Comm::kAdminRoleSn && !Comm::IsAdministrator()) {
        Prompt::Info(Comm::kAdminOnlyText);
        return false;
    }
    return true;
}

TF_Admin_Add::TF_Admin_Add(QWidget* parent) : AdminForm(parent) {
    setObjectName(QStringLiteral("TF_Admin_Add"));
    setWindowTitle(QStringLiteral("增加操作员"));
    // The box stays unread here: the insert writes a fixed 0 to a_jy and a_jyt, so a new operator
    // starts enabled.
    chkJy->hide();
}

// Resets the fields an earlier use may have filled. The roles are reloaded before one is selected,
// since the index refers to the new entries.
void TF_Admin_Add::FormActivate() {
    for (QLineEdit* e : {tname, tpwd, tpwd1}) e->clear();
    fillRoles();
    // With no roles the index is -1, nothing is selected, and checkInput asks for a role.
    comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
    // The first role is the administrator's: someone who may not give it starts on the next one.
    if (!Comm::IsAdministrator() && KeyedCombo::currentKey(comRole) == Comm::kAdminRoleSn &&
        comRole->count() > 1)
        comRole->setCurrentIndex(1);
    tzreoje->setValue(0);
    chkPos->setChecked(false);
    tname->setFocus();
}

bool TF_Admin_Add::saveValue() {
    // Both arguments are empty because a new operator has no row to leave out and no earlier role
    // to keep.
    if (!checkInput({}, {})) return false;
    const QString name = normalName();
    Comm::Transaction t;
    const QString sn = Comm::NextSerial(QStringLiteral("jxc_admin"), QStringLiteral("a_sn"));
    // The password goes through PasswordNormalForm and then HashPassword, the same two steps as in
    // the modify dialog; the two must stay alike.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_zreoje, a_pwd, a_pos, a_jy, a_jyt) "
                       "VALUES (?, ?, ?, ?, ?, ?, 0, 0)"),
        {sn, name, roleKey(), tzreoje->value(), Comm::HashPassword(Comm::PasswordNormalForm(tpwd->text())),
         chkPos->isChecked() ? 1 : 0});
    Comm::WriteLog(QStringLiteral("增加操作员：") + name);
    t.commit();
    return true;
}

TF_Admin_Add* F_Admin_Add() { return Kept<TF_Admin_Add>::get(); }

#include "moc_Admin_Add.cpp"
