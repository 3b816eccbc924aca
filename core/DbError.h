#pragma once
#include <QString>
#include <stdexcept>

// The database refused a statement, a prepare or a connection. what() is the driver's text (plus the
// file name for connection and file errors); the statement is kept apart for the log. Bound values are
// never kept: they can hold password hashes and peer secrets.
class DbError : public std::runtime_error {
public:
    DbError(const QString& text, const QString& statement = {})
        : std::runtime_error(text.toStdString()), m_statement(statement) {}

    QString text() const { return QString::fromUtf8(what()); }
    const QString& statement() const { return m_statement; }

private:
    QString m_statement;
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
