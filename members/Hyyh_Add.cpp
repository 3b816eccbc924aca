/*
 * Collects one discount mode and passes it to Members::AddMode, or to Members::ModifyMode when
 * `editing` holds a mode. The chosen kind decides which input panel or button is visible, while
 * saving reads all the inputs whatever is shown. The edit form derives from this one, runs the
 * same FormActivate and then fills in the stored values. For the gift kind, closing with success
 * also leaves "zs" in Comm::argExtra for the opener.
 */
#include "members/Hyyh_Add.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Hyyh_Add::TF_Hyyh_Add(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hyyh_Add"));
    setWindowTitle(QStringLiteral("优惠方式设置"));
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tname->setMaxLength(32);
    KeyFilter::Install(tname);
    comZl = ui.make<QComboBox>("comZl");
    lblName = ui.row(QStringLiteral("优惠名称："), tname);
    ui.row(QStringLiteral("优惠种类："), comZl);
    tyh1 = ui.make<NumberEdit>("tyh1");
    tyh1->setDecimals(2);
    tyh2 = ui.make<NumberEdit>("tyh2");
    tyh2->setMaxLength(8);
    tyh3 = ui.make<NumberEdit>("tyh3");
    tyh3->setMaxLength(9);
    pnlYh1 = ui.line({new QLabel(QStringLiteral("实际存款=所存金额 X "), this), tyh1});
    pnlYh1->setObjectName(QStringLiteral("pnlYh1"));
    pnlYh23 = ui.line({new QLabel(QStringLiteral("累计消费"), this), tyh2,
                       new QLabel(QStringLiteral("转换现金"), this), tyh3});
    pnlYh23->setObjectName(QStringLiteral("pnlYh23"));
    btnCzzs = ui.make<QPushButton>("btnCzzs");
    btnCzzs->setText(QStringLiteral("充值赠送金额设置"));
    btnCzzs->setAutoDefault(false);
    ui.add(pnlYh1);
    ui.add(pnlYh23);
    ui.add(btnCzzs);
    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    // QComboBox emits activated only for a choice by the user. FormActivate and the edit form can
    // therefore set the index without resetting the values or raising the prompt in comZlChange.
    Guarded::connect(comZl, &QComboBox::activated, this, &TF_Hyyh_Add::comZlChange);
    Guarded::connect(btnCzzs, &QPushButton::clicked, this, &TF_Hyyh_Add::btnCzzsClick);
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Hyyh_Add::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The combo index is the kind itself, so the items must be added in the order of the enum values.
// An empty combo has index -1, which max turns into 0.
Members::ModeKind TF_Hyyh_Add::kind() const {
    return static_cast<Members::ModeKind>(std::max(0, comZl->currentIndex()));
}

void TF_Hyyh_Add::showPanel() {
    pnlYh1->setVisible(kind() == Members::ModeKind::Deposit);
    pnlYh23->setVisible(kind() == Members::ModeKind::ConsumptionToCash);
    btnCzzs->setVisible(kind() == Members::ModeKind::TopUpGifts);
}

// Also clears `editing`, which makes the next save an add; a derived form that edits has to keep
// the value and put it back.
void TF_Hyyh_Add::FormActivate() {
    m_exists = false;
    editing.clear();
    btnSave->setEnabled(true);
    comZl->clear();
    for (auto k :
         {Members::ModeKind::Deposit, Members::ModeKind::ConsumptionToCash, Members::ModeKind::TopUpGifts})
        comZl->addItem(Members::ModeKindCaption(k));
    comZl->setEnabled(true);
    comZl->setCurrentIndex(0);
    tname->clear();
    tyh1->setValue(1);
    tyh2->setValue(0);
    tyh3->setValue(0);
    showPanel();
    tname->setFocus();
}

void TF_Hyyh_Add::comZlChange() {
    btnSave->setEnabled(true);
    m_exists = false;
    tyh1->setValue(1);
    tyh2->setValue(0);
    tyh3->setValue(0);
    showPanel();
    if (kind() == Members::ModeKind::TopUpGifts && Members::TopUpGiftModeExists()) {
        Prompt::Info(QStringLiteral("充值赠送只能增加一次！"));
        btnSave->setEnabled(false);
        // With saving disabled, this flag is what lets btnCzzsClick lead straight to the gift
        // rules.
        m_exists = true;
    }
}

void TF_Hyyh_Add::onSaveKey() {
    // The key calls the handler directly, not through the button, so the disabled state has to be
    // tested here.
    if (btnSave->isEnabled()) btnSaveClick();
}

void TF_Hyyh_Add::btnSaveClick() {
    Members::ModeInput in;
    in.name = tname->text();
    in.kind = kind();
    in.factor = tyh1->value();
    in.consumption = tyh2->value();
    in.cash = tyh3->value();
    try {
        if (editing.isEmpty())
            Members::AddMode(in);
        else
            Members::ModifyMode(editing, in);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        // A refusal leaves the dialog open with the input as typed, and argExtra is not touched.
        return;
    }
    if (in.kind == Members::ModeKind::TopUpGifts) Comm::argExtra = QStringLiteral("zs");
    accept();
}

// If no gift mode exists yet it must be saved first, and btnSaveClick then sets "zs" and closes.
// If one exists, the form closes with "zs" and saves nothing.
void TF_Hyyh_Add::btnCzzsClick() {
    if (!m_exists) {
        btnSaveClick();
        return;
    }
    Comm::argExtra = QStringLiteral("zs");
    accept();
}

TF_Hyyh_Add* F_Hyyh_Add() { return Kept<TF_Hyyh_Add>::get(); }

#include "moc_Hyyh_Add.cpp"
