#pragma once
#include <QString>

#include "core/database/DBO.h"

namespace Comm {

// Scope guard for one all-or-nothing write. The outermost guard on a connection begins the
// transaction (BEGIN IMMEDIATE on SQLite, so a writer waits for the lock instead of failing later);
// inner guards take a savepoint. Each rolls back on destruction unless commit() ran.
class Transaction {
public:
    explicit Transaction(const QString& connection = DBO::kMain);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

    // Nesting depth of the connection (0: no transaction open).
    static int depth(const QString& connection = DBO::kMain);

private:
    QString m_connection;
    int m_level = 0;
    bool m_done = false;
};

}  // namespace Comm
