/*
 * Covers the batch top-up, where one typed amount is credited to the ticked members, each under a
 * document number of its own. Ticks are made by mouse clicks on the grid or with F2 for the whole
 * list, and F5 runs the batch from the top row down. The tests then compare balances, top-up
 * records and the cash book, including a batch that breaks off halfway. Members start with a
 * balance of 10, so an expected balance is 10 plus the amounts credited.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <memory>

#include "core/database/InstallSettings.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "members/Hyxf_pl.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Three members (newest first in the grid: 100004, 100003, 100002); 100003 has a deposit factor of 1.2,
// which a batch does not apply.
class Hyxf_plTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // A fixed clock keeps the dates and the numbers built from them independent of the day of
        // the run.
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
        exec(
            "INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) VALUES "
            "('100002', '存款优惠1.2', 0, 1.2, 0, 0)");
        // Only 100003 is put on mode 100002 with the factor 1.2; the other two take mode 100001.
        for (const char* sn : {"100002", "100003", "100004"})
            exec(
                "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_zhje, hy_jf, hy_zjf, "
                "hy_mobile) "
                "VALUES (?, ?, ?, '100002', ?, 10, 0, 0, '')",
                {sn, QStringLiteral("C") + sn, QStringLiteral("会员") + sn,
                 QString::fromLatin1(sn) == "100003" ? "100002" : "100001"});
        ui = std::make_unique<UiScript>();
    }
    void TearDown() override {
        ui.reset();
        KitFixture::TearDown();
    }
    // A click on the tick cell of a grid row, as a person ticks it.
    static void tick(TF_Hyxf_pl* w, int row) {
        QTableView* view = w->cxGrid1->view();
        // The click goes to the viewport, because that is the widget that receives a table's mouse
        // events and visualRect() is given in its coordinates. Column 0 holds the tick.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view->visualRect(view->model()->index(row, 0)).center());
    }
    static double balance(const char* sn) {
        return num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {sn});
    }
    std::unique_ptr<UiScript> ui;
};

TEST_F(Hyxf_plTest, ThreeTickedMembersAreCreditedOneByOneWithTheirOwnNumbers) {
    TF_Hyxf_pl* w = F_Hyxf_pl();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(w->cxGrid1->footerText("hy_bh"), QStringLiteral("记录数：3"));
    p.press(Qt::Key_F2);  // 全选: every member
    EXPECT_TRUE(w->chkAll->isChecked());
    EXPECT_EQ(w->ticked().size(), 3);
    // With every row ticked, F2 works the other way and clears them.
    p.press(Qt::Key_F2);
    EXPECT_TRUE(w->ticked().isEmpty());
    for (int row : {0, 1, 2}) tick(w, row);
    tick(w, 0);
    tick(w, 0);  // off and on again
    p.type("edtJe", "100");
    p.type("edtNote", "周年庆");
    ui->enter(QStringLiteral("共有3个会员卡续费成功！"));
    p.press(Qt::Key_F5);
    EXPECT_FALSE(w->isVisible());
    // 10 + 100 for all three. With the factor of 1.2 applied, 100003 would stand at 130.
    for (const char* sn : {"100002", "100003", "100004"}) EXPECT_DOUBLE_EQ(balance(sn), 110) << sn;
    // DISTINCT makes this fail if two members shared a document number.
    EXPECT_EQ(count("SELECT count(DISTINCT gl_djh) FROM jxc_hyxf WHERE xf_xj = 100 AND xf_note = '周年庆'"),
              3);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE xj_kmmc = '现金' AND xj_je = 100"), 3);
    // The cash book keeps a running total: 100, 200, then 300 on the last row.
    EXPECT_DOUBLE_EQ(num("SELECT xj_ljje FROM jxc_xjyh ORDER BY id DESC LIMIT 1"), 300);
    EXPECT_TRUE(ui->finished());
}

TEST_F(Hyxf_plTest, ZeroOrNegativeAmountsAreRefused) {
    TF_Hyxf_pl* w = F_Hyxf_pl();
    w->FormActivate();
    Person p(w);
    tick(w, 0);
    // Both values go through the same window, so a refusal must leave it open and the tick in
    // place for the next try.
    for (const char* typed : {"0", "-50"}) {
        p.type("edtJe", QString::fromLatin1(typed));
        ui->enter(QStringLiteral("储值金额不能为零或负数！"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui->finished()) << typed;
    }
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
}

TEST_F(Hyxf_plTest, AFaultAtTheSecondMemberKeepsTheFirstAndLeavesTheRestTicked) {
    // The database is made to reject updates of 100003 alone. In grid order it comes second, after
    // 100004 and before 100002.
    TestDb::RefuseWrites(QStringLiteral("no_topup"), QStringLiteral("jxc_hyxx"), QStringLiteral("UPDATE"),
                         QStringLiteral("OLD.hy_sn = '100003'"));
    TF_Hyxf_pl* w = F_Hyxf_pl();
    w->FormActivate();
    Person p(w);
    p.press(Qt::Key_F2);
    p.type("edtJe", "50");
    ui->info();  // the database's refusal, under "系统提示"
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    // The block is lifted before the second run, which has to get through 100003 this time.
    TestDb::DropRefusal(QStringLiteral("no_topup"), QStringLiteral("jxc_hyxx"));
    EXPECT_DOUBLE_EQ(balance("100004"), 60);
    // The batch stops at the fault: 100003 is unchanged and 100002, behind it, was never reached.
    EXPECT_DOUBLE_EQ(balance("100003"), 10);
    EXPECT_DOUBLE_EQ(balance("100002"), 10);
    // One record for 100004 and none for 100003, so the failing member's top-up leaves nothing
    // half written.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh LIKE 'XF%'"), 1);
    // The credited member lost its tick: running the batch again credits only the other two.
    EXPECT_EQ(w->ticked(), (QStringList{"100003", "100002"}));
    ui->enter(QStringLiteral("共有2个会员卡续费成功！"));
    p.press(Qt::Key_F5);
    // Still 10 + 50; a second credit would show 110.
    EXPECT_DOUBLE_EQ(balance("100004"), 60);
    EXPECT_DOUBLE_EQ(balance("100003"), 60);
}

TEST_F(Hyxf_plTest, TwoBatchWindowsKeepTheirOwnTicks) {
    // Built directly rather than through F_Hyxf_pl(), so that two windows exist side by side.
    TF_Hyxf_pl first, second;
    first.show();
    second.show();
    first.FormActivate();
    tick(&first, 0);
    second.FormActivate();  // another operator opens a batch: the first keeps its tick
    tick(&second, 2);
    EXPECT_EQ(first.ticked(), QStringList{"100004"});
    EXPECT_EQ(second.ticked(), QStringList{"100002"});
    Person p(&first);
    p.type("edtJe", "20");
    ui->enter(QStringLiteral("共有1个会员卡续费成功！"));
    p.press(Qt::Key_F5);
    EXPECT_DOUBLE_EQ(balance("100004"), 30);
    // 100002 is ticked in the second window only, and the first window's batch must not touch it.
    EXPECT_DOUBLE_EQ(balance("100002"), 10);
}

TEST_F(Hyxf_plTest, TheBatchsMessagesShareOneNumber) {
    SmsGatewayStub stub;
    QSettings(InstallSettings::filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("SmsGateway/Host"), QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    // The fixture leaves the mobiles empty, and a message needs one. Appending the serial gives
    // each member a different number, for example 1380000100003.
    exec("UPDATE jxc_hyxx SET hy_mobile = '1380000' || hy_sn WHERE hy_sn <> '100001'");
    Comm::csSms = QStringLiteral("1");
    Comm::smsUser = QStringLiteral("shop01");
    Comm::smsPwd = QStringLiteral("pw");
    Comm::smsSign = QStringLiteral("小店");
    Comm::smsCznote = QStringLiteral("{hyname}充值{czje}，余额{czkje}");
    TF_Hyxf_pl* w = F_Hyxf_pl();
    w->FormActivate();
    Person p(w);
    p.press(Qt::Key_F2);
    p.type("edtJe", "100");
    ui->enter(QStringLiteral("共有3个会员卡续费成功！"));
    p.press(Qt::Key_F5);
    EXPECT_EQ(stub.requests().size(), 3);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy"), 3);
    // The messages share one number for the batch, unlike the top-up records, which get one per
    // member.
    EXPECT_EQ(count("SELECT count(DISTINCT gl_djh) FROM jxc_smshy"), 1);
    // {czje} is the 100 typed and {czkje} the balance after the credit, 10 + 100 = 110.
    EXPECT_EQ(text("SELECT sms_note FROM jxc_smshy WHERE hy_sn = '100003'"),
              QStringLiteral("会员100003充值100，余额110【小店】"));
}

}  // namespace
