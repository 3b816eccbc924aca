// The start order in-process: splash, main window, data module, and the failure of a foreign database.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <vector>

#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/DataModule.h"
#include "kit/dialogs/Login.h"
#include "mainwin/MainForm.h"
#include "platform/AppPaths.h"
#include "platform/FirstShow.h"
#include "platform/ProgramExit.h"
#include "platform/SingleInstance.h"
#include "startup/Loading.h"
#include "startup/StartUp.h"
#include "terminal/PosMainForm.h"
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

// A main window that records whether it was shown.
struct MainWindowProbe : QWidget {
    explicit MainWindowProbe(bool& shown) : m_shown(shown) {}
    void showEvent(QShowEvent*) override { m_shown = true; }
    bool& m_shown;
};

// What the program writes on standard error while it runs.
class StderrCapture {
public:
    StderrCapture() : m_saved(::dup(2)) {
        m_file.open();
        std::fflush(stderr);
        ::dup2(m_file.handle(), 2);
    }
    QString text() {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }
    ~StderrCapture() {
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }

private:
    QTemporaryFile m_file;
    int m_saved;
};

int runProgram(QStringList args, const MainWindowFactory& factory) {
    args.prepend(QStringLiteral("velmora"));
    std::vector<QByteArray> bytes;
    std::vector<char*> argv;
    for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    return RunProgram(int(args.size()), argv.data(), QStringLiteral("SennaroTestStart"), factory);
}

TEST_F(StartProgramTest, ANewHomeGetsItsDatabaseAndTheMainWindowShows) {
    expectSplash();
    bool shown = false;
    bool databaseOpenWhenCreated = true;
    const int rc = StartProgram(
        [&] {
            databaseOpenWhenCreated = F_DataModule != nullptr;
            return new MainWindowProbe(shown);
        },
        false);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(splashSeenBeforeDatabase);
    EXPECT_FALSE(databaseOpenWhenCreated);  // the main window comes before the data module
    ASSERT_NE(F_DataModule, nullptr);
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/data/jxc.db")));
    // The shipped report templates, help pages and import templates came with it; a later start
    // keeps the shop's own change and brings back what was deleted.
    for (const char* file : {"report/cgjh.fr3", "readme.htm", "readme3.htm", "模板文件/商品信息模板.xlsx",
                             "模板文件/供货商模板.xlsx", "模板文件/客户模板.xlsx",
                             "模板文件/库存盘点模板.xlsx", "模板文件/会员信息模板.xlsx"})
        EXPECT_TRUE(QFile::exists(home() + "/" + QString::fromUtf8(file))) << file;
    QFile own(home() + QStringLiteral("/readme.htm"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write("<p>本店帮助</p>");
    own.close();
    ASSERT_TRUE(QFile::remove(home() + QStringLiteral("/模板文件/客户模板.xlsx")));
    EXPECT_EQ(AppPaths::installShipped(QStringLiteral(":/help"), QString()), 0);
    EXPECT_EQ(AppPaths::installShipped(QStringLiteral(":/模板文件"), QStringLiteral("模板文件")), 1);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(own.readAll()), QStringLiteral("<p>本店帮助</p>"));
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/模板文件/客户模板.xlsx")));
}

// Records whether the watched window was ever shown.
struct ShowWatch : QObject {
    explicit ShowWatch(bool& shown) : m_shown(shown) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) m_shown = true;
        return false;
    }
    bool& m_shown;
};

// A main window that logs in first: it records whether it was ever shown and fails before its login.
struct FailingBeforeLogin : QWidget, OpensAfterLogin {
    explicit FailingBeforeLogin(bool& shown) : m_shown(shown) {}
    void showEvent(QShowEvent*) override { m_shown = true; }
    void openAfterLogin() override { throw DbError(QStringLiteral("no such table: jxc_skin")); }
    bool& m_shown;
};

// Nobody reaches a main window without a login: an error before it ends the program, and so does a
// login abandoned; the window is never on screen.
TEST_F(StartProgramTest, TheMainWindowShowsOnlyAfterAnAcceptedLogin) {
    expectSplash();
    ui->info(QStringLiteral("no such table: jxc_skin"));
    bool shown = false;
    EXPECT_NE(StartProgram([&] { return new FailingBeforeLogin(shown); }, false), 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(exitRequests().size(), 1u);
    EXPECT_TRUE(ui->finished());
    delete F_DataModule;
    DBO::DisconnectDatabase();
    ProgramExit::reset();

    expectSplash();
    ui->modal(QStringLiteral("F_Login"), [](QDialog& d) {
        static_cast<TF_Login&>(d).btnCancel->click();
        return d.result();
    });
    bool everShown = false;
    ShowWatch watch(everShown);
    EXPECT_EQ(StartProgram(
                  [&] {
                      F_MainForm = new TF_MainForm;
                      F_MainForm->installEventFilter(&watch);
                      return F_MainForm;
                  },
                  false),
              0);
    EXPECT_TRUE(ui->finished());
    EXPECT_FALSE(everShown);
    F_MainForm = nullptr;
}

TEST_F(StartProgramTest, ASecondCopyAndAUsageErrorShowNothing) {
    SingleInstance first(QStringLiteral("SennaroTestStart"), home());
    ASSERT_EQ(first.tryLock(), SingleInstance::Result::Taken);
    bool created = false;
    const auto factory = [&] {
        created = true;
        return new QWidget;
    };
    EXPECT_EQ(runProgram({QStringLiteral("--home"), home()}, factory), 0);
    StderrCapture err;
    EXPECT_EQ(runProgram({QStringLiteral("--home")}, factory), 2);
    EXPECT_TRUE(err.text().contains(QStringLiteral("--home DIR")));
    EXPECT_FALSE(created);
    EXPECT_TRUE(ui->shown().isEmpty());
}

TEST_F(StartProgramTest, AHomeThatCannotBeWrittenEndsWithAMessageNamingIt) {
    const QString readOnly = home() + QStringLiteral("/ro");
    QDir().mkpath(readOnly);
    QFile::setPermissions(home(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    ui->info(QStringLiteral("程序文件夹%1无法写入，系统将退出！").arg(readOnly));
    bool created = false;
    int rc = 0;
    {
        WithoutRootRights unprivileged;
        rc = runProgram({QStringLiteral("--home"), readOnly}, [&] {
            created = true;
            return new QWidget;
        });
    }
    EXPECT_EQ(rc, 1);
    EXPECT_FALSE(created);
    EXPECT_TRUE(ui->finished());
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(StartProgramTest, AFailedStartTellsSupportTheDriversReasonBeforeItsMessage) {
    InstallSettings s;
    s.driver = QStringLiteral("postgresql");
    s.port = 1;  // nothing listens there
    s.password = QStringLiteral("vm-secret-pw");
    s.save();
    expectSplash();
    ui->info(QStringLiteral("无法连接数据库服务器，系统将退出！"));
    bool shown = false;
    StderrCapture err;
    const int rc = StartProgram([&] { return new MainWindowProbe(shown); }, false);
    const QString said = err.text();
    EXPECT_NE(rc, 0);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(said.contains(QStringLiteral("port 1"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("vm-secret-pw")));
}

TEST_F(StartProgramTest, AForeignDatabaseIsReportedAndTheProgramEndsWithoutItsMainWindow) {
    QDir().mkpath(home() + QStringLiteral("/data"));
    QFile f(home() + QStringLiteral("/data/jxc.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'z'));
    f.close();

    expectSplash();
    ui->info(QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"));
    bool shown = false;
    const int rc = StartProgram([&] { return new MainWindowProbe(shown); }, false);
    EXPECT_NE(rc, 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(F_DataModule, nullptr);
    EXPECT_EQ(exitRequests().size(), 1u);
}

}  // namespace

namespace {

// Both programs as scripts/run starts them: splash, main window, the operator login (admin, empty
// password), then the program's main window with the operator named in it.
TEST_F(StartProgramTest, BothProgramsReachTheirMainWindowAfterTheLogin) {
    const std::vector<std::pair<const char*, MainWindowFactory>> programs = {
        {"velmora", [] { return F_MainForm = new TF_MainForm; }},
        {"tillwick", [] { return F_PosMainForm = new TF_PosMainForm; }},
    };
    for (const auto& [name, factory] : programs) {
        SCOPED_TRACE(name);
        expectSplash();
        QString operatorText;
        bool visible = false;
        ui->modal(QStringLiteral("F_Login"), [&](QDialog& d) {
            // The start timer may fire first on a loaded machine: it must find nothing to open.
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_txdisp SET t_mryt = '0', t_sjtx = '1'"));
            static_cast<TF_Login&>(d).btnOK->click();
            // What the user sees once the login has closed.
            QTimer::singleShot(0, [&] {
                QWidget* main = F_MainForm ? static_cast<QWidget*>(F_MainForm) : F_PosMainForm;
                visible = main->isVisible();
                const char* pane = F_MainForm ? "RzStatusPane_Admin" : "pos_Name";
                operatorText = main->findChild<QLabel*>(QString::fromLatin1(pane))->text();
                QApplication::exit(0);
            });
            return d.result();
        });
        // Never wait for ever when the login does not come.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(1); });
        guard.start(20000);
        EXPECT_EQ(StartProgram(factory, true), 0);
        EXPECT_TRUE(visible);
        EXPECT_EQ(operatorText, F_MainForm ? QStringLiteral("操作员：admin") : QStringLiteral("admin"));
        EXPECT_TRUE(ui->finished());
        F_MainForm = nullptr;
        F_PosMainForm = nullptr;
        delete F_DataModule;
        DBO::DisconnectDatabase();
    }
}

}  // namespace
