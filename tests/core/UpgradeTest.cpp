#include <QDate>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/schema/DComm.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "tests/support/DbFixture.h"

namespace {

const QString kLastStamp = QStringLiteral("2026-12-18");

QString u(const char* s) { return QString::fromUtf8(s); }

QString stampNow() { return DBO::QueryValue("SELECT cs_employdate FROM jxc_xtcs"); }
void setStamp(const QString& stamp) { DBO::ExecSqlText("UPDATE jxc_xtcs SET cs_employdate = ?", {stamp}); }

QString valueOf(const QString& sql, const DBO::Params& params = {}) { return DBO::QueryValue(sql, params); }

// The fields of the first row as text, joined by "|" (numbers in plain decimal on both databases).
QString rowText(const QString& sql) {
    const DBO::Rows rows = DBO::OpenSelectSql(sql);
    QStringList fields;
    for (const QString& f : rows.fields) fields << rows.text(0, f);
    return fields.join('|');
}

bool hasIndex(const QString& name) { return DBO::QueryInt(DBO::Dialect::CountIndexesSql(), {name}) > 0; }

// SQLite's plan for a statement, its steps one per line.
QString sqlitePlan(const char* select) {
    const DBO::Rows plan = DBO::OpenSelectSql(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(select));
    QStringList steps;
    for (int r = 0; r < plan.count(); ++r) steps << plan.text(r, "detail");
    return steps.join('\n');
}

bool hasColumn(const QString& tableDotColumn) {
    return DBO::ColumnExists(tableDotColumn.section('.', 0, 0), tableDotColumn.section('.', 1));
}

// SQLite's DROP COLUMN parses the whole schema several times, tens of milliseconds a column here. The
// same edit made on a copy of the table's definition in the temporary schema costs next to nothing; the
// table is then made again from the edited definition with its rows, triggers, counter and the indexes
// that name none of the columns, as DROP COLUMN leaves it once those indexes are gone (it refuses an
// indexed column).
void rebuildWithout(const QString& table, const QStringList& columns) {
    const QRegularExpression head(
        QStringLiteral("^CREATE TABLE\\s+(\"?)%1\\1\\s*\\(").arg(QRegularExpression::escape(table)),
        QRegularExpression::CaseInsensitiveOption);
    const QString sql =
        DBO::QueryValue("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table});
    const QRegularExpressionMatch created = head.match(sql);
    ASSERT_TRUE(created.hasMatch()) << sql.toStdString();
    const QString body = sql.mid(created.capturedLength() - 1);
    DBO::ExecSqlText("CREATE TEMP TABLE t_shape " + body);
    for (const QString& column : columns) DBO::ExecSqlText("ALTER TABLE temp.t_shape DROP COLUMN " + column);
    const QString edited = DBO::QueryValue("SELECT sql FROM sqlite_temp_master WHERE name = 't_shape'");
    DBO::ExecSqlText("DROP TABLE temp.t_shape");

    QStringList kept;
    for (const QString& column : DBO::TableColumns(table))
        if (!columns.contains(column, Qt::CaseInsensitive)) kept << column;
    const DBO::Rows others = DBO::OpenSelectSql(
        "SELECT type, sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ? AND sql IS "
        "NOT NULL",
        {table});
    QStringList remade;
    for (int r = 0; r < others.count(); ++r) {
        const QString other = others.text(r, "sql");
        const auto names = [&](const QString& column) {
            return other.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(column)));
        };
        if (others.text(r, "type") == QLatin1String("trigger") ||
            std::none_of(columns.cbegin(), columns.cend(), names))
            remade << other;
    }
    const DBO::Rows counter = DBO::OpenSelectSql("SELECT seq FROM sqlite_sequence WHERE name = ?", {table});

    const QString list = kept.join(QStringLiteral(", "));
    DBO::ExecSqlText(QStringLiteral("CREATE TEMP TABLE t_rows AS SELECT %1 FROM main.%2").arg(list, table));
    DBO::ExecSqlText("DROP TABLE main." + table);
    DBO::ExecSqlText(QStringLiteral("CREATE TABLE %1 %2").arg(table, edited.mid(edited.indexOf('('))));
    DBO::ExecSqlText(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM temp.t_rows").arg(table, list));
    DBO::ExecSqlText("DROP TABLE temp.t_rows");
    for (const QString& other : remade) DBO::ExecSqlText(other);
    if (!counter.isEmpty()) {
        DBO::ExecSqlText("DELETE FROM sqlite_sequence WHERE name = ?", {table});
        DBO::ExecSqlText("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)",
                         {table, counter.text(0, "seq").toLongLong()});
    }
}

// Takes columns away as an older version lacked them, in one transaction: PostgreSQL drops a column
// with its indexes; SQLite makes each table again without its columns.
void dropColumns(const QStringList& tableDotColumns) {
    QMap<QString, QStringList> byTable;
    for (const QString& tc : tableDotColumns) {
        const QString table = tc.section('.', 0, 0), column = tc.section('.', 1);
        if (DBO::ColumnExists(table, column)) byTable[table] << column;
    }
    Comm::Transaction tx;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        if (TestDb::onPostgres()) {
            for (const QString& column : it.value())
                DBO::ExecSqlText(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(it.key(), column));
        } else {
            rebuildWithout(it.key(), it.value());
        }
    }
    tx.commit();
}

// Every row of a table, for comparing before and after.
std::vector<QVariantList> rowsOf(const QString& table) {
    return DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)).data;
}

QStringList schemaColumns(const DComm::TableDef& table) {
    QStringList names;
    for (const DComm::ColumnDef& c : table.columns) names << QString::fromLatin1(c.name);
    return names;
}

QStringList sortedLower(QStringList names) {
    for (QString& n : names) n = n.toLower();
    names.sort();
    return names;
}

class UpgradeTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2031, 5, 6), QTime(9, 30)));
        m_admin = Comm::adminName;
        Comm::adminName = u("升级员");
    }
    void TearDown() override {
        Comm::adminName = m_admin;
        DbFixture::TearDown();
    }

    // A database from before the audit columns: documents, a ledger row, stock, cash rows and a
    // transfer line as such a version wrote them.
    void makeDatabaseBeforeAuditColumns() {
        DBO::ExecSqlText(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_pjjj) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {"G1", u("甲货"), "JH", u("件"), "", "", 2.5});
        DBO::ExecSqlText("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES (?, ?, ?)", {"G1", "100001", 4.0});
        DBO::ExecSqlText("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES (?, ?, ?)",
                         {"GONE", "100001", 3.0});
        DBO::ExecSqlText(
            "INSERT INTO jxc_jhd (j_sn, j_jhrq, a_name, j_yfje, j_sfje, j_yhje) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {"JH1", "2013-05-01", "clerk", 100.0, 100.0, 5.0});
        DBO::ExecSqlText("INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, a_name) VALUES (?, ?, ?)",
                         {"XS1", "2013-05-02 10:11:12", "clerk"});
        DBO::ExecSqlText(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, a_name) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {"jh", "JH1", "2013-05-01 08:00:00", "G1", 3.0, 4.0, "clerk"});
        DBO::ExecSqlText("INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl) VALUES (?, ?, ?)", {"DB1", "G1", 2.0});
        for (const auto& [no, amount] : {std::pair{"FK0001", 50.0}, {"FK0002", -10.0}, {"SK0001", 20.0}})
            DBO::ExecSqlText("INSERT INTO jxc_xjyh (gl_djh, xj_je) VALUES (?, ?)", {no, amount});
        DBO::ExecSqlText("INSERT INTO jxc_kcpd (gl_djh) VALUES (?)", {"PD1"});
        dropColumns(DComm::UpgradeStep(1).columns);
    }

private:
    QString m_admin;
};

TEST(UpgradeLadder, RunsTheStepsWhoseGuardIsLaterThanTheStampInListOrder) {
    QList<int> all, from64, from66;
    for (int n = 1; n <= 79; ++n) {
        all << n;
        if (n >= 64) from64 << n;
        if (n >= 66) from66 << n;
    }
    QList<int> from50Without51{50}, from60Without61{60};
    for (int n = 52; n <= 79; ++n) from50Without51 << n;
    for (int n = 62; n <= 79; ++n) from60Without61 << n;

    const struct {
        const char* stamp;
        QList<int> due;
    } cases[] = {
        {"", all},
        {"1900-01-01", all},
        {"2026-12-18", {}},
        {"2021-07-15", {79}},
        {"2021-06-15", {77, 78, 79}},
        {"2020-06-18", from64},  // 64 and 65 share a guard
        {"2020-06-19", from66},
        {"2019-03-02", from50Without51},  // a pass that ended at 51 runs 50 again
        {"2020-02-12", from60Without61},
    };
    for (const auto& c : cases) EXPECT_EQ(DComm::UpgradeStepsDue(c.stamp), c.due) << c.stamp;

    // The stamps written later than their guard.
    QStringList later;
    for (int n = 1; n <= 79; ++n) {
        const DComm::UpgradeStepFacts step = DComm::UpgradeStep(n);
        if (step.stamp != step.guard) later << QString::number(n) + ":" + step.stamp;
    }
    EXPECT_EQ(later, QStringList({"57:2019-08-21", "58:2019-11-02", "65:2020-06-21", "68:2020-10-15",
                                  "69:2020-11-03", "72:2021-02-21", "76:2021-06-15"}));
}

// A statement kept prepared from before the ladder would still expect the old columns.
TEST_F(UpgradeTest, StatementsReadBeforeTheLadderSeeTheColumnsItAdds) {
    setStamp("2021-07-14");
    dropColumns({"jxc_goods.g_tclr"});
    const QString sql = "SELECT * FROM jxc_goods WHERE g_sn = ?";
    ASSERT_FALSE(DBO::OpenSelectSql(sql, {"00000000"}).hasField("g_tclr"));
    DComm::UpgradeDatabase();
    EXPECT_EQ(DBO::OpenSelectSql(sql, {"00000000"}).text(0, "g_tclr"), "0");
}

// A new database: every probe finds its column, the schema and the default rows stay as created, and
// the next login runs nothing.
TEST_F(UpgradeTest, NewDatabaseEndsAtTheLastStampWithItsSchemaAndRunsNothingTheNextTime) {
    ASSERT_EQ(stampNow(), "");
    DComm::UpgradeDatabase();

    EXPECT_EQ(stampNow(), kLastStamp);
    for (const DComm::TableDef& table : DComm::SchemaTables()) {
        const QString name = QString::fromLatin1(table.name);
        EXPECT_EQ(sortedLower(DBO::TableColumns(name)), sortedLower(schemaColumns(table))) << table.name;
    }
    for (const char* table : {"jxc_kdgs", "jxc_gnb", "jxc_fylx", "jxc_htgl", "jxc_nj", "jxc_ftpcs"})
        EXPECT_EQ(valueOf(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(),
                  static_cast<int>(DComm::FindTable(table)->rows.size()))
            << table;
    EXPECT_EQ(rowText("SELECT g_tssp, g_tsjf FROM jxc_goods WHERE g_sn = '00000000'"), "0|0");
    // The widened columns take what the windows allow.
    DBO::ExecSqlText("INSERT INTO jxc_goods (g_sn, g_name) VALUES (?, ?)",
                     {"LONG", QString(128, QChar(0x9f99))});

    // Nothing runs again: what steps 13 and 65 would set stays as it is.
    DBO::ExecSqlText("UPDATE jxc_goods SET g_tssp = NULL WHERE g_sn = '00000000'");
    DBO::ExecSqlText("INSERT INTO jxc_yyfy (fy_sc, fy_flag) VALUES (?, ?)", {u("费用"), "x"});
    DComm::UpgradeDatabase();
    EXPECT_EQ(valueOf("SELECT count(*) FROM jxc_goods WHERE g_tssp IS NULL AND g_sn = '00000000'"), "1");
    EXPECT_EQ(valueOf("SELECT fy_flag FROM jxc_yyfy"), "x");
    EXPECT_EQ(stampNow(), kLastStamp);
}

TEST_F(UpgradeTest, StampOfMidJune2021RunsOnlyTheLastThreeSteps) {
    setStamp("2021-06-15");
    dropColumns({"jxc_admin.a_dbsn", "jxc_admin.a_ip", "jxc_admin.a_time", "jxc_goods.g_tclr",
                 "jxc_admin.a_jy"});  // the last of step 75, which must not run
    DBO::ExecSqlText("UPDATE jxc_goods SET g_tssp = NULL");

    DComm::UpgradeDatabase();

    for (const char* added : {"jxc_admin.a_dbsn", "jxc_admin.a_ip", "jxc_admin.a_time", "jxc_goods.g_tclr"})
        EXPECT_TRUE(hasColumn(added)) << added;
    EXPECT_EQ(valueOf("SELECT g_tclr FROM jxc_goods WHERE g_sn = '00000000'"), "0");
    EXPECT_FALSE(hasColumn("jxc_admin.a_jy"));
    EXPECT_EQ(valueOf("SELECT count(*) FROM jxc_goods WHERE g_tssp IS NULL"), "1");
    EXPECT_EQ(stampNow(), kLastStamp);
}

// The seeded account types ended in a blank; a type typed without it must read as the same one.
TEST_F(UpgradeTest, SeededAccountTypesLoseTheirTrailingBlank) {
    setStamp("2021-07-15");
    ASSERT_EQ(valueOf("SELECT yh_type FROM jxc_yhzh WHERE yh_sn = '100002'"), u("工行合计 "));
    DComm::UpgradeDatabase();
    EXPECT_EQ(valueOf("SELECT count(*) FROM jxc_yhzh WHERE yh_type <> TRIM(yh_type)"), "0");
    EXPECT_EQ(valueOf("SELECT yh_type FROM jxc_yhzh WHERE yh_sn = '100002'"), u("工行合计"));
    EXPECT_EQ(valueOf("SELECT yh_name FROM jxc_yhzh WHERE yh_sn = '100002'"), u("工行帐号"));
}

TEST_F(UpgradeTest, StepsSharingAGuardRunTogetherOrNotAtAll) {
    for (const auto& [stamp, flagsSet] : {std::pair{"2020-06-18", true}, {"2020-06-19", false}}) {
        SCOPED_TRACE(stamp);
        setStamp(stamp);
        DBO::ExecSqlText("UPDATE jxc_goods SET g_tssp = NULL, g_tsjf = NULL");
        DComm::UpgradeDatabase();
        EXPECT_EQ(valueOf("SELECT count(*) FROM jxc_goods WHERE g_tssp = 0 AND g_tsjf = 0").toInt(),
                  flagsSet ? 1 : 0);
        EXPECT_EQ(stampNow(), kLastStamp);
    }
}

TEST_F(UpgradeTest, DatabaseWithoutAuditColumnsGetsThemTheOpeningRowsAndEveryLaterStep) {
    makeDatabaseBeforeAuditColumns();
    ASSERT_FALSE(hasColumn("jxc_jhd.j_checker"));

    DComm::UpgradeDatabase();

    for (const QString& column : DComm::UpgradeStep(1).columns)
        EXPECT_TRUE(hasColumn(column)) << column.toStdString();
    EXPECT_EQ(stampNow(), kLastStamp);

    const DBO::Rows receipt = DBO::OpenSelectSql("SELECT * FROM jxc_jhd WHERE j_sn = 'JH1'");
    EXPECT_EQ(receipt.text(0, "j_status"), "1");
    EXPECT_EQ(receipt.text(0, "j_checker"), "clerk");
    EXPECT_EQ(receipt.text(0, "j_chkrq"), "2013-05-01");
    EXPECT_EQ(receipt.text(0, "j_jsfs"), "0");
    EXPECT_EQ(receipt.text(0, "j_kmmc"), u("现金"));
    EXPECT_EQ(rowText("SELECT ls_chkrq, ls_dhbz, ls_status FROM jxc_lsxsd"), "2013-05-02|0|1");

    const DBO::Rows old = DBO::OpenSelectSql("SELECT * FROM jxc_goodslist WHERE gl_djh = 'JH1'");
    EXPECT_EQ(old.text(0, "gl_pjjj"), "3");
    EXPECT_EQ(old.text(0, "gl_checker"), "clerk");
    EXPECT_EQ(old.text(0, "gl_chkrq"), "2013-05-01");
    EXPECT_EQ(old.text(0, "gl_note"), u("[-前期数据-]"));
    EXPECT_EQ(old.text(0, "gl_dzl"), "1");

    // One opening row, for the stock row whose goods exists.
    const DBO::Rows opening = DBO::OpenSelectSql("SELECT * FROM jxc_goodslist WHERE gl_flag = 'qc'");
    ASSERT_EQ(opening.count(), 1);
    EXPECT_EQ(opening.text(0, "g_sn"), "G1");
    EXPECT_EQ(opening.text(0, "g_name"), u("甲货"));
    EXPECT_EQ(opening.text(0, "gl_kdrq"), "2031-05-06");
    EXPECT_EQ(opening.text(0, "gl_chkrq"), "2031-05-06");
    EXPECT_EQ(opening.text(0, "a_name"), u("升级员"));
    EXPECT_EQ(opening.text(0, "ck_name"), u("主仓库"));
    EXPECT_EQ(opening.text(0, "ghs_name"), u("期初结转"));
    EXPECT_EQ(opening.text(0, "gl_note"), u("期初结转"));
    for (const char* quantity : {"gl_sl", "gl_sysl", "gl_sqsl", "gl_kc"})
        EXPECT_EQ(opening.num(0, quantity), 4.0);
    for (const char* amount : {"gl_zje", "gl_sqje", "gl_kczje"}) EXPECT_EQ(opening.num(0, amount), 10.0);
    EXPECT_EQ(opening.num(0, "gl_dj"), 2.5);

    EXPECT_EQ(rowText("SELECT db_dj, db_sj, db_zje FROM jxc_dbsp"), "2.5|2.5|5");
    const DBO::Rows cash =
        DBO::OpenSelectSql("SELECT gl_djh, xj_je FROM jxc_xjyh WHERE gl_djh <> '' ORDER BY gl_djh");
    QStringList amounts;
    for (int r = 0; r < cash.count(); ++r) amounts << cash.text(r, "gl_djh") + "=" + cash.text(r, "xj_je");
    EXPECT_EQ(amounts.filter(QRegularExpression("^(FK|SK)")),
              QStringList({"FK0001=-50", "FK0002=-10", "SK0001=20"}));
    EXPECT_EQ(valueOf("SELECT count(*) FROM jxc_kcpd"), "0");  // recreated empty
}

TEST_F(UpgradeTest, FailingStepLeavesItsStampUnwrittenAndRunsAgainAtTheNextLogin) {
    makeDatabaseBeforeAuditColumns();
    DBO::DropTableIfExists("jxc_kbd");  // step 1 adds columns to it after the other documents

    EXPECT_THROW(DComm::UpgradeDatabase(), DbError);
    EXPECT_EQ(stampNow(), "");
    EXPECT_FALSE(hasColumn("jxc_jhd.j_status"));  // the step's earlier additions went back too
    EXPECT_EQ(valueOf("SELECT count(*) FROM jxc_kcpd"), "1");
    EXPECT_EQ(valueOf("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = 'FK0001'"), "50");

    DComm::CreateTable("jxc_kbd");
    DComm::UpgradeDatabase();
    EXPECT_TRUE(hasColumn("jxc_jhd.j_checker"));
    EXPECT_EQ(valueOf("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = 'FK0001'"), "-50");
    EXPECT_EQ(stampNow(), kLastStamp);
}

// The settings window's restore of default settings stamps "1900-01-01": the whole ladder runs again over
// a current database and must leave what users keep alone.
TEST_F(UpgradeTest, RerunAfterRestoringDefaultSettingsKeepsUserData) {
    DComm::UpgradeDatabase();
    DBO::ExecSqlText("DELETE FROM jxc_kdgs WHERE kg_sn = ?", {"1018"});
    DBO::ExecSqlText("INSERT INTO jxc_kdgs (kg_sn, kg_name) VALUES (?, ?)", {"2001", u("同城快递")});
    DBO::ExecSqlText("INSERT INTO jxc_htgl (gl_djh, ht_name, a_name) VALUES (?, ?, ?)",
                     {"HT1", u("年度合同"), "admin"});
    DBO::ExecSqlText("DELETE FROM jxc_ftpcs");
    DBO::ExecSqlText("INSERT INTO jxc_ftpcs (ftp_ip, ftp_port) VALUES (?, ?)", {"10.0.0.9", "2121"});
    DBO::ExecSqlText("INSERT INTO jxc_nj (nj_year, nj_xm, nj_ds) VALUES (?, ?, ?)",
                     {"2030-12-31", u("采购"), 3});
    DBO::ExecSqlText("UPDATE jxc_gnb SET gn_jz = 999");
    DBO::ExecSqlText("UPDATE jxc_goods SET g_tssp = 1, g_tsjf = 3");
    DBO::ExecSqlText(
        "INSERT INTO jxc_jhd (j_sn, j_status, j_yfje, j_sfje, j_yhje) VALUES (?, 1, 100, 100, 5)", {"JH9"});
    DBO::ExecSqlText(
        "INSERT INTO jxc_lsxsd (gl_djh, ls_status, ls_yfje, ls_sfje, ls_yhje) "
        "VALUES (?, 1, 80, 80, 4)",
        {"XS9"});
    DBO::ExecSqlText("INSERT INTO jxc_xjyh (gl_djh, xj_je) VALUES (?, ?)", {"FK0009", 30.0});
    DBO::ExecSqlText("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl) VALUES (?, ?, ?, ?)",
                     {"100002", u("收银员"), "1010", "0110"});
    const QStringList kept = {"jxc_kdgs",  "jxc_htgl", "jxc_ftpcs", "jxc_nj",   "jxc_gnb",
                              "jxc_goods", "jxc_jhd",  "jxc_lsxsd", "jxc_xjyh", "jxc_role"};
    std::vector<std::vector<QVariantList>> before;
    for (const QString& table : kept) before.push_back(rowsOf(table));

    for (const char* table : {"jxc_xtcs", "jxc_poscs", "jxc_email"}) DComm::CreateTable(table);
    setStamp("1900-01-01");
    DComm::UpgradeDatabase();

    for (int i = 0; i < kept.size(); ++i) EXPECT_EQ(rowsOf(kept[i]), before[i]) << kept[i].toStdString();
    EXPECT_EQ(stampNow(), kLastStamp);
}

// Each step, run over a database that lacks the columns it adds, adds them again with their types and
// fills, on top of data such a database holds. Steps run from the newest down, so the later ones find
// the rows the older ones would recreate away.
TEST_F(UpgradeTest, EveryStepAddsItsColumnsToADatabaseThatLacksThem) {
    DBO::ExecSqlText("INSERT INTO jxc_goods (g_sn, g_name, g_sj, g_pjjj, dw_name) VALUES (?, ?, 8, 2, ?)",
                     {"G1", u("甲货"), u("件")});
    DBO::ExecSqlText("INSERT INTO jxc_zone (z_sn, z_name) VALUES (?, ?)", {"100009", u("华东区")});
    DBO::ExecSqlText("INSERT INTO jxc_hyxx (hy_sn, hy_jf) VALUES (?, ?)", {"H1", 7.0});
    DBO::ExecSqlText(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, j_jhrq, j_status, j_yfje, j_sfje, j_yhje, a_name) "
        "VALUES ('JH1', '100001', '2015-01-01', 1, 10, 10, 0, 'clerk')");
    DBO::ExecSqlText(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_rksl, jh_qxsl) "
        "VALUES ('JH1', 'G1', 2, 5, 10, 3, 0)");
    DBO::ExecSqlText(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ls_xsrq, ls_status, ls_yfje, ls_sfje, ls_yhje) "
        "VALUES ('XS1', '100001', '2015-01-02', 1, 16, 16, 0)");
    DBO::ExecSqlText(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_cksl, ls_qxsl, ls_cbj) "
        "VALUES ('XS1', 'G1', 8, 2, 16, 2, 0, 2)");
    DBO::ExecSqlText(
        "INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje) VALUES ('TH1', 'G1', 2, 1, 2)");
    DBO::ExecSqlText("INSERT INTO jxc_xsthd (gl_djh, th_sfje) VALUES ('XT1', 8)");
    DBO::ExecSqlText(
        "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje) VALUES ('XT1', 'G1', 8, 1, 8)");
    DBO::ExecSqlText(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_dj, gl_sl, gl_zje) "
        "VALUES ('xs', 'XS1', '2015-01-02', 'G1', 8, 2, 16)");
    DBO::ExecSqlText("INSERT INTO jxc_rkd (gl_djh, rk_rq) VALUES ('RK1', '2015-01-03')");
    DBO::ExecSqlText("INSERT INTO jxc_rksp (gl_djh, j_sn, g_sn, rk_sl) VALUES ('RK1', 'JH1', 'G1', 3)");
    // Payments and receipts are documents (kind in k_djlx, side in k_type); a sale's row is not.
    DBO::ExecSqlText(
        "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_type, k_djlx, k_yfje, a_name) "
        "VALUES ('FK0001', '2015-01-04', 'ghs', 'FK', 6, 'clerk'), "
        "('XS0001', '2015-01-05', 'kh', 'XS', 9, 'clerk'), ('SK0001', '2015-01-06', 'kh', 'SK', 3, 'boss')");
    DBO::ExecSqlText("UPDATE jxc_xtcs SET cs_cgdj = 3");  // a setting no step adds

    for (int n = 79; n >= 1; --n) {
        const DComm::UpgradeStepFacts step = DComm::UpgradeStep(n);
        if (step.columns.isEmpty()) continue;
        SCOPED_TRACE(n);
        dropColumns(step.columns);
        setStamp(QDate::fromString(step.guard, Qt::ISODate).addDays(-1).toString(Qt::ISODate));
        ASSERT_NO_THROW(DComm::UpgradeDatabase());
        for (const QString& column : step.columns) EXPECT_TRUE(hasColumn(column)) << column.toStdString();
        EXPECT_EQ(stampNow(), kLastStamp);
    }

    // The same columns as a new database, plus the two that only the upgrade makes.
    for (const DComm::TableDef& table : DComm::SchemaTables()) {
        QStringList expected = schemaColumns(table);
        if (qstrcmp(table.name, "jxc_lsxsd") == 0)
            expected << "pos_zftype"
                     << "pos_transactionid";
        EXPECT_EQ(sortedLower(DBO::TableColumns(table.name)), sortedLower(expected)) << table.name;
    }
    EXPECT_EQ(valueOf("SELECT z_jm FROM jxc_zone WHERE z_sn = '100009'"), "HDQ");
    EXPECT_EQ(valueOf("SELECT hy_zjf FROM jxc_hyxx WHERE hy_sn = 'H1'"), "7");
    EXPECT_EQ(rowText("SELECT g_sj1, g_sj5, g_lsj, g_zhxs, dw_name2 FROM jxc_goods WHERE g_sn = 'G1'"),
              u("8|8|8|1|件"));
    EXPECT_EQ(rowText("SELECT jh_taxdj, jh_rksl, jh_dzl, id2 FROM jxc_jhsp"),
              "2|5|1|" + valueOf("SELECT id FROM jxc_jhsp"));
    EXPECT_EQ(rowText("SELECT ls_cbj, ls_zcb, ls_cksl FROM jxc_lsxssp"), "2|4|2");
    EXPECT_EQ(valueOf("SELECT j_crk FROM jxc_jhd"), "0");  // 3 of 5 received
    EXPECT_EQ(valueOf("SELECT ls_crk FROM jxc_lsxsd"), "1");
    EXPECT_EQ(valueOf("SELECT th_hkje FROM jxc_xsthd"), "8");
    EXPECT_EQ(rowText("SELECT gl_cbj, gl_zcb, id2 FROM jxc_goodslist"),
              "2|4|" + valueOf("SELECT id FROM jxc_lsxssp"));
    EXPECT_EQ(rowText("SELECT count(*) FROM jxc_ysyfk_dj"), "2");
    EXPECT_EQ(rowText("SELECT gl_djh, k_type, k_djlx, k_yfje, k_check, k_checker, k_chkrq FROM jxc_ysyfk_dj "
                      "ORDER BY id"),
              "FK0001|ghs|FK|6|1|clerk|2015-01-04");
    EXPECT_EQ(rowText("SELECT gl_djh, k_check, k_checker, k_chkrq FROM jxc_ysyfk_dj ORDER BY id DESC"),
              "SK0001|1|boss|2015-01-06");
    EXPECT_EQ(valueOf("SELECT cs_cgdj FROM jxc_xtcs"), "3");  // the recreated settings row kept it
    EXPECT_EQ(valueOf("SELECT count(*) FROM jxc_fylx WHERE fy_lx IN (?, ?, ?)",
                      {u("运费"), u("包装费"), u("应付工资")}),
              "3");
}

}  // namespace

namespace {

// A database that holds one goods code twice keeps working, says so once in its log, and gets the
// unique code index at the first login after the duplicate is gone.
TEST_F(UpgradeTest, GoodsCodesBecomeUniqueOnceTheDataAllowsIt) {
    const auto hasCodeIndex = [] { return hasIndex(QStringLiteral("ux_jxc_goods_g_sn")); };
    ASSERT_TRUE(hasCodeIndex());  // a new database has it from the start
    DBO::ExecSqlText("DROP INDEX ux_jxc_goods_g_sn");
    DBO::ExecSqlText("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('G1', 'a'), ('G1', 'b'), ('G2', 'c')");
    const auto logLines = [] {
        return DBO::QueryInt(u("SELECT count(*) FROM jxc_log WHERE log_note LIKE '商品编号有重复%'"));
    };
    DComm::UpgradeDatabase();
    DComm::UpgradeDatabase();
    EXPECT_FALSE(hasCodeIndex());
    EXPECT_EQ(logLines(), 1);
    EXPECT_TRUE(
        valueOf(u("SELECT log_note FROM jxc_log WHERE log_note LIKE '商品编号有重复%'")).contains("G1"));
    DBO::ExecSqlText("UPDATE jxc_goods SET g_sn = 'G3' WHERE g_name = 'b'");
    DComm::UpgradeDatabase();
    EXPECT_TRUE(hasCodeIndex());
    EXPECT_THROW(DBO::ExecSqlText("INSERT INTO jxc_goods (g_sn, g_name) VALUES ('G2', 'd')"), DbError);
}

}  // namespace

namespace {

// A database made before an index joined the schema gets it at the next login, and the purchase
// picker's order is then read from that index instead of sorting every goods.
TEST_F(UpgradeTest, LoginAddsTheIndexesAnOlderDatabaseLacks) {
    QStringList dropped = {"ix_jxc_goods_g_jy_g_cgpl_desc_id",
                           "ix_jxc_goodslist_g_sn_ck_sn_gl_kdrq_id",
                           "ix_jxc_tempspxf_a_name",
                           "ix_jxc_lsxsd_ls_xsrq",
                           "ix_jxc_goodslist_gl_kdrq",
                           "ix_jxc_jhd_j_jhrq",
                           "ix_jxc_kbd_kb_kbrq",
                           "ix_jxc_goodslist_gl_flag_gl_kdrq",
                           "ix_jxc_lsxssp_t_zp",
                           "ix_jxc_goods_g_sn_g_jy_g_cgpl"};
    // The server's hash index of goods codes; SQLite has no hash indexes and never gets it.
    if (TestDb::onPostgres())
        dropped << "ix_jxc_goods_g_sn_hash";
    else
        EXPECT_FALSE(hasIndex("ix_jxc_goods_g_sn_hash"));
    for (const QString& name : dropped) {
        ASSERT_TRUE(hasIndex(name)) << name.toStdString();  // a new database has it from the start
        DBO::ExecSqlText(QStringLiteral("DROP INDEX %1").arg(name));
    }
    setStamp(kLastStamp);
    DComm::UpgradeDatabase();
    for (const QString& name : dropped) EXPECT_TRUE(hasIndex(name)) << name.toStdString();
    DComm::UpgradeDatabase();  // nothing to add the second time
    EXPECT_EQ(stampNow(), kLastStamp);

    if (TestDb::onPostgres()) return;  // the plan below is SQLite's
    const QString plan = sqlitePlan(
        "SELECT a.id, a.g_sn, a.g_name FROM jxc_goods a WHERE a.g_jy = 0 AND "
        "a.g_sn <> '00000000' ORDER BY a.g_cgpl DESC, a.id LIMIT 100");
    EXPECT_TRUE(plan.contains("ix_jxc_goods_g_jy_g_cgpl_desc_id")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
}

// The stock index gained the stock as a last key: an older database trades its narrower index for the
// wider one at the next login, and the stocked-goods count then reads no stock row.
TEST_F(UpgradeTest, LoginReplacesTheNarrowerStockIndex) {
    DBO::ExecSqlText("DROP INDEX ix_jxc_kcsp_g_sn_ck_sn_kc_sl");
    DBO::ExecSqlText("CREATE INDEX ix_jxc_kcsp_g_sn_ck_sn ON jxc_kcsp (g_sn, ck_sn)");
    setStamp(kLastStamp);
    DComm::UpgradeDatabase();
    EXPECT_TRUE(hasIndex("ix_jxc_kcsp_g_sn_ck_sn_kc_sl"));
    EXPECT_FALSE(hasIndex("ix_jxc_kcsp_g_sn_ck_sn"));

    if (TestDb::onPostgres()) return;  // the plan below is SQLite's
    const QString plan = sqlitePlan(
        "SELECT COUNT(*) FROM jxc_goods a CROSS JOIN jxc_kcsp b WHERE a.g_jy = 0 AND "
        "b.g_sn = a.g_sn AND b.ck_sn = '100001' AND b.kc_sl > 0");
    EXPECT_TRUE(plan.contains("COVERING INDEX ix_jxc_kcsp_g_sn_ck_sn_kc_sl")) << plan.toStdString();
}

}  // namespace
