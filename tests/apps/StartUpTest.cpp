// The programs as processes: single instance and start on a new home.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

QProcessEnvironment headless() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("VELMORA_HOME"));
    return env;
}

void start(QProcess& p, const char* bin, const QString& home) {
    p.setProcessEnvironment(headless());
    p.start(QString::fromUtf8(bin), {QStringLiteral("--home"), home});
    ASSERT_TRUE(p.waitForStarted(5000));
}

bool waitFor(const QString& file, int ms) {
    for (int i = 0; i < ms / 50; ++i) {
        if (QFile::exists(file)) return true;
        QThread::msleep(50);
    }
    return false;
}

TEST(StartUpTest, ASecondCopyEndsAtOnceAndTheFirstKeepsRunningEvenAfterACrash) {
    for (const char* bin : {VELMORA_BIN, TILLWICK_BIN}) {
        QTemporaryDir home;
        QProcess first;
        start(first, bin, home.path());
        // the first copy creates its database on the new home
        ASSERT_TRUE(waitFor(home.path() + QStringLiteral("/data/jxc.db"), 20000)) << bin;

        QProcess second;
        start(second, bin, home.path());
        EXPECT_TRUE(second.waitForFinished(3000)) << bin;
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
        EXPECT_EQ(first.state(), QProcess::Running) << bin;

        // killed outright (kill -9): its lock is left behind and the next start takes it over
        first.kill();
        first.waitForFinished(5000);
        QProcess next;
        start(next, bin, home.path());
        EXPECT_FALSE(next.waitForFinished(2000)) << bin << " did not start after a crash";
        next.kill();
        next.waitForFinished(5000);
    }
}

}  // namespace
