/*
 * Checks how table columns are read and how a column's width is changed in place, on either
 * database. The main test records rows, column order and indexes of jxc_goods, calls ChangeColumn
 * with several widths and compares after each change. Width limits are tested by inserting names
 * that just fit or just do not.
 */
#include <QRegularExpression>

#include "core/database/DBO.h"
#include "core/schema/DComm.h"
#include "tests/support/DbFixture.h"

namespace {

// Uses the program's own schema writer, so ChangeColumn receives a definition in the form used for
// creating tables.
QString nameDefinition(int width) {
    return DComm::ColumnSql(DComm::ColumnDef{"g_name", DComm::ColType::NVarchar, width},
                            DBO::Dialect::kind());
}

QStringList goodsIndexes() {
    const DBO::Rows rows = DBO::OpenSelectSql(
        TestDb::onPostgres()
            ? "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = "
              "'jxc_goods'"
            : "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'jxc_goods'");
    QStringList names;
    // The catalog column is called indexname on one database and name on the other, so the first
    // field is read by position.
    for (int r = 0; r < rows.count(); ++r) names << rows.text(r, rows.fields.front());
    // Leaves out indexes the database makes by itself, for example for a primary key.
    names = names.filter(QRegularExpression("^ix_"));
    names.sort();
    return names;
}

void insertGoods(const QString& code, const QString& name) {
    DBO::ExecSqlText("INSERT INTO jxc_goods (g_sn, g_name) VALUES (?, ?)", {code, name});
}

using DboColumnsTest = DbFixture;

TEST_F(DboColumnsTest, ColumnsComeFromTheDriversMetadata) {
    const QStringList columns = DBO::TableColumns("jxc_kdgs");
    EXPECT_EQ(columns, QStringList({"id", "kg_sn", "kg_name"}));
    // Column names match regardless of case.
    EXPECT_TRUE(DBO::ColumnExists("jxc_kdgs", "KG_NAME"));
    EXPECT_FALSE(DBO::ColumnExists("jxc_kdgs", "kg_note"));
    // A missing table is answered with false or an empty list, not with an exception.
    EXPECT_FALSE(DBO::ColumnExists("jxc_missing", "id"));
    EXPECT_TRUE(DBO::TableColumns("jxc_missing").isEmpty());
}

// On SQLite the table is rebuilt: rows, column order, id counter and indexes must survive it.
TEST_F(DboColumnsTest, ChangingAColumnsWidthKeepsRowsIdsAndIndexes) {
    insertGoods("A1", "abc");
    insertGoods("A2", "gone");
    // The highest id so far, whose row is deleted next. If the rebuild reset the counter to the
    // largest remaining id, A3 would receive this number again.
    const int removedId = DBO::QueryValue("SELECT id FROM jxc_goods WHERE g_sn = 'A2'").toInt();
    DBO::ExecSqlText("DELETE FROM jxc_goods WHERE g_sn = 'A2'");
    const QStringList columns = DBO::TableColumns("jxc_goods");
    const QStringList indexes = goodsIndexes();
    const auto before = DBO::OpenSelectSql("SELECT * FROM jxc_goods ORDER BY id").data;
    // Comparing two empty lists later would prove nothing.
    ASSERT_FALSE(indexes.isEmpty());

    DBO::Dialect::ChangeColumn("jxc_goods", "g_name", nameDefinition(8));

    EXPECT_EQ(DBO::OpenSelectSql("SELECT * FROM jxc_goods ORDER BY id").data, before);
    EXPECT_EQ(DBO::TableColumns("jxc_goods"), columns);
    EXPECT_EQ(goodsIndexes(), indexes);
    // Nine characters against a width of 8. SQLite ignores a length in the column type, so the
    // definition itself has to enforce it.
    EXPECT_THROW(insertGoods("A3", "123456789"), DbError);
    insertGoods("A3", "12345678");
    EXPECT_GT(DBO::QueryValue("SELECT id FROM jxc_goods WHERE g_sn = 'A3'").toInt(), removedId);

    // The same definition again changes nothing; a width the rows do not fit is refused, table intact.
    DBO::Dialect::ChangeColumn("jxc_goods", "g_name", nameDefinition(8));
    // "abc" has three characters and does not fit a width of 2.
    EXPECT_THROW(DBO::Dialect::ChangeColumn("jxc_goods", "g_name", nameDefinition(2)), DbError);
    EXPECT_EQ(DBO::QueryValue("SELECT count(*) FROM jxc_goods WHERE g_sn IN ('A1', 'A3')"), "2");
    EXPECT_EQ(goodsIndexes(), indexes);
    insertGoods("A4", "12345678");

    DBO::Dialect::ChangeColumn("jxc_goods", "g_name", nameDefinition(128));
    // Width counts characters, not bytes: these 128 take 384 bytes in UTF-8.
    insertGoods("A5", QString(128, QChar(0x9f99)));
}

TEST_F(DboColumnsTest, ChangingAMissingTableOrColumnFails) {
    EXPECT_THROW(DBO::Dialect::ChangeColumn("jxc_missing", "g_name", nameDefinition(8)), DbError);
    // The table exists here, but it has no g_name.
    EXPECT_THROW(DBO::Dialect::ChangeColumn("jxc_kdgs", "g_name", nameDefinition(8)), DbError);
    EXPECT_THROW(DBO::Dialect::ChangeColumn("jxc_goods", "g_jm", nameDefinition(8)), DbError);
}

}  // namespace
