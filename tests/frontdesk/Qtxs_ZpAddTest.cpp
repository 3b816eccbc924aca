// Gifts redeemed for points at the counter: the member's gift page and the redemption dialogs, driven
// by keys and read back from the database.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <memory>

#include "core/posting/CommStock.h"
#include "core/posting/GiftRedemption.h"
#include "core/state/CommClock.h"
#include "frontdesk/Qtxs.h"
#include "frontdesk/Qtxs_ZpAdd.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Two members with 100 points; cups at 10 points from the main warehouse, 3 in stock; a gift whose
// warehouse holds no row for it.
class QtxsGiftTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_status, hy_dqrq, hy_jf) VALUES "
            "('200001', 'VIP01', '张三', '100001', '100001', 1, '', 100), "
            "('200002', 'VIP02', '李四', '100001', '100001', 1, '', 100)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_pjjj, g_kc, g_iszp, g_zpjf, g_zpck, g_jy) "
            "VALUES ('ZP1', '水杯', 'SB', '个', 4, 3, 1, 10, '100001', 0), "
            "('ZP2', '雨伞', 'YS', '把', 9, 0, 1, 5, '100001', 0)");
        Comm::AddToStockRow(QStringLiteral("ZP1"), QStringLiteral("100001"), 3, 3, 0, 4);
        ui = std::make_unique<UiScript>();
        w = F_Qtxs();
        w->FormActivate();
        person = std::make_unique<Person>(w);
    }
    void TearDown() override {
        person.reset();
        ui.reset();
        KitFixture::TearDown();
    }
    void showCard(const char* card) {
        person->type("tbh", QLatin1String(card));
        person->press(Qt::Key_Return);
        w->cxPage->setCurrentIndex(1);
    }
    // The gift dialog answered by typing `quantity` and F5 (a refused one then leaves with Esc).
    void quantity(const char* dialog, const char* typed, bool refused = false) {
        ui->modal(QLatin1String(dialog), [typed, refused](QDialog& d) {
            Person p(&d);
            p.type("tsl", QLatin1String(typed));
            p.press(Qt::Key_F5);
            if (refused) p.press(Qt::Key_Escape);
            return d.result();
        });
    }
    static double points(const char* sn) {
        return num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = ?", {QLatin1String(sn)});
    }
    static double stock() {
        return num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'ZP1' AND ck_sn = '100001'");
    }
    std::unique_ptr<UiScript> ui;
    std::unique_ptr<Person> person;
    TF_Qtxs* w = nullptr;
};

TEST_F(QtxsGiftTest, RedeemingAsksWhenStockIsShortAndRefusesShortPoints) {
    showCard("0000");
    ui->info(QStringLiteral("无卡客户不能添加赠品！"));
    person->press(Qt::Key_F4);
    EXPECT_TRUE(ui->finished());

    showCard("VIP01");
    ui->modal("TF_Qtxs_ZpAdd", [this](QDialog& d) {
        auto* add = static_cast<TF_Qtxs_ZpAdd*>(&d);
        // The umbrella has no stock row in its warehouse: not offered.
        EXPECT_EQ(add->Q_Zp->totalRowCount(), 1);
        Person p(&d);
        // 11 cups need 110 points: refused. 5 cups exceed the 3 in stock: asked, "no" keeps all.
        quantity("TF_Qtxs_ZpSele", "11", true);
        ui->info(QStringLiteral("该会员的积分小于兑换商品的积分，不能兑换！"));
        p.click("btnAdd");
        quantity("TF_Qtxs_ZpSele", "5", true);
        ui->esc(QStringLiteral("仓库中的赠品数量不足，继续兑换吗？"));
        p.click("btnAdd");
        EXPECT_EQ(points("200001"), 100);
        // "yes" drives the stock below zero.
        quantity("TF_Qtxs_ZpSele", "5");
        ui->enter(QStringLiteral("仓库中的赠品数量不足，继续兑换吗？"));
        p.click("btnAdd");
        EXPECT_EQ(add->Q_Dtzp->totalRowCount(), 1);
        EXPECT_EQ(add->gridZp->value(0, QStringLiteral("kc_sl")).toDouble(), -2);
        p.press(Qt::Key_Escape);
        return d.result();
    });
    person->press(Qt::Key_F4);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(points("200001"), 50);
    EXPECT_EQ(stock(), -2);
    EXPECT_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'ZP1'"), -2);
    EXPECT_EQ(w->shown.at(QStringLiteral("hy_jf"))->text(), QStringLiteral("50"));
    EXPECT_EQ(w->gridZp->rowCount(), 1);
}

TEST_F(QtxsGiftTest, TheGiftPageChangesAndDeletesForTheMemberWhoRedeemed) {
    Comm::RedeemGift(QStringLiteral("200002"), QStringLiteral("ZP1"), 2);  // 20 points of 李四
    const QString id = value("SELECT id FROM jxc_hyzp");
    showCard("VIP02");
    ASSERT_EQ(w->gridZp->rowCount(), 1);
    // Negative refused; 3 cups take 10 more points.
    quantity("TF_Qtxs_ZpModi", "-1", true);
    ui->info(QStringLiteral("数量不能为负数！"));
    person->press(Qt::Key_F5);
    quantity("TF_Qtxs_ZpModi", "3");
    person->press(Qt::Key_F5);
    EXPECT_EQ(points("200002"), 70);
    EXPECT_EQ(num("SELECT hz_sl FROM jxc_hyzp WHERE id = ?", {id}), 3);
    EXPECT_EQ(w->shown.at(QStringLiteral("hy_jf"))->text(), QStringLiteral("70"));
    // Deleting: "no" keeps it, "yes" gives back the 30 points and the stock.
    ui->esc(QStringLiteral("您确定要删除该赠品信息吗！"));
    person->press(Qt::Key_F6);
    ui->enter(QStringLiteral("您确定要删除该赠品信息吗！"));
    person->press(Qt::Key_F6);
    EXPECT_EQ(points("200002"), 100);
    EXPECT_EQ(stock(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyzp"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_goodslist WHERE gl_flag = 'dh' AND ghs_sn = '200002'"), 3);
    EXPECT_EQ(points("200001"), 100);
    EXPECT_TRUE(ui->finished());
}

TEST_F(QtxsGiftTest, TodaysListChangesAnotherMembersRedemptionForThatMember) {
    Comm::RedeemGift(QStringLiteral("200002"), QStringLiteral("ZP1"), 1);
    showCard("VIP01");
    ui->modal("TF_Qtxs_ZpAdd", [this](QDialog& d) {
        auto* add = static_cast<TF_Qtxs_ZpAdd*>(&d);
        Person p(&d);
        p.type("tKey", "yyy");
        EXPECT_EQ(add->Q_Zp->totalRowCount(), 0);
        p.type("tKey", "sb");
        EXPECT_EQ(add->Q_Zp->totalRowCount(), 1);
        quantity("TF_Qtxs_ZpModi", "0");
        p.click("btnModi");
        p.press(Qt::Key_Escape);
        return d.result();
    });
    person->press(Qt::Key_F4);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(points("200002"), 100);  // 李四 gets back his 10
    EXPECT_EQ(points("200001"), 100);
}

}  // namespace
