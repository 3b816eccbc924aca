/*
 * Provides the dialogs for creating and for editing an account set on top of one shared form,
 * ZtglEditor. The windows are kept and shown again, so each FormActivate must put every field into
 * a known state first. The OK button and the save key both lead to the subclass's saveValue, which
 * checks the name, passes the cleaned fields to AccountSets and closes with accept. The edit
 * dialog also depends on its caller having set row before it is shown.
 */
#include "admin/Ztgl_Add.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/database/CommSanitize.h"
#include "core/schema/AccountSets.h"
#include "core/state/CommLog.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"

TF_Ztgl_Add* F_Ztgl_Add() { return Kept<TF_Ztgl_Add>::get(); }
TF_Ztgl_Modi* F_Ztgl_Modi() { return Kept<TF_Ztgl_Modi>::get(); }

namespace {
// Trimming comes first, so " Main " reaches SanitizeInput as "Main".
QString ztCleaned(const QLineEdit* edit) { return Comm::SanitizeInput(edit->text().trimmed()); }
}  // namespace

ZtglEditor::ZtglEditor(const QString& objectName, const QString& caption, QWidget* parent)
    : FormBase(parent) {
    setObjectName(objectName);
    setWindowTitle(caption);
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tname->setMaxLength(32);
    KeyFilter::Install(tname);
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(32);
    ui.row(QStringLiteral("帐套名称："), tname);
    ui.row(QStringLiteral("帐套备注："), tnote);
    auto* choice = new QWidget(this);
    auto* h = new QHBoxLayout(choice);
    h->setContentsMargins(0, 0, 0, 0);
    // Radio buttons with the same parent exclude each other, so a set can be marked default or
    // forbidden but not both; neither is also possible, through clearChoice.
    chkDefault = new QRadioButton(QStringLiteral("默认帐套"), choice);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    chkForbid = new QRadioButton(QStringLiteral("禁用帐套"), choice);
    chkForbid->setObjectName(QStringLiteral("chkForbid"));
    h->addWidget(chkDefault);
    h->addWidget(chkForbid);
    h->addStretch();
    ui.row(QString(), choice);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    tname->setMinimumWidth(240);
    Guarded::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Guarded::connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Shows the message itself, so callers only need to return. A name made of spaces alone counts as
// missing.
bool ZtglEditor::nameGiven() const {
    if (!tname->text().trimmed().isEmpty()) return true;
    Prompt::Info(QStringLiteral("帐套名称必须填写！"));
    return false;
}

// Qt ignores setChecked(false) on the checked button of an exclusive group. Without lifting the
// exclusivity first, the choice from the previous showing would remain.
void ZtglEditor::clearChoice() {
    // Both off: the two buttons are exclusive only between themselves once one is chosen.
    chkDefault->setAutoExclusive(false);
    chkForbid->setAutoExclusive(false);
    chkDefault->setChecked(false);
    chkForbid->setChecked(false);
    chkDefault->setAutoExclusive(true);
    chkForbid->setAutoExclusive(true);
}

void ZtglEditor::btnOKClick() {
    // Building a set takes a moment: no second click meanwhile.
    btnOK->setEnabled(false);
    // The destructor enables the button again on every way out of btnOKClick, including the early
    // return for a missing name and an exception from saving.
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enable{btnOK};
    saveValue();
}

void ZtglEditor::onSaveKey() { saveValue(); }

TF_Ztgl_Add::TF_Ztgl_Add(QWidget* parent)
    : ZtglEditor(QStringLiteral("F_Ztgl_Add"), QStringLiteral("建立新帐套"), parent) {}

void TF_Ztgl_Add::FormActivate() {
    tname->clear();
    tnote->clear();
    clearChoice();
    tname->setFocus();
}

// The text returned by Create goes into the log as the new set's number. Since accept comes last,
// an exception from Create skips both the log entry and the closing.
void TF_Ztgl_Add::saveValue() {
    if (!nameGiven()) return;
    const QString sn = AccountSets::Create(ztCleaned(tname), ztCleaned(tnote), chkDefault->isChecked(),
                                           chkForbid->isChecked());
    Comm::WriteLog(QStringLiteral("建立新帐套：") + sn + QStringLiteral("，") + ztCleaned(tname));
    accept();
}

TF_Ztgl_Modi::TF_Ztgl_Modi(QWidget* parent)
    : ZtglEditor(QStringLiteral("F_Ztgl_Modi"), QStringLiteral("修改帐套"), parent) {}

void TF_Ztgl_Modi::FormActivate() {
    tname->setText(row.name);
    tnote->setText(row.note);
    clearChoice();
    chkDefault->setChecked(row.isDefault);
    // Default wins when a row carries both marks, because ticking the second button would untick
    // the first. A row with isDefault and forbidden both true therefore shows only the default
    // mark.
    chkForbid->setChecked(!row.isDefault && row.forbidden);
    // The built-in set cannot be forbidden.
    chkForbid->setEnabled(row.sn != QLatin1String("100001"));
    tname->setFocus();
}

// A disabled forbid button counts as off even when ticked: if set 100001 arrives with forbidden
// true, the tick is shown but false is saved.
void TF_Ztgl_Modi::saveValue() {
    if (!nameGiven()) return;
    AccountSets::Modify(row.id, ztCleaned(tname), ztCleaned(tnote), chkDefault->isChecked(),
                        chkForbid->isEnabled() && chkForbid->isChecked());
    accept();
}

#include "moc_Ztgl_Add.cpp"
