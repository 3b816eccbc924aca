/*
 * Tests how amounts are spelled in Chinese capitals, how a document's header values become print
 * variables, and how its lines are queried for printing. The spelling tests work on plain text.
 * The others insert rows through the database fixture, pass a document number and a kind to
 * SetPrintVariables or BuildPrintLinesSql, and compare the names, values or columns that come
 * back. Settings such as the row order and the rows per page are static members of Comm, so they
 * outlive a test object and TearDown has to reset them. PrintLinesTest extends CommPrintTest and
 * uses its operator and warehouses.
 */
#include <QStringList>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommPrint.h"
#include "tests/support/DbFixture.h"

namespace {

// A run of zeros between digits is read as one 零 (1005), 整 closes an amount that has neither 角 nor
// 分, and 元 is dropped below one yuan (0.5 gives 伍角). Empty input counts as zero, while text that
// is not a plain number gives an empty string, so a caller can tell the two apart.
TEST(AmountInCapitals, Cases) {
    // The .29 case guards the conversion to 分: as a double, 0.29 times 100 comes out just under
    // 29, and because further digits are dropped rather than rounded, that would print 捌分 instead
    // of 玖分.
    const std::pair<const char*, const char*> cases[] = {
        {"123456", "壹拾贰万叁仟肆佰伍拾陆元整"},
        {"1005", "壹仟零伍元整"},
        {"10.5", "壹拾元伍角"},
        {"10.05", "壹拾元零伍分"},
        {"10.00", "壹拾元整"},
        {"0.05", "零伍分"},
        {"0.5", "伍角"},
        {".29", "贰角玖分"},  // by value, counted without a double's rounding error
        {"1000000", "壹佰万元整"},
        {"100010000", "壹亿零壹万元整"},
        {"100000001.01", "壹亿零壹元零壹分"},
        {"-12.5", "负壹拾贰元伍角"},
        {"12.349", "壹拾贰元叁角肆分"},  // dropped, not rounded
        {"0", "零元整"},
        {"", "零元整"},
        {"100,000,001.01", ""},  // a thousands separator
        {"12a", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Comm::AmountInCapitals(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(AmountInCapitals, DigitsAndUnits) {
    // The decimal point has no capital and adds nothing, so the three calls together give two
    // characters.
    EXPECT_EQ(Comm::DigitToCapital("0") + Comm::DigitToCapital("9") + Comm::DigitToCapital("."), "零玖");
    // Places count from the right starting at 分, so place 3 is the 元 digit and has no unit of its
    // own. From there the units repeat every four places: 7 is 万, 11 is 亿, 15 is 万亿. Place 30 is
    // three past 27 (亿亿亿), hence 仟 again.
    const std::pair<int, const char*> units[] = {
        {1, "分"}, {2, "角"},  {3, ""},      {4, "拾"},    {5, "佰"},      {6, "仟"},      {7, "万"},
        {8, "拾"}, {11, "亿"}, {15, "万亿"}, {19, "亿亿"}, {23, "万亿亿"}, {27, "亿亿亿"}, {30, "仟"}};
    for (const auto& [place, unit] : units)
        EXPECT_EQ(Comm::CapitalUnit(place), QString::fromUtf8(unit)) << place;
}

// Supplies what the documents refer to by number: two warehouses and one staff member, whose names
// must appear in the variables in place of the numbers.
class CommPrintTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        Comm::companyName = QStringLiteral("青禾商行");
        Comm::companyTele = QStringLiteral("0571-1234");
        // With 0 the printed lines keep their order of entry. Tests that want them by goods number
        // (1) or by goods name (2) override this.
        Comm::csDysx = QStringLiteral("0");
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('200001', '东仓'), ('200002', '西仓')");
        exec("INSERT INTO jxc_user (u_sn, u_name) VALUES ('300001', '王五')");
    }
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }
    // The sale price defaults to 0, so a test that checks an amount has to pass a price or update
    // it before building the statement.
    static void goods(const QString& sn, const QString& name, double salePrice = 0) {
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, g_sj, g_sptm) "
                                        "VALUES (?, ?, '个', ?, ?)"),
                         {sn, name, salePrice, QStringLiteral("69") + sn});
    }
    // Opens the statement and gives one column of every row.
    static QStringList column(const DBO::Query& q, const char* field) {
        // The statement is run anew on each call, so reading two columns of one query opens it
        // twice.
        const DBO::Rows rows = DBO::OpenSelectSql(q.sql, q.params);
        QStringList out;
        for (int i = 0; i < rows.count(); ++i) out << rows.text(i, QString::fromLatin1(field));
        return out;
    }
    // Both sides of a comparison go through this, which makes the order irrelevant while a
    // missing, extra or misspelt name still fails.
    static QStringList sorted(QStringList list) {
        list.sort(Qt::CaseInsensitive);
        return list;
    }
};

TEST_F(CommPrintTest, PurchaseVariablesAreClearedAndKeepQuotesAsText) {
    // The supplier's name holds an apostrophe and the name of a variable in brackets. Both must
    // come back as plain text: the quote may not end a literal, and [comName] may not be replaced
    // by the company's name.
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_lxr, ghs_tele, ghs_address) "
        "VALUES ('100009', 'O''Brien [comName] 供货', '赵', '88', '杭州')");
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, u_sn, j_note, a_name, "
        "j_sn2, "
        "j_status, j_checker, j_chkrq, j_kmmc) VALUES ('CJ24030110001', '100009', '200001', '2024-03-01', "
        "1005, "
        "12.5, 0, '300001', 'it''s ok', 'li', 'W-1', 1, '张三', '2024-03-02', '现金')");
    Comm::PrintVariables vars;
    // Set before the call and absent from the expected names, so a purchase must replace the whole
    // set instead of adding to it.
    vars.set(QStringLiteral("fromTemplate"), QStringLiteral("x"));
    Comm::SetPrintVariables(vars, QStringLiteral("CJ24030110001"), QStringLiteral("cgjh"));

    const QStringList expected = {"comName", "comTele",    "comLxr", "comAddress", "ckName",  "jhDate",
                                  "uName",   "Kmmc",       "Note",   "gldjh2",     "checker", "chkrq",
                                  "xxyh",    "xxyf",       "xxsf",   "aName",      "ghsName", "ghsLxr",
                                  "ghsTele", "ghsAddress", "yf",     "sf"};
    EXPECT_EQ(sorted(vars.names()), sorted(expected));
    EXPECT_EQ(vars.value("comName"), "青禾商行");
    EXPECT_EQ(vars.value("ckName"), "东仓");
    EXPECT_EQ(vars.value("uName"), "王五");
    EXPECT_EQ(vars.value("ghsName"), "O'Brien [comName] 供货");
    EXPECT_EQ(vars.value("Note"), "it's ok");
    // The same amount is offered twice, as figures in xxyf and in capitals in yf.
    EXPECT_EQ(vars.value("xxyf"), "1005");
    EXPECT_EQ(vars.value("yf"), "壹仟零伍元整");
    EXPECT_EQ(vars.value("sf"), "壹拾贰元伍角");
    EXPECT_EQ(vars.value("gldjh2"), "W-1");
}

TEST_F(CommPrintTest, SaleAndReturnVariables) {
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_zje, hy_zhje, hy_jf, hy_tele) "
        "VALUES ('100005', 'M005', '钱七', 900, 50, 120, '139')");
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, u_sn, a_name) "
        "VALUES ('XS24030110001', '100005', '200002', '2024-03-01', 88, 88, 2, '300001', 'li')");
    // Stored as a negative amount, as a return reverses a sale.
    exec(
        "INSERT INTO jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, a_name) "
        "VALUES ('XT24030110001', '100005', '200002', '2024-03-03', -230, -230, '300001', 'li')");

    Comm::PrintVariables sale;
    Comm::SetPrintVariables(sale, QStringLiteral("XS24030110001"), QStringLiteral("spxs"));
    EXPECT_EQ(sale.count(), 24);
    EXPECT_EQ(sale.value("hyname"), "钱七");
    EXPECT_EQ(sale.value("hyjf"), "120");
    EXPECT_EQ(sale.value("ckName"), "西仓");
    EXPECT_EQ(sale.value("yf"), "捌拾捌元整");

    Comm::PrintVariables ret;
    Comm::SetPrintVariables(ret, QStringLiteral("XT24030110001"), QStringLiteral("xsth"));
    EXPECT_EQ(ret.count(), 4 + 13);
    // The stored -230 is printed without 负, although AmountInCapitals writes that sign for
    // negative input, so the sign has to be removed before the amount is spelled.
    EXPECT_EQ(ret.value("yf"), "贰佰叁拾元整");
    EXPECT_EQ(ret.value("hybh"), "M005");
    // The member row has 120 points, yet a return does not offer them; the sale above does.
    EXPECT_FALSE(ret.contains("hyjf"));
}

// These kinds add to the variables already present, where a purchase clears them first. The
// variable named own shows the difference.
TEST_F(CommPrintTest, KindsThatKeepTheTemplatesVariables) {
    goods("10000001", "整箱可乐", 3.5);
    goods("10000002", "散装可乐");
    // Two rows share the number CF1 and differ in goods, cost, quantity and date, so each value
    // checked below tells which row was read.
    exec(
        "INSERT INTO jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, u_sn, a_name, cf_note) VALUES "
        "('CF1', '200001', '2024-01-01', '10000002', 1, 1, '300001', 'li', 'old'), "
        "('CF1', '200001', '2024-01-02', '10000001', 24.5, 2, '300001', 'li', 'new')");
    exec(
        "INSERT INTO jxc_bsd (gl_djh, ck_sn, bs_bsrq, u_sn, bs_note, a_name) "
        "VALUES ('BS1', '200001', '2024-02-01', '300001', '破损', 'li')");
    exec(
        "INSERT INTO jxc_byd (gl_djh, ck_sn, by_byrq, u_sn, by_note, a_name) "
        "VALUES ('BY1', '200002', '2024-02-02', '300001', '', 'li')");
    exec(
        "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note, a_name) "
        "VALUES ('DB1', '200001', '200002', '2024-02-03', '300001', 'n', 'li')");
    // Two lines of one goods, so the transfer's amount is right only if the lines are summed: 10 +
    // 2 = 12.
    exec("INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl) VALUES ('DB1', '10000001', 10), ('DB1', '10000001', 2)");

    Comm::PrintVariables split;
    split.set(QStringLiteral("own"), QStringLiteral("kept"));
    Comm::SetPrintVariables(split, QStringLiteral("CF1"), QStringLiteral("spcf"));
    EXPECT_EQ(split.value("own"), "kept");
    EXPECT_EQ(split.value("gName"), "整箱可乐");  // the row with the greatest id
    // Cost times quantity of the chosen row: 24.5 x 2 = 49. The other row would give 1.
    EXPECT_EQ(split.value("cfZje"), "49");
    EXPECT_EQ(split.value("jhDate"), "2024-01-02");
    // One variable of the caller's, four of the company and thirteen of the document.
    EXPECT_EQ(split.count(), 1 + 4 + 13);

    Comm::PrintVariables loss, overflow, transfer;
    Comm::SetPrintVariables(loss, QStringLiteral("BS1"), QStringLiteral("spbs"));
    Comm::SetPrintVariables(overflow, QStringLiteral("BY1"), QStringLiteral("spby"));
    Comm::SetPrintVariables(transfer, QStringLiteral("DB1"), QStringLiteral("kcdb"));
    EXPECT_EQ(loss.value("title"), "商品报损单");
    EXPECT_EQ(loss.value("dNote"), "破损");
    EXPECT_EQ(overflow.value("title"), "商品报溢单");
    EXPECT_EQ(overflow.value("ckName"), "西仓");
    EXPECT_EQ(transfer.value("yf"), "肆拾贰元整");  // 12 x 3.5
    EXPECT_EQ(transfer.value("ckOut") + transfer.value("ckIn"), "东仓西仓");

    // An unknown kind changes nothing. Not even the company's variables are added, although CF1 is
    // an existing number.
    Comm::PrintVariables other;
    other.set(QStringLiteral("own"), QStringLiteral("kept"));
    Comm::SetPrintVariables(other, QStringLiteral("CF1"), QStringLiteral("nosuch"));
    EXPECT_EQ(other.names(), QStringList{"own"});
}

// Both documents lie in the same table and are asked for with the same kind, so the wording has to
// come from the document itself: JH1 gives 借货 and HH1 gives 还货. Like a purchase, this kind drops
// what was set before.
TEST_F(CommPrintTest, LoanNamesLendingOrReturning) {
    exec("INSERT INTO jxc_khxx (kh_sn, kh_name) VALUES ('100003', '孙八')");
    exec(
        "INSERT INTO jxc_khjh (gl_djh, kh_sn, jh_rq, ck_sn, u_sn) VALUES ('JH1', '100003', '2024-01-01', "
        "'200001', "
        "'300001'), ('HH1', '100003', '2024-01-05', '200001', '300001')");
    for (const auto& [number, name] : {std::pair{"JH1", "借货"}, std::pair{"HH1", "还货"}}) {
        Comm::PrintVariables vars;
        vars.set(QStringLiteral("own"), QStringLiteral("dropped"));
        Comm::SetPrintVariables(vars, QString::fromLatin1(number), QStringLiteral("khjh"));
        EXPECT_EQ(vars.value("djName"), QString::fromUtf8(name));
        EXPECT_EQ(vars.value("khName"), "孙八");
        EXPECT_FALSE(vars.contains("own"));
    }
}

// Seven sale lines: ids in insertion order, the fourth one excluded by its discount factor.
class PrintLinesTest : public CommPrintTest {
protected:
    void SetUp() override {
        CommPrintTest::SetUp();
        // Entered as C, A, B so that the order of entry differs from the order by number or name,
        // and a wrong sort cannot pass unnoticed.
        goods("10000003", "C茶");
        goods("10000001", "A茶");
        goods("10000002", "B茶");
    }
    // Line i has quantity i + 1, so the quantity column identifies the line. The goods cycle
    // through C, A, B; the second line carries the gift mark and the fourth a factor of 0.
    static void saleLines(const QString& number, int count) {
        const char* goodsSn[] = {"10000003", "10000001", "10000002"};
        for (int i = 0; i < count; ++i)
            DBO::ExecSqlText(
                QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_taxdj, ls_dzl, t_zp, "
                               "a_name) VALUES (?, ?, ?, 10, ?, ?, 'li')"),
                {number, QString::fromLatin1(goodsSn[i % 3]), i + 1, i == 3 ? 0.0 : 0.8,
                 i == 1 ? QStringLiteral("(赠品)") : QString()});
    }
    // Counts the scratch rows of the operator li, the one logged in by the base fixture.
    static int scratchRows() {
        return DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM jxc_tempspxf WHERE a_name = 'li'"))
            .toInt();
    }
};

TEST_F(PrintLinesTest, SalePagesAreFilledWithBlankRowsAfterTheLines) {
    saleLines(QStringLiteral("XS1"), 7);
    saleLines(QStringLiteral("XS2"), 10);
    // Sale lines are filled up to a multiple of this number: 7 lines become 10 rows, while 10
    // lines already fill two pages and get none added.
    Comm::csCs005 = QStringLiteral("5");

    const QStringList seven =
        column(Comm::BuildPrintLinesSql(QStringLiteral("XS1"), QStringLiteral("XS")), "ls_sl");
    // In order of entry the excluded fourth line keeps its place as an empty row; the last three
    // rows are the filling.
    EXPECT_EQ(seven, (QStringList{"1", "2", "3", "", "5", "6", "7", "", "", ""}));
    EXPECT_EQ(column(Comm::BuildPrintLinesSql(QStringLiteral("XS2"), QStringLiteral("XS")), "ls_sl").size(),
              10);

    Comm::csDysx = QStringLiteral("2");  // by goods name: blanks still come last
    const QStringList byName =
        column(Comm::BuildPrintLinesSql(QStringLiteral("XS1"), QStringLiteral("XS")), "g_name");
    // Six real lines come first, then four empty rows: the excluded line and three of filling. A
    // plain ascending sort would put the empty names at the top. The gift mark is appended to the
    // goods name.
    EXPECT_EQ(byName, (QStringList{"A茶(赠品)", "A茶", "B茶", "B茶", "C茶", "C茶", "", "", "", ""}));

    // Both 0 and an empty setting switch the filling off.
    for (const char* off : {"0", ""}) {
        // Clears what the filled builds above may have left, so that the count of 0 below speaks
        // for the next build alone.
        Comm::ClearTempLines();
        Comm::csCs005 = QString::fromLatin1(off);
        Comm::csDysx = QStringLiteral("1");
        const DBO::Query q = Comm::BuildPrintLinesSql(QStringLiteral("XS1"), QStringLiteral("XS"));
        EXPECT_EQ(scratchRows(), 0) << off;
        // Without filling, the excluded line disappears entirely: six rows remain of seven, now
        // ordered by goods number.
        EXPECT_EQ(column(q, "g_sn"),
                  (QStringList{"10000001", "10000001", "10000002", "10000002", "10000003", "10000003"}))
            << off;
        // Price times discount factor: 10 x 0.8 = 8.
        EXPECT_EQ(column(q, "sj").first(), "8");
    }
}

TEST_F(PrintLinesTest, PurchaseFillingAndAWrongSetting) {
    // The second line has no goods number. It plays the part of the excluded sale line: an empty
    // row when pages are filled, no row at all otherwise.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl) VALUES ('CJ1', '10000001', 1), ('CJ1', '', 2), "
        "('CJ1', '10000002', 3)");
    Comm::csCs006 = QStringLiteral("4");
    // Purchases have their own setting, csCs006. Three lines are filled up to 4 rows.
    EXPECT_EQ(column(Comm::BuildPrintLinesSql(QStringLiteral("CJ1"), QStringLiteral("CJ")), "jh_sl"),
              (QStringList{"1", "", "3", ""}));
    // A setting that is not a number is refused with an exception and not treated as switched off,
    // unlike the empty one below.
    Comm::csCs006 = QStringLiteral("abc");
    EXPECT_THROW(Comm::BuildPrintLinesSql(QStringLiteral("CJ1"), QStringLiteral("CJ")), Comm::Refusal);
    Comm::csCs006.clear();
    EXPECT_EQ(column(Comm::BuildPrintLinesSql(QStringLiteral("CJ1"), QStringLiteral("CJ")), "g_name"),
              (QStringList{"A茶", "B茶"}));
}

TEST_F(PrintLinesTest, EveryKindReadsItsLinesAndLogs) {
    exec(
        "INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl) VALUES ('PD1', '10000001', 5, 7), "
        "('PD1', '10000002', 9, 4)");
    exec(
        "INSERT INTO jxc_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, bs_note) VALUES ('BS1', '10000001', 2, 3, "
        "6, 'x')");
    exec("INSERT INTO jxc_cfsp (gl_djh, g_sn, cf_sl, ck_sn) VALUES ('CF1', '10000002', 4, '200002')");
    exec("INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl) VALUES ('DB1', '10000003', 3)");
    // The goods were created with a sale price of 0. With 2.5, the transfer of 3 pieces comes to
    // 7.5.
    exec("UPDATE jxc_goods SET g_sj = 2.5");

    const DBO::Query count = Comm::BuildPrintLinesSql(QStringLiteral("PD1"), QStringLiteral("PD"));
    EXPECT_EQ(column(count, "g_name"), (QStringList{"B茶", "A茶"}));  // newest first
    // Counted quantity minus stock quantity: 9 - 4 = 5 and 5 - 7 = -2.
    EXPECT_EQ(column(count, "cysl"), (QStringList{"5", "-2"}));
    EXPECT_EQ(column(Comm::BuildPrintLinesSql(QStringLiteral("BS1"), QStringLiteral("BS")), "dnote"),
              QStringList{"x"});
    EXPECT_EQ(column(Comm::BuildPrintLinesSql(QStringLiteral("CF1"), QStringLiteral("CF")), "ck_name"),
              QStringList{"西仓"});
    EXPECT_EQ(column(Comm::BuildPrintLinesSql(QStringLiteral("DB1"), QStringLiteral("DB")), "zje"),
              QStringList{"7.5"});
    // The remaining kinds are asked for a number without lines. Opening each statement shows that
    // it is valid SQL, and no row may come back.
    for (const char* kind : {"XT", "CT", "BY", "KB", "khjh", "CJ", "XS"})
        EXPECT_TRUE(
            column(Comm::BuildPrintLinesSql(QStringLiteral("NONE"), QString::fromLatin1(kind)), "g_sn")
                .isEmpty());
    // An unknown kind gives an empty statement and, as the list below shows, no log entry.
    EXPECT_TRUE(Comm::BuildPrintLinesSql(QStringLiteral("X"), QStringLiteral("ZZ")).sql.isEmpty());

    // The entry is written when the statement is built, not when it is opened: the stock count was
    // opened twice but appears once. Numbers without lines are logged too, so the eleven notes
    // follow the order of the calls above.
    const DBO::Rows log =
        DBO::OpenSelectSql(QStringLiteral("SELECT log_note FROM jxc_log WHERE a_name = 'li' ORDER BY id"));
    QStringList notes;
    for (int i = 0; i < log.count(); ++i) notes << log.text(i, QStringLiteral("log_note"));
    EXPECT_EQ(notes, (QStringList{"打印库存盘点单", "打印商品报损单", "打印商品拆分单", "打印库存调拨单",
                                  "打印顾客退货单", "打印采购退货单", "打印商品报溢单", "打印商品捆绑单",
                                  "打印客户借货单", "打印采购进货单", "打印商品销售单"}));
}

}  // namespace
