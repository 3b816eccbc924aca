/*
 * Checks the database schema in two ways: the table definitions and generated SQL are inspected in
 * memory, and the routines that create, rebuild and clear tables are run against a real database.
 * Helpers hide the catalogue differences between SQLite and PostgreSQL, so the same expectations
 * serve both. The database tests share a fixture that fixes the clock, because some default rows
 * store the day they were created. Most of them disturb the data, call a DComm routine, then
 * compare tables, rows, ids and indexes with the definitions or with literal values. The later
 * tests cover failure: rollback of a half-done rebuild, and refusal of a database that lacks
 * tables.
 */
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/schema/DComm.h"
#include "core/schema/Para.h"
#include "core/state/CommClock.h"
#include "tests/support/DbFixture.h"

namespace {

// Must stay in step with the literal 2031-05-06 in expandedDefault and in the tests that read
// xj_rq. Changing the day here alone makes those comparisons fail.
const QDateTime kCreationDay(QDate(2031, 5, 6), QTime(9, 30));

QString q(const char* s) { return QString::fromUtf8(s); }

// Table and condition are pasted into the SQL text, so callers pass only schema names and literal
// conditions; values belong in params, one for each question mark in the condition.
int rowsIn(const QString& table, const QString& where = {}, const DBO::Params& params = {}) {
    QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    return DBO::QueryValue(sql, params).toInt();
}

// Turns a default value as written in the schema definition into the text a row should hold. For
// example "${today}" becomes "2031-05-06", and a value without a placeholder comes back unchanged.
// A new placeholder in the definitions needs a matching line here, or the rebuild test compares
// against the raw marker.
QString expandedDefault(const char* value) {
    QString text = QString::fromUtf8(value);
    text.replace(QStringLiteral("${today}"), QStringLiteral("2031-05-06"));
    text.replace(QStringLiteral("${makerShortName}"), Para::makerShortName);
    text.replace(QStringLiteral("${makerFullName}"), Para::makerFullName);
    text.replace(QStringLiteral("${makerCompanyName}"), Para::makerCompanyName);
    text.replace(QStringLiteral("${makerPhone}"), Para::makerPhone);
    return text;
}

// The first field of every row, as text.
QStringList firstColumn(const QString& sql, const DBO::Params& params = {}) {
    const DBO::Rows rows = DBO::OpenSelectSql(sql, params);
    QStringList values;
    // The field name is looked up only inside the loop, so an empty result gives an empty list
    // without touching the fields.
    for (int r = 0; r < rows.count(); ++r) values << rows.text(r, rows.fields.front());
    return values;
}

// The catalogue differs between the two databases.
int workingTableCount() {
    // The prefix is compared with substr because in a LIKE pattern the underscore of jxc_ would
    // match any character. Tables of the database system itself are left out of the count.
    return DBO::QueryValue(TestDb::onPostgres()
                               ? "SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                                 "current_schema() AND table_type = 'BASE TABLE' "
                                 "AND substr(CAST(table_name AS text), 1, 4) = 'jxc_'"
                               : "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                 "AND substr(name, 1, 4) = 'jxc_'")
        .toInt();
}

// Both catalogues also list indexes the database makes by itself, such as the one behind a
// PostgreSQL primary key. Filtering on the ix_ prefix leaves the schema's own, and sorting makes
// the result independent of catalogue order, so an expected list must be written in sorted order
// too.
QStringList secondaryIndexes(const QString& table) {
    QStringList names = firstColumn(
        TestDb::onPostgres() ? "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() "
                               "AND tablename = ?"
                             : "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?",
        {table});
    names = names.filter(QRegularExpression("^ix_"));
    names.sort();
    return names;
}

// Asks the catalogue for views only, so a table of the same name does not count. The rollback test
// relies on that to tell its blocking view from a recreated table.
bool viewExists(const QString& name) {
    return DBO::QueryValue(TestDb::onPostgres()
                               ? "SELECT count(*) FROM information_schema.views WHERE "
                                 "table_schema = current_schema() AND table_name = ?"
                               : "SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = ?",
                           {name})
               .toInt() == 1;
}

// Decides how a default is compared: these types as exact strings, the remaining ones as numbers,
// where "0" and 0.0 are equal.
bool isTextColumn(DComm::ColType t) {
    return t == DComm::ColType::Varchar || t == DComm::ColType::NVarchar || t == DComm::ColType::Text;
}

// One row into any table: the not-null columns get a value, everything else stays null.
void insertMarkerRow(const DComm::TableDef& table) {
    QStringList columns;
    DBO::Params params;
    for (const DComm::ColumnDef& c : table.columns)
        if (c.notNull) {
            columns << QString::fromLatin1(c.name);
            // The same six characters go into each required column. They are short enough for
            // narrow keys such as hy_sn, which is varchar(8), and they also read as a number.
            params << QStringLiteral("999999");
        }
    const QString name = QString::fromLatin1(table.name);
    // A table without required columns needs its own form, since neither database accepts an
    // INSERT with an empty column list.
    if (columns.isEmpty())
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name));
    else
        DBO::ExecSqlText(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(name, columns.join(", ")),
                         params);
}

class SchemaTest : public DbFixture {
protected:
    // The base set-up runs first and the clock is set last, so this day is in force when a test
    // body starts. Rows a test wants dated with it must be created in the body, not taken from the
    // base set-up.
    void SetUp() override {
        DbFixture::SetUp();
        Comm::Clock::set(kCreationDay);
    }
};

// Needs no database, only the definitions. The totals are fixed on purpose: adding a table, column
// or default row, or changing a kept mark, fails here until the numbers are updated with it.
TEST(SchemaDefinition, HoldsTheWholeSchemaWithIdFirst) {
    const auto& tables = DComm::SchemaTables();
    int columns = 0, rows = 0, kept = 0;
    QSet<QString> names;
    for (const DComm::TableDef& t : tables) {
        names.insert(QString::fromLatin1(t.name));
        columns += static_cast<int>(t.columns.size());
        rows += static_cast<int>(t.rows.size());
        kept += t.keptByClearBusinessData ? 1 : 0;
        // Has to stop the test rather than just record a failure, because the next lines call
        // front(), which is undefined on an empty list.
        ASSERT_FALSE(t.columns.empty());
        EXPECT_STREQ(t.columns.front().name, "id") << t.name;
        EXPECT_EQ(t.columns.front().type, DComm::ColType::Counter) << t.name;
    }
    EXPECT_EQ(tables.size(), 149u);
    // The set drops duplicates, so reaching the same 149 as the list proves that no table name is
    // defined twice.
    EXPECT_EQ(names.size(), 149);
    EXPECT_EQ(columns, 1829);
    EXPECT_EQ(rows, 166);
    EXPECT_EQ(kept, 26);
    // The first and last names pin the order of the list as well as its content.
    EXPECT_STREQ(tables.front().name, "jxc_skin");
    EXPECT_STREQ(tables.back().name, "jxc_khjhsptmp");
}

// After a rebuild every table exists, its columns are in definition order, and it holds exactly its
// default rows numbered from 1, with every column the row does not name left null.
TEST_F(SchemaTest, RebuildLeavesEveryTableWithItsColumnsAndExactlyItsDefaultRows) {
    // rows and ids that the rebuild must discard
    DBO::ExecSqlText("INSERT INTO jxc_dw (dw_sn, dw_name) VALUES (?, ?)", {"100003", q("箱")});
    DBO::ExecSqlText("INSERT INTO jxc_log (a_name) VALUES (?)", {"admin"});
    // The opposite disturbance to the two inserts: a default row is removed, and the rebuild has
    // to bring it back.
    DBO::ExecSqlText("DELETE FROM jxc_kdgs WHERE kg_sn = ?", {"1001"});

    DComm::RebuildAllTables();

    EXPECT_EQ(workingTableCount(), 149);
    for (const DComm::TableDef& table : DComm::SchemaTables()) {
        const QString name = QString::fromLatin1(table.name);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(DBO::TableExists(name));
        const DBO::Rows rows = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(name));
        QStringList expectedColumns;
        for (const DComm::ColumnDef& c : table.columns) expectedColumns << QString::fromLatin1(c.name);
        // SELECT * returns columns in the order they were created, so this compares order as well
        // as names.
        EXPECT_EQ(rows.fields, expectedColumns);
        // Stops the test on a mismatch, because the loop below uses the row number as an index
        // into the definition's default rows.
        ASSERT_EQ(rows.count(), static_cast<int>(table.rows.size()));
        for (int r = 0; r < rows.count(); ++r) {
            // Ids must restart as well: a rebuild that only deleted rows and inserted them again
            // could continue the old numbering, for example at 4 instead of 1.
            EXPECT_EQ(rows.integer(r, "id"), r + 1);
            // Maps the columns this default row names to their raw values. A column missing from
            // the map must be null in the database, which is a different state from an empty
            // string or zero.
            QHash<QString, const char*> named;
            for (const DComm::DefaultValue& v : table.rows[r])
                named.insert(QString::fromLatin1(v.column), v.value);
            for (const DComm::ColumnDef& c : table.columns) {
                const QString column = QString::fromLatin1(c.name);
                if (column == QLatin1String("id")) continue;
                const QVariant actual = rows.value(r, column);
                if (!named.contains(column)) {
                    EXPECT_TRUE(actual.isNull()) << column.toStdString();
                    continue;
                }
                // A default given as an empty string must be stored as an empty string. The text
                // comparison below could not tell the difference, since a null variant also
                // converts to an empty string.
                ASSERT_FALSE(actual.isNull()) << column.toStdString();
                const QString expected = expandedDefault(named.value(column));
                if (isTextColumn(c.type))
                    EXPECT_EQ(actual.toString(), expected) << column.toStdString();
                else
                    EXPECT_DOUBLE_EQ(actual.toDouble(), expected.toDouble()) << column.toStdString();
            }
        }
    }
}

// Checks both sides for each name: the table is not in the database, and FindTable answers an
// unknown name with a null pointer. Callers of FindTable must therefore test the result before
// using it.
TEST_F(SchemaTest, TablesThatNothingCreatesStayAbsent) {
    for (const char* name :
         {"jxc_cgd", "jxc_cgsp", "jxc_xsd", "jxc_xssp", "jxc_bmlyd", "jxc_bmlysp", "jxc_scjgdlb",
          "jxc_scjgdpl", "jxc_scrksp", "jxc_wfjgd", "jxc_wfjgdpl", "jxc_wfshd", "jxc_wftzd", "jxc_wftzdpl",
          "jxc_xshhsp", "jxc_goodsdw", "jxc_goodstm"}) {
        EXPECT_FALSE(DBO::TableExists(QString::fromLatin1(name))) << name;
        EXPECT_EQ(DComm::FindTable(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_FALSE(DBO::TableExists("jxc_xtzt"));  // the registry lives in its own database
}

TEST_F(SchemaTest, NewDatabaseHoldsOnlyTheDiscountGoodsAndTheSeedMasterData) {
    const DBO::Rows goods = DBO::OpenSelectSql("SELECT * FROM jxc_goods");
    ASSERT_EQ(goods.count(), 1);
    EXPECT_EQ(goods.text(0, "g_sn"), "00000000");
    EXPECT_EQ(goods.text(0, "g_name"), q("优惠商品"));
    EXPECT_EQ(goods.integer(0, "g_jy"), 1);
    EXPECT_EQ(goods.text(0, "ghs_sn"), "100001");
    EXPECT_EQ(goods.text(0, "g_sptm"), "");
    EXPECT_EQ(goods.text(0, "g_bz"), q("在销售或进货有优惠时,平衡商品总额!"));
    EXPECT_EQ(rowsIn("jxc_kcsp"), 0);
    EXPECT_EQ(rowsIn("jxc_goodslist"), 0);
    EXPECT_EQ(rowsIn("jxc_backup"), 0);
    EXPECT_EQ(rowsIn("jxc_poskx"), 0);

    const DBO::Rows admin =
        DBO::OpenSelectSql("SELECT a_sn, a_name, r_sn, a_pwd, a_pos, a_jy, a_jyt FROM jxc_admin");
    ASSERT_EQ(admin.count(), 1);
    EXPECT_EQ(admin.text(0, "a_name"), "admin");
    EXPECT_EQ(admin.text(0, "r_sn"), "100001");
    // Two checks are needed because a null also converts to an empty string. Together they say
    // that the password column holds a real, empty text.
    EXPECT_TRUE(admin.value(0, "a_pwd").toString().isEmpty());
    EXPECT_FALSE(admin.value(0, "a_pwd").isNull());
    EXPECT_EQ(admin.integer(0, "a_pos"), 1);

    // Joining with || gives null as soon as one part is null, so this single comparison also
    // proves that all four columns are filled. The final "11" is ck_default followed by ck_pos,
    // and the comma after 100001 is part of the stored value.
    EXPECT_EQ(DBO::QueryValue("SELECT ck_name || '|' || ck_asn || '|' || ck_default || ck_pos FROM jxc_ckxx"),
              q("主仓库|100001,|11"));
    // The blank at the end of each name is part of the stored text; trimming the defaults would
    // break this comparison.
    EXPECT_EQ(firstColumn("SELECT hz_name FROM jxc_hyzdy ORDER BY id").join("|"),
              q("电子邮件 |证件类型 |证件号码 |单位职业 |联系地址 |其他信息 "));
}

TEST_F(SchemaTest, SettingsRowHasItsDefaults) {
    const DBO::Rows rows = DBO::OpenSelectSql("SELECT * FROM jxc_xtcs");
    ASSERT_EQ(rows.count(), 1);
    // Lists only the settings that differ from zero or empty text. A column not listed here falls
    // back to an empty string or 0 in the loop below, so a new setting with another default has to
    // be added.
    const QHash<QString, QVariant> expected = {
        {"cs_xgdj", 1},         {"cs_kc", 1},     {"cs_spbh", 1},     {"cs_posblur", 1},
        {"cs_poshooktoday", 1}, {"cs_employ", 1}, {"cs_activate", 1}, {"cs_activatets", 1},
        {"cs_cbjs", 2},         {"cs_xsws", 2},   {"cs_posfkws", 2},  {"cs_xsjgts", 1},
        {"cs_hbfh", q("￥")},
    };
    const DComm::TableDef* table = DComm::FindTable("jxc_xtcs");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(rows.fields.size(), 99);
    for (const DComm::ColumnDef& c : table->columns) {
        const QString column = QString::fromLatin1(c.name);
        if (column == QLatin1String("id")) continue;
        const QVariant actual = rows.value(0, column);
        // Unlike ordinary default rows, the settings row may not leave any column null.
        ASSERT_FALSE(actual.isNull()) << c.name;
        if (isTextColumn(c.type))
            EXPECT_EQ(actual.toString(), expected.value(column, QString()).toString()) << c.name;
        else
            EXPECT_EQ(actual.toInt(), expected.value(column, 0).toInt()) << c.name;
    }
    // The sign takes three bytes in UTF-8 but is one QString character, so a length of 1 shows
    // that it was not split into bytes on its way through the database.
    EXPECT_EQ(rows.text(0, "cs_hbfh").size(), 1);
}

TEST_F(SchemaTest, TerminalKeysAreTheThirteenFunctionsWithDistinctCodes) {
    const DBO::Rows rows = DBO::OpenSelectSql("SELECT gn_name, gn_jz FROM jxc_gnb ORDER BY id");
    const std::vector<std::pair<const char*, int>> expected = {
        {"付款结账", 187}, {"修改单价", 114}, {"修改数量", 191}, {"删除当前", 46},  {"删除全部", 34},
        {"选择会员", 113}, {"打开钱箱", 117}, {"设为赠品", 115}, {"选择商品", 122}, {"选择员工", 121},
        {"消费积分", 45},  {"挂单", 119},     {"解挂", 120}};
    ASSERT_EQ(rows.count(), static_cast<int>(expected.size()));
    QSet<int> codes;
    for (int r = 0; r < rows.count(); ++r) {
        EXPECT_EQ(rows.text(r, "gn_name"), q(expected[r].first));
        EXPECT_EQ(rows.integer(r, "gn_jz"), expected[r].second);
        codes.insert(rows.integer(r, "gn_jz"));
    }
    // The set collapses equal codes, so 13 entries for 13 rows means no two functions share a
    // code.
    EXPECT_EQ(codes.size(), 13);
    EXPECT_EQ(DBO::QueryValue("SELECT font_size FROM jxc_posfont"), "14");
}

TEST_F(SchemaTest, ImportDictionaryNamesRealColumnsOfItsTargets) {
    const DBO::Rows rows =
        DBO::OpenSelectSql("SELECT i_fieldid, i_fieldname, i_tablename FROM jxc_import ORDER BY id");
    // Equals the sum of the group counts checked further down, 13 + 8 + 8 + 17 + 6, so no row can
    // belong to a further target table.
    ASSERT_EQ(rows.count(), 52);
    QHash<QString, int> perTable;
    for (int r = 0; r < rows.count(); ++r) {
        const QString target = rows.text(r, "i_tablename");
        const QString field = rows.text(r, "i_fieldid");
        ++perTable[target];
        // transfer lines take the goods attributes from the goods record
        const DComm::TableDef* table = DComm::FindTable(target);
        // Stops here for an unknown target, since the search below dereferences the pointer.
        ASSERT_NE(table, nullptr) << target.toStdString();
        bool found = false;
        for (const auto* t : {table, DComm::FindTable("jxc_goods")})
            for (const DComm::ColumnDef& c : t->columns) found = found || field == QLatin1String(c.name);
        EXPECT_TRUE(found) << field.toStdString() << " of " << target.toStdString();
    }
    EXPECT_EQ(perTable.value("jxc_goods"), 13);
    EXPECT_EQ(perTable.value("jxc_ghsxx"), 8);
    EXPECT_EQ(perTable.value("jxc_khxx"), 8);
    EXPECT_EQ(perTable.value("jxc_hyxx"), 17);
    EXPECT_EQ(perTable.value("jxc_dbsp"), 6);
    EXPECT_EQ(rowsIn("jxc_import", "i_tablename = ? AND i_fieldname = ?", {"jxc_goods", q("颜色")}), 1);
    EXPECT_EQ(DBO::QueryValue("SELECT i_fieldid FROM jxc_import WHERE i_tablename = ? AND i_fieldname = ?",
                              {"jxc_goods", q("颜色")}),
              "color_name");
    // Spot checks at the first row, at index 31 and at the last row pin the order of the
    // dictionary by id, which the counts per table cannot show.
    EXPECT_EQ(rows.text(0, "i_fieldname"), q("商品编号"));
    EXPECT_EQ(rows.text(31, "i_fieldid"), "hy_mm");
    EXPECT_EQ(rows.text(51, "i_fieldid"), "db_sl");
}

TEST_F(SchemaTest, CourierCompaniesAreNumberedInOrder) {
    const char* names[] = {"EMS",      "顺丰快递", "中通快递",       "申通快递", "天天快递", "星晨急便",
                           "圆通速递", "韵达快运", "宅急送",         "中铁快运", "汇通快运", "信丰物流",
                           "快捷快递", "德邦快递", "百世快运",       "优速快递", "速腾快递", "远成快运",
                           "韵达速递", "百世快递", "全速通国际快递", "汇升快递", "联合快递"};
    const DBO::Rows rows = DBO::OpenSelectSql("SELECT kg_sn, kg_name FROM jxc_kdgs ORDER BY id");
    ASSERT_EQ(rows.count(), 23);
    for (int r = 0; r < 23; ++r) {
        // Codes run without gaps from 1001 for the first row to 1023 for the last, so inserting a
        // name in the middle shifts the codes of those after it.
        EXPECT_EQ(rows.text(r, "kg_sn"), QString::number(1001 + r));
        EXPECT_EQ(rows.text(r, "kg_name"), q(names[r]));
    }
}

TEST_F(SchemaTest, CashAccountsAndTheirOpeningRowsTakeTheDayOfCreation) {
    // Both tables are created anew in the test body, after SetUp has set the clock, so the rows
    // carry the fixed day whatever day the base set-up used.
    DComm::CreateTable("jxc_yhzh");
    DComm::CreateTable("jxc_xjyh");
    const DBO::Rows accounts = DBO::OpenSelectSql("SELECT * FROM jxc_yhzh ORDER BY id");
    QStringList seen;
    // Flattens each account into one string, so a single comparison covers three rows of five
    // fields. The first gives "100001/现金 /现金/0/": the blank belongs to yh_type, and the closing
    // slash comes from the empty yh_note.
    for (int r = 0; r < accounts.count(); ++r)
        seen << QStringList{accounts.text(r, "yh_sn"), accounts.text(r, "yh_type"),
                            accounts.text(r, "yh_name"), accounts.text(r, "yh_zje"),
                            accounts.text(r, "yh_note")}
                    .join("/");
    EXPECT_EQ(seen.join("|"),
              q("100001/现金 /现金/0/|100002/工行合计 /工行帐号/0/|100003/建行合计 /建行帐号/0/"));
    const DBO::Rows rows = DBO::OpenSelectSql("SELECT * FROM jxc_xjyh ORDER BY id");
    ASSERT_EQ(rows.count(), 3);
    // The first name of each pair equals the yh_name of the account in the same position above.
    // Renaming an account in the defaults means changing its opening row too.
    const char* opening[][2] = {
        {"现金", "现金期初数"}, {"工行帐号", "工行期初数"}, {"建行帐号", "建行期初数"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rows.text(r, "xj_rq"), "2031-05-06");
        EXPECT_EQ(rows.text(r, "xj_kmmc"), q(opening[r][0]));
        EXPECT_EQ(rows.text(r, "xj_note"), q(opening[r][1]));
        EXPECT_EQ(rows.text(r, "xj_dlx"), q("期初金额"));
        EXPECT_EQ(rows.text(r, "a_name"), "admin");
        EXPECT_EQ(rows.text(r, "xj_chk"), "1");
        EXPECT_EQ(rows.num(r, "xj_je"), 0.0);
        EXPECT_EQ(rows.num(r, "xj_ljje"), 0.0);
        // These columns are filled in rather than left null; what they contain is not compared
        // here.
        for (const char* empty : {"gl_djh", "u_name", "ghs_sn", "ghs_name", "ck_name"})
            EXPECT_FALSE(rows.value(r, empty).isNull()) << empty;
    }
}

TEST_F(SchemaTest, AdministratorRoleHoldsEveryRight) {
    const DBO::Rows rows = DBO::OpenSelectSql("SELECT * FROM jxc_role");
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.text(0, "r_sn"), "100001");
    EXPECT_EQ(rows.text(0, "r_name"), q("系统管理员"));
    // Each module column is a string of 60 flags, and the administrator needs a 1 in all of them.
    // A longer or shorter string fails as well, because the whole text is compared.
    for (const char* module : {"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"})
        EXPECT_EQ(rows.text(0, module), QString(60, QLatin1Char('1'))) << module;
}

TEST_F(SchemaTest, ProductTextsAndTipsFitTheirRows) {
    EXPECT_EQ(
        DBO::QueryValue("SELECT c_sn || '|' || c_name || '|' || c_jc || '|' || c_tele FROM jxc_company"),
        "100001|" + Para::makerFullName + "|" + Para::makerCompanyName + "|" + Para::makerPhone);
    // Checked apart from the joined text above, where a null part would have turned the whole
    // result into null.
    EXPECT_EQ(rowsIn("jxc_company", "c_lxr IS NULL AND c_address IS NULL"), 1);
    EXPECT_EQ(DBO::QueryValue("SELECT fd_name FROM jxc_fd"), Para::makerShortName + q("旗舰店"));
    const DBO::Rows pp = DBO::OpenSelectSql("SELECT * FROM jxc_posprint");
    ASSERT_EQ(pp.count(), 1);
    EXPECT_EQ(pp.text(0, "pp_bt1"), Para::makerShortName + q("旗舰店"));
    EXPECT_EQ(pp.text(0, "pp_jz1"), q("欢迎使用") + Para::makerShortName + q("进销存"));
    EXPECT_EQ(pp.text(0, "pp_jz2"), q("管理软件 ") + Para::makerShortName + q("是专家"));
    EXPECT_EQ(pp.integer(0, "pp_kd"), 1);  // the 80 mm paper the receipts print on
    EXPECT_EQ(DBO::QueryValue("SELECT tm_title || '|' || tm_foot FROM jxc_tmdy"),
              Para::makerShortName + q("软件标题|") + Para::makerShortName + q("软件脚注"));

    const DBO::Rows tips = DBO::OpenSelectSql("SELECT mr_ts, mr_state, mr_rq FROM jxc_mryt ORDER BY id");
    ASSERT_EQ(tips.count(), 16);
    QSet<QString> distinct;
    for (int r = 0; r < 16; ++r) {
        EXPECT_FALSE(tips.text(r, "mr_ts").isEmpty());
        EXPECT_EQ(tips.text(r, "mr_state"), "0");
        // The date is kept as text without leading zeros and is compared as such, so it would not
        // match 2011-01-01.
        EXPECT_EQ(tips.text(r, "mr_rq"), "2011-1-1");
        distinct.insert(tips.text(r, "mr_ts"));
    }
    EXPECT_EQ(distinct.size(), 16);
    EXPECT_TRUE(tips.text(1, "mr_ts").contains("28000010"));
}

// The marks of the tables a fresh start keeps: every kept table keeps a row added to it, every other
// table returns to exactly its default rows.
TEST_F(SchemaTest, ClearBusinessDataKeepsMasterDataAndResetsTheRest) {
    // Every table gets one extra row, so the count afterwards tells whether it was kept or reset:
    // default rows plus one for a kept table, default rows alone for the others.
    for (const DComm::TableDef& t : DComm::SchemaTables()) insertMarkerRow(t);
    // Without a condition this changes both the default goods row and the marker row, so the check
    // afterwards covers a row from the defaults and one added later.
    DBO::ExecSqlText("UPDATE jxc_goods SET g_kc = ?, ghs_sn = ?", {25.5, "100002"});
    DBO::ExecSqlText("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES (?, ?, ?)",
                     {"00000000", "100001", 3.0});

    DComm::ClearBusinessData();

    for (const DComm::TableDef& t : DComm::SchemaTables()) {
        const QString name = QString::fromLatin1(t.name);
        int expected = static_cast<int>(t.rows.size()) + (t.keptByClearBusinessData ? 1 : 0);
        // This table has no default rows but received two here, the marker and the explicit stock
        // row, so the general formula does not fit. Both must survive the first clearing.
        if (name == QLatin1String("jxc_kcsp")) expected = 2;
        EXPECT_EQ(rowsIn(name), expected) << t.name;
    }
    EXPECT_EQ(rowsIn("jxc_goods"), 2);
    // The goods rows stay, but their stock figure returns to 0 and their supplier to 100001,
    // overwriting the 25.5 and 100002 set above.
    EXPECT_EQ(rowsIn("jxc_goods", "g_kc = 0 AND ghs_sn = ?", {"100001"}), 2);
    EXPECT_EQ(rowsIn("jxc_kcsp", "kc_sl = 3"), 1);

    // The wider variant also empties the stock table, while goods and suppliers still hold their
    // default row and marker.
    DComm::ClearBusinessDataAndStock();
    EXPECT_EQ(rowsIn("jxc_kcsp"), 0);
    EXPECT_EQ(rowsIn("jxc_goods"), 2);
    EXPECT_EQ(rowsIn("jxc_ghsxx"), 2);
}

TEST_F(SchemaTest, CreationRoutineRunTwiceLeavesOneSetOfDefaultRowsNumberedFromOne) {
    DBO::ExecSqlText("INSERT INTO jxc_dw (dw_sn, dw_name) VALUES (?, ?)", {"100003", q("箱")});
    // Three inserts move the id counter on, so that the id of 1 expected at the end can only come
    // from a counter that restarted with the table.
    for (int i = 0; i < 3; ++i) DBO::ExecSqlText("INSERT INTO jxc_log (a_name) VALUES (?)", {"admin"});

    DComm::CreateTable("jxc_dw");
    // The second run must replace the first one's rows; if it added to them, the list below would
    // show four units instead of two.
    DComm::CreateTable("jxc_dw");
    DComm::CreateTable("jxc_log");

    EXPECT_EQ(firstColumn("SELECT id || dw_name FROM jxc_dw ORDER BY id").join(","), q("1件,2套"));
    DBO::ExecSqlText("INSERT INTO jxc_log (a_name) VALUES (?)", {"admin"});
    EXPECT_EQ(DBO::QueryValue("SELECT id FROM jxc_log"), "1");
    // The name is one of those the schema does not define. The creation routine reports it with an
    // exception instead of doing nothing.
    EXPECT_THROW(DComm::CreateTable("jxc_cgd"), DbError);
}

TEST_F(SchemaTest, IndexesComeBackWithTheirTable) {
    // Written in sorted order to match the helper. Names consist of ix_, the table and the
    // columns; the longest here has 62 characters, one below the 63 bytes at which PostgreSQL cuts
    // identifiers, so another column in that name would not fit.
    const QStringList expected = {"ix_jxc_goodslist_ck_name_g_sn_gl_kdrq_id",
                                  "ix_jxc_goodslist_g_sn_ck_sn_gl_kdrq_id",
                                  "ix_jxc_goodslist_g_sn_gl_kdrq",
                                  "ix_jxc_goodslist_gl_djh",
                                  "ix_jxc_goodslist_gl_flag_gl_kdrq",
                                  "ix_jxc_goodslist_gl_flag_gl_kdrq_g_sn_ck_sn_gl_sl_gl_zje_gl_lr",
                                  "ix_jxc_goodslist_gl_kdrq",
                                  "ix_jxc_goodslist_gl_kdrq_gl_flag_desc_gl_djh_id"};
    EXPECT_EQ(secondaryIndexes("jxc_goodslist"), expected);
    // Replacing a table drops its indexes with it, so the creation routine has to make them again;
    // forgetting that would lose no data and only slow queries down.
    DComm::CreateTable("jxc_goodslist");
    EXPECT_EQ(secondaryIndexes("jxc_goodslist"), expected);
    const std::vector<std::pair<const char*, const char*>> others = {
        {"jxc_kcsp", "ix_jxc_kcsp_ck_sn_kc_sl_kc_cbj"},
        {"jxc_kcsp", "ix_jxc_kcsp_g_sn_ck_sn_kc_sl"},
        {"jxc_goods", "ix_jxc_goods_g_sptm"},
        {"jxc_jhsp", "ix_jxc_jhsp_j_sn"},
        {"jxc_lsxsd", "ix_jxc_lsxsd_gl_djh"},
        {"jxc_xjyh", "ix_jxc_xjyh_xj_kmmc_xj_rq_id_xj_chk_xj_je"},
        {"jxc_tempspxf", "ix_jxc_tempspxf_a_name"},
        {"jxc_hyxx", "ix_jxc_hyxx_hy_sn"}};
    for (const auto& [table, index] : others) EXPECT_TRUE(secondaryIndexes(table).contains(index)) << index;
}

// SQLite does not enforce a declared varchar length by itself, so these limits hold there only if
// the table definition carries its own checks. The cases lie on both sides of a limit: 128
// characters of g_name pass and 129 fail. The character used takes three bytes in UTF-8, so the
// limit counts characters, not bytes.
TEST_F(SchemaTest, DatabaseRefusesOverlongTextTextInNumbersAndOddFlags) {
    struct Case {
        const char* sql;
        QVariant value;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"INSERT INTO jxc_goods (g_name) VALUES (?)", QString(128, QChar(0x5546)), true},
        {"INSERT INTO jxc_goods (g_name) VALUES (?)", QString(129, QChar(0x5546)), false},
        {"INSERT INTO jxc_goods (g_sptm) VALUES (?)", QString(65, QLatin1Char('6')), false},
        {"INSERT INTO jxc_lsxsd (gl_djh) VALUES (?)", QStringLiteral("XS31050610001"), true},
        {"INSERT INTO jxc_lsxsd (gl_djh) VALUES (?)", QStringLiteral("XS310506100012345"), false},
        {"INSERT INTO jxc_hyzp (g_sn) VALUES (?)", QString(32, QLatin1Char('9')), true},
        {"INSERT INTO jxc_admin (a_pwd) VALUES (?)", QString(128, QLatin1Char('f')), true},
        {"INSERT INTO jxc_goods (g_kc) VALUES (?)", QStringLiteral("abc"), false},
        {"INSERT INTO jxc_goods (g_jy) VALUES (?)", 2, false},
        {"INSERT INTO jxc_hyxx (hy_name) VALUES (?)", q("无号会员"), false},  // hy_sn is required
    };
    for (const Case& c : cases) {
        if (c.accepted)
            EXPECT_NO_THROW(DBO::ExecSqlText(c.sql, {c.value})) << c.sql;
        else
            EXPECT_THROW(DBO::ExecSqlText(c.sql, {c.value}), DbError) << c.sql;
    }
}

// A rebuild set that fails part-way leaves every table as it was. The failure is a view holding the
// name of a table the set recreates late, which the creation routine cannot replace.
TEST_F(SchemaTest, FailedRebuildSetLeavesTheDatabaseAsItWas) {
    struct Case {
        const char* blocked;
        void (*run)();
    };
    // Each routine is paired with a table it recreates late, so much of its work is already done
    // when it fails and has to be undone.
    const std::vector<Case> cases = {
        {"jxc_kdgs", &DComm::RebuildAllTables},
        {"jxc_kdgs", &DComm::ClearBusinessData},
        {"jxc_kcsp", &DComm::ClearBusinessDataAndStock},  // its very last step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        // Leaves three traces that a successful run would remove: a changed goods row, a sale and
        // a third unit. Finding them all afterwards shows that the whole set was rolled back.
        DBO::ExecSqlText("UPDATE jxc_goods SET g_kc = ?, ghs_sn = ?", {7.0, "100002"});
        DBO::ExecSqlText("INSERT INTO jxc_lsxsd (gl_djh) VALUES (?)", {"XS31050610001"});
        DBO::ExecSqlText("INSERT INTO jxc_dw (dw_sn, dw_name) VALUES (?, ?)", {"100003", q("箱")});
        // The table has to go first because tables and views share one set of names. DROP TABLE
        // then cannot remove the view, so recreating the table fails.
        DBO::DropTableIfExists(c.blocked);
        DBO::ExecSqlText(QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS id").arg(c.blocked));

        EXPECT_THROW(c.run(), DbError);

        // A depth above zero would mean the failed run left its transaction open, and later
        // statements would silently become part of it.
        EXPECT_EQ(Comm::Transaction::depth(), 0);
        // Works because both SQLite and PostgreSQL roll back dropped and created tables together
        // with the row changes.
        EXPECT_EQ(rowsIn("jxc_goods", "g_kc = 7 AND ghs_sn = ?", {"100002"}), 1);
        EXPECT_EQ(rowsIn("jxc_lsxsd"), 1);
        EXPECT_EQ(rowsIn("jxc_dw"), 3);
        EXPECT_TRUE(viewExists(c.blocked));

        // put it right for the next case
        DBO::ExecSqlText(QStringLiteral("DROP VIEW %1").arg(c.blocked));
        // Discards this case's rows and restores the blocked table. Otherwise the next round would
        // find two sales and four units and fail its exact counts.
        DComm::RebuildAllTables();
        EXPECT_EQ(rowsIn("jxc_lsxsd"), 0);
        EXPECT_EQ(rowsIn("jxc_kdgs"), 23);
    }
}

// Generates the SQL as text only, so the PostgreSQL form is checked even when the tests run on
// SQLite.
TEST(SchemaDialects, PostgresStatementsUseItsOwnTypes) {
    const DComm::TableDef* members = DComm::FindTable("jxc_hyxx");
    ASSERT_NE(members, nullptr);
    const QString pg = DComm::CreateTableSql(*members, DBO::Dialect::Kind::Postgres);
    // The C collation compares by bytes, as SQLite does by default, so keys sort alike in both
    // databases.
    EXPECT_TRUE(
        pg.startsWith("CREATE TABLE jxc_hyxx (id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, "
                      "hy_sn varchar(8) COLLATE \"C\" NOT NULL, "))
        << pg.toStdString();
    for (const char* part : {"hy_mm varchar(128)", "hy_jf double precision", "hy_status smallint CHECK",
                             "hy_cs integer", "hy_note varchar(200)"})
        EXPECT_TRUE(pg.contains(part)) << part;
    // The search is case-sensitive, so it catches these spellings only in capitals, as listed.
    for (const char* sqliteOnly : {"STRICT", "length(", "TEXT", "REAL", "AUTOINCREMENT"})
        EXPECT_FALSE(pg.contains(sqliteOnly)) << sqliteOnly;
    // The order matters as well: plain indexes first, then those ending in _ci. The latter index
    // an expression that ignores case and treats null as empty text; a query has to use the same
    // expression for PostgreSQL to pick them.
    EXPECT_EQ(
        DComm::CreateIndexSql(*members, DBO::Dialect::Kind::Postgres),
        (QStringList{"CREATE INDEX ix_jxc_hyxx_hy_sn ON jxc_hyxx (hy_sn)",
                     "CREATE INDEX ix_jxc_hyxx_hy_bh ON jxc_hyxx (hy_bh)",
                     "CREATE INDEX ix_jxc_hyxx_hy_bh_ci ON jxc_hyxx (lower(COALESCE(hy_bh, '')))",
                     "CREATE INDEX ix_jxc_hyxx_hy_jm_ci ON jxc_hyxx (lower(COALESCE(hy_jm, '')))",
                     "CREATE INDEX ix_jxc_hyxx_hy_name_ci ON jxc_hyxx (lower(COALESCE(hy_name, '')))",
                     "CREATE INDEX ix_jxc_hyxx_hy_mobile_ci ON jxc_hyxx (lower(COALESCE(hy_mobile, '')))"}));
}

// A working database without any jxc_ table is built; one that has them is left alone.
TEST_F(SchemaTest, FirstStartBuildsAnEmptyDatabaseOnceAndLeavesAnExistingOneAlone) {
    // Brings the database to the state of a first start: it exists and can be reached but holds
    // none of the schema's tables.
    for (const DComm::TableDef& t : DComm::SchemaTables())
        DBO::DropTableIfExists(QString::fromLatin1(t.name));
    ASSERT_EQ(workingTableCount(), 0);

    DComm::EnsureDatabase();
    EXPECT_EQ(workingTableCount(), 149);
    EXPECT_EQ(rowsIn("jxc_kdgs"), 23);
    EXPECT_EQ(DBO::QueryValue("SELECT xj_rq FROM jxc_xjyh WHERE id = 1"), "2031-05-06");

    DBO::ExecSqlText("INSERT INTO jxc_dw (dw_sn, dw_name) VALUES (?, ?)", {"100003", q("箱")});
    // The second call must notice the existing tables. The count of three, two default units plus
    // the one just added, shows that it did not rebuild them.
    DComm::EnsureDatabase();
    EXPECT_EQ(rowsIn("jxc_dw"), 3);
    EXPECT_EQ(Comm::Transaction::depth(), 0);
}

TEST_F(SchemaTest, RegistryGetsTheBuiltInSetWhenMissingOrEmpty) {
    // The registry is a separate database with its own connection, so it is prepared and connected
    // before the routine that fills it is called.
    prepareRegistry();
    DBO::ConnectAccountRegistry();
    DComm::EnsureAccountRegistry();
    // Reads afresh on every call, because the result held in r does not follow later changes to
    // the table.
    const auto rows = [] { return DBO::OpenSelectSqlZt("SELECT * FROM jxc_xtzt ORDER BY id"); };
    DBO::Rows r = rows();
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "zt_sn"), "100001");
    EXPECT_EQ(r.text(0, "zt_name"), q("Velmora用品进销存"));
    EXPECT_EQ(r.integer(0, "zt_default"), 1);
    EXPECT_EQ(r.integer(0, "zt_forbid"), 0);
    EXPECT_EQ(r.text(0, "zt_dbname"), "jxc.db");
    EXPECT_EQ(r.text(0, "zt_dbpwd"), "");

    // With two rows present the next call must neither add the built-in set again nor remove the
    // second one.
    DBO::ExecSqlTextZt("INSERT INTO jxc_xtzt (zt_sn, zt_name) VALUES (?, ?)", {"100002", q("分店")});
    DComm::EnsureAccountRegistry();
    EXPECT_EQ(rows().count(), 2);

    // The table still exists but is empty, which counts the same as a missing one: the built-in
    // set is written again.
    DBO::ExecSqlTextZt("DELETE FROM jxc_xtzt");
    DComm::EnsureAccountRegistry();
    r = rows();
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "zt_sn"), "100001");
    // Transaction depth is kept per connection, so the registry's has to be asked for by name.
    EXPECT_EQ(Comm::Transaction::depth(DBO::kRegistry), 0);
}

}  // namespace

namespace {

// A database holding only some of its tables is refused at connect, naming what it lacks; a table the
// upgrade ladder makes for a database of its stamp is no gap.
TEST_F(SchemaTest, APartialDatabaseIsRefusedNamingWhatIsMissing) {
    EXPECT_NO_THROW(DComm::EnsureDatabase());
    DBO::ExecSqlText(QStringLiteral("DROP TABLE jxc_kdgs"));  // couriers: an old database gets them later
    // This gap is tolerated, unlike the two made next, so the call must still succeed without the
    // table.
    EXPECT_NO_THROW(DComm::EnsureDatabase());
    DBO::ExecSqlText(QStringLiteral("DROP TABLE jxc_kcsp"));
    DBO::ExecSqlText(QStringLiteral("DROP TABLE jxc_ckxx"));
    // Caught by hand rather than with EXPECT_THROW, because the text of the exception is examined:
    // it must name both missing tables and leave out the tolerated one.
    try {
        DComm::EnsureDatabase();
        ADD_FAILURE() << "a partial database was accepted";
    } catch (const DatabaseUnusable& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("jxc_kcsp"))) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("jxc_ckxx"))) << e.what();
        EXPECT_FALSE(e.text().contains(QStringLiteral("jxc_kdgs"))) << e.what();
    }
    EXPECT_FALSE(DBO::TableExists(QStringLiteral("jxc_kcsp")));  // nothing was made up
}

}  // namespace
