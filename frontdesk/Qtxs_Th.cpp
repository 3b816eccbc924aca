/*
 * Confirms a member's return at the counter. The basket window underneath supplies the goods list
 * and the fields; the confirm checks the warehouse, the refund amount and the way of refunding in
 * turn, and a failed check shows a message and records nothing. What passes goes to DeskSale as
 * one Return, and the number it gives back is kept for the receipt.
 */
#include "frontdesk/Qtxs_Th.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/posting/CommSales.h"
#include "core/state/CommSettings.h"
#include "frontdesk/DeskSale.h"
#include "frontdesk/Qtxs_Th_Add.h"
#include "kit/CommCombos.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// Sums held as doubles can differ in their last digits; within this margin the amount still counts
// as equal to the goods' total.
constexpr double kAmountSlack = 0.000001;

}  // namespace

TF_Qtxs_Th::TF_Qtxs_Th(QWidget* parent)
    : DeskBasketWindow({"TF_Qtxs_Th", QStringLiteral(" 会员退货"), QStringLiteral("本次退货共退"),
                        QStringLiteral("返回(Esc)"), QStringLiteral("qtxs_th"), true},
                       parent) {}

GoodsPicker* TF_Qtxs_Th::picker() const { return F_Qtxs_Th_Add(); }

void TF_Qtxs_Th::FormActivate() {
    // Cleared on opening, so leaving without a confirmation does not show the number of an earlier
    // return.
    deskReturnNo.clear();
    DeskBasketWindow::FormActivate();
}

void TF_Qtxs_Th::btnOKClick() {
    if (cxGrid1->rowCount() == 0) return;
    const QString ckSn = pickWarehouse();
    if (ckSn.isEmpty()) {
        Prompt::Info(QStringLiteral("请选择仓库！"));
        return;
    }
    thjje->takeTyped();
    double amount = thjje->value();
    const double basketSum = DeskSale::BasketTotal(m_memberSn);
    double most = basketSum;
    if (Comm::settings.ownTotalDecimals()) {
        amount = Comm::RoundAmount(amount, Comm::TotalDecimals());
        // The limit is rounded like the amount. With one decimal, a basket of 99.96 makes the
        // amount 100.0, which the unrounded limit would refuse.
        most = Comm::RoundAmount(most, Comm::TotalDecimals());
        thjje->setValue(amount);
    }
    // Lowered, never raised: more than the goods are worth would pay the member money for nothing.
    if (amount > most + kAmountSlack) {
        Prompt::Info(QStringLiteral("退货金额不能大于商品合计金额！"));
        thjje->setFocus();
        return;
    }
    const bool stored = rbCzk->isChecked();
    // A walk-in has no card: a refund into stored value would credit nobody.
    if (stored && m_memberSn == Comm::kWalkInMemberSn) {
        Prompt::Info(QStringLiteral("无卡客户不能使用储值卡结账！"));
        return;
    }
    DeskSale::Return r;
    r.memberSn = m_memberSn;
    r.ckSn = ckSn;
    r.uSn = Comm::CxComboKey(comUser, comUser->currentIndex());
    r.note = Comm::SanitizeInput(comNote->currentText().trimmed());
    r.amount = amount;
    // The sum as the basket gave it, not the rounded limit used above.
    r.basketSum = basketSum;
    r.storedValue = stored;
    deskReturnNo = DeskSale::RecordReturn(r);
    // After the commit: a printer that fails changes nothing in the return.
    Q_Spxf4->close();
    if (chkXp->isChecked()) {
        Report report;
        PosReceipt::PrintReturn(report, deskReturnNo, txp->value());
    }
    accept();
}

#include "moc_Qtxs_Th.cpp"
