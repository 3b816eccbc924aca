#include "frontdesk/GiftDialog.h"

#include <QLabel>
#include <QPushButton>

#include "core/CommArgs.h"
#include "core/CommErrors.h"
#include "core/DBO.h"
#include "core/GiftRedemption.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

const char* const kGiftFields[8] = {"g_sn",   "g_name",     "gg_name", "dw_name",
                                    "g_sccs", "color_name", "g_kc",    "g_bz"};

}  // namespace

GiftDialog::GiftDialog(const char* name, bool changing, QWidget* parent)
    : FormBase(parent), m_changing(changing) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("赠品管理"));
    FormBuilder ui(this);
    FormBuilder info = ui.group("grpGoods", QStringLiteral("商品信息"));
    FormGrid g = info.grid(2);
    const QString captions[8] = {QStringLiteral("商品编号："), QStringLiteral("商品名称："),
                                 QStringLiteral("规格型号："), QStringLiteral("单        位："),
                                 QStringLiteral("生产厂商："), QStringLiteral("颜        色："),
                                 QStringLiteral("当前库存："), QStringLiteral("备        注：")};
    for (int i = 0; i < 8; ++i) {
        m_fields[i] = info.make<QLabel>(kGiftFields[i]);
        m_fields[i]->setMinimumWidth(150);
        g.pair(captions[i], m_fields[i]);
    }
    tsl = ui.make<NumberEdit>("tsl");
    // Redeemed quantities are whole numbers.
    tsl->setDecimals(0);
    tsl->setMaxLength(9);
    ui.row(QStringLiteral("赠送数量："), tsl);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &GiftDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void GiftDialog::FormActivate() {
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT g_sn, g_name, gg_name, dw_name, g_sccs, color_name, g_kc, g_bz FROM jxc_goods "
                       "WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {Comm::argGoodsSn});
    for (int i = 0; i < 8; ++i)
        m_fields[i]->setText(r.isEmpty() ? QString() : r.text(0, QString::fromLatin1(kGiftFields[i])));
    m_points = Comm::ReadGiftGoods(Comm::argGoodsSn).pointsPerUnit;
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
    const double points = Comm::MemberPoints(Comm::argMode);
    try {
        if (m_changing) {
            if (static_cast<double>(quantity) * m_points > points) {
                Prompt::Info(Comm::kGiftChangePointsShortText);
                return;
            }
            Comm::ChangeGiftRedemption(Comm::argSource.toLongLong(), quantity);
        } else {
            if (static_cast<double>(quantity) * m_points > points) {
                Prompt::Info(Comm::kGiftPointsShortText);
                return;
            }
            const Comm::GiftGoods gift = Comm::ReadGiftGoods(Comm::argGoodsSn);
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
        Prompt::Info(r.message());
        return;
    }
    accept();
}

#include "moc_GiftDialog.cpp"
