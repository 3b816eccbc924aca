/*
 * Provides the form shared by the warehouse add and modify dialogs, and the add dialog itself.
 * CkglForm builds the fields, loads the operators into the check tree and collects the input as a
 * Warehouse; a derived class fills the form in FormActivate and stores it in saveValue. The save
 * button and the save key both go through btnSaveClick, which closes the dialog only when
 * saveValue reports success.
 */
#include "masterdata/Ckgl_Add.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/DBO.h"
#include "kit/Kept.h"
#include "masterdata/Warehouses.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Trees.h"

CkglForm::CkglForm(const QString& rootCaption, QWidget* parent)
    : FormBase(parent), m_rootCaption(rootCaption) {
    FormBuilder ui(this);
    // The length limit holds for text set by code as well as for typing, so it also applies to the
    // values the modify dialog loads.
    const auto edit = [&ui](const char* name, int maxLength) {
        auto* e = ui.make<QLineEdit>(name);
        e->setMaxLength(maxLength);
        e->setMinimumWidth(240);
        return e;
    };
    tname = edit("tname", 32);
    tfzr = edit("tfzr", 16);
    ttele = edit("ttele", 32);
    taddress = edit("taddress", 32);
    tnote = edit("tnote", 64);
    ui.row(QStringLiteral("仓库名称："), tname);
    ui.row(QStringLiteral("负  责  人："), tfzr);
    ui.row(QStringLiteral("联系电话："), ttele);
    ui.row(QStringLiteral("仓库地址："), taddress);
    ui.row(QStringLiteral("备        注："), tnote);
    chkDefault = ui.make<QCheckBox>("chkDefault");
    chkDefault->setText(QStringLiteral("默认仓库"));
    chkPos = ui.make<QCheckBox>("chkPos");
    chkPos->setText(QStringLiteral("默认POS仓库"));
    // The two check boxes share one form row, so they are wrapped in a widget of their own,
    // without margins to keep them in line with the fields.
    auto* flags = new QWidget(this);
    auto* flagRow = new QHBoxLayout(flags);
    flagRow->setContentsMargins(0, 0, 0, 0);
    flagRow->addWidget(chkDefault);
    flagRow->addWidget(chkPos);
    flagRow->addStretch(1);
    ui.row(QString(), flags);
    chkTree = ui.make<PeopleCheckTree>("chkTree");
    chkTree->setMinimumHeight(180);
    ui.row(QStringLiteral("操作员："), chkTree);
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnSave, &QPushButton::clicked, this, &CkglForm::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void CkglForm::btnSaveClick() {
    // On false the dialog stays open with the input as it was.
    if (saveValue()) accept();
}

void CkglForm::fillOperators() {
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT a_name, a_sn FROM jxc_admin ORDER BY r_sn, id"));
    // Pairs of name first and number second, in the order of the query.
    std::vector<std::pair<QString, QString>> people;
    for (int i = 0; i < r.count(); ++i)
        people.emplace_back(r.text(i, QStringLiteral("a_name")), r.text(i, QStringLiteral("a_sn")));
    chkTree->setPeople(m_rootCaption, people);
}

// Text is trimmed here, once for both dialogs, so a name of blanks alone reaches the check as
// empty.
Warehouses::Warehouse CkglForm::entered() const {
    Warehouses::Warehouse w;
    w.name = tname->text().trimmed();
    w.fzr = tfzr->text().trimmed();
    w.tele = ttele->text().trimmed();
    w.address = taddress->text().trimmed();
    w.note = tnote->text().trimmed();
    w.isDefault = chkDefault->isChecked();
    w.pos = chkPos->isChecked();
    w.nameList = chkTree->nameList();
    w.numberList = chkTree->numberList();
    return w;
}

TF_Ckgl_Add::TF_Ckgl_Add(QWidget* parent) : CkglForm(QStringLiteral("选择操作员"), parent) {
    setObjectName(QStringLiteral("TF_Ckgl_Add"));
    setWindowTitle(QStringLiteral("增加仓库"));
}

// Wipes what an earlier use left in the fields and reads the operators afresh.
void TF_Ckgl_Add::FormActivate() {
    for (QLineEdit* e : {tname, tfzr, ttele, taddress, tnote}) e->clear();
    chkDefault->setChecked(false);
    chkPos->setChecked(false);
    fillOperators();
    tname->setFocus();
}

bool TF_Ckgl_Add::saveValue() {
    const Warehouses::Warehouse w = entered();
    // The check comes before anything is written; its refusal travels back to btnSaveClick as
    // false.
    if (!Warehouses::CheckWarehouse(w)) return false;
    Warehouses::AddWarehouse(w);
    return true;
}

TF_Ckgl_Add* F_Ckgl_Add() { return Kept<TF_Ckgl_Add>::get(); }

#include "moc_Ckgl_Add.cpp"
