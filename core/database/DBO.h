#pragma once
// The only road for SQL. Every routine prepares its own query on the named connection, binds the
// values it is given (positional ?), and throws DbError when the database refuses.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

#include "core/database/DbError.h"

struct InstallSettings;

namespace DBO {

// Connection names owned by the data module.
inline const QString kMain = QStringLiteral("ADOConn");        // the working database
inline const QString kRegistry = QStringLiteral("ADOConnZT");  // the account-set registry

// Bound values. Bind text for text columns and numbers for number columns: PostgreSQL does not
// compare a varchar with an integer. An invalid QVariant() binds NULL; a null QString binds ''.
using Params = QVariantList;

// Rows read in full, so no statement stays open on the connection. Fields are found by name,
// letter case ignored.
class Rows {
public:
    QStringList fields;
    std::vector<QVariantList> data;

    int count() const { return static_cast<int>(data.size()); }
    bool isEmpty() const { return data.empty(); }
    int fieldIndex(const QString& name) const;  // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Throws DbError for an unknown field: a misspelt name must not read as empty.
    QVariant value(int row, const QString& field) const;
    // NULL gives empty text; numbers in plain decimal (Comm::NumText).
    QString text(int row, const QString& field) const;
    double num(int row, const QString& field) const;  // NULL and empty text give 0
    int integer(int row, const QString& field) const;
};

// A grid's dataset: its statement, bound values and the rows last read.
struct Query {
    QString sql;
    Params params;
    Rows rows;
    QString connection = kMain;
};

// Closes the query (forgets its rows) and sets its one statement; does not open.
void SetQuerySql(Query& query, const QString& sql, const Params& params = {});
// First field of the first row as text; empty text when there is no row or the value is NULL.
QString QueryValue(const QString& sql, const Params& params = {});
// The same as a number: 0 when there is no row or the value is NULL or not a number. QueryInt
// truncates a real value.
int QueryInt(const QString& sql, const Params& params = {});
double QueryDouble(const QString& sql, const Params& params = {});
// Whether the select returns a row.
bool RowExists(const QString& sql, const Params& params = {});
// The same on the account-set registry.
QString QueryValueZt(const QString& sql, const Params& params = {});
// Runs an insert, update, delete or DDL statement; returns the number of rows it touched.
int ExecSqlText(const QString& sql, const Params& params = {});
// Runs a select and returns its rows read in full.
Rows OpenSelectSql(const QString& sql, const Params& params = {});
Rows OpenSelectSqlZt(const QString& sql, const Params& params = {});
int ExecSqlTextZt(const QString& sql, const Params& params = {});
// Sets the query's statement and reads its rows.
void OpenQuerySql(Query& query, const QString& sql, const Params& params = {});
// Reads the rows of the statement the query already holds (a grid's refresh).
void OpenQuerySql(Query& query);
// Drops the table when it exists; reports nothing when it does not.
void DropTableIfExists(const QString& table);
// Runs a statement whose failure the caller deliberately ignores (a probe for a column that may be
// missing, a best-effort step). Inside a transaction it runs under a savepoint, so a failure does not
// abort the transaction on PostgreSQL. Returns whether it succeeded.
bool TryExecSqlText(const QString& sql, const Params& params = {});
// The rows of a select whose failure the caller ignores (a table or column that may be missing);
// nullopt when it failed. Runs under a savepoint inside a transaction, like TryExecSqlText.
std::optional<Rows> TrySelectRows(const QString& sql, const Params& params = {});
// Whether a select runs (a probe).
bool TrySelect(const QString& sql, const Params& params = {});

// Opens the working database `fileName` (e.g. "jxc.db") and probes it: a damaged or foreign file
// fails at once with an error naming the file. A missing file is such an error too, unless the caller
// asks for a new database (the first start, a new account set).
enum class IfMissing { Fail, Create };
void ConnectDatabase(const QString& fileName, IfMissing ifMissing = IfMissing::Fail);
// The same with the installation file already read (the data module reads it once at start).
void ConnectDatabase(const QString& fileName, IfMissing ifMissing, const InstallSettings& install);
void DisconnectDatabase();
// The server database that holds `fileName` on PostgreSQL ("jxc.db" -> the configured name,
// "jxc_100002.db" -> that name + "_100002").
QString ServerDatabaseName(const QString& fileName, const InstallSettings& install);
void ConnectAccountRegistry();
void DisconnectAccountRegistry();
// Records the workbook the next spreadsheet import reads and its kind (by lower-cased extension).
void PrepareExcelConnection(const QString& workbookPath);
void CloseExcelConnection(const QString& unused = {});
// The workbook PrepareExcelConnection recorded, and whether it is the old binary kind (".xls" in any
// letter case); any other extension is read as an Office Open XML workbook.
QString ExcelWorkbook();
bool ExcelWorkbookIsXls();

// Drops the statements kept prepared on the connection. Call it after changing the columns of tables:
// a statement prepared before would still expect the old columns (PostgreSQL refuses to run it, Qt's
// SQLite driver reads past its end).
void ForgetPreparedStatements(const QString& connection = kMain);
// Whether a table exists on the working connection.
bool TableExists(const QString& table, const QString& connection = kMain);
// The column names of a table in table order, from the driver's metadata; empty when it is missing.
QStringList TableColumns(const QString& table, const QString& connection = kMain);
// Whether a table has a column (letter case ignored), from the driver's metadata; asking provokes no
// error, so it also serves inside a transaction on PostgreSQL.
bool ColumnExists(const QString& table, const QString& column, const QString& connection = kMain);

// Identifiers (table and column names) are never user input; this refuses anything else before it
// reaches a statement.
QString CheckedIdentifier(const QString& name);

// The planner's statistics. SQLite gathers none by itself, and without them it can walk a warehouse's
// whole stock to find one scanned goods; PostgreSQL's autovacuum gathers them, but only after a while.
// Opening an SQLite connection analyses the tables whose statistics are missing or far from their
// size (so a start pays for it only after a table doubled); closing it runs SQLite's own check.
// RefreshStatistics follows work that changes tables' sizes by much (imports, opening stock, settlement,
// restore, recomputations), after its transaction: SQLite analyses the tables named again, PostgreSQL
// runs ANALYZE on them where the role may (all of its tables when none are named). Best effort: a busy
// or refusing database leaves the statistics as they were.
void KeepStatistics(const QString& connection = kMain);
void RefreshStatistics(const QStringList& tables = {}, const QString& connection = kMain);

// Nesting depth of the transaction open on a connection (0: none). Comm::Transaction keeps it; the
// routines that ignore a failure read it to know whether they need a savepoint.
int TransactionDepth(const QString& connection = kMain);
void SetTransactionDepth(const QString& connection, int depth);

// While one lives, PostgreSQL plans the statements run on the connection once and keeps the plan for
// any values (its default plans every run for the values bound, which periods and search texts need).
// Only for statements whose best plan does not depend on their values: a look-up by key or by a
// scanned code, the lines of one document. Nothing on SQLite.
class PlansKept {
public:
    explicit PlansKept(const QString& connection = kMain);
    ~PlansKept();
    PlansKept(const PlansKept&) = delete;
    PlansKept& operator=(const PlansKept&) = delete;

private:
    QString m_connection;
};

// Low-level forms on any connection.
Rows select(const QString& connection, const QString& sql, const Params& params = {});
int exec(const QString& connection, const QString& sql, const Params& params = {});

// SQL that differs between SQLite and PostgreSQL. Callers never test the driver themselves.
// Column names come from the code, never from input; values are bound.
using FieldValues = std::vector<std::pair<QString, QVariant>>;

// Inserts one row and returns its id.
qint64 InsertFieldValues(const QString& table, const FieldValues& values);
// The same in one statement with a check: nothing is inserted (nullopt) while `condition` holds.
std::optional<qint64> InsertFieldValuesUnless(const QString& table, const FieldValues& values,
                                              const QString& condition, const Params& params);

namespace Dialect {
enum class Kind { Sqlite, Postgres };
Kind kind(const QString& connection = kMain);
bool isPostgres(const QString& connection = kMain);
// The statements that begin a write transaction and take the database's write lock at once, so a
// writer waits for another program instead of failing at its first write, and "read the highest
// number, insert the next" never interleaves between programs. SQLite: BEGIN IMMEDIATE; PostgreSQL:
// BEGIN and a transaction-level advisory lock that every writer takes.
QStringList BeginWrite(const QString& connection = kMain);
// Whether a failed COMMIT has already ended the transaction (PostgreSQL); SQLite keeps it open.
bool FailedCommitEndsTransaction(const QString& connection = kMain);

// ---- schema ----
enum class Column { Counter, Varchar, Real, Integer, Flag, Text };
// One column of CREATE TABLE: name, type, NOT NULL, and the checks SQLite needs for widths and flags.
// Counter is the id: AUTOINCREMENT on SQLite, an identity on PostgreSQL. Text sorts byte-wise on both.
QString ColumnDefinition(const QString& name, Column type, int width, bool notNull, Kind kind);
// What follows the column list of CREATE TABLE (STRICT on SQLite).
QString TableOptions(Kind kind);
// A select of the number of tables named ? on the connection (the catalogue).
QString CountTablesSql(const QString& connection = kMain);
// A select of the number of indexes named ? on the connection.
QString CountIndexesSql(const QString& connection = kMain);
// The names of every index of the working schema, one a row.
QString IndexNamesSql(const QString& connection = kMain);
// A select of every column of every table on the connection: table_name, column_name.
QString AllColumnsSql(const QString& connection = kMain);
// A select of the number of tables whose name begins with ?, a prefix of `prefixLength` characters.
QString CountTablesWithPrefixSql(int prefixLength, const QString& connection = kMain);
// After `table` was dropped: a table made again under that name numbers its ids from 1.
void ResetIdCounter(const QString& table, const QString& connection = kMain);
// Case-insensitive "column contains ?": bind the plain search text through ContainsParam, or through
// PrefixParam for "column begins with ?".
QString ContainsCI(const QString& columnExpr, const QString& connection = kMain);
QString ContainsParam(const QString& text);
// "(any column contains any of the texts)", letter case ignored; the bound texts go to `params`.
QString ContainsAnyCI(const QStringList& columnExprs, const QStringList& texts, Params& params,
                      const QString& connection = kMain);
QString PrefixParam(const QString& text);
// Whether a text expression is a non-empty string of the digits 0-9 only (a whole number the database
// can count as numeric, without sign, point, blanks or exponent).
QString AllDigits(const QString& expr, const QString& connection = kMain);
// Integer part of an expression (truncating on both databases).
QString TruncToInt(const QString& expr, const QString& connection = kMain);
// A condition few rows meet however its column's values are spread over the table (an open document among
// every document): SQLite's statistics know only the average, so the condition carries the hint; PostgreSQL
// counts the values themselves and takes it as it stands.
QString Rare(const QString& condition, const QString& connection = kMain);
// Appended to a derived table's select so the planner keeps it as it stands: PostgreSQL otherwise
// merges it into the statement around it and runs each of its correlated lookups again wherever the
// outer statement names the column (an opening looked up six times per party). SQLite runs a derived
// table's lookups once already: nothing there.
QString KeepApart(const QString& connection = kMain);
// The join that keeps its tables in the order written, for a statement whose right plan must not wait
// for statistics (a scanned code's goods first, then their stock row): SQLite's CROSS JOIN, which its
// planner never reorders; PostgreSQL's plain JOIN, whose planner has the server's statistics.
QString JoinInOrder(const QString& connection = kMain);
// A column of the one row each group stands for, beside the sums of a statement grouped by that row's
// key (a goods' own columns beside the sums of its stock rows): SQLite reads it off the group as it
// stands; PostgreSQL takes only aggregates there, so the MAX of its one value.
QString GroupedColumn(const QString& column, const QString& connection = kMain);
// A real number of 8 bytes.
QString CastReal(const QString& expr, const QString& connection = kMain);
// An integer number rounded to the nearest whole (half away from zero).
QString CastRoundInt(const QString& expr, const QString& connection = kMain);
// A number rounded to `decimals` places the way Comm::RoundAmount rounds (the same small nudge, half
// away from zero), as an 8-byte real; PostgreSQL has no round() of double precision to places.
QString RoundReal(const QString& expr, int decimals, const QString& connection = kMain);
// The same for an expression that binds no value and runs no subquery, which it names twice: PostgreSQL
// rounds in the double arithmetic of Comm::RoundAmount instead of through numeric, whose two conversions
// from and to text cost most of a list that rounds a figure on every row; there 0, never -0, as numeric
// gives.
QString RoundRealPlain(const QString& expr, int decimals, const QString& connection = kMain);
// A rate in percent, profit × 100 / divisor, to two places half away from zero (negative rates too);
// 0 for a zero divisor. A share is the same with the part as `profit`.
QString MarginRate(const QString& profit, const QString& divisor, const QString& connection = kMain);
// Text of a number expression.
QString CastText(const QString& expr, const QString& connection = kMain);
// Gives an existing column the definition `definition` ("name type", as this database's create
// statement writes it). PostgreSQL changes the column's type in place. SQLite cannot, so the table is
// rebuilt from its own create statement with that one definition replaced, keeping its rows, id
// counter and indexes; nothing happens when the definition is already the same. A missing table or
// column, or rows that do not fit, throw DbError and change nothing.
void ChangeColumn(const QString& table, const QString& column, const QString& definition,
                  const QString& connection = kMain);
}  // namespace Dialect

}  // namespace DBO
