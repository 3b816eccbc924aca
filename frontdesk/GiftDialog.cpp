/*
 * Takes a quantity of one gift and either redeems it against a member's points or changes an
 * earlier redemption, as fixed at construction. The caller fills the Comm arguments before showing
 * the window; FormActivate loads the display from them and btnOKClick reads them again, so they
 * must not change while it is open. The window closes as accepted only after the write has gone
 * through.
 */
#include "frontdesk/GiftDialog.h"

#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/posting/GiftRedemption.h"
#include "core/state/CommArgs.h"
#include "kit/GoodsInfoBox.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

GiftDialog::GiftDialog(const char* name, bool changing, QWidget* parent)
    : FormBase(parent), m_changing(changing) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("赠品管理"));
    FormBuilder ui(this);
    m_info = std::make_unique<GoodsInfoBox>(ui);
    tsl = ui.make<NumberEdit>("tsl");
    // Redeemed quantities are whole numbers.
    tsl->setDecimals(0);
    // Nine characters keep the number well inside qint64 and exact as a double.
    tsl->setMaxLength(9);
    ui.row(QStringLiteral("赠送数量："), tsl);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &GiftDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

GiftDialog::~GiftDialog() = default;

void GiftDialog::FormActivate() {
    m_info->show(Comm::argGoodsSn);
    m_points = Comm::ReadGiftGoods(Comm::argGoodsSn).pointsPerUnit;
    // A change starts from the old quantity, a new redemption from 1.
    tsl->setValue(m_changing ? Comm::argResult.toDouble() : 1);
    tsl->setFocus();
    tsl->selectAll();
}

void GiftDialog::btnOKClick() {
    tsl->takeTyped();
    const auto quantity = static_cast<qint64>(tsl->value());
    if (quantity < 0) {
        Prompt::Info(Comm::kGiftNegativeText);
        return;
    }
    // Read afresh on each confirmation, so points spent since the window opened are noticed.
    const double points = Comm::MemberPoints(Comm::argMode);
    try {
        if (m_changing) {
            if (static_cast<double>(quantity) * m_points > points) {
                Prompt::Info(Comm::kGiftChangePointsShortText);
                return;
            }
            Comm::ChangeGiftRedemption(Comm::argSource.toLongLong(), quantity);
        } else {
            // Three units at 200 points need 600, so a member with 500 is stopped; exactly 600 is
            // enough.
            if (static_cast<double>(quantity) * m_points > points) {
                Prompt::Info(Comm::kGiftPointsShortText);
                return;
            }
            const Comm::GiftGoods gift = Comm::ReadGiftGoods(Comm::argGoodsSn);
            // Checked first because the stock question below needs a warehouse to count in.
            if (gift.warehouse.isEmpty()) {
                Prompt::Info(Comm::kGiftNoWarehouseText);
                return;
            }
            // Asked before the transaction: no question is ever open inside one.
            if (static_cast<double>(quantity) > Comm::GiftStock(Comm::argGoodsSn, gift.warehouse) &&
                !Prompt::Ask(QStringLiteral("仓库中的赠品数量不足，继续兑换吗？")))
                return;
            Comm::RedeemGift(Comm::argMode, Comm::argGoodsSn, quantity);
        }
    } catch (const Comm::Refusal& r) {
        // The window stays open after a refusal, so the quantity can be corrected and confirmed
        // again.
        Prompt::Info(r.message());
        return;
    }
    accept();
}

#include "moc_GiftDialog.cpp"
