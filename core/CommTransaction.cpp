/*
 * Nests transactions on one connection: the outermost object begins and commits for real, an inner
 * one works on a savepoint named after its level. The level comes from a per-connection count that
 * the constructor raises and commit or rollback lowers, so objects must end in the reverse order
 * of their creation. One destroyed while unfinished is rolled back.
 */
#include "core/CommTransaction.h"

#include <QHash>
#include <QDebug>

namespace {
QHash<QString, int>& depths() {
    static QHash<QString, int> d;
    return d;
}
QString savepointName(int level) { return QStringLiteral("vm_sp%1").arg(level); }
}  // namespace

namespace Comm {

int Transaction::depth(const QString& connection) { return depths().value(connection, 0); }

Transaction::Transaction(const QString& connection) : m_connection(connection) {
    const int level = depth(connection) + 1;
    if (level == 1) {
        DBO::exec(connection, DBO::Dialect::BeginWrite(connection));
    } else {
        DBO::exec(connection, QStringLiteral("SAVEPOINT ") + savepointName(level));
    }
    m_level = level;
    // Raised only once the statement has succeeded: when it throws, no destructor runs to lower
    // the count again.
    depths()[connection] = level;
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
    depths()[m_connection] = m_level - 1;
    if (m_level == 1)
        DBO::exec(m_connection, QStringLiteral("COMMIT"));
    else
        DBO::exec(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level));
}

void Transaction::rollback() {
    if (m_done) return;
    m_done = true;
    depths()[m_connection] = m_level - 1;
    if (m_level == 1) {
        DBO::exec(m_connection, QStringLiteral("ROLLBACK"));
    } else {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so it is released as well.
        DBO::exec(m_connection, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepointName(m_level));
        DBO::exec(m_connection, QStringLiteral("RELEASE SAVEPOINT ") + savepointName(m_level));
    }
}

}  // namespace Comm
