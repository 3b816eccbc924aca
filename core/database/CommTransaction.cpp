#include "core/database/CommTransaction.h"

#include <QDebug>

namespace {
QString savepointName(int level) { return QStringLiteral("vm_sp%1").arg(level); }

// Ends what a failed statement left behind; the first failure is the one the caller hears about.
void endQuietly(const QString& connection, const QString& sql) {
    try {
        DBO::exec(connection, sql);
    } catch (const DbError& e) {
        qWarning() << "ending a failed transaction:" << e.what();
    }
}
}  // namespace

namespace Comm {

int Transaction::depth(const QString& connection) { return DBO::TransactionDepth(connection); }

Transaction::Transaction(const QString& connection) : m_connection(connection) {
    const int level = depth(connection) + 1;
    if (level == 1) {
        const QStringList begin = DBO::Dialect::BeginWrite(connection);
        DBO::exec(connection, begin.first());
        // Inside from here on: a connection lost while taking the write lock is not opened again under
        // the rest of the begin, which would then run outside any transaction.
        DBO::SetTransactionDepth(connection, level);
        try {
            for (qsizetype i = 1; i < begin.size(); ++i) DBO::exec(connection, begin[i]);
        } catch (const DbError&) {
            DBO::SetTransactionDepth(connection, 0);
            endQuietly(connection, QStringLiteral("ROLLBACK"));
            throw;
        }
    } else {
        DBO::exec(connection, QStringLiteral("SAVEPOINT ") + savepointName(level));
    }
    m_level = level;
    DBO::SetTransactionDepth(connection, level);
}

Transaction::~Transaction() {
    if (m_done) return;
    try {
        rollback();
    } catch (const std::exception& e) {
        qWarning() << "rollback failed:" << e.what();
    }
}

void Transaction::commit() {
    if (m_done) return;
    m_done = true;
    DBO::SetTransactionDepth(m_connection, m_level - 1);
    try {
        if (m_level == 1)
            DBO::exec(m_connection, QStringLiteral("COMMIT"));
        else
            DBO::exec(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level));
    } catch (const DbError&) {
        // SQLite keeps the transaction open after a failed COMMIT (a deferred constraint, a busy
        // reader): end it here, or the connection stays inside a transaction no guard owns.
        if (m_level == 1) {
            if (!DBO::Dialect::FailedCommitEndsTransaction(m_connection))
                endQuietly(m_connection, QStringLiteral("ROLLBACK"));
        } else {
            endQuietly(m_connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(m_level));
            endQuietly(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level));
        }
        throw;
    }
}

void Transaction::rollback() {
    if (m_done) return;
    m_done = true;
    DBO::SetTransactionDepth(m_connection, m_level - 1);
    if (m_level == 1) {
        DBO::exec(m_connection, QStringLiteral("ROLLBACK"));
    } else {
        DBO::exec(m_connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(m_level));
        DBO::exec(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level));
    }
}

}  // namespace Comm
