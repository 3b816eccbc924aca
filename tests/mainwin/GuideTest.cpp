/*
 * Walks the setup guide through its steps: the start choice, the company, the clearing of data,
 * the buttons for basic data and the final choice of window. The tests read w.step() to see
 * whether a click moved on, and the database to see what it changed. What the guide offers depends
 * on two pieces of shared state, the windows registered in Openers and the rights of the role in
 * Comm::roleSn. Questions and windows are queued on ui before the click that raises them.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Login.h"
#include "mainwin/Guide.h"
#include "masterdata/MasterData.h"
#include "platform/FormBase.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

// Stands in for real windows in Openers; its object name is what a script waits for when the guide
// shows it.
class GuideProbe : public FormBase {
public:
    GuideProbe() { setObjectName(QStringLiteral("F_GuideProbe")); }
};

class GuideTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        plantShop();
    }
    // One goods in stock and one document: what each clearing keeps shows.
    static void plantShop() {
        // Emptied first because the clearing test plants the shop again for every option, and
        // leftovers would upset the counts.
        for (const char* table : {"jxc_goods", "jxc_kcsp", "jxc_jhd"})
            exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc) VALUES ('G1', '毛巾', 5)");
        exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('G1', '100001', 5)");
        exec("INSERT INTO jxc_jhd (j_sn, j_jhrq) VALUES ('JH001', '2024-05-01')");
    }
    void TearDown() override {
        // Tests register lambdas that refer to a probe on their own stack, so the registrations
        // must not outlive the test.
        Openers::Clear();
        KitFixture::TearDown();
    }
    // Walks from the start to the clearing step; the company step shows `refusal` when one is given.
    void toClearingStep(TF_Guide& w, const QString& refusal = {}) {
        // Activation resets the guide to step 1, so this walk can also be repeated on a guide that
        // is already further on.
        w.FormActivate();
        Person(&w).tick(w.rUse, true);
        w.btnOK1->click();
        Person(&w).fill(w.tname, QStringLiteral("好邻居超市"));
        // A refusal does not stop the walk: the message is shown, and the guide still reaches step
        // 3 without saving the company.
        if (!refusal.isEmpty()) ui->info(refusal);
        w.btnNext2->click();
        // An ASSERT in a helper only leaves the helper; the calling test goes on with its next
        // line.
        ASSERT_EQ(w.step(), 3);
    }
    // An operator whose role holds no right at all.
    static void loginWithoutRights() {
        // Sixty zeros in each of the seven rights columns, so whichever position a window asks for
        // is denied.
        const QString none(60, QLatin1Char('0'));
        exec(
            "INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) "
            "VALUES ('100009', 'none', ?, ?, ?, ?, ?, ?, ?)",
            {none, none, none, none, none, none, none});
        // Takes effect at once, even for a guide that is already open, so a test can take rights
        // away halfway.
        Comm::roleSn = QStringLiteral("100009");
    }
};

TEST_F(GuideTest, TheFirstStepEndsTheGuideOrMovesOnWithTheCompany) {
    TF_Guide w;
    w.FormActivate();
    EXPECT_EQ(w.step(), 1);
    EXPECT_EQ(w.btnOK1->text(), QStringLiteral("确定"));
    Person(&w).tick(w.rUse, true);
    // The same button ends the guide or moves on, and its caption follows the chosen option.
    EXPECT_EQ(w.btnOK1->text(), QStringLiteral("下一步"));
    w.btnOK1->click();
    EXPECT_EQ(w.step(), 2);
    EXPECT_EQ(w.tname->text(), DBO::QueryValue(QStringLiteral("SELECT c_name FROM jxc_company")));

    // Three blanks count as an empty name. The short name is filled in as well to show that
    // nothing at all is saved, not just the name.
    Person(&w).fill(w.tname, QStringLiteral("   "));
    Person(&w).fill(w.tjc, QStringLiteral("好邻居"));
    w.btnNext2->click();  // an empty name neither saves nor moves on
    EXPECT_EQ(w.step(), 2);
    EXPECT_NE(DBO::QueryValue(QStringLiteral("SELECT c_jc FROM jxc_company")), QStringLiteral("好邻居"));
    Person(&w).fill(w.tname, QStringLiteral(" 好邻居超市 "));
    Person(&w).fill(w.ttele, QStringLiteral("0571-8888"));
    w.btnNext2->click();
    EXPECT_EQ(w.step(), 3);
    const DBO::Rows c = DBO::OpenSelectSql(QStringLiteral("SELECT c_name, c_jc, c_tele FROM jxc_company"));
    // Stored without the blanks typed around it.
    EXPECT_EQ(c.text(0, QStringLiteral("c_name")), QStringLiteral("好邻居超市"));
    // Typed before the refused attempt and saved by the successful one, so a refusal leaves the
    // other fields as they were.
    EXPECT_EQ(c.text(0, QStringLiteral("c_jc")), QStringLiteral("好邻居"));
    EXPECT_EQ(c.text(0, QStringLiteral("c_tele")), QStringLiteral("0571-8888"));

    w.FormActivate();  // every showing starts again at step 1
    EXPECT_EQ(w.step(), 1);
    w.btnOK1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(GuideTest, EachClearingOptionRunsItsRoutineAfterTheQuestion) {
    const struct {
        const char* option;
        // Expected counts after the clearing, starting from one goods with stock 5, one stock row
        // and one document. For rClear3 the goods and its stock row both survive (1, 1), but the
        // summed quantity drops from 5 to 0.
        int goods, stockRows, stockTotal, documents;  // goods: the shop's own
        bool login;
    } cases[] = {
        {"rClear1", 0, 0, 0, 0, true},   // everything
        {"rClear2", 1, 0, 0, 0, false},  // goods and operators kept, stock rows gone
        {"rClear3", 1, 1, 0, 0, false},  // all master data kept, totals zeroed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        plantShop();
        TF_Guide w;
        toClearingStep(w);
        // Found by object name so that the table can name the button.
        auto* option = w.findChild<QRadioButton*>(QString::fromLatin1(c.option));
        option->setChecked(true);
        // The question names what goes.
        const QString question = option->text() + QStringLiteral("\r\n第二步填写的单位信息将保留。\r\n\r\n") +
                                 QStringLiteral("您确定要进行数据清理操做吗？");
        // Answering No first proves that the clearing waits for the question: the step stays at 3
        // and the planted document is still there.
        ui->ask(false, question);
        w.btnNext3->click();
        EXPECT_EQ(w.step(), 3);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 1);
        ui->ask(true, question);
        // Only the first option removes the operators, so only there is a message and a new login
        // expected before step 4.
        if (c.login)
            ui->info(QStringLiteral("数据已清除，只保留admin用户且密码为空，请重新登录！"))
                .modal(QStringLiteral("F_Login"), [](QDialog& d) {
                    static_cast<TF_Login&>(d).btnOK->click();
                    return d.result();
                });
        w.btnNext3->click();
        EXPECT_TRUE(ui->finished());
        EXPECT_EQ(w.step(), 4);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn = 'G1'"), c.goods);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_kcsp"), c.stockRows);
        // SUM over an empty table is NULL; COALESCE turns it into 0, which the rClear1 case relies
        // on.
        EXPECT_EQ(count("SELECT COALESCE(SUM(g_kc), 0) FROM jxc_goods"), c.stockTotal);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), c.documents);
        // The company entered in step 2 stays, whatever was cleared.
        EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT c_name FROM jxc_company ORDER BY id LIMIT 1")),
                  QStringLiteral("好邻居超市"));
    }
}

TEST_F(GuideTest, TheCompanyTypedInStepTwoOutlivesTheDefaultClearingAndTheLoginSaysWhy) {
    TF_Guide w;
    w.FormActivate();
    Person p(&w);
    Person(&w).tick(w.rUse, true);
    p.click("btnOK1");
    p.type("tname", QStringLiteral("好邻居超市"));
    p.type("tjc", QStringLiteral("好邻居"));
    p.type("ttele", QStringLiteral("0571-8888"));
    p.type("taddress", QStringLiteral("文一路8号"));
    p.click("btnNext2");
    ASSERT_EQ(w.step(), 3);
    // The full clearing is preselected, so an operator who just presses on gets this one.
    EXPECT_TRUE(w.rClear1->isChecked());
    // Enter accepts the question here, so its default answer is to go ahead.
    ui->enter(w.rClear1->text() + QStringLiteral("\r\n第二步填写的单位信息将保留。\r\n\r\n") +
              QStringLiteral("您确定要进行数据清理操做吗？"))
        .enter(QStringLiteral("数据已清除，只保留admin用户且密码为空，请重新登录！"))
        .modal(QStringLiteral("F_Login"), [](QDialog& d) {
            static_cast<TF_Login&>(d).btnOK->click();
            return d.result();
        });
    p.click("btnNext3");
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w.step(), 4);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn = 'G1'"), 0);
    const DBO::Rows c = DBO::OpenSelectSql(
        QStringLiteral("SELECT c_name, c_jc, c_tele, c_address FROM jxc_company ORDER BY id"));
    // One company row, so the kept data replaces the default record and is not added beside it.
    ASSERT_EQ(c.count(), 1);
    EXPECT_EQ(c.text(0, QStringLiteral("c_name")), QStringLiteral("好邻居超市"));
    EXPECT_EQ(c.text(0, QStringLiteral("c_jc")), QStringLiteral("好邻居"));
    EXPECT_EQ(c.text(0, QStringLiteral("c_tele")), QStringLiteral("0571-8888"));
    EXPECT_EQ(c.text(0, QStringLiteral("c_address")), QStringLiteral("文一路8号"));
}

TEST_F(GuideTest, SkippingAsksAndOnlyTheAdministratorClears) {
    loginWithoutRights();
    TF_Guide w;
    toClearingStep(w, Comm::NoRightText(QStringLiteral("系统设置")));
    // Holding no rights, the operator is turned away before any question is asked, and the
    // document is still there afterwards.
    ui->info(Comm::kAdminOnlyText);
    w.btnNext3->click();
    EXPECT_EQ(w.step(), 3);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 1);

    // Going on without clearing is open to an operator without rights, but it has its own
    // question, and No keeps the guide at step 3.
    Person(&w).tick(w.rClear4, true);
    ui->ask(false, QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"));
    w.btnNext3->click();
    EXPECT_EQ(w.step(), 3);
    ui->ask(true, QStringLiteral("您确定不清除任何数据，准备进行下一步吗？"));
    w.btnNext3->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w.step(), 4);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 1);
}

TEST_F(GuideTest, SetupButtonsShowForBuiltWindowsAndTestTheirRights) {
    GuideProbe probe;
    // Registered windows show their buttons. The supplier list has its button on the basic-data
    // panel: that row is its gate and opens it. The customer list has none, so the guide's own row
    // opens whatever is registered under its name.
    Openers::Register(MasterData::Names::TF_Ghsgl, [&probe] { return static_cast<QWidget*>(&probe); });
    Openers::Register(MasterData::Names::TF_Khgl, [&probe] { return static_cast<QWidget*>(&probe); });
    TF_Guide w;
    // The guide must really be shown, because isVisible is false for a button whose window is
    // hidden.
    w.show();
    w.FormActivate();
    w.showStep(4);
    // Nothing is registered for this button, so it stays hidden.
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("btnCk"))->isVisible());
    auto* suppliers = w.findChild<QPushButton*>(QStringLiteral("btnGhs"));
    ASSERT_TRUE(suppliers->isVisible());

    // The window opened through the menu row is expected under its class name, while the customer
    // list further down is expected under the probe's own name.
    ui->modal(QStringLiteral("TF_Ghsgl"), [](QDialog&) { return int(QDialog::Accepted); });
    suppliers->click();
    EXPECT_TRUE(ui->finished());

    // The button stays visible after the rights are gone; the click itself is what gets refused.
    loginWithoutRights();
    ui->info(Comm::NoRightText(QStringLiteral("供货商设置")));
    suppliers->click();
    // The customer list has no right of its own.
    ui->modal(QStringLiteral("F_GuideProbe"), [](QDialog&) { return int(QDialog::Accepted); });
    // Still run as the operator without rights, and it opens all the same.
    w.findChild<QPushButton*>(QStringLiteral("btnKh"))->click();
    EXPECT_TRUE(ui->finished());
}

TEST_F(GuideTest, TheLastStepOpensTheChosenWindowWhenItIsBuilt) {
    TF_Guide w;
    w.FormActivate();
    EXPECT_FALSE(w.rSele51->isEnabled());  // the opening stock window is not registered
    EXPECT_TRUE(w.rSele52->isChecked());

    GuideProbe probe;
    Openers::Register(WindowNames::TF_Qcjz, [&probe] { return static_cast<QWidget*>(&probe); });
    // Registration is looked up on activation, so the guide has to be activated again before the
    // option becomes available.
    w.FormActivate();
    ASSERT_TRUE(w.rSele51->isEnabled());
    // Jumps straight to the last step, which needs nothing from the steps before it.
    w.showStep(5);
    Person(&w).tick(w.rSele51, true);
    ui->modal(QStringLiteral("F_GuideProbe"), [](QDialog&) { return int(QDialog::Accepted); });
    w.btnNext5->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // The opening stock is the administrator's.
    loginWithoutRights();
    // Activation starts the guide over, so the step and the option have to be chosen again.
    w.FormActivate();
    w.showStep(5);
    Person(&w).tick(w.rSele51, true);
    ui->info();
    w.btnNext5->click();
    EXPECT_TRUE(ui->finished());
}

TEST_F(GuideTest, TheCompanyAndTheBackupAskTheRightsOfTheirWindows) {
    // Without the settings right the company step goes on but leaves the company alone; without the
    // backup right the link opens nothing (which would turn automatic backups off and copy the
    // database to any folder).
    loginWithoutRights();
    const QString before = DBO::QueryValue(QStringLiteral("SELECT c_name FROM jxc_company"));
    TF_Guide w;
    toClearingStep(w, Comm::NoRightText(QStringLiteral("系统设置")));
    // The helper typed a new name, yet the stored one is unchanged.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT c_name FROM jxc_company")), before);
    ui->info(Comm::NoRightShortText(QStringLiteral("备份/恢复数据库")));
    // Sends the label's signal directly, as a click on the link would.
    emit w.lBackup->linkActivated(QStringLiteral("backup"));
    EXPECT_TRUE(ui->finished());

    // An operator holding both rights (but not the administrator) does both.
    exec("UPDATE jxc_role SET qtcz = ? WHERE r_sn = '100009'", {QString(11, QLatin1Char('0')) + "11"});
    // No refusal is passed this time, so a message about rights would be unexpected.
    toClearingStep(w);
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT c_name FROM jxc_company")),
              QStringLiteral("好邻居超市"));
    ui->modal(QStringLiteral("F_Backup2"), [](QDialog&) { return QDialog::Rejected; });
    emit w.lBackup->linkActivated(QStringLiteral("backup"));
    EXPECT_TRUE(ui->finished());
}

}  // namespace
