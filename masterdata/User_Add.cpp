/*
 * Builds the input form shared by adding and modifying a staff member, and the add dialog on top
 * of it. UserForm lays out the fields and entered() turns them into a Staff::Person; its OK
 * handler calls the virtual saveValue() and accepts the dialog when that returns true. TF_User_Add
 * supplies the starting state in FormActivate and a saveValue that checks first and then inserts.
 * A refused save leaves the dialog open with the typed text intact.
 */
#include "masterdata/User_Add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "kit/Kept.h"
#include "masterdata/Staff.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"

UserForm::UserForm(QWidget* parent) : FormBase(parent) {
    FormBuilder ui(this);
    // The length limits of the plain text fields are set through this helper; entered() trims the
    // texts but does not measure them again.
    const auto edit = [&ui](const char* name, int maxLength) {
        auto* e = ui.make<QLineEdit>(name);
        e->setMaxLength(maxLength);
        e->setMinimumWidth(220);
        return e;
    };
    tname = edit("tname", 16);
    tduty = edit("tduty", 16);
    ttc = ui.make<NumberEdit>("ttc");
    ttc->setMaxLength(5);
    ttc->setDisplayPattern(QStringLiteral("0.00"));
    auto* tcHint = new QLabel(QStringLiteral("（例如,输入5表示提成5%）"), this);
    comTcfs = ui.make<QComboBox>("comTcfs");
    // The items come from the same list that entered() indexes, so the row number serves both as
    // tcfs and as the key to its text.
    comTcfs->addItems(Staff::CommissionModes());
    tzdlr = ui.make<NumberEdit>("tzdlr");
    tzdlr->setDisplayPattern(QStringLiteral("0.00"));
    ttele = edit("ttele", 32);
    taddress = edit("taddress", 64);
    tnote = edit("tnote", 100);
    ui.row(QStringLiteral("员工姓名："), tname);
    ui.row(QStringLiteral("所任职务："), tduty);
    ui.row(QStringLiteral("提成比例："), ttc, tcHint);
    ui.row(QStringLiteral("提成方式："), comTcfs);
    ui.row(QStringLiteral("最低单位毛利："), tzdlr);
    ui.row(QStringLiteral("联系电话："), ttele);
    ui.row(QStringLiteral("联系地址："), taddress);
    ui.row(QStringLiteral("备        注："), tnote);
    chkCg = ui.make<QCheckBox>("chkCg");
    chkCg->setText(QStringLiteral("进货管理"));
    chkXs = ui.make<QCheckBox>("chkXs");
    chkXs->setText(QStringLiteral("销售管理"));
    chkKc = ui.make<QCheckBox>("chkKc");
    chkKc->setText(QStringLiteral("库存管理"));
    auto* areas = new QWidget(this);
    auto* areaRow = new QHBoxLayout(areas);
    areaRow->setContentsMargins(0, 0, 0, 0);
    for (QCheckBox* c : {chkCg, chkXs, chkKc}) areaRow->addWidget(c);
    areaRow->addStretch(1);
    ui.row(QStringLiteral("业务权限："), areas);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &UserForm::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void UserForm::btnOKClick() {
    if (saveValue()) accept();
}

Staff::Person UserForm::entered() const {
    Staff::Person s;
    s.name = tname->text().trimmed();
    s.duty = tduty->text().trimmed();
    s.tele = ttele->text().trimmed();
    s.address = taddress->text().trimmed();
    s.note = tnote->text().trimmed();
    // The rate is passed on without scaling: the 5 that the hint explains as 5% is not divided by
    // 100 here.
    s.tc = ttc->value();
    // currentIndex() is -1 while nothing is selected; the lower bound turns that into mode 0, so
    // the text looked up next belongs to the number stored.
    s.tcfs = std::max(0, comTcfs->currentIndex());
    s.tctxt = Staff::CommissionModes().value(s.tcfs);
    s.zdlr = tzdlr->value();
    s.cg = chkCg->isChecked();
    s.xs = chkXs->isChecked();
    s.kc = chkKc->isChecked();
    return s;
}

TF_User_Add::TF_User_Add(QWidget* parent) : UserForm(parent) {
    setObjectName(QStringLiteral("TF_User_Add"));
    setWindowTitle(QStringLiteral("增加员工"));
}

// Resets every input, so nothing from an earlier showing carries over. All three business areas
// start ticked: a right is withheld by clearing its box.
void TF_User_Add::FormActivate() {
    for (QLineEdit* e : {tname, tduty, ttele, taddress, tnote}) e->clear();
    ttc->setValue(0);
    tzdlr->setValue(0);
    comTcfs->setCurrentIndex(0);
    for (QCheckBox* c : {chkCg, chkXs, chkKc}) c->setChecked(true);
    tname->setFocus();
}

bool TF_User_Add::saveValue() {
    const Staff::Person s = entered();
    if (!Staff::CheckStaff(s)) return false;
    Staff::AddStaff(s);
    return true;
}

TF_User_Add* F_User_Add() { return Kept<TF_User_Add>::get(); }

#include "moc_User_Add.cpp"
