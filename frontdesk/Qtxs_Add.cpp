/*
 * Takes the counter's basket to a recorded sale in one fixed chain. Confirming settles the total
 * against the basket sum, checks stock in the chosen warehouse, shows the payment window, asks for
 * the member's password where stored value needs it, and then calls DeskSale::Record. Every early
 * return comes before Record, so backing out at any step leaves no sale recorded here. The payment
 * answer comes back through the shared Comm::argCaller, while the amounts come from the window's
 * tenders().
 */
#include "frontdesk/Qtxs_Add.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include "core/database/CommNumbers.h"
#include "core/database/CommSanitize.h"
#include "core/members/MemberSms.h"
#include "core/posting/CommStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "frontdesk/DeskSale.h"
#include "frontdesk/Qtxs_Add2.h"
#include "frontdesk/Qtxs_Fk.h"
#include "kit/CommCombos.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Posxs_HyPwd.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Qtxs_Add::TF_Qtxs_Add(QWidget* parent)
    : DeskBasketWindow({"TF_Qtxs_Add", QStringLiteral("增加消费"), QStringLiteral("本次消费共积"),
                        QStringLiteral("退出(Esc)"), QStringLiteral("qtxs")},
                       parent) {}

GoodsPicker* TF_Qtxs_Add::picker() const { return F_Qtxs_Add2(); }

void TF_Qtxs_Add::FormActivate() {
    // The caller may read this after a cancelled showing, so a number from an earlier sale must
    // not survive.
    deskSaleNo.clear();
    DeskBasketWindow::FormActivate();
}

void TF_Qtxs_Add::btnOKClick() {
    if (cxGrid1->rowCount() == 0) return;
    thjje->takeTyped();
    double total = thjje->value();
    const double basketSum = DeskSale::BasketTotal(m_memberSn);
    double due = basketSum;
    // Both sides are rounded alike, or rounding alone could look like a discount. With 0 decimals
    // a basket of 99.60 gives due 100, while basketSum stays 99.60 for the record and the message.
    if (Comm::settings.ownTotalDecimals()) {
        total = Comm::RoundAmount(total, Comm::TotalDecimals());
        due = Comm::RoundAmount(due, Comm::TotalDecimals());
    }
    if (total < due && !Prompt::Ask(QStringLiteral("实收金额比应收金额少") +
                                    Comm::NumText(Comm::RoundAmount(due - total, Comm::AmountDecimals())) +
                                    QStringLiteral("元，系统将作为优惠处理，是否继续？")))
        return;
    const QString ckSn = pickWarehouse();
    const QString shortage = Comm::BasketStockShortage(ckSn, m_memberSn);
    // The comma expression shows the message and then yields true, so without issueAtZeroStock a
    // shortage ends the sale whatever the operator does.
    if (!shortage.isEmpty()) {
        // Refused or answered no: the window closes; the basket waits for the next opening to empty it.
        if (Comm::settings.issueAtZeroStock() ? !Prompt::Ask(shortage) : (Prompt::Info(shortage), true)) {
            reject();
            return;
        }
    }

    TF_Qtxs_Fk* pay = F_Qtxs_Fk();
    const QString card = shown[QStringLiteral("hy_bh")]->text();
    pay->setSale(total, shown[QStringLiteral("hy_zhje")]->text(), m_memberSn, !card.isEmpty());
    {
        // The answer has to be read inside this block, while the guard still holds the arguments.
        Comm::ArgGuard args{{Comm::argOrderNo, QString()}, {Comm::argCaller, QString()}};
        Modal::Show(*pay);
        if (Comm::argCaller != QLatin1String("1")) return;
    }
    DeskSale::Sale sale;
    sale.tenders = pay->tenders();
    // A card typed at the counter spends its stored value only with its password.
    if (sale.tenders.stored > 0 && m_hasPassword && !m_passwordChecked) {
        if (MemberPassword::Ask(m_memberSn, card, shown[QStringLiteral("hy_name")]->text()).isEmpty()) return;
        m_passwordChecked = true;
    }
    sale.memberSn = m_memberSn;
    sale.ckSn = ckSn;
    sale.uSn = Comm::CxComboKey(comUser, comUser->currentIndex());
    sale.note = Comm::SanitizeInput(comNote->currentText().trimmed());
    sale.total = total;
    sale.basketSum = basketSum;
    sale.due = due;
    deskSaleNo = DeskSale::Record(sale);
    // Copied at once, because argFlag is shared and later calls may overwrite it.
    const QString points = Comm::argFlag;

    // After the commit: a slow gateway or printer changes nothing in the sale.
    Comm::SendConsumptionSms(m_memberSn, Comm::NumText(basketSum), points);
    Q_Spxf4->close();
    if (chkXp->isChecked()) {
        Report report;
        PosReceipt::Print(report, deskSaleNo, txp->value());
    }
    accept();
}

#include "moc_Qtxs_Add.cpp"
