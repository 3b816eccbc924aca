/*
 * Takes one cash movement in a dialog and writes it through Comm::WriteCashEntry. The constructor
 * builds the controls; FormActivate fills them for an opening and copies the kind from
 * Comm::argDocKind into m_flag, so the caller has to set that argument first. btnOKClick, reached
 * by the button or the save key, checks amount, right and cashier, asks for confirmation and
 * accepts the dialog only once the write has gone through.
 */
#include "frontdesk/Posxs_Crk_Add.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/money/CommShift.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Posxs_Crk_Add::TF_Posxs_Crk_Add(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Posxs_Crk_Add"));
    setWindowTitle(QStringLiteral("入款"));
    FormBuilder ui(this);
    lblDjh = ui.make<QLabel>("lblDjh");
    tje = ui.make<NumberEdit>("tje");
    tje->setDecimals(2);
    tje->setMaxLength(9);
    tje->setDisplayPattern(QStringLiteral("￥,0.00;-￥,0.00"));
    comUser = ui.make<QComboBox>("comUser");
    comUser->setMinimumWidth(160);
    ui.row(QStringLiteral("单据号："), lblDjh);
    ui.row(QStringLiteral("金额："), tje);
    ui.row(QStringLiteral("收银员："), comUser);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Posxs_Crk_Add::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Posxs_Crk_Add::FormActivate() {
    // Whatever is not "c" counts as "r", so the later tests of m_flag have just two cases to tell
    // apart.
    m_flag = Comm::argDocKind == QLatin1String("c") ? QStringLiteral("c") : QStringLiteral("r");
    setWindowTitle(m_flag == QLatin1String("c") ? QStringLiteral("出款") : QStringLiteral("入款"));
    lblDjh->setText(Comm::NextCashEntryNo(m_flag));
    Comm::FillOperatorCombo(comUser, QString());
    // On an empty combo the index stays at -1, which btnOKClick catches before it reads the
    // cashier's name.
    comUser->setCurrentIndex(0);
    tje->setValue(0);
    tje->setFocus();
    tje->selectAll();
}

void TF_Posxs_Crk_Add::btnOKClick() {
    // The save key can call this while the amount field still has the focus, so the typed text is
    // taken over before the value is read.
    tje->takeTyped();
    const double amount = tje->value();
    if (amount == 0) {
        Prompt::Info(QStringLiteral("金额不能为0，请重新输入！"));
        tje->setFocus();
        return;
    }
    // The list opens for anybody with the menu right; writing asks for it again.
    if (!Comm::HasRight(QStringLiteral("tjgl"), 18)) {
        Prompt::Info(Comm::NoRightShortText(QStringLiteral("收银员出入款管理")));
        return;
    }
    if (comUser->currentIndex() < 0) {
        Prompt::Info(QStringLiteral("请选择收银员！"));
        return;
    }
    const QString number = lblDjh->text();
    const QString question = m_flag == QLatin1String("r")
                                 ? QStringLiteral("您确认生成入款单吗 ") + number + QStringLiteral("？")
                                 : QStringLiteral("您确认生成出款单 ") + number + QStringLiteral(" 吗？");
    if (!Prompt::Ask(question)) return;
    Comm::CashEntry e;
    e.flag = m_flag;
    e.shownNumber = number;
    e.when = Comm::Clock::todayText();
    e.amount = amount;
    e.cashier = comUser->currentText();
    e.operatorName = Comm::adminName;
    try {
        // A refusal shows its message and leaves the dialog open with the entered amount and
        // cashier, so the user can try again without typing them anew.
        Comm::WriteCashEntry(e);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    accept();
}

TF_Posxs_Crk_Add* F_Posxs_Crk_Add() { return Kept<TF_Posxs_Crk_Add>::get(); }

#include "moc_Posxs_Crk_Add.cpp"
