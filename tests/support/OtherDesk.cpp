/*
 * Runs a second database connection in its own thread, which opens a write transaction and
 * executes the given statements before the caller's `mine` starts. A promise carries the outcome
 * back, so `mine` is skipped when the other side failed. The two functions differ in when the
 * commit comes: after a short fixed pause, or once `mine` is over.
 */
#include "tests/support/OtherDesk.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <future>
#include <thread>

#include "core/database/DBO.h"

bool MeanwhileOnAnotherConnection(const QStringList& statements, const std::function<void()>& mine) {
    const QStringList begin = DBO::Dialect::BeginWrite();
    std::promise<bool> holding;
    bool committed = false;
    std::thread other([&] {
        {
            // A Qt connection belongs to the thread that opens it, hence the clone here. The inner
            // block destroys `q` and `db` first, as removeDatabase requires.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("other_desk"));
            bool held = db.open();
            QSqlQuery q(db);
            for (const QString& sql : begin + statements) held = held && q.exec(sql);
            holding.set_value(held);
            QThread::msleep(50);
            committed = held && q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_desk"));
    });
    const bool held = holding.get_future().get();
    if (held) mine();
    // `committed` is a plain bool, so it is read after the join.
    other.join();
    return held && committed;
}

bool WhileAnotherConnectionHolds(const QStringList& statements, const std::function<void()>& mine) {
    const QStringList begin = DBO::Dialect::BeginWrite();
    std::promise<bool> holding;
    std::promise<void> mineDone;
    bool committed = false;
    std::jthread other([&] {
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("other_desk"));
            bool held = db.open();
            QSqlQuery q(db);
            for (const QString& sql : begin + statements) held = held && q.exec(sql);
            holding.set_value(held);
            // Waits just after success: on failure `mine` does not run and nothing would release
            // this thread.
            if (held) mineDone.get_future().wait();
            committed = held && q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("other_desk"));
    });
    const bool held = holding.get_future().get();
    if (held) {
        // The other side commits once mine is over, also when a failed assertion ends it early.
        struct Release {
            std::promise<void>& done;
            ~Release() { done.set_value(); }
        } release{mineDone};
        mine();
    }
    other.join();
    return held && committed;
}
