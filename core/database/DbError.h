#pragma once
#include <QString>
#include <stdexcept>

// Failures of the database itself rather than of one statement: a person is told each in one Chinese
// sentence (sentence()), the driver's words go to the log.
enum class DbFailure {
    Statement,       // the statement was refused (a constraint, a value, a missing table)
    DiskFull,        // no room left for the database
    IoError,         // the file or the server's disk could not be read or written
    ReadOnly,        // the database takes no writes
    LockTimeout,     // another program held the write lock past the wait
    ConnectionLost,  // the server connection broke (it was opened again where it could be)
};

// The database refused a statement, a prepare or a connection. what() is the driver's text (plus the
// file name for connection and file errors); the statement is kept apart for the log. Bound values are
// never kept: they can hold password hashes and peer secrets.
class DbError : public std::runtime_error {
public:
    DbError(const QString& text, const QString& statement = {}, DbFailure failure = DbFailure::Statement)
        : std::runtime_error(text.toStdString()), m_statement(statement), m_failure(failure) {}

    QString text() const { return QString::fromUtf8(what()); }
    const QString& statement() const { return m_statement; }
    DbFailure failure() const { return m_failure; }

    // What a person is told: one Chinese sentence for a failure of the database, else the driver's text.
    QString sentence() const {
        switch (m_failure) {
            case DbFailure::DiskFull:
                return QStringLiteral("磁盘空间不足，数据没有保存！");
            case DbFailure::IoError:
                return QStringLiteral("读写数据库文件出错！");
            case DbFailure::ReadOnly:
                return QStringLiteral("数据库文件是只读的，不能写入！");
            case DbFailure::LockTimeout:
                return QStringLiteral("其他电脑正在过账，请稍后再试");
            case DbFailure::ConnectionLost:
                return QStringLiteral("与数据库服务器的连接已中断，请重试");
            case DbFailure::Statement:
                break;
        }
        return text();
    }

private:
    QString m_statement;
    DbFailure m_failure;
};

// The database is there but the programs cannot work on it as it is (read-only, text ordered other
// than byte-wise, an unknown driver in the installation file). The text is the message for the user.
class DatabaseUnusable : public DbError {
public:
    using DbError::DbError;
};

// The database server could not be reached at start: the program cannot go on.
class ServerUnavailable : public DbError {
public:
    using DbError::DbError;
};
