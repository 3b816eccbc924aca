/*
 * Works the account set list and its add, modify, backup and restore dialogs, and checks the
 * registry table jxc_xtzt, the log and the files written. A test scripts the coming messages and
 * dialogs on the fixture's ui, then clicks a button. A modal() handler runs while its dialog is
 * open and returns the dialog's result. Sets created directly through AccountSets need a reload()
 * before they can be selected in the grid.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "admin/Ztgl.h"
#include "admin/Ztgl_Add.h"
#include "admin/Ztgl_BackUp.h"
#include "core/database/DBO.h"
#include "core/schema/AccountSets.h"
#include "core/state/CommClock.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

class ZtglTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        prepareRegistry();
        // Fixes the time because the backup's file name is built from it.
        Comm::Clock::set(QDateTime(QDate(2021, 8, 9), QTime(14, 5, 9)));
    }
    void TearDown() override {
        // Sets made by a test go with it (server databases outlive the test otherwise).
        DBO::ConnectAccountRegistry();
        for (const auto& r :
             DBO::OpenSelectSqlZt(QStringLiteral("SELECT id FROM jxc_xtzt WHERE zt_sn <> '100001'")).data)
            AccountSets::Remove(r[0].toInt());
        DBO::DisconnectAccountRegistry();
        KitFixture::TearDown();
    }
    // Joins the numbers of the default sets into one text, so a single comparison checks both
    // which set is the default and that there is no second one.
    static QString defaults() {
        QStringList sns;
        for (const auto& r :
             DBO::OpenSelectSqlZt(QStringLiteral("SELECT zt_sn FROM jxc_xtzt WHERE zt_default = 1")).data)
            sns << r[0].toString();
        return sns.join(QLatin1Char(','));
    }
    static int logLines(const QString& sentence) {
        return DBO::QueryInt(QStringLiteral("SELECT count(*) FROM jxc_log WHERE log_note = ?"), {sentence});
    }
    static void select(TF_Ztgl& w, const QString& sn) {
        // The later clicks act on the grid's current row, so a set that cannot be found has to be
        // reported here.
        ASSERT_TRUE(w.cxGrid_Xtzt->locate(QStringLiteral("zt_sn"), sn));
    }
};

TEST_F(ZtglTest, ANewDefaultSetIsTheOnlyDefaultAndANameIsRequired) {
    TF_Ztgl w;
    w.FormActivate();
    EXPECT_EQ(w.cxGrid_Xtzt->rowCount(), 1);
    ui->modal(QStringLiteral("F_Ztgl_Add"), [this](QDialog& d) {
        auto& add = static_cast<TF_Ztgl_Add&>(d);
        EXPECT_FALSE(add.chkDefault->isChecked());
        EXPECT_FALSE(add.chkForbid->isChecked());
        // The first click on OK has no name to work with: it shows the message and leaves the
        // dialog open, so the same handler can go on and fill the field.
        ui->info(QStringLiteral("帐套名称必须填写！"));
        add.btnOK->click();
        Person(&add).fill(add.tname, QStringLiteral(" 分店 "));
        Person(&add).tick(add.chkDefault, true);
        add.btnOK->click();
        return add.result();
    });
    w.btn_Add->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w.cxGrid_Xtzt->rowCount(), 2);
    // The set that was the default before must have lost its mark, or the text would name two
    // sets.
    EXPECT_EQ(defaults(), QStringLiteral("100002"));
    EXPECT_EQ(DBO::QueryValueZt(QStringLiteral("SELECT zt_name FROM jxc_xtzt WHERE zt_sn = '100002'")),
              QStringLiteral("分店"));
    EXPECT_EQ(w.cxGrid_Xtzt->footerText(QStringLiteral("zt_name")), QStringLiteral("2"));
    EXPECT_EQ(logLines(QStringLiteral("建立新帐套：100002，分店")), 1);
}

TEST_F(ZtglTest, DeletingRefusesTheDefaultThenTheBuiltInSetThenAsks) {
    TF_Ztgl w;
    w.FormActivate();
    // The single set at the start is both the default and the built-in one. Getting this message
    // shows that the check for the default comes first.
    ui->info(QStringLiteral("默认帐套不能删除！"));
    w.btn_Dele->click();
    // Makes 100002 the default, which frees 100001 from that role and lets the test reach the
    // refusal for the built-in set.
    AccountSets::Create(QStringLiteral("新店"), QString(), true, false);
    AccountSets::Create(QStringLiteral("旧店"), QString(), false, false);
    w.reload();
    select(w, QStringLiteral("100001"));
    ui->info(QStringLiteral("系统内置帐套不能删除！"));
    w.btn_Dele->click();
    select(w, QStringLiteral("100003"));
    ui->ask(false,
            QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\n\n确定要删除所选的帐套信息吗？"));
    w.btn_Dele->click();
    EXPECT_EQ(w.cxGrid_Xtzt->rowCount(), 3);
    // The declined question left the selection on 100003, so the second click asks about the same
    // set.
    ui->ask(true);
    w.btn_Dele->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w.cxGrid_Xtzt->rowCount(), 2);
    EXPECT_EQ(logLines(QStringLiteral("删除帐套：100003，旧店")), 1);
}

TEST_F(ZtglTest, TheOnlyDefaultMadeNonDefaultHandsItToTheBuiltInSet) {
    TF_Ztgl w;
    w.FormActivate();
    AccountSets::Create(QStringLiteral("新店"), QString(), true, false);
    w.reload();
    select(w, QStringLiteral("100002"));
    ui->modal(QStringLiteral("F_Ztgl_Modi"), [](QDialog& d) {
        auto& modi = static_cast<TF_Ztgl_Modi&>(d);
        EXPECT_TRUE(modi.chkDefault->isChecked());
        EXPECT_TRUE(modi.chkForbid->isEnabled());
        // Ticking \"forbid\" alone is enough: a forbidden set does not stay the default, and the
        // mark goes to the built-in set 100001.
        Person(&modi).tick(modi.chkForbid, true);
        modi.btnOK->click();
        return modi.result();
    });
    w.btn_Modi->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(defaults(), QStringLiteral("100001"));
    // The built-in set cannot be forbidden.
    select(w, QStringLiteral("100001"));
    ui->modal(QStringLiteral("F_Ztgl_Modi"), [](QDialog& d) {
        EXPECT_FALSE(static_cast<TF_Ztgl_Modi&>(d).chkForbid->isEnabled());
        return int(QDialog::Rejected);
    });
    w.btn_Modi->click();
    EXPECT_TRUE(ui->finished());
}

TEST_F(ZtglTest, ASetIsBackedUpUnderItsNameAndRestoredOnlyFromABackup) {
    QTemporaryDir folder;
    TF_Ztgl w;
    w.FormActivate();
    // The set in use cannot be restored from this window, so the first attempt ends with this
    // message and opens no dialog.
    ui->info(QStringLiteral(
        "该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\n\n打开“备份恢复数据”窗口进行恢复操作！"));
    w.btnRestore->trigger();
    AccountSets::Create(QStringLiteral("Shop1"), QString(), false, false);
    w.reload();
    select(w, QStringLiteral("100002"));
    ui->modal(QStringLiteral("F_Ztgl_BackUp"), [&](QDialog& d) {
        auto& b = static_cast<TF_Ztgl_BackUp&>(d);
        ui->info(QStringLiteral("备份路径必须填写！"));
        b.btnOK->click();
        b.tPath->setText(folder.path());  // read-only: the folder chooser fills it
        ui->info(QStringLiteral("备份完成！"));
        b.btnOK->click();
        return b.result();
    });
    w.btnBackUp->trigger();
    EXPECT_TRUE(ui->finished());
    // The set's name is followed directly by the clock's time as year, month, day, hour, minute
    // and second: Shop1 and 21_08_09_14_05_09.
    const QString backup = QDir(folder.path()).filePath(QStringLiteral("Shop121_08_09_14_05_09.DAT"));
    EXPECT_TRUE(QFile::exists(backup));

    // The ending is right but the content is not, so the refusal has to come from looking into the
    // file.
    QFile foreign(QDir(folder.path()).filePath(QStringLiteral("x.DAT")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("nothing");
    foreign.close();
    ui->modal(QStringLiteral("F_Ztgl_Restore"), [&](QDialog& d) {
        auto& r = static_cast<TF_Ztgl_Restore&>(d);
        const QString question = QStringLiteral("恢复数据将覆盖当前数据库中的全部数据，确定要恢复吗？");
        r.tPath->setText(foreign.fileName());  // read-only: the folder chooser fills it
        // The question comes before the file is examined, so even an unsuitable file is asked
        // about first.
        ui->ask(true, question);
        ui->info(QStringLiteral("所选文件不是本系统的数据库备份文件！"));
        r.btnOK->click();
        r.tPath->setText(backup);  // read-only: the folder chooser fills it
        ui->ask(false, question);  // "no" restores nothing
        r.btnOK->click();
        ui->ask(true, question);
        // The text is left open because it holds the path of the safety copy, which is looked up
        // afterwards and compared through lastText().
        ui->info();
        r.btnOK->click();
        // The message names the safety copy of the data it replaced.
        const QStringList copies =
            QDir(AppPaths::home()).entryList({QStringLiteral("Shop1*.DAT")}, QDir::Files);
        EXPECT_EQ(ui->lastText(),
                  QStringLiteral("恢复完成！恢复前的数据已备份为：") +
                      QDir::toNativeSeparators(QDir(AppPaths::home()).filePath(copies.value(0))));
        return r.result();
    });
    w.btnRestore->trigger();
    EXPECT_TRUE(ui->finished());
    // The set's data before the restore is kept in the program home, under the set's name.
    EXPECT_EQ(QDir(AppPaths::home()).entryList({QStringLiteral("Shop1*.DAT")}, QDir::Files).size(), 1);
    // Only the restore that happened is logged.
    EXPECT_EQ(logLines(QStringLiteral("恢复帐套数据：100002，Shop1，恢复文件：Shop121_08_09_14_05_09.DAT")),
              1);
    // Counts log lines that begin with 恢复. The unsuitable file and the declined question must not
    // have added one.
    EXPECT_EQ(DBO::QueryInt(QStringLiteral("SELECT count(*) FROM jxc_log WHERE log_note LIKE '恢复%'")), 1);
}

}  // namespace
