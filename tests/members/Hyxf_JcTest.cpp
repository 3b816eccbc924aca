/*
 * Covers buying further uses for a member's count card. Lines are gathered in a scratch list,
 * charged together in one window, and on payment written to the card lines, their log, the top-up
 * record, the cash book and the operation log, while the member's total of uses rises. The fixture
 * opens the window for one member; addLine queues the add dialog and presses the button itself,
 * whereas charge only queues the payment window and needs a click on btnSave after it. A cancelled
 * charge must leave the tables and the scratch list as they were.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTabWidget>
#include <memory>

#include "core/database/InstallSettings.h"
#include "core/state/CommArgs.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hycs_Add.h"
#include "kit/doc/QuickPicker.h"
#include "members/Hygl.h"
#include "members/Hyxf_Jc.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Member 100002 ("C001", 张三) holds one count-card line of the car wash with 3 uses; goods S01 is the
// car wash, S02 the waxing.
class Hyxf_JcTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The member's hy_cs of 3 agrees with the 3 uses on the card line inserted below; the
        // expected totals in the tests start from it.
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, "
            "hy_zhje, "
            "hy_cs) VALUES ('100002', 'C001', '张三', 'ZS', '13800000001', '100001', '100001', 1, 30, 3)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jy) VALUES ('S01', '洗车', 'XC', '次', "
            "0), "
            "('S02', '打蜡', 'DL', '次', 0)");
        exec(
            "INSERT INTO jxc_hycs (hy_sn, g_sn, hc_rq, hc_cs, hc_je, a_name) VALUES ('100002', 'S01', "
            "'2024-01-01 10:00:00', 3, 30, 'admin')");
        ui = std::make_unique<UiScript>();
        w = F_Hyxf_Jc();
        // The serial is set before FormActivate so that the window comes up on this member.
        w->hySn = QStringLiteral("100002");
        w->FormActivate();
        person = std::make_unique<Person>(w);
    }
    void TearDown() override {
        // The Person works on the window, so it is dropped first, then the script, and the base
        // fixture last.
        person.reset();
        ui.reset();
        KitFixture::TearDown();
    }
    // A scratch line of the goods whose short code is `code`, through the add dialog.
    void addLine(const QString& code, const QString& uses, const QString& amount) {
        // The strings are copied into the lambda, since the dialog opens only with the click at
        // the end.
        ui->modal(QStringLiteral("TF_Hycs_Add"), [=](QDialog& d) {
            Person l(&d);
            l.type(QStringLiteral("edtSpbh"), code);
            // The typed code narrows the picker and pick() takes the goods from it; without this
            // step the line would have a code but no chosen goods.
            F_Hycs_Add()->pnlGoods->pick();
            l.type(QStringLiteral("edtCs"), uses);
            l.tab();
            l.type(QStringLiteral("edtJe"), amount);
            l.tab();
            l.press(Qt::Key_F5);
            return d.result();
        });
        person->click(QStringLiteral("btnAdd"));
    }
    // The charge window: the amount it asks for, then paid in cash (or closed with Esc).
    void charge(QString* asked, bool pay) {
        // The capture copies the pointer, not the string: the caller's QString must stay alive
        // until the save click has opened the window and filled it.
        ui->modal(QStringLiteral("TF_Hygl_Sf"), [=](QDialog& d) {
            Person c(&d);
            *asked = c.shown(QStringLiteral("lblYsje"));
            c.press(pay ? Qt::Key_F5 : Qt::Key_Escape);
            return d.result();
        });
    }
    static int uses() { return count("SELECT hy_cs FROM jxc_hyxx WHERE hy_sn = '100002'"); }

    std::unique_ptr<UiScript> ui;
    std::unique_ptr<Person> person;
    TF_Hyxf_Jc* w = nullptr;
};

TEST_F(Hyxf_JcTest, TwoLinesAreChargedTogetherAndAddedBesideTheOldOnes) {
    EXPECT_EQ(person->shown("lblBh"), "C001");
    EXPECT_EQ(w->gridHycs->rowCount(), 1);
    person->click(QStringLiteral("btnNew"));
    ASSERT_EQ(w->pageControl->currentIndex(), 1);
    // The codes are typed in lower case although the goods carry XC and DL, so the lookup has to
    // ignore case.
    addLine("xc", "10", "100");
    addLine("dl", "5", "60");
    ASSERT_EQ(w->gridTmp->rowCount(), 2);

    QString asked;
    charge(&asked, false);  // cancelled: nothing written, the lines stay
    person->click(QStringLiteral("btnSave"));
    // 100 for the washes plus 60 for the waxing, asked for as one sum.
    EXPECT_EQ(asked, "160");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycs"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_EQ(w->gridTmp->rowCount(), 2);

    // The lines kept after the cancel are charged again without being retyped.
    charge(&asked, true);
    person->click(QStringLiteral("btnSave"));
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w->pageControl->currentIndex(), 0);
    EXPECT_EQ(w->gridHycs->rowCount(), 3) << "new lines beside the old one of the same goods";
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycs WHERE hy_sn = '100002' AND g_sn = 'S01'"), 2);
    // The 3 uses held before, plus 10 and 5 from the two new lines.
    EXPECT_EQ(uses(), 3 + 15);
    const DBO::Rows log = DBO::OpenSelectSql("SELECT * FROM jxc_hycsjl ORDER BY id");
    ASSERT_EQ(log.count(), 2);
    // One save is one document, so both log rows carry the same JC number.
    EXPECT_EQ(log.text(0, "gl_djh"), log.text(1, "gl_djh"));
    EXPECT_TRUE(log.text(0, "gl_djh").startsWith("JC"));
    EXPECT_EQ(log.integer(1, "hc_cs"), 5);
    const DBO::Rows xf = DBO::OpenSelectSql("SELECT * FROM jxc_hyxf");
    ASSERT_EQ(xf.count(), 1);
    EXPECT_DOUBLE_EQ(xf.num(0, "xf_je"), 160);
    EXPECT_DOUBLE_EQ(xf.num(0, "xf_xj"), 160);
    EXPECT_EQ(xf.text(0, "xf_zt"), "计次卡续费");
    // The top-up record leaves its document number empty, so it can't be joined to the log rows
    // through gl_djh.
    EXPECT_EQ(xf.text(0, "gl_djh"), "");
    // A full date and time such as "2024-01-01 10:00:00" has 19 characters; a bare date would have
    // 10.
    EXPECT_EQ(xf.text(0, "xf_rq").size(), 19);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE xj_dlx = '计次卡续费' AND xj_je = 160"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '100002'"), 30) << "no stored value";
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '会员计次续费：C001'"), 1);

    // The next top-up starts from no lines.
    person->click(QStringLiteral("btnNew"));
    EXPECT_EQ(w->gridTmp->rowCount(), 0);
}

TEST_F(Hyxf_JcTest, FreeLinesSkipTheChargeWindowAndSavingWithoutLinesDoesNothing) {
    person->click(QStringLiteral("btnNew"));
    person->click(QStringLiteral("btnSave"));  // no lines: nothing, no question
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log"), 0);

    addLine("xc", "2", "0");
    person->click(QStringLiteral("btnSave"));
    // No charge window was queued for the free line, so the save has to finish without one.
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(uses(), 5);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycsjl"), 1);
    // The top-up record is still written, with its amount and the payment columns adding up to 0;
    // the cash book below gets its entry as well.
    EXPECT_DOUBLE_EQ(num("SELECT xf_je + xf_xj + xf_xyk + xf_zlje FROM jxc_hyxf"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE xj_dlx = '计次卡续费'"), 1);
}

TEST_F(Hyxf_JcTest, TheMessageKeepsTheTemplatesOtherPlaceholders) {
    SmsGatewayStub stub;
    // The gateway address is pointed at the stub's port on this machine before the save, which is
    // when the message goes out.
    QSettings(InstallSettings::filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("SmsGateway/Host"), QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    Comm::csSms = "1";
    Comm::smsUser = "shop01";
    Comm::smsPwd = "pw";
    Comm::smsCznote = QStringLiteral("{hyname}({hybh})充值{czje}元，余额{czkje}元。");
    person->click(QStringLiteral("btnNew"));
    addLine("xc", "10", "100");
    QString asked;
    charge(&asked, true);
    person->click(QStringLiteral("btnSave"));
    EXPECT_TRUE(ui->finished());
    // Name and card number are filled in, but {czje} and {czkje} stay as literal text. The
    // sentence with 100 yuan and 10 uses is appended, then the sign in brackets, which is empty
    // because the test sets none.
    EXPECT_EQ(value("SELECT sms_note FROM jxc_smshy"),
              "张三(C001)充值{czje}元，余额{czkje}元。您的计次续费金额为：100元，续费次数为：10。【】");
}

TEST_F(Hyxf_JcTest, TheMemberListOpensItForTheCurrentMember) {
    // This test acts in the member list, so the Person bound to the count-card window is given up
    // first.
    person.reset();
    TF_Hygl* list = F_Hygl();
    list->FormActivate();
    Person p(list);
    ASSERT_TRUE(list->cxGrid1->locate("hy_sn", "100002"));
    ui->modal(QStringLiteral("TF_Hyxf_Jc"), [](QDialog& d) {
        // The list must hand over the serial before it shows the window; the check runs while the
        // window is open.
        EXPECT_EQ(static_cast<TF_Hyxf_Jc&>(d).hySn, "100002");
        return 0;
    });
    p.click(QStringLiteral("btnJcxf"));
    EXPECT_TRUE(ui->finished());
}

}  // namespace
