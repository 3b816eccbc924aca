// The programs as processes: single instance and start on a new home.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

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

// Polls until the sign shows, for at most `ms`.
bool waitFor(const std::function<bool()>& sign, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!sign()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

// The process whose number stands first in the home's lock file: the copy that holds the lock.
qint64 lockHolder(const QString& home) {
    const QDir dir(home);
    const QStringList locks = dir.entryList({QStringLiteral(".*.lock")}, QDir::Files | QDir::Hidden);
    if (locks.size() != 1) return 0;
    QFile file(dir.filePath(locks.first()));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    return file.readLine().trimmed().toLongLong();
}

// Both programs at once, step by step: the waits on their start-up overlap.
struct Copy {
    const char* bin;
    QTemporaryDir home;
    QProcess first;
    QProcess next;
};

TEST(StartUpTest, ASecondCopyEndsAtOnceAndTheFirstKeepsRunningEvenAfterACrash) {
    std::vector<std::unique_ptr<Copy>> copies;
    for (const char* bin : {VELMORA_BIN, TILLWICK_BIN}) {
        copies.push_back(std::make_unique<Copy>());
        copies.back()->bin = bin;
        start(copies.back()->first, bin, copies.back()->home.path());
    }
    for (auto& c : copies) {
        const char* bin = c->bin;
        QProcess& first = c->first;
        const QString home = c->home.path();
        ASSERT_TRUE(waitFor([&] { return lockHolder(home) == first.processId(); }, 20000)) << bin;

        QProcess second;
        start(second, bin, home);
        EXPECT_TRUE(second.waitForFinished(3000)) << bin;
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
        EXPECT_EQ(first.state(), QProcess::Running) << bin;
    }
    for (auto& c : copies) {
        const char* bin = c->bin;
        QProcess& first = c->first;
        const QString home = c->home.path();
        // the first copy creates its database on the new home
        ASSERT_TRUE(waitFor([&] { return QFile::exists(home + QStringLiteral("/data/jxc.db")); }, 20000))
            << bin;
        // killed outright (kill -9): its lock is left behind and the next start takes it over
        first.kill();
        first.waitForFinished(5000);
        start(c->next, bin, home);
    }
    for (auto& c : copies) {
        QProcess& next = c->next;
        const QString home = c->home.path();
        EXPECT_TRUE(waitFor([&] { return lockHolder(home) == next.processId(); }, 20000))
            << c->bin << " did not start after a crash";
        EXPECT_EQ(next.state(), QProcess::Running) << c->bin << " did not start after a crash";
        next.kill();
        next.waitForFinished(5000);
    }
}

}  // namespace
