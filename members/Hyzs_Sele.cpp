/*
 * Edits one top-up gift rule: the amount paid in, the gift, how the gift is given and the monthly
 * part. Comm::argMode decides between a new rule and the one in `editing`, and it is read both at
 * activation and at saving, so the opener must hold it for the whole showing. The monthly field is
 * visible only for modes other than the first.
 */
#include "members/Hyzs_Sele.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "members/CardRules.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Hyzs_Sele::TF_Hyzs_Sele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hyzs_Sele"));
    setWindowTitle(QStringLiteral("充值赠送设置"));
    FormBuilder ui(this);
    // Made in the order shown: Enter walks the fields in the order they were made.
    hs_czje = ui.make<NumberEdit>("hs_czje");
    hs_zsje = ui.make<NumberEdit>("hs_zsje");
    comZsfs = ui.make<QComboBox>("comZsfs");
    // Added in the order 0, 1, 2, so the combo index is the mode number. The same number is loaded
    // from hs_zsfs and handed on as in.mode, with no mapping between.
    for (int mode = 0; mode < 3; ++mode) comZsfs->addItem(Members::GiftModeCaption(mode));
    hs_myje = ui.make<NumberEdit>("hs_myje");
    const auto yuan = [this] { return new QLabel(QStringLiteral("元"), this); };
    ui.row(QStringLiteral("充值："), hs_czje, yuan());
    ui.row(QStringLiteral("赠送："), hs_zsje, yuan());
    ui.row(QStringLiteral("赠送方式："), comZsfs);
    lblMyje = ui.row(QStringLiteral("每月赠送："), hs_myje, yuan());
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(comZsfs, &QComboBox::currentIndexChanged, this, &TF_Hyzs_Sele::comZsfsChange);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Hyzs_Sele::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Everything is zeroed before the mode is looked at, so an add, or a rule whose row is no longer
// there, starts from zeros and not from the values of the last showing.
void TF_Hyzs_Sele::FormActivate() {
    for (NumberEdit* n : {hs_czje, hs_zsje, hs_myje}) {
        Comm::ApplyAmountFormat(n);
        n->setValue(0);
    }
    comZsfs->setCurrentIndex(0);
    if (Comm::argMode == QLatin1String("modi")) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT hs_czje, hs_zsje, hs_zsfs, hs_myje FROM jxc_hyczzs WHERE id = ?"),
            {editing});
        if (!r.isEmpty()) {
            hs_czje->setValue(r.num(0, QStringLiteral("hs_czje")));
            hs_zsje->setValue(r.num(0, QStringLiteral("hs_zsje")));
            comZsfs->setCurrentIndex(r.integer(0, QStringLiteral("hs_zsfs")));
            hs_myje->setValue(r.num(0, QStringLiteral("hs_myje")));
        }
    }
    // currentIndexChanged fires only when the index really changes. For a rule with mode 0 the
    // combo stays at 0 and no signal comes, so the monthly row would keep the visibility it had.
    comZsfsChange();
    hs_czje->setFocus();
}

// Only hides the row and its caption; the number stays in the field, so going from mode 1 to 0 and
// back brings the typed amount back.
void TF_Hyzs_Sele::comZsfsChange() {
    const bool monthly = comZsfs->currentIndex() != 0;
    lblMyje->setVisible(monthly);
    hs_myje->setVisible(monthly);
}

void TF_Hyzs_Sele::btnOKClick() {
    Members::GiftRuleInput in;
    in.topUp = hs_czje->value();
    in.gift = hs_zsje->value();
    in.mode = std::max(0, comZsfs->currentIndex());
    in.monthly = hs_myje->value();
    try {
        // An add passes 0 and not `editing`, so an id left there cannot turn it into a change of
        // that rule.
        Members::SaveGiftRule(Comm::argMode == QLatin1String("modi") ? editing : 0, in);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        // The dialog stays open after a refusal so the input can be corrected; accept runs only
        // after a save that went through.
        return;
    }
    accept();
}

TF_Hyzs_Sele* F_Hyzs_Sele() { return Kept<TF_Hyzs_Sele>::get(); }

#include "moc_Hyzs_Sele.cpp"
