/*
 * Tests the database helpers, nested transactions, number formatting and the handler for escaped
 * errors. The SQL tests share a small table, t_probe, created anew for each of them, and read
 * results back through the same helpers. Failures arrive as DbError or Comm::Refusal; the handler
 * either shows the message and lets the program go on or asks for the program to end. The
 * connection tests start from a home folder and open the database themselves.
 */
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>

#include "core/Comm.h"
#include "core/DBO.h"
#include "core/DataModule.h"
#include "platform/AppPaths.h"
#include "tests/support/DbFixture.h"

namespace {

class DboTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Comes after the base SetUp because it needs the open connection.
        DBO::ExecSqlText(QStringLiteral("CREATE TABLE t_probe (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                        "name TEXT, qty REAL, flag INTEGER)"));
    }
    int count() { return DBO::QueryValue(QStringLiteral("SELECT count(*) FROM t_probe")).toInt(); }
};

TEST_F(DboTest, QueryValueGivesTextForCountsMissingRowsAndNulls) {
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM t_probe")), QStringLiteral("0"));
    // No row has id 7: a missing row gives empty text, not an error.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT name FROM t_probe WHERE id = ?"), {7}), QString());
    DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name, qty, flag) VALUES (NULL, ?, ?)"), {12.5, true});
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT name FROM t_probe")), QString());
    // A null QString compares equal to an empty one, so this extra check is needed to show that
    // SQL NULL arrives as empty text and not as a null string.
    EXPECT_FALSE(DBO::QueryValue(QStringLiteral("SELECT name FROM t_probe")).isNull());
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT qty FROM t_probe")), QStringLiteral("12.5"));
    // flags bind as 0/1
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT typeof(flag) || flag FROM t_probe")),
              QStringLiteral("integer1"));
}

TEST_F(DboTest, EmptyTextBindsAsEmptyStringAndExplicitNullAsNull) {
    // A null QString still counts as text and is stored as ''. Only an invalid QVariant, as in the
    // next statement, is stored as NULL.
    DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name) VALUES (?)"), {QString()});
    DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name) VALUES (?)"), {QVariant()});
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM t_probe WHERE name = ''")), "1");
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT count(*) FROM t_probe WHERE name IS NULL")), "1");
}

TEST_F(DboTest, SelectRowsAreReadInFullAndFoundByName) {
    DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name, qty) VALUES (?, ?)"), {QStringLiteral("甲"), 1.0});
    DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name, qty) VALUES (?, ?)"), {QStringLiteral("乙"), 2.25});
    const DBO::Rows rows = DBO::OpenSelectSql(QStringLiteral("SELECT name, qty FROM t_probe ORDER BY id"));
    ASSERT_EQ(rows.count(), 2);
    // Rows count from 0, and field names are found regardless of case.
    EXPECT_EQ(rows.text(1, QStringLiteral("NAME")), QStringLiteral("乙"));
    EXPECT_DOUBLE_EQ(rows.num(1, QStringLiteral("qty")), 2.25);
    // An unknown field throws, so a misspelt name cannot pass for an empty value.
    EXPECT_THROW(rows.text(0, QStringLiteral("missing")), DbError);
    // nothing stays open: the table can be dropped right away
    DBO::DropTableIfExists(QStringLiteral("t_probe"));
    EXPECT_FALSE(DBO::TableExists(QStringLiteral("t_probe")));
}

TEST_F(DboTest, DropTableIfExistsIsSilentForMissingTablesAndRefusesOddNames) {
    EXPECT_NO_THROW(DBO::DropTableIfExists(QStringLiteral("t_never_there")));
    // A table name cannot be bound as a parameter and becomes part of the statement, so anything
    // but a plain name is refused before it runs.
    EXPECT_THROW(DBO::DropTableIfExists(QStringLiteral("t_probe; DELETE FROM t_probe")), DbError);
    EXPECT_TRUE(DBO::TableExists(QStringLiteral("t_probe")));
}

TEST_F(DboTest, ErrorsReachTheCallerWithTheDriverTextAndTheStatementApart) {
    try {
        // The value is bound, so it must appear neither in the statement nor, as checked below, in
        // the error text that may be shown to the user.
        DBO::ExecSqlText(QStringLiteral("INSERT INTO t_missing (a) VALUES (?)"), {QStringLiteral("secret-hash")});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("t_missing")));
        EXPECT_FALSE(e.text().contains(QStringLiteral("secret-hash")));
        // The SQL is available separately from the message, so the message can be shown without
        // it.
        EXPECT_TRUE(e.statement().startsWith(QStringLiteral("INSERT INTO t_missing")));
    }
    // The helpers that read throw as well, for bad syntax as for an unknown column.
    EXPECT_THROW(DBO::QueryValue(QStringLiteral("SELEC 1")), DbError);
    EXPECT_THROW(DBO::OpenSelectSql(QStringLiteral("SELECT nope FROM t_probe")), DbError);
}

TEST_F(DboTest, TransactionsNestAndRollBackUnlessCommitted) {
    {
        // A Transaction that goes out of scope without commit() is rolled back.
        Comm::Transaction outer;
        DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name) VALUES ('a')"));
        {
            // Undoes 'b' alone; 'a', inserted by the outer transaction, must survive.
            Comm::Transaction inner;
            DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name) VALUES ('b')"));
        }  // inner rolled back
        {
            Comm::Transaction inner;
            DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name) VALUES ('c')"));
            inner.commit();
        }
        // Both inner transactions have left the count, one by rollback and one by commit.
        EXPECT_EQ(Comm::Transaction::depth(), 1);
        outer.commit();
    }
    EXPECT_EQ(Comm::Transaction::depth(), 0);
    // 'a' and 'c' remain, and 'b' went with its inner transaction.
    EXPECT_EQ(DBO::QueryValue(QStringLiteral("SELECT group_concat(name, '') FROM t_probe")), QStringLiteral("ac"));

    try {
        Comm::Transaction t;
        DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name) VALUES ('d')"));
        // The exception destroys t on its way out, which removes 'd'. The count below therefore
        // stays at 2.
        throw Comm::Refusal(QStringLiteral("拒绝"));
    } catch (const Comm::Refusal&) {
    }
    EXPECT_EQ(count(), 2);
}

TEST_F(DboTest, IgnoredFailureInsideATransactionKeepsTheRest) {
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name) VALUES ('kept')"));
    // Fails because the column exists already. The failure must undo only this statement, so that
    // 'kept' and the next ALTER can still be committed.
    EXPECT_FALSE(DBO::TryExecSqlText(QStringLiteral("ALTER TABLE t_probe ADD COLUMN name TEXT")));
    EXPECT_TRUE(DBO::TryExecSqlText(QStringLiteral("ALTER TABLE t_probe ADD COLUMN extra TEXT")));
    t.commit();
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(DBO::TrySelect(QStringLiteral("SELECT extra FROM t_probe")));
}

TEST_F(DboTest, ContainsIgnoresCaseAndTreatsWildcardsAsText) {
    for (const char* n : {"Apple 100%", "apple juice", "Banana"})
        DBO::ExecSqlText(QStringLiteral("INSERT INTO t_probe (name) VALUES (?)"), {QString::fromUtf8(n)});
    // The condition contains one placeholder, and its value has to go through ContainsParam, which
    // prepares the search text to be matched literally.
    const QString where = DBO::Dialect::ContainsCI(QStringLiteral("name"));
    auto matches = [&](const QString& text) {
        return DBO::QueryValue(QStringLiteral("SELECT count(*) FROM t_probe WHERE ") + where,
                               {DBO::Dialect::ContainsParam(text)})
            .toInt();
    };
    EXPECT_EQ(matches(QStringLiteral("APPLE")), 2);
    EXPECT_EQ(matches(QStringLiteral("0%")), 1);
    // As a wildcard the underscore would match all three names; as text it occurs in none. This is
    // the case that tells the two apart, since "0%" would find one row either way.
    EXPECT_EQ(matches(QStringLiteral("_")), 0);
}

TEST(NumbersTest, NumTextIsPlainDecimal) {
    // Fifteen significant digits hide the binary remainder, so 0.1 + 0.2 gives "0.3" and a third
    // ends after fifteen threes. Very large and very small values are written without an exponent,
    // and negative zero loses its sign.
    const struct {
        double v;
        const char* text;
    } cases[] = {{0, "0"},           {12.5, "12.5"},   {-3, "-3"},     {1e20, "100000000000000000000"},
                 {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"}, {-0.0, "0"}, {123456.789, "123456.789"},
                 {0.000012, "0.000012"}};
    for (const auto& c : cases) EXPECT_EQ(Comm::NumText(c.v).toStdString(), c.text) << c.v;
}

TEST(NumbersTest, RoundAmountAddsTheNudgeAndRoundsHalfAwayFromZero) {
    // 1.005 is stored slightly below its written value, so without the nudge it would round to
    // 1.00. The nudge points upwards for negative values too: -2.5 moves just above the half and
    // gives -2, while -2.6 still gives -3.
    const struct {
        double v;
        int n;
        double expected;
    } cases[] = {{1.005, 2, 1.01}, {2.5, 0, 3}, {-2.5, 0, -2}, {-2.6, 0, -3}, {1.23456789, 6, 1.234568},
                 {0.125, 2, 0.13}, {7, 9, 7}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Comm::RoundAmount(c.v, c.n), c.expected) << c.v << " " << c.n;
}

class HandlerTest : public DbFixture {};

TEST_F(HandlerTest, ErrorNamingTheDatabaseFileEndsTheProgram) {
    ui->info(QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"));
    // The text names the database file in upper case, and the handler must recognise it all the
    // same.
    TF_DataModule::ApplicationEvents1Exception(DbError(QStringLiteral("File is not a database (/X/DATA/JXC.DB)")));
    ASSERT_EQ(exitRequests().size(), 1u);
    // The exit code is not zero, so the caller can tell this from a normal end.
    EXPECT_NE(exitRequests()[0], 0);
}

TEST_F(HandlerTest, OtherErrorsAreShownLowerCasedAndTheProgramGoesOn) {
    ui->info(QStringLiteral("no such table: t_x"));
    ui->info(QStringLiteral("该类单据今日编号已用完"));
    TF_DataModule::ApplicationEvents1Exception(DbError(QStringLiteral("No such table: T_X")));
    // A refusal takes the same path as a database error: it is shown, and the program goes on.
    TF_DataModule::ApplicationEvents1Exception(Comm::Refusal(QStringLiteral("该类单据今日编号已用完")));
    EXPECT_TRUE(exitRequests().empty());
    EXPECT_EQ(ui->shown().first(), QStringLiteral("系统提示|no such table: t_x"));
}

class ConnectTest : public HomeFixture {};

TEST_F(ConnectTest, AForeignFileFailsAtOnceNamingIt) {
    // ConnectDatabase gets a bare file name and looks for it in the data folder under home, so the
    // foreign file has to lie there.
    QDir().mkpath(home() + QStringLiteral("/data"));
    QFile f(home() + QStringLiteral("/data/jxc.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        DBO::ConnectDatabase(QStringLiteral("jxc.db"));
        FAIL() << "opened a foreign file";
    } catch (const DbError& e) {
        // The file name must be in the text, because the handler tested above decides by it
        // whether the program has to end.
        EXPECT_TRUE(e.text().toLower().contains(QStringLiteral("jxc.db"))) << e.what();
    }
}

TEST_F(ConnectTest, TheDataModuleCreatesTheDatabaseAndRoutesEscapedErrors) {
    {
        TF_DataModule module;
        // The constructor sets the global pointer and the destructor clears it, as the last line
        // of this test checks.
        EXPECT_EQ(F_DataModule, &module);
        EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/data/jxc.db")));
        // an exception escaping an event handler reaches the data module's handler
        ui->info(QStringLiteral("boom"));
        // Stands for any event handler that lets an exception escape.
        struct Thrower : QObject {
            bool event(QEvent*) override { throw std::runtime_error("BOOM"); }
        } thrower;
        QEvent e(QEvent::User);
        // sendEvent delivers at once, so the error has been handled when the next line runs.
        // "BOOM" is expected in lower case, like other errors, and does not end the program.
        QCoreApplication::sendEvent(&thrower, &e);
        EXPECT_TRUE(exitRequests().empty());
        // The connection is closed while the module still exists.
        DBO::DisconnectDatabase();
    }
    EXPECT_EQ(F_DataModule, nullptr);
}

}  // namespace
