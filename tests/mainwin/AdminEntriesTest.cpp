// The shell's side of the administration windows: their menu rows and rights, the openers it registers
// for them, and the daily mail its timer starts.
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "admin/Administration.h"
#include "admin/SendMail.h"
#include "admin/Sjql.h"
#include "admin/Xtcs.h"
#include "core/database/InstallSettings.h"
#include "core/state/CommClock.h"
#include "core/state/CommLoad.h"
#include "core/state/CommSession.h"
#include "kit/MenuEntry.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/dialogs/Login.h"
#include "mainwin/MainForm.h"
#include "mainwin/MainMenu.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/UiScript.h"

namespace {

class AdminEntriesTest : public KitFixture {};

TEST(AdminMenu, OperatorsOnTheBasicDataPanelAndTheRestByName) {
    const std::vector<MenuEntry> table = MainMenu::Table();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [](const MenuEntry& e) { return e.control == "btn_Menu6_Btn3"; });
    ASSERT_NE(row, table.end());
    EXPECT_EQ(row->windowClass, Administration::Names::TF_Admin);
    EXPECT_EQ(row->rights, QStringList{"qtcz:6"});
    MainMenu::RegisterOpeners(table);
    for (const WindowName& name : {Administration::Names::TF_Admin, Administration::Names::TF_Role,
                                   Administration::Names::TF_ViewLog, WindowNames::TF_PwdModi})
        EXPECT_TRUE(Openers::IsRegistered(name)) << name.latin1();
    Openers::Clear();
}

// The basic-data panel's row opens the settings window with right qtcz 12 only.
TEST_F(AdminEntriesTest, SettingsOpenFromTheirMenuRowWithTheirRight) {
    exec("UPDATE jxc_company SET c_name = ?, c_jc = ?",
         {QStringLiteral("老街百货有限公司"), QStringLiteral("老街百货")});
    const std::vector<MenuEntry> table = MainMenu::Table();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [](const MenuEntry& e) { return e.control == "btn_Menu6_Btn4"; });
    ASSERT_NE(row, table.end());
    exec(
        "INSERT INTO jxc_role (r_sn, r_name, qtcz) VALUES ('100002', '店长', '111111111110'), "
        "('100003', '会计', '000000000001')");
    Comm::roleSn = QStringLiteral("100002");
    {
        UiScript ui;
        ui.info(QStringLiteral("您没有权限进行系统设置！\r\n\r\n或者没有可用的仓库。"));
        EXPECT_FALSE(OpenMenuEntry(*row));
        EXPECT_TRUE(ui.finished());
    }
    Comm::roleSn = QStringLiteral("100003");
    UiScript ui;
    ui.modal("TF_Xtcs", [](QDialog& d) {
        EXPECT_EQ(static_cast<TF_Xtcs&>(d).tname->text(), "老街百货有限公司");
        EXPECT_TRUE(static_cast<TF_Xtcs&>(d).RzGroupBox_EMail->isHidden());
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(OpenMenuEntry(*row));
    EXPECT_TRUE(ui.finished());
}

TEST_F(AdminEntriesTest, TheClearingsOtherChoiceHandsOverToTheGuide) {
    Comm::accountSetName = Comm::kAccountSetName;
    TF_Sjql w;
    w.FormActivate();
    EXPECT_TRUE(w.rSele12->isChecked());
    // The guide belongs to the shell, which registers it by name.
    MainMenu::RegisterOpeners(MainMenu::Table());
    ui->modal(QStringLiteral("F_Guide"), [](QDialog&) { return int(QDialog::Rejected); });
    w.btnOk->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// The main window mails 120 s (here: the shortened delay) after its latest activation, once.
TEST_F(AdminEntriesTest, TheMainWindowsTimerSendsTheDailyMailOnceWhenDueAndNeverWhenNot) {
    Comm::Clock::set(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
    QSettings(InstallSettings::filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("Mail/CaFile"), TestCertificate::get().certFile);
    SmtpSink sink({true, false});
    // The shop's own mailbox at the sink, sending on, last sent on the 1st.
    const auto mailbox = [&] {
        exec(
            "UPDATE jxc_email SET e_lx = 1, e_email = ?, e_smtp = ?, e_sqpwd = ?, e_fj1 = 1, e_fj2 = 0, "
            "e_fj3 = 0, e_fj4 = 0, e_send = 1, e_date = '2026-12-01'",
            {QStringLiteral("shop@example.com"), QStringLiteral("127.0.0.1:%1").arg(sink.port()),
             QStringLiteral("auth-code-7")});
        Comm::LoadSystemParameters();
    };
    exec("UPDATE jxc_txdisp SET t_mryt = '0', t_sjtx = '1'");  // no tip, no reminders
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due);
        mailbox();
        if (!due) exec("UPDATE jxc_email SET e_send = 0");
        QSignalSpy done(F_SendMail(), &TF_SendMail::sendmailFinished);
        // The real start: the login, then the first activation.
        ui->modal(QStringLiteral("F_Login"), [](QDialog& d) {
            auto& login = static_cast<TF_Login&>(d);
            login.btnOK->click();
            return login.result();
        });
        TF_MainForm w;
        w.openAfterLogin();
        EXPECT_EQ(done.wait(due ? 20000 : 500), due);
        // Nothing further: the timer fired once.
        QTest::qWait(300);
        EXPECT_EQ(done.size(), due ? 1 : 0);
        EXPECT_EQ(sink.mails().size(), due ? 1 : 0);
        EXPECT_TRUE(ui->finished());
    }

    // Mail switched off before the countdown ends: the next activation disarms it.
    mailbox();
    TF_MainForm w;
    w.FormActivate();
    exec("UPDATE jxc_email SET e_send = 0");
    w.FormActivate();
    QSignalSpy done(F_SendMail(), &TF_SendMail::sendmailFinished);
    EXPECT_FALSE(done.wait(500));
    EXPECT_EQ(sink.mails().size(), 1);
    EXPECT_TRUE(ui->finished());
}

}  // namespace
