// The start order in-process: splash, main window, data module, and the failure of a foreign database.
#include <QDir>
#include <QFile>

#include "core/DBO.h"
#include "core/DataModule.h"
#include "startup/Loading.h"
#include "startup/StartUp.h"
#include "tests/support/DbFixture.h"

namespace {

class StartProgramTest : public StateFixture {
protected:
    void TearDown() override {
        delete F_DataModule;
        DBO::DisconnectDatabase();
        StateFixture::TearDown();
    }
    // The splash is answered by the script; it must come before anything touches the database.
    void expectSplash() {
        ui->modal(QStringLiteral("F_Loading"), [this](QDialog&) {
            splashSeenBeforeDatabase = !QFile::exists(home() + QStringLiteral("/data/jxc.db"));
            return int(QDialog::Accepted);
        });
    }
    bool splashSeenBeforeDatabase = false;
};

TEST_F(StartProgramTest, ANewHomeGetsItsDatabaseAndTheMainWindowShows) {
    expectSplash();
    QWidget* created = nullptr;
    bool databaseOpenWhenCreated = true;
    const int rc = StartProgram(
        [&] {
            databaseOpenWhenCreated = F_DataModule != nullptr;
            created = new QWidget;
            return created;
        },
        false);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(splashSeenBeforeDatabase);
    EXPECT_FALSE(databaseOpenWhenCreated);  // the main window comes before the data module
    ASSERT_NE(F_DataModule, nullptr);
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/data/jxc.db")));
}

TEST_F(StartProgramTest, AForeignDatabaseIsReportedAndTheProgramEndsWithoutItsMainWindow) {
    QDir().mkpath(home() + QStringLiteral("/data"));
    QFile f(home() + QStringLiteral("/data/jxc.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'z'));
    f.close();

    expectSplash();
    ui->info(QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"));
    QWidget* created = nullptr;
    const int rc = StartProgram(
        [&] {
            created = new QWidget;
            return created;
        },
        false);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(F_DataModule, nullptr);
    EXPECT_EQ(exitRequests().size(), 1u);
}

}  // namespace
