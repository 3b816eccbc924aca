#include <QRegularExpression>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/database/DialectSearch.h"
#include "core/database/InstallSettings.h"
#include "core/schema/DComm.h"
#include "tests/support/DbFixture.h"
#include "tests/support/OtherDesk.h"

namespace {

const QStringList kTillColumns = {"g_sn", "g_name", "g_jm", "g_sptm"};

// The goods codes whose code, name, short code or barcode contain the typed text, in code order, as
// the searches ask for them.
QStringList found(const QString& typed, const QStringList& columns = kTillColumns) {
    DBO::Params params;
    const QString where = DBO::Dialect::IndexedContainsAnyCI(QStringLiteral("jxc_goods"), QStringLiteral("g"),
                                                             columns, Comm::SearchForms(typed), params);
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT g.g_sn FROM jxc_goods g WHERE %1 ORDER BY g.g_sn").arg(where), params);
    QStringList codes;
    for (int i = 0; i < r.count(); ++i) codes << r.text(i, "g_sn");
    return codes;
}

// The same through the search as a FROM item, as a statement asking whether such goods exist reads it.
QStringList foundFrom(const QString& typed, const QStringList& columns = kTillColumns) {
    const DBO::Dialect::IndexedSource source = DBO::Dialect::IndexedContainsSource(
        QStringLiteral("jxc_goods"), QStringLiteral("g"), columns, Comm::SearchForms(typed));
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT g.g_sn FROM %1 WHERE %2 ORDER BY g.g_sn").arg(source.from, source.where),
        source.params);
    QStringList codes;
    for (int i = 0; i < r.count(); ++i) codes << r.text(i, "g_sn");
    return codes;
}

// The plan of the search, one step a line.
QString plan(const QString& typed) {
    DBO::Params params;
    const QString where = DBO::Dialect::IndexedContainsAnyCI(QStringLiteral("jxc_goods"), QStringLiteral("g"),
                                                             kTillColumns, Comm::SearchForms(typed), params);
    const QString select = QStringLiteral("SELECT g.g_sn FROM jxc_goods g WHERE ") + where;
    QStringList steps;
    if (TestDb::onPostgres()) {
        // A handful of goods: without this the planner reads the table whatever index there is.
        DBO::ExecSqlText(QStringLiteral("SET enable_seqscan = off"));
        // The server prepares no EXPLAIN: the test's own values go in as literals.
        QString literal = select;
        for (const QVariant& v : params)
            literal.replace(literal.indexOf('?'), 1, "'" + v.toString().replace("'", "''") + "'");
        const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("EXPLAIN ") + literal);
        DBO::ExecSqlText(QStringLiteral("RESET enable_seqscan"));
        for (int i = 0; i < r.count(); ++i) steps << r.data[i].value(0).toString();
    } else {
        const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("EXPLAIN QUERY PLAN ") + select, params);
        for (int i = 0; i < r.count(); ++i) steps << r.text(i, "detail");
    }
    return steps.join('\n');
}

bool usesIndex(const QString& typed) {
    static const QRegularExpression index(QStringLiteral("search_jxc_goods VIRTUAL TABLE|_trgm"));
    return index.match(plan(typed)).hasMatch();
}

class SearchIndexTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        addGoods();
    }
    static void addGoods() {
        const struct {
            const char* sn;
            const char* name;
            const char* jm;
            const char* barcode;
            const char* size;
        } goods[] = {
            {"100001", "茶AB12礼盒", "CAB", "6901000000011", ""},
            {"100002", "ab12杯", "AB", "", "大号"},
            {"100003", "ＡＢ12全角", "QJ", "", ""},
            {"100004", "折扣100%装", "ZK", "6901000000028", "50_60"},
            {"100005", "𠮷野家便当", "JY", "", ""},
        };
        for (const auto& g : goods)
            exec(
                "INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_sptm, gg_name, g_jy) VALUES (?, ?, ?, ?, ?, 0)",
                {g.sn, QString::fromUtf8(g.name), g.jm, g.barcode, QString::fromUtf8(g.size)});
    }
};

// What a scan of every goods would find, whichever way the search goes.
TEST_F(SearchIndexTest, FindsWhatAScanFindsLetterCaseAsideFullWidthAsTyped) {
    // Served by the index: on both databases, or on SQLite only (pg_trgm takes trigrams from runs of
    // ASCII letters and digits alone), or on neither (under three characters).
    enum Served { Both, SqliteOnly, Neither };
    const struct {
        const char* typed;
        QStringList codes;
        Served served;
    } cases[] = {
        {"AB12", {"100001", "100002"}, Both},     // lower-case name, upper-case text
        {"ab12", {"100001", "100002"}, Both},     // and the other way round
        {"ＡＢ12", {"100003"}, SqliteOnly},       // full-width is another letter
        {"ａｂ12", {}, SqliteOnly},               // nor folded to its upper case
        {"6901000000028", {"100004"}, Both},      // a barcode
        {"1000000", {"100001", "100004"}, Both},  // inside a barcode
        {"00%", {"100004"}, SqliteOnly},          // a wildcard is a character
        {"50_6", {}, SqliteOnly},                 // the size is not searched here
        {"礼盒", {"100001"}, Neither},            // two characters
        {"杯", {"100002"}, Neither},              // one
        {"𠮷野", {"100005"}, Neither},            // two characters, three UTF-16 units
        {"𠮷野家", {"100005"}, SqliteOnly},
        {"10000", {"100001", "100002", "100003", "100004", "100005"}, Both},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(found(typed), c.codes);
        EXPECT_EQ(foundFrom(typed), c.codes);
        const bool indexed = c.served == Both || (c.served == SqliteOnly && !TestDb::onPostgres());
        EXPECT_EQ(usesIndex(typed), indexed) << plan(typed).toStdString();
    }
    // The counter picker's six columns: its size and model is held too.
    EXPECT_EQ(found("50_6", kTillColumns + QStringList{"gg_name", "color_name"}), QStringList{"100004"});
    EXPECT_EQ(foundFrom("50_6", kTillColumns + QStringList{"gg_name", "color_name"}), QStringList{"100004"});
}

// A long text is looked for in the index by its last characters; the rows found are still those that
// hold it whole. SQLite asks for the first and last trigrams of its last five characters and steps over
// the padding of codes ("000"); pg_trgm takes a set of trigrams, so there a tail that repeats one says
// too little and the whole text is looked for.
TEST_F(SearchIndexTest, ALongTextIsNarrowedByItsTailAndFoundWhole) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_sptm, g_jy) VALUES ('100006', '壶', 'H', "
        "'6923450012345', 0), ('100007', '碗', 'W', '6977770012345', 0), ('100008', '盒6923450012345x', "
        "'X', '', 0), ('100009', '碟', 'D', '6900000031031', 0), ('100010', '勺', 'S', '6900000000001', 0), "
        "('100011', '杯123-345', 'B', '', 0), "  // the asked trigrams apart: the index lets it through
        "('100012', '盘', 'P', '6900000012121', 0)");
    const struct {
        const char* typed;
        QStringList codes;
        const char* onSqlite;  // what the index is asked
        const char* onServer;
    } cases[] = {
        {"6923450012345", {"100006", "100008"}, R"(("123" AND "345"))", "%012345%"},  // the other ends alike
        {"77770012345", {"100007"}, R"(("123" AND "345"))", "%012345%"},
        {"6923450012345X", {"100008"}, R"(("234" AND "45X"))", "%12345X%"},  // letter case aside
        {"6901000000011", {"100001"}, R"(("001" AND "011"))", "%6901000000011%"},
        {"6900000031031", {"100009"}, R"(("310" AND "031"))", "%6900000031031%"},  // "031" twice
        {"6900000012121", {"100012"}, R"("12121")", "%6900000012121%"},            // "121" at both ends
        {"6900000000001", {"100010"}, R"("001")", "%6900000000001%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(found(c.typed), c.codes);
        EXPECT_EQ(foundFrom(c.typed), c.codes);
        EXPECT_TRUE(usesIndex(c.typed)) << plan(c.typed).toStdString();
        DBO::Params params;
        DBO::Dialect::IndexedContainsAnyCI(QStringLiteral("jxc_goods"), QStringLiteral("g"), kTillColumns,
                                           Comm::SearchForms(c.typed), params);
        // The index's own value comes first: an FTS5 query, or a LIKE pattern.
        EXPECT_EQ(params.first().toString(),
                  QString::fromUtf8(TestDb::onPostgres() ? c.onServer : c.onSqlite));
    }
}

// Goods written after the index was made, changed and deleted are found as they stand.
TEST_F(SearchIndexTest, TheIndexFollowsEveryChangeOfTheGoods) {
    EXPECT_EQ(found("AB12"), QStringList({"100001", "100002"}));
    exec("UPDATE jxc_goods SET g_name = '保温杯' WHERE g_sn = '100002'");
    exec("UPDATE jxc_goods SET g_jm = 'XAB12' WHERE g_sn = '100005'");
    exec("DELETE FROM jxc_goods WHERE g_sn = '100001'");
    exec("INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_jy) VALUES ('100006', '新AB123', 'X', 0)");
    EXPECT_EQ(found("AB12"), QStringList({"100005", "100006"}));
    EXPECT_EQ(found("保温杯"), QStringList{"100002"});
    EXPECT_TRUE(usesIndex("AB12"));
    // A column given another definition keeps the goods' index in step (the table is rebuilt on SQLite).
    DBO::Dialect::ChangeColumn(
        QStringLiteral("jxc_goods"), QStringLiteral("g_jm"),
        DComm::ColumnSql({"g_jm", DComm::ColType::NVarchar, 40}, DBO::Dialect::kind()));
    exec("UPDATE jxc_goods SET g_name = '新品' WHERE g_sn = '100006'");
    EXPECT_EQ(found("AB12"), QStringList{"100005"});
    EXPECT_TRUE(usesIndex("AB12"));
    if (!TestDb::onPostgres()) {
        EXPECT_EQ(count("SELECT count(*) FROM search_jxc_goods"), count("SELECT count(*) FROM jxc_goods"));
    }
}

// A database made before the index gets it at the next login, filled with the goods it holds.
TEST_F(SearchIndexTest, AnOlderDatabaseGetsTheIndexAtLogin) {
    for (const QString& sql : DBO::Dialect::DropSearchIndexSql("jxc_goods", DBO::Dialect::kind())) exec(sql);
    ASSERT_FALSE(DBO::Dialect::SearchIndexHeld("jxc_goods"));
    EXPECT_FALSE(usesIndex("AB12"));
    EXPECT_EQ(found("AB12"), QStringList({"100001", "100002"}));  // scanned meanwhile
    exec("UPDATE jxc_xtcs SET cs_employdate = '2021-07-15'");
    DComm::UpgradeDatabase();
    EXPECT_TRUE(DBO::Dialect::SearchIndexHeld("jxc_goods"));
    EXPECT_TRUE(usesIndex("AB12"));
    EXPECT_EQ(found("AB12"), QStringList({"100001", "100002"}));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note LIKE '商品查询索引%'"), 0);
}

// Another program drops the index (a restore of an older backup) or makes it (its upgrade) while this
// one runs: the next search here finds the goods either way, through the index where it stands.
TEST_F(SearchIndexTest, AnIndexDroppedOrMadeByAnotherProgramIsSeenAtTheNextSearch) {
    const QStringList both = {"100001", "100002"};
    EXPECT_EQ(found("AB12"), both);
    EXPECT_TRUE(usesIndex("AB12"));
    const DBO::Dialect::Kind kind = DBO::Dialect::kind();
    ASSERT_TRUE(MeanwhileOnAnotherConnection(DBO::Dialect::DropSearchIndexSql("jxc_goods", kind), [] {}));
    EXPECT_EQ(found("AB12"), both);
    EXPECT_EQ(foundFrom("AB12"), both);
    EXPECT_FALSE(usesIndex("AB12"));
    ASSERT_TRUE(MeanwhileOnAnotherConnection(DBO::Dialect::CreateSearchIndexSql("jxc_goods", kind), [] {}));
    EXPECT_TRUE(usesIndex("AB12"));
    EXPECT_EQ(found("AB12"), both);
}

// A server role that may not install pg_trgm: the searches scan, and the log says so once.
TEST_F(SearchIndexTest, WithoutTrigramsOnTheServerTheSearchesScanAndTheLogSaysSoOnce) {
    SKIP_ON_SQLITE("the trigram extension is the server's");
    InstallSettings settings = InstallSettings::load();
    settings.name = createServerDatabase(QStringLiteral("notrgm"),
                                         QStringLiteral("TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                                        "LC_CTYPE 'C'"));
    settings.save();
    DBO::ConnectDatabase(QStringLiteral("jxc.db"));
    // The owner gives up its right to install extensions in the database, as a role made for the shop
    // by an administrator has none.
    exec(QStringLiteral("REVOKE CREATE ON DATABASE %1 FROM CURRENT_USER").arg(settings.name));
    DComm::EnsureDatabase();
    addGoods();
    DComm::UpgradeDatabase();
    DComm::UpgradeDatabase();
    EXPECT_EQ(count("SELECT count(*) FROM pg_extension WHERE extname = 'pg_trgm'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note LIKE '商品查询索引未能建立%'"), 1);
    EXPECT_EQ(found("AB12"), QStringList({"100001", "100002"}));
    EXPECT_EQ(found("礼盒"), QStringList{"100001"});
    EXPECT_FALSE(usesIndex("AB12"));
}

}  // namespace
