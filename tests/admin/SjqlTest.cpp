/*
 * Drives the data clearing window against a seeded database and checks by row counts what each
 * choice deletes and what it keeps. A test brings the window to its second panel, queues the
 * expected questions with their answers on the shared ui script, and only then presses the button,
 * since the dialogs are answered while the click is still running. ui->finished() afterwards shows
 * that the queued dialogs came up. The tables are read last, so a refusal is proved by rows that
 * are still there.
 */
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "admin/Sjql.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/dialogs/Login.h"
#include "platform/AppPaths.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

// A shop with one goods in stock, a second operator and a document: what each clearing keeps shows.
class SjqlTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::accountSetName = Comm::kAccountSetName;
        Comm::Clock::set(QDateTime(QDate(2024, 5, 6), QTime(10, 0, 0)));
        // The stock of 5 stands twice, as the goods total and as the warehouse row, because the
        // first clearing zeroes one and deletes the other.
        exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc) VALUES ('G1', '毛巾', 5)");
        exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('G1', '100001', 5)");
        exec("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100002', '张三', '100001', '')");
        exec("INSERT INTO jxc_jhd (j_sn, j_jhrq) VALUES ('JH001', '2024-05-01')");
    }
    static void answerLogin(UiScript& ui) {
        // OK is pressed with the fields as the dialog opens; this gets through because the full
        // clearing leaves admin with an empty password.
        ui.modal(QStringLiteral("F_Login"), [](QDialog& d) {
            auto& login = static_cast<TF_Login&>(d);
            login.btnOK->click();
            return login.result();
        });
    }
    // Shows the second panel as "确定(F5)" with the first choice does.
    static void toSecondPanel(TF_Sjql& w) {
        w.FormActivate();
        Person(&w).tick(w.rSele11, true);
        w.btnOk->click();
    }
};

TEST_F(SjqlTest, EachOptionRunsItsClearingAfterTheQuestion) {
    {
        SCOPED_TRACE("keep the master data");
        TF_Sjql w;
        toSecondPanel(w);
        ui->ask(false, QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"))
            .ask(true, QStringLiteral("是否要删除所有营业数据？"))
            .info(QStringLiteral("删除完成！"));
        w.btnOK2->click();
        EXPECT_TRUE(ui->finished());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        // The goods row survives with its stock set from 5 to 0, while warehouse stock and
        // documents go and both operators stay.
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn = 'G1' AND g_kc = 0"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_kcsp"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_admin"), 2);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '软件数据清理：保留基本信息'"), 1);
    }
    {
        SCOPED_TRACE("everything");
        TF_Sjql w;
        toSecondPanel(w);
        Person(&w).tick(w.rSele22, true);
        ui->ask(false).ask(true).info(
            QStringLiteral("删除完成！\r\n\r\n数据已清除，只保留admin用户且密码为空，请重新登录！"));
        answerLogin(*ui);  // the operator may be gone: the login comes again
        w.btnOK2->click();
        EXPECT_TRUE(ui->finished());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn = 'G1'"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_admin"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '软件数据清理：删除所有数据'"), 1);
    }
}

TEST_F(SjqlTest, NoClosesTheWindowEvenAfterABackupAndAFailedBackupClearsNothing) {
    TF_Sjql w;
    toSecondPanel(w);
    // Window and test work out the same file name only because SetUp pinned the clock.
    const QString backup = AppPaths::path(DatabaseBackup::FileName(Comm::accountSetName, Comm::Clock::now()));
    ui->ask(true)
        .info(QStringLiteral("备份成功！备份文件保存在") + backup)
        .ask(false, QStringLiteral("是否要删除所有营业数据？"));
    w.btnOK2->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(QFileInfo(backup).isFile());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 1);

    // The backup's name is taken by a folder: the copy cannot land, and then nothing is cleared.
    QFile::remove(backup);
    // The folder gets a subfolder so that it is not empty and cannot simply be replaced by the
    // file.
    ASSERT_TRUE(QDir().mkpath(backup + QStringLiteral("/inside")));
    toSecondPanel(w);
    ui->ask(true);
    // Taken without a text, as what follows the prefix depends on the system; the prefix is
    // checked below.
    ui->info();
    w.btnOK2->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(ui->lastText().startsWith(QStringLiteral("备份失败：")));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcsp"), 1);
}

TEST_F(SjqlTest, F6ActsOnlyOnTheSecondPanel) {
    TF_Sjql w;
    // Key presses and the isVisible() check need a window that is really shown.
    w.show();
    w.FormActivate();
    QTest::keyClick(&w, Qt::Key_F6);  // nothing is asked
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhd"), 1);
    Person(&w).tick(w.rSele11, true);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_TRUE(w.RzPanel2->isVisible());
    // Two refusals, first the backup and then the clearing, so F6 is seen to work without
    // deleting.
    ui->ask(false).ask(false);
    QTest::keyClick(&w, Qt::Key_F6);
    EXPECT_TRUE(ui->finished());
}

}  // namespace
