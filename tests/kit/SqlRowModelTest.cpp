#include <QHeaderView>
#include <QLineEdit>
#include <QSet>
#include <QTableView>
#include <QTest>

#include "core/database/CommTransaction.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/NumberPattern.h"
#include "tests/kit/KitFixture.h"

namespace {

class SqlRowModelTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        exec("DELETE FROM jxc_goods");
        Comm::Transaction t;
        for (int i = 1; i <= 1000; ++i)
            exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc, g_jj, g_jy) VALUES (?, ?, ?, ?, ?)",
                 {QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')),
                  i % 7 ? QStringLiteral("商品%1").arg(i) : QStringLiteral("特价_%1%").arg(i), (i % 13) * 1.5,
                  i * 0.37, i % 2});
        t.commit();
    }
    // The goods statement in grid mode (pages of 100) on a shown-size grid with the footer columns.
    void gridOver(SqlRowModel& model, DataGrid& grid, const QString& sql) const {
        model.setGridMode(true, 100);
        model.setQuery(sql);
        grid.resize(500, 300);
        grid.setColumns(columns());
        grid.setModel(&model);
    }
    std::vector<GridColumn> columns() const {
        return {GridColumn::text("g_sn", "商品编号"),
                GridColumn::text("g_name", "商品名称").count("记录数："),
                GridColumn::number("g_kc", "当前库存", "#0.00;-#.00").sum(),
                GridColumn::number("g_jj", "预设进价", "#,0.00;-#,0.00").sum("合计："), [] {
                    GridColumn c = GridColumn::number("g_jy", "禁用数", "0");
                    c.footer = GridColumn::Footer::Expr;
                    c.footerExpr = "SUM(CASE WHEN q.g_jy <> 0 THEN 1 ELSE 0 END)";
                    return c;
                }()};
    }
};

TEST_F(SqlRowModelTest, FootersAreTheSqlSumsAndFollowTheFilter) {
    SqlRowModel model;
    model.setQuery("SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods ORDER BY g_sn");
    DataGrid grid;
    grid.setColumns(columns());
    grid.setModel(&model);
    model.open();
    const DBO::Rows sums =
        DBO::OpenSelectSql("SELECT COUNT(*) AS n, SUM(g_kc) AS kc, SUM(g_jj) AS jj FROM jxc_goods");
    EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：") + sums.text(0, "n"));
    EXPECT_EQ(grid.footerText("g_kc"), NumberPattern::format("#0.00;-#.00", sums.num(0, "kc")));
    EXPECT_EQ(grid.footerText("g_jj"),
              QStringLiteral("合计：") + NumberPattern::format("#,0.00;-#,0.00", sums.num(0, "jj")));
    EXPECT_EQ(grid.footerText("g_kc"), QStringLiteral("9009.00"));
    EXPECT_EQ(grid.footerText("g_jy"), QStringLiteral("500"));

    // "_" and "%" are literal: only the special-offer names, not every name.
    grid.setFilter(GridFilter::anyOf({"g_name"}, "_"));
    EXPECT_EQ(grid.rowCount(), 142);
    EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：142"));
    grid.setFilter(GridFilter::anyOf({"g_name", "g_sn"}, "0%"));
    EXPECT_EQ(grid.rowCount(), 14);                       // names ending in "0%"
    grid.setFilter(GridFilter::anyOf({"g_kc"}, "16.5"));  // numbers are searched as text
    EXPECT_EQ(grid.rowCount(), 77);
    grid.setFilter(GridFilter::startsWith("g_sn", "g0001"));  // G00010 .. G00019, not G00100
    EXPECT_EQ(grid.rowCount(), 10);
    grid.setFilter(GridFilter::startsWith("g_name", "_"));
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST_F(SqlRowModelTest, GridModeReadsPagesWithATrueTotalAndSortsBySql) {
    SqlRowModel model;
    DataGrid grid;
    gridOver(model, grid, "SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods ORDER BY g_sn DESC");
    model.open();
    grid.show();
    QApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(grid.value(0, "g_sn").toString(), QStringLiteral("G01000"));
    const int before = model.statementsRun();
    EXPECT_EQ(grid.value(999, "g_sn").toString(), QStringLiteral("G00001"));  // the last page only
    EXPECT_EQ(model.statementsRun(), before + 1);
    EXPECT_EQ(before, 2);  // the first page, then the count and the footer in one pass: never every page

    // A header click re-queries with a new order; ties keep their order by id.
    QHeaderView* h = grid.view()->horizontalHeader();
    const int l = model.fieldIndex("g_kc");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(l) + 4, h->height() / 2));
    EXPECT_EQ(grid.value(0, "g_kc").toDouble(), 0.0);
    EXPECT_EQ(grid.value(0, "g_sn").toString(), QStringLiteral("G00013"));
    EXPECT_EQ(grid.value(999, "g_kc").toDouble(), 18.0);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(l) + 4, h->height() / 2));
    EXPECT_EQ(grid.value(0, "g_kc").toDouble(), 18.0);
    EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：1000"));
    ASSERT_TRUE(grid.locate("g_sn", "G00500"));
    EXPECT_EQ(grid.value(grid.currentRow(), "g_sn").toString(), QStringLiteral("G00500"));
    model.clearSort();
    EXPECT_EQ(grid.value(0, "g_sn").toString(), QStringLiteral("G01000"));

    // The footer read with the count is not kept past a reload.
    exec("UPDATE jxc_goods SET g_jj = 0 WHERE g_sn = 'G01000'");
    exec("DELETE FROM jxc_goods WHERE g_sn = 'G00001'");
    model.open();
    EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：999"));
    EXPECT_EQ(
        grid.footerText("g_jj"),
        QStringLiteral("合计：") +
            NumberPattern::format("#,0.00;-#,0.00", DBO::QueryDouble("SELECT SUM(g_jj) FROM jxc_goods")));
}

// A list shorter than a page is held whole by its first page: the footer sums it without reading the
// statement again, and still reads a list longer than a page by SQL.
TEST_F(SqlRowModelTest, GridModeSumsAListShorterThanAPageFromItsRows) {
    const auto sumsOf = [](const QString& where) {
        return DBO::OpenSelectSql("SELECT COUNT(*) AS n, SUM(g_kc) AS kc, SUM(g_jj) AS jj FROM jxc_goods " +
                                  where);
    };
    for (const QString& where : {QStringLiteral("WHERE g_sn <= 'G00050'"), QStringLiteral("WHERE id < 0"),
                                 QStringLiteral("WHERE g_sn <= 'G00150'")}) {
        SqlRowModel model;
        DataGrid grid;
        gridOver(model, grid,
                 "SELECT id, g_sn, g_name, g_kc, g_jj FROM jxc_goods " + where + " ORDER BY g_sn");
        std::vector<GridColumn> shown = columns();
        shown.pop_back();  // the expression footer has no row to sum
        grid.setColumns(shown);
        model.open();
        const DBO::Rows sums = sumsOf(where);
        const bool whole = sums.num(0, "n") < 100;
        const int before = model.statementsRun();
        EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：") + sums.text(0, "n"))
            << qPrintable(where);
        EXPECT_EQ(grid.footerText("g_kc"), NumberPattern::format("#0.00;-#.00", sums.num(0, "kc")))
            << qPrintable(where);
        EXPECT_EQ(grid.footerText("g_jj"),
                  QStringLiteral("合计：") + NumberPattern::format("#,0.00;-#,0.00", sums.num(0, "jj")))
            << qPrintable(where);
        EXPECT_EQ(model.statementsRun(), before + (whole ? 0 : 1)) << qPrintable(where);
    }
}

// The first page shows before the total: the count and sums arrive on the next turn of the event loop,
// and until then the footer stands empty instead of showing the figures of the rows shown before.
TEST_F(SqlRowModelTest, GridModeShowsTheFirstPageBeforeTheCountAndTheFooterIsNeverStale) {
    SqlRowModel model;
    DataGrid grid;
    gridOver(model, grid, "SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods ORDER BY g_sn");
    grid.setFilter(GridFilter::anyOf({"g_name"}, "_"));
    model.open();
    grid.show();
    QApplication::processEvents();
    ASSERT_EQ(grid.footerShown("g_name"), QStringLiteral("记录数：142"));

    const int before = model.statementsRun();
    grid.clearFilter();                            // reopens over all 1,000 rows
    EXPECT_EQ(model.statementsRun(), before + 1);  // the first page only
    EXPECT_TRUE(model.countPending());
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(grid.value(0, "g_sn").toString(), QStringLiteral("G00001"));
    for (const char* field : {"g_name", "g_kc", "g_jj", "g_jy"})
        EXPECT_EQ(grid.footerShown(field), QString()) << field;

    QApplication::processEvents();
    EXPECT_FALSE(model.countPending());
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.statementsRun(), before + 2);  // the count and every sum in one pass
    const DBO::Rows sums = DBO::OpenSelectSql("SELECT SUM(g_kc) AS kc, SUM(g_jj) AS jj FROM jxc_goods");
    EXPECT_EQ(grid.footerShown("g_name"), QStringLiteral("记录数：1000"));
    EXPECT_EQ(grid.footerShown("g_kc"), NumberPattern::format("#0.00;-#.00", sums.num(0, "kc")));
    EXPECT_EQ(grid.footerShown("g_jj"),
              QStringLiteral("合计：") + NumberPattern::format("#,0.00;-#,0.00", sums.num(0, "jj")));
    EXPECT_EQ(grid.footerShown("g_jy"), QStringLiteral("500"));
    EXPECT_EQ(grid.value(999, "g_sn").toString(), QStringLiteral("G01000"));

    // A search before the count arrives still finds a row past the first page; a reload drops the
    // count of the statement before it.
    model.open();
    EXPECT_TRUE(grid.locate("g_sn", "G00750"));
    EXPECT_EQ(grid.currentRow(), 749);
    model.setQuery("SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods WHERE g_jy = 1 ORDER BY g_sn");
    model.open();
    QApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 500);
    EXPECT_EQ(grid.footerShown("g_name"), QStringLiteral("记录数：500"));
}

}  // namespace

namespace {

// An in-grid edit whose handler writes and reopens the list, as document windows do.
TEST_F(SqlRowModelTest, AnEditThatReopensTheListLeavesAWorkingGrid) {
    SqlRowModel model;
    model.setQuery("SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods WHERE id <= 5 ORDER BY id");
    DataGrid grid;
    grid.resize(600, 300);
    auto cols = columns();
    cols[2].canEdit();
    grid.setColumns(cols);
    grid.setModel(&model);
    model.open();
    model.setEditHandler([&](int row, const QString& field, const QVariant& v) {
        bool ok = false;
        const double qty = v.toString().toDouble(&ok);
        if (!ok || qty < 0) return false;
        exec(QStringLiteral("UPDATE jxc_goods SET %1 = ? WHERE id = ?").arg(field),
             {qty, model.value(row, "id")});
        const QString id = model.text(row, "id");
        model.open();
        grid.locate("id", id);
        return true;
    });
    grid.show();
    QApplication::processEvents();
    const QModelIndex cell = model.index(2, model.fieldIndex("g_kc"));
    grid.view()->setCurrentIndex(cell);
    grid.view()->edit(cell);
    auto* editor = grid.view()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    const QString id = model.text(2, "id");
    QTest::keyClicks(editor, "12.5");
    QTest::keyClick(editor, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();  // commit, then the handler
    EXPECT_EQ(DBO::QueryValue("SELECT g_kc FROM jxc_goods WHERE id = ?", {id.toInt()}),
              QStringLiteral("12.5"));
    EXPECT_EQ(grid.currentRow(), 2);
    EXPECT_EQ(
        grid.footerText("g_kc"),
        NumberPattern::format("#0.00;-#.00",
                              DBO::QueryValue("SELECT SUM(g_kc) FROM jxc_goods WHERE id <= 5").toDouble()));
}

}  // namespace

namespace {

// A list whose columns carry table aliases sorts by re-running its statement with the new order, in
// grid mode too; the selection reads back in the order the rows were picked.
TEST_F(SqlRowModelTest, StatementSortRerunsTheStatementAndSelectionKeepsItsOrder) {
    exec(
        "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('G00002', '100001', 9), ('G00004', '100001', 1), "
        "('G00006', '100001', 5)");
    SqlRowModel model;
    model.setGridMode(true, 2);
    model.setQuery(
        "SELECT a.id, a.g_sn, b.kc_sl FROM jxc_goods a JOIN jxc_kcsp b ON b.g_sn = a.g_sn "
        "WHERE b.ck_sn = ? order by a.g_sn desc",
        {QStringLiteral("100001")});
    model.setStatementSort([](const QString& field) {
        return field == QLatin1String("kc_sl") ? QStringLiteral("b.kc_sl") : QStringLiteral("a.") + field;
    });
    // The stock sort reads the stock rows first, ties by their own row: a statement of its own.
    model.setSortedStatement([](const QString& field, Qt::SortOrder order) {
        if (field != QLatin1String("kc_sl")) return QString();
        const QString dir = order == Qt::DescendingOrder ? QStringLiteral(" desc") : QString();
        return QStringLiteral(
                   "SELECT a.id, a.g_sn, b.kc_sl FROM jxc_kcsp b JOIN jxc_goods a ON b.g_sn = a.g_sn "
                   "WHERE b.ck_sn = ? order by b.kc_sl%1, b.id%1")
            .arg(dir);
    });
    DataGrid grid;
    grid.setColumns({GridColumn::text("g_sn", "商品编号"), GridColumn::number("kc_sl", "库存数", "0")});
    grid.setModel(&model);
    grid.setMultiSelect(true);
    model.open();
    const auto codes = [&] {
        QStringList out;
        for (int r = 0; r < model.totalRowCount(); ++r) out << model.text(r, "g_sn");
        return out;
    };
    EXPECT_EQ(codes(), QStringList({"G00006", "G00004", "G00002"}));
    model.sortBy("kc_sl", Qt::DescendingOrder);
    EXPECT_EQ(codes(), QStringList({"G00002", "G00006", "G00004"}));
    EXPECT_TRUE(model.sql().startsWith("SELECT a.id, a.g_sn, b.kc_sl FROM jxc_kcsp b"));
    EXPECT_TRUE(model.sql().endsWith("order by b.kc_sl desc, b.id desc")) << model.sql().toStdString();
    model.sortBy("kc_sl", Qt::AscendingOrder);
    EXPECT_EQ(codes(), QStringList({"G00004", "G00006", "G00002"}));
    // Another sort starts again from the statement as set, not from the stock sort's.
    model.sortBy("g_sn", Qt::AscendingOrder);
    EXPECT_TRUE(model.sql().startsWith("SELECT a.id, a.g_sn, b.kc_sl FROM jxc_goods a"));
    EXPECT_TRUE(model.sql().endsWith("order by a.g_sn, a.id")) << model.sql().toStdString();
    EXPECT_EQ(codes(), QStringList({"G00002", "G00004", "G00006"}));
    // The filter still works over the re-ordered statement.
    model.setFilter(GridFilter::anyOf({"g_sn"}, "0000"));
    EXPECT_EQ(codes(), QStringList({"G00002", "G00004", "G00006"}));
    model.setFilter({});
    // A cleared sort brings back the statement's own order.
    model.clearSort();
    EXPECT_EQ(codes(), QStringList({"G00006", "G00004", "G00002"}));
    model.sortBy("g_sn", Qt::AscendingOrder);
    QApplication::processEvents();  // the whole list is there before the person picks rows

    QItemSelectionModel* sel = grid.view()->selectionModel();
    for (int row : {2, 0, 1})
        sel->select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(grid.selectionOrder(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(grid.selectedRows(), (std::vector<int>{0, 1, 2}));
}

// A statement sort over many equal values, read page by page: every row once, ties by id.
TEST_F(SqlRowModelTest, StatementSortPagesShowEveryRowOnce) {
    SqlRowModel model;
    model.setGridMode(true, 100);
    model.setQuery("SELECT a.id, a.g_sn, a.g_kc FROM jxc_goods a ORDER BY a.g_sn desc");  // either case
    model.setStatementSort([](const QString& field) { return QStringLiteral("a.") + field; });
    model.open();
    model.sortBy("g_kc", Qt::AscendingOrder);
    ASSERT_EQ(model.totalRowCount(), 1000);
    QSet<QString> seen;
    for (int r = 0; r < model.rowCount(); ++r) seen.insert(model.text(r, "g_sn"));
    EXPECT_EQ(seen.size(), 1000);
    EXPECT_EQ(model.text(0, "g_sn"), QStringLiteral("G00013"));
    EXPECT_EQ(model.text(75, "g_sn"), QStringLiteral("G00988"));  // the last of the 76 goods without stock
    EXPECT_EQ(model.text(76, "g_sn"), QStringLiteral("G00001"));
}

}  // namespace

namespace {

// A statement whose order no index serves brings its true count (and the footer's sums) along with the
// first page in one pass; the rows keep the statement's order and carry no column of that count.
TEST_F(SqlRowModelTest, CountWithTheFirstPageKeepsTheOrderAndTheFooterRight) {
    const QString sql = "SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods ORDER BY g_kc DESC, g_sn";
    SqlRowModel model;
    DataGrid grid;
    gridOver(model, grid, sql);
    model.setCountWithFirstPage(true);
    model.open();
    EXPECT_EQ(model.statementsRun(), 1);
    EXPECT_FALSE(model.countPending());
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.fields(), QStringList({"id", "g_sn", "g_name", "g_kc", "g_jj", "g_jy"}));
    const DBO::Rows all = DBO::OpenSelectSql(sql);
    for (int r : {0, 1, 57, 99, 100, 999}) EXPECT_EQ(model.text(r, "g_sn"), all.text(r, "g_sn")) << r;

    // The footer's own aggregate (an expression) is read once when the footer asks; count and sums
    // come with the next first page.
    grid.show();
    QApplication::processEvents();
    const DBO::Rows sums = DBO::OpenSelectSql("SELECT SUM(g_kc) AS kc, SUM(g_jj) AS jj FROM jxc_goods");
    EXPECT_EQ(grid.footerShown("g_name"), QStringLiteral("记录数：1000"));
    EXPECT_EQ(grid.footerShown("g_jj"),
              QStringLiteral("合计：") + NumberPattern::format("#,0.00;-#,0.00", sums.num(0, "jj")));
    EXPECT_EQ(grid.footerShown("g_jy"), QStringLiteral("500"));
    std::vector<GridColumn> noExpression = columns();
    noExpression.pop_back();
    grid.setColumns(noExpression);
    QApplication::processEvents();
    const int before = model.statementsRun();
    grid.setFilter(GridFilter::anyOf({"g_name"}, "_"));
    QApplication::processEvents();
    EXPECT_EQ(model.statementsRun(), before + 1);
    EXPECT_EQ(model.rowCount(), 142);
    const DBO::Rows offers = DBO::OpenSelectSql(
        "SELECT SUM(g_kc) AS kc, SUM(g_jj) AS jj FROM jxc_goods WHERE g_name LIKE '特价%'");
    EXPECT_EQ(grid.footerShown("g_name"), QStringLiteral("记录数：142"));
    EXPECT_EQ(grid.footerShown("g_kc"), NumberPattern::format("#0.00;-#.00", offers.num(0, "kc")));
    EXPECT_EQ(grid.footerShown("g_jj"),
              QStringLiteral("合计：") + NumberPattern::format("#,0.00;-#,0.00", offers.num(0, "jj")));

    grid.setFilter(GridFilter::anyOf({"g_name"}, "没有这种商品"));
    QApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(grid.footerShown("g_name"), QStringLiteral("记录数：0"));
    EXPECT_EQ(grid.footerShown("g_kc"), QStringLiteral("0.00"));
}

}  // namespace

namespace {

// A statement cut to its page inside (names looked up for the page's rows only): pages, count and sums
// cover every row; a filter, a header sort and a statement sort on a looked-up column take the whole
// statement, so they never see only the rows of one page.
TEST_F(SqlRowModelTest, APageCutInsideTheStatementStillCoversEveryRow) {
    const QString inner = "SELECT g_sn, sum(g_kc) AS kc FROM jxc_goods GROUP BY g_sn ORDER BY g_sn DESC " +
                          SqlRowModel::kPageCut;
    const QString sql =
        "SELECT t.g_sn, t.kc, (SELECT g.g_name FROM jxc_goods g WHERE g.g_sn = t.g_sn) AS "
        "g_name FROM (" +
        inner + ") t ORDER BY t.g_sn DESC";
    SqlRowModel model;
    DataGrid grid;
    gridOver(model, grid, sql);
    grid.setColumns({GridColumn::text("g_sn", "商品编号").count("记录数："),
                     GridColumn::text("g_name", "名称"), GridColumn::number("kc", "库存", "0.0").sum()});
    model.setKeyField("g_sn");
    model.open();
    EXPECT_FALSE(model.sql().contains(SqlRowModel::kPageCut));
    EXPECT_EQ(model.rowsRead(), 100);
    // The rows are those of the whole statement, page after page.
    const DBO::Rows all = DBO::OpenSelectSql(model.sql());
    ASSERT_EQ(all.count(), 1000);
    EXPECT_EQ(model.totalRowCount(), 1000);
    for (int r : {0, 99, 100, 999}) {
        EXPECT_EQ(model.text(r, "g_sn"), all.text(r, "g_sn")) << r;
        EXPECT_EQ(model.text(r, "g_name"), all.text(r, "g_name")) << r;
    }
    EXPECT_EQ(model.text(999, "g_name"), QStringLiteral("商品1"));
    EXPECT_EQ(grid.footerText("kc"), QStringLiteral("9009.0"));
    EXPECT_EQ(model.allRows().count(), 1000);

    grid.setFilter(GridFilter::anyOf({"g_name"}, "_"));
    EXPECT_EQ(model.totalRowCount(), 142);
    EXPECT_EQ(model.text(0, "g_name"), QStringLiteral("特价_994%"));
    grid.clearFilter();
    model.sortBy("g_name", Qt::AscendingOrder);
    EXPECT_EQ(model.text(0, "g_name"), QStringLiteral("商品1"));
    EXPECT_EQ(model.text(1, "g_name"), QStringLiteral("商品10"));
    model.clearSort();
    EXPECT_EQ(model.text(0, "g_sn"), QStringLiteral("G01000"));

    // A sort the statement runs itself replaces the outer order: the inner cut's order no longer fits.
    model.setStatementSort([](const QString& field) { return QStringLiteral("t.") + field; });
    model.sortBy("kc", Qt::DescendingOrder);
    EXPECT_EQ(model.totalRowCount(), 1000);
    EXPECT_EQ(model.value(0, "kc").toDouble(), 18.0);
    EXPECT_EQ(model.text(0, "g_sn"), QStringLiteral("G01000"));
    EXPECT_EQ(model.text(1, "g_sn"), QStringLiteral("G00987"));  // ties by the key, descending
    EXPECT_EQ(model.value(999, "kc").toDouble(), 0.0);
}

}  // namespace

namespace {

// Opens `sql` (a page cut inside, one bound value 0) in a grid with a count footer; checks its first
// page and count, every row against the plain statement, a filter and a sum footer.
void cutPageCounted(const QString& sql) {
    SqlRowModel model;
    DataGrid grid;
    model.setGridMode(true, 100);
    model.setQuery(sql, {0});
    grid.setColumns(
        {GridColumn::text("g_sn", "商品编号"), GridColumn::text("g_name", "商品名称").count("记录数：")});
    grid.setModel(&model);
    model.setCountWithFirstPage(true);
    model.open();
    EXPECT_EQ(model.statementsRun(), 1);
    EXPECT_FALSE(model.countPending());
    EXPECT_EQ(model.rowCount(), 500);
    EXPECT_EQ(model.rowsRead(), 100);
    EXPECT_EQ(model.fields(), QStringList({"id", "g_sn", "g_name", "g_kc", "g_jj"}));
    EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：500"));
    const DBO::Rows all = DBO::OpenSelectSql(model.sql(), {0});
    ASSERT_EQ(all.count(), 500);
    for (int r = 0; r < all.count(); ++r) ASSERT_EQ(model.text(r, "g_sn"), all.text(r, "g_sn")) << r;

    grid.setFilter(GridFilter::anyOf({"g_name"}, "_"));
    EXPECT_EQ(model.totalRowCount(), 71);
    EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：71"));
    grid.clearFilter();

    // A sum is not counted that way: the count and the sum follow in their own pass, over every row.
    grid.setColumns({GridColumn::text("g_sn", "商品编号"),
                     GridColumn::text("g_name", "商品名称").count("记录数："),
                     GridColumn::number("g_kc", "当前库存", "0.0").sum()});
    model.open();
    EXPECT_EQ(model.totalRowCount(), 500);
    EXPECT_EQ(
        grid.footerText("g_kc"),
        NumberPattern::format("0.0", DBO::QueryDouble("SELECT SUM(g_kc) FROM jxc_goods WHERE g_jy = 0")));
    EXPECT_EQ(model.text(499, "g_sn"), all.text(499, "g_sn"));
}

// A statement that sorts narrow inner rows and looks the wide columns up outside for the page alone:
// its first page brings the inner rows' count along in that one statement, the rows keep the order and
// carry no count column, and the pages after it, a filter and a sum footer still cover every row. The
// inner rows ordered by a column they do not give, and by their own names (which the count may sort
// again outside their brackets; a comma inside a call is no column break).
TEST_F(SqlRowModelTest, ACutPageBringsItsInnerRowsCountAlong) {
    for (const QString& inner :
         {QStringLiteral("SELECT id AS vm_id, g_kc FROM jxc_goods WHERE g_jy = ? "
                         "ORDER BY g_kc DESC, id "),
          QStringLiteral("SELECT id AS vm_id, COALESCE(g_kc, 0) AS g_kc FROM jxc_goods "
                         "WHERE g_jy = ? ORDER BY g_kc DESC, vm_id ")}) {
        SCOPED_TRACE(inner.toStdString());
        cutPageCounted("SELECT g.id, g.g_sn, g.g_name, g.g_kc, g.g_jj FROM (" + inner +
                       SqlRowModel::kPageCut +
                       ") p CROSS JOIN jxc_goods g WHERE g.id = p.vm_id ORDER BY p.g_kc DESC, p.vm_id");
    }
}

}  // namespace

namespace {

// A list read goods by goods whose count and footer sums come from other rows, read more cheaply with
// their own bound values: those rows give the count and sums while no filter narrows the list; a filter
// takes the list's own rows, and a new statement drops them.
TEST_F(SqlRowModelTest, ATotalsStatementGivesTheCountAndSumsUntilAFilterOrANewStatement) {
    const QString sql =
        "SELECT t.g_sn, t.g_kc, (SELECT g.g_name FROM jxc_goods g WHERE g.g_sn = t.g_sn) AS g_name FROM "
        "(SELECT g_sn, g_kc FROM jxc_goods WHERE g_jy = ? ORDER BY g_sn " +
        SqlRowModel::kPageCut + ") t ORDER BY t.g_sn";
    SqlRowModel model;
    DataGrid grid;
    model.setGridMode(true, 100);
    model.setKeyField("g_sn");
    grid.setColumns({GridColumn::text("g_sn", "商品编号"),
                     GridColumn::text("g_name", "商品名称").count("记录数："),
                     GridColumn::number("g_kc", "当前库存", "0.0").sum()});
    grid.setModel(&model);
    const auto footers = [&] { return QStringList{grid.footerText("g_name"), grid.footerText("g_kc")}; };
    const QString sum =
        NumberPattern::format("0.0", DBO::QueryDouble("SELECT SUM(g_kc) FROM jxc_goods WHERE g_jy = 0"));
    const QStringList whole{QStringLiteral("记录数：500"), sum};

    // The same rows another way: the count and sums equal the rows'.
    model.setQuery(sql, {0});
    model.setTotalsStatement("SELECT g_kc FROM jxc_goods WHERE g_jy = ? AND g_sn > ?", {0, QString()});
    model.open();
    EXPECT_EQ(model.totalRowCount(), 500);
    EXPECT_EQ(footers(), whole);
    const DBO::Rows all = DBO::OpenSelectSql(model.sql(), {0});
    ASSERT_EQ(all.count(), 500);
    EXPECT_EQ(model.text(499, "g_sn"), all.text(499, "g_sn"));

    // They are what is read: totals that leave one goods out count one row less.
    model.setQuery(sql, {0});
    model.setTotalsStatement("SELECT g_kc FROM jxc_goods WHERE g_jy = ? AND g_sn > ?", {0, "G00002"});
    model.open();
    EXPECT_EQ(model.totalRowCount(), 499);
    EXPECT_EQ(footers().value(0), QStringLiteral("记录数：499"));

    // A filter names the list's columns: the list's own rows count.
    grid.setFilter(GridFilter::anyOf({"g_name"}, "_"));
    EXPECT_EQ(model.totalRowCount(), 71);
    EXPECT_EQ(footers().value(0), QStringLiteral("记录数：71"));
    grid.clearFilter();

    // A new statement forgets the totals of the last one.
    model.setQuery(sql, {0});
    model.open();
    EXPECT_EQ(model.totalRowCount(), 500);
    EXPECT_EQ(footers(), whole);
}

}  // namespace

namespace {

// A list opened on a new statement at once (the till after every scan) shows it through one reset: no
// empty list in between, the header sort of the last statement gone, the count and footer its own.
TEST_F(SqlRowModelTest, OpeningANewStatementResetsTheViewsOnce) {
    SqlRowModel model;
    DataGrid grid;
    gridOver(model, grid, "SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods ORDER BY g_sn");
    model.open();
    model.sortBy("g_kc", Qt::DescendingOrder);
    int resets = 0, emptied = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] {
        ++resets;
        if (model.rowCount() == 0) ++emptied;
    });
    model.open("SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods WHERE g_sn > ? ORDER BY g_sn DESC",
               {QStringLiteral("G00990")});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(emptied, 0);
    EXPECT_EQ(model.totalRowCount(), 10);
    EXPECT_EQ(model.text(0, "g_sn"), "G01000");
    EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：10"));
}

// A list read again after each change, as a document's lines are: rows follow in place, the view keeps its
// current row; other fields reset as an opening does.
TEST_F(SqlRowModelTest, ReadingAListAgainChangesItsRowsInPlace) {
    SqlRowModel model;
    DataGrid grid;
    grid.resize(500, 300);
    grid.setColumns(columns());
    grid.setModel(&model);
    const QString sql = QStringLiteral(
        "SELECT id, g_sn, g_name, g_kc, g_jj, g_jy FROM jxc_goods WHERE g_sn <= ? ORDER BY g_sn");
    model.open(sql, {QStringLiteral("G00003")});
    grid.setCurrentRow(1);
    int resets = 0, inserted = 0, removed = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    const struct {
        const char* last;
        const char* renamed;  // G00002's name before the reading
        int rows, inserted, removed;
    } cases[] = {{"G00005", "", 5, 1, 0}, {"G00005", "改名", 5, 1, 0}, {"G00002", "", 2, 1, 1}};
    for (const auto& c : cases) {
        if (*c.renamed)
            exec("UPDATE jxc_goods SET g_name = ? WHERE g_sn = 'G00002'", {QString::fromUtf8(c.renamed)});
        model.reread(sql, {QString::fromLatin1(c.last)});
        EXPECT_EQ(resets, 0) << c.last;
        EXPECT_EQ(inserted, c.inserted) << c.last;
        EXPECT_EQ(removed, c.removed) << c.last;
        EXPECT_EQ(model.totalRowCount(), c.rows) << c.last;
        EXPECT_EQ(model.text(c.rows - 1, "g_sn"), QString::fromLatin1(c.last));
        EXPECT_EQ(grid.currentRow(), 1) << c.last;
        EXPECT_EQ(grid.footerText("g_name"), QStringLiteral("记录数：%1").arg(c.rows)) << c.last;
    }
    EXPECT_EQ(model.text(1, "g_name"), QStringLiteral("改名"));
    model.reread(QStringLiteral("SELECT id, g_sn, g_kc FROM jxc_goods WHERE g_sn <= ? ORDER BY g_sn"),
                 {QStringLiteral("G00004")});
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.fields(), (QStringList{"id", "g_sn", "g_kc"}));
    EXPECT_EQ(model.totalRowCount(), 4);
}

}  // namespace
