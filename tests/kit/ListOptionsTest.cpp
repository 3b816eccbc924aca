/*
 * Drives the purchase report as a person would, with clicks and keys, and compares the rows on
 * screen with a small set of receipts. SetUp stops the clock and inserts receipts whose dates,
 * warehouses, suppliers and goods classes differ, so a filter shows by which rows remain; TearDown
 * lets the clock go again. The column and lines helpers read a page's rows and its detail rows as
 * text. The last tests leave the window aside and check the margin formula and the charts
 * directly.
 */
#include <QBarCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QValueAxis>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/GoodsClassTree.h"
#include "kit/PeriodMenu.h"
#include "kit/ReportChart.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "tests/kit/KitFixture.h"
#include "tests/kit/ListOptionsDemo.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Purchase receipts in two warehouses from two suppliers, over goods of two classes.
class ListOptionsTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Preset periods count from this moment, so "this month" means 1 to 20 March 2024 whenever
        // the tests run.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        // ck_asn lists the operators bound to the warehouse, here 100002. The test of the bound
        // operator relies on it.
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200001', '北仓', '100002,')");
        exec("INSERT INTO jxc_role (r_sn, r_name) VALUES ('100002', '仓管')");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES "
            "('200001', '华联供货', 'HLGH', 0), ('200002', '百货批发', 'BHPF', 0)");
        exec(
            "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
            "(3, 1, 3, '1001', '饮料', 'YL'), (4, 1, 4, '1002', '日用', 'RY')");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, gc_sn, g_jj) VALUES ('300001', '可乐', '1001', 2), "
            "('300002', '纸巾', '1002', 4)");
        // CJ1 and CJ2 fall in the current month, CJ3 in the month before. CJ4 is also in the
        // current month but has status 0, so it appears only where a query does not ask for status
        // 1.
        exec(
            "INSERT INTO jxc_jhd (j_sn, j_jhrq, ghs_sn, ck_sn, j_yfje, j_note, j_status) VALUES "
            "('CJ1', '2024-03-05 09:00:00', '200001', '100001', 15, '早到', 1), "
            "('CJ2', '2024-03-20 18:30:00', '200002', '200001', 20, '', 1), "
            "('CJ3', '2024-02-10 10:00:00', '200001', '100001', 15, '', 1), "
            "('CJ4', '2024-03-06 10:00:00', '200001', '100001', 99, '未审', 0)");
        // The lines add up to the receipt amounts: 10 + 5 = 15 for CJ1, 20 for CJ2 and 15 for CJ3.
        // CJ4 has none.
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl, jh_je) VALUES ('CJ1', '300001', 2, 10), "
            "('CJ1', '300002', 1, 5), ('CJ2', '300002', 4, 20), ('CJ3', '300001', 3, 15)");
    }
    // The clock is global, so without the reset the stopped time would carry over into the tests
    // that follow.
    void TearDown() override {
        Comm::Clock::reset();
        KitFixture::TearDown();
    }
    // The rows come in the order of the model, so comparing the result checks the sorting as well
    // as the filter.
    static QStringList column(ListWindow& w, int page, const QString& field) {
        QStringList out;
        for (int r = 0; r < w.pageModel(page)->totalRowCount(); ++r) out << w.pageModel(page)->text(r, field);
        return out;
    }
    // Reads page 0 only, the page whose receipts carry lines in these tests.
    static QStringList lines(ListWindow& w, const QString& field = "g_name") {
        QStringList out;
        for (int r = 0; r < w.pageLinesModel(0)->rowCount(); ++r) out << w.pageLinesModel(0)->text(r, field);
        return out;
    }
};

TEST_F(ListOptionsTest, EachPageHasItsPeriodAndTheSwitchTurnsThem) {
    TF_ListOptionsDemo w;
    w.FormActivate();
    Person p(&w);
    // This month to today: the receipt at 18:30 on the last day is inside, the pending one is not.
    EXPECT_EQ(column(w, 0, "j_sn"), (QStringList{"CJ2", "CJ1"}));
    EXPECT_TRUE(w.findChild<QRadioButton*>("rMxb")->isChecked());

    p.click("rHzb");
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(w.grid(), w.pageGrid(1));
    // Quantities in the current month: 2 of 300001 from CJ1, and 1 + 4 = 5 of 300002 from CJ1 and
    // CJ2.
    EXPECT_EQ(column(w, 1, "sl"), (QStringList{"2", "5"}));
    // Margin on cost 2 and 4: 可乐 (10 − 4) / 10, 纸巾 (25 − 20) / 25.
    EXPECT_EQ(column(w, 1, "lrl"), (QStringList{"60", "20"}));

    // February holds CJ3 alone, whose only line is goods 300001.
    w.pagePeriod(1)->choose(Period::Preset::LastMonth);
    EXPECT_EQ(column(w, 1, "g_sn"), QStringList{"300001"});
    EXPECT_EQ(w.pageTo(0)->date(), QDate(2024, 3, 20));  // the other page keeps its own pair
    // All receipts of status 1 now count, so CJ3 lifts 300001 to 2 + 3 = 5.
    w.pagePeriod(1)->choose(Period::Preset::AllTime);
    EXPECT_EQ(column(w, 1, "sl"), (QStringList{"5", "5"}));

    p.click("rMxb");
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(column(w, 0, "j_sn").size(), 2);
}

TEST_F(ListOptionsTest, LinesFollowTheCurrentReceipt) {
    TF_ListOptionsDemo w;
    w.FormActivate();
    Person p(&w);
    // CJ2 is the newest receipt and thus the first current row, and its single line is 纸巾.
    EXPECT_EQ(lines(w), QStringList{"纸巾"});
    EXPECT_EQ(w.pageLinesCaption(0)->text(), "单据CJ2的详细内容：");
    // Row 1 is CJ1, whose two lines make the footer 2 + 1 = 3.
    p.clickCell("cxGrid1", 1, "j_sn");
    EXPECT_EQ(lines(w), (QStringList{"可乐", "纸巾"}));
    EXPECT_EQ(w.pageLinesGrid(0)->footerText("jh_sl"), "3");
    // Moving by keyboard must change the lines just as a click does. With two rows, Up returns to
    // CJ2 and PageDown lands on CJ1.
    p.press(Qt::Key_Up);
    EXPECT_EQ(w.pageLinesCaption(0)->text(), "单据CJ2的详细内容：");
    p.press(Qt::Key_PageDown);
    EXPECT_EQ(lines(w), (QStringList{"可乐", "纸巾"}));
    // A search without rows empties the lines and their caption.
    p.type("tname", "无此单");
    p.press(Qt::Key_F2);
    EXPECT_TRUE(lines(w).isEmpty());
    EXPECT_TRUE(w.pageLinesCaption(0)->text().isEmpty());
}

// The lines' statement starts from the page's filters in force: its period and typed text reach it.
TEST_F(ListOptionsTest, LinesSearchWithThePageFilters) {
    ReportPage page;
    page.name = "TabSheet1";
    page.title = "单据";
    page.texts = {{"tname", "单据号："}};
    page.columns = {GridColumn::text("j_sn", "单据号")};
    // No condition on the status here, so the pending CJ4 is listed too.
    page.statement = [](ReportSearch& s) {
        s.period("d.j_jhrq").keyword({"d.j_sn"}, s.texts.value(0));
        return "SELECT d.id, d.j_sn FROM jxc_jhd d " + s.whereClause();
    };
    page.lines.gridName = "cxGridLines";
    page.lines.columns = {GridColumn::text("j_sn", "单据号")};
    // Ignores the model and the row, so the result depends on the ReportSearch alone. The typed
    // text is returned as the caption to make it visible to the test, and is not used as a
    // condition.
    page.lines.statement = [](const SqlRowModel&, int, ReportSearch& s, QString& caption) {
        caption = s.texts.value(0);
        s.period("d.j_jhrq");
        return "SELECT d.id, d.j_sn FROM jxc_jhd d " + s.whereClause() + " ORDER BY d.j_sn";
    };
    ListSpec config;
    config.className = "TF_LinesDemo";
    config.title = "单据";
    config.pages = {page};
    ListWindow w(config);
    w.FormActivate();
    Person p(&w);
    EXPECT_EQ(lines(w, "j_sn"), (QStringList{"CJ1", "CJ2", "CJ4"}));
    // Only the page's period changes, and the lines change with it: CJ3 is the one receipt of
    // February.
    w.pagePeriod(0)->choose(Period::Preset::LastMonth);
    EXPECT_EQ(lines(w, "j_sn"), QStringList{"CJ3"});
    p.type("tname", "CJ");
    p.press(Qt::Key_F2);
    EXPECT_EQ(w.pageLinesCaption(0)->text(), "CJ");
    EXPECT_EQ(lines(w, "j_sn"), QStringList{"CJ3"});
}

TEST_F(ListOptionsTest, KeywordAndWarehouseWithTheBinding) {
    // Typed keywords: reserved characters never arrive; a pasted quote is bound, matching nothing.
    {
        TF_ListOptionsDemo w;
        w.FormActivate();
        Person p(&w);
        const struct {
            // The quote and the percent sign are dropped while typing, which leaves 早 and finds
            // the note of CJ1. The lower-case cj2 shows that case does not matter, and an empty
            // text sets no condition.
            const char* typed;
            QStringList rows;
        } cases[] = {{"早'%", {"CJ1"}}, {"cj2", {"CJ2"}}, {"", {"CJ2", "CJ1"}}};
        for (const auto& c : cases) {
            p.type("tname", c.typed);
            p.press(Qt::Key_F2);
            EXPECT_EQ(column(w, 0, "j_sn"), c.rows) << c.typed;
        }
        // setText goes round the key events. The whole text is then searched for as one value, and
        // no receipt contains it.
        w.pageText(0)->setText("早' OR '1'='1");  // pasted, past the key filter
        p.press(Qt::Key_F2);
        EXPECT_TRUE(column(w, 0, "j_sn").isEmpty());
        // The keyword must go before the warehouse is tried, or it would still exclude every row.
        w.pageText(0)->clear();
        p.choose("comCk", "北仓");
        p.press(Qt::Key_F2);
        EXPECT_EQ(column(w, 0, "j_sn"), QStringList{"CJ2"});
    }
    // A bound operator: "所有仓库" is not offered; his one warehouse, or none at all without a binding.
    Comm::csCgyh = "1";
    Comm::roleSn = "100002";
    const struct {
        const char* sn;
        QStringList items, rows;
    } bound[] = {{"100002", {"北仓"}, {"CJ2"}}, {"100003", {}, {}}};
    for (const auto& c : bound) {
        // The operator is set before the window is built, and each case gets a new window, so the
        // warehouse box is filled for him. 100002 is named in ck_asn of 北仓; 100003 is named by no
        // warehouse of SetUp.
        Comm::adminSn = c.sn;
        TF_ListOptionsDemo w;
        w.FormActivate();
        QStringList items;
        for (int i = 0; i < w.pageWarehouse(0)->count(); ++i) items << w.pageWarehouse(0)->itemText(i);
        EXPECT_EQ(items, c.items) << c.sn;
        EXPECT_EQ(column(w, 0, "j_sn"), c.rows) << c.sn;
    }
}

TEST_F(ListOptionsTest, SupplierPickerWritesTheSupplierAndSearches) {
    TF_ListOptionsDemo w;
    w.FormActivate();
    Person p(&w);
    // The quote is dropped while typing, and bh matches the short code BHPF, so one supplier
    // remains in the picker.
    p.type("tghs", "bh'");
    QuickPicker* picker = w.pageSupplierPicker(0);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(p.shown("tghs"), "bh");
    EXPECT_EQ(picker->grid->rowCount(), 1);
    // F5 takes the supplier, which does three things at once: it fills the global slot, writes the
    // name into the field and searches again.
    p.press(Qt::Key_F5);
    EXPECT_EQ(Comm::argGhsSn, "200002");
    EXPECT_EQ(p.shown("tghs"), "百货批发");
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(column(w, 0, "j_sn"), QStringList{"CJ2"});

    // Esc closes the open picker, not the window; the field's name still filters.
    p.type("tghs", "hl");
    ASSERT_TRUE(picker->isVisible());
    p.press(Qt::Key_Escape);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(w.isVisible());
    // An emptied field is no condition, whatever the slot still holds.
    p.type("tghs", "");
    p.press(Qt::Key_Escape);
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w, 0, "j_sn").size(), 2);
}

TEST_F(ListOptionsTest, ClassPanelChoosesTheClassOfTheTotals) {
    TF_ListOptionsDemo w;
    w.FormActivate();
    Person p(&w);
    // The class box belongs to page 1, so that page must be in front before the box can be
    // clicked.
    p.click("rHzb");
    p.click("tsplb2");
    QWidget* panel = w.pageClassPanel(1);
    ASSERT_TRUE(panel->isVisible());
    auto* tree = w.findChild<GoodsClassTree*>("DBTreeView2");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->currentCode().isEmpty());  // the root, "所有类别"
    tree->findClass("日用");                     // a person walks the tree to it
    EXPECT_TRUE(tree->currentItem()->font(0).bold());
    // The choice takes effect only with this button. The class 日用 has the code 1002, which leaves
    // 300002 as the only goods.
    p.click("btnOk22");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(p.shown("tsplb2"), "日用");
    EXPECT_EQ(column(w, 1, "g_name"), QStringList{"纸巾"});
    // "退出" leaves the class as it was.
    p.click("tsplb2");
    p.click("btnExit22");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(column(w, 1, "g_name"), QStringList{"纸巾"});
}

TEST_F(ListOptionsTest, PagesOfferTheLayoutItemOnlyWithRows) {
    TF_ListOptionsDemo w;
    w.FormActivate();
    // Builds the menu anew on each call, because both the presence of the item and its text depend
    // on the state of the page. Returns null when the item is absent.
    auto layoutItem = [&w]() -> QAction* {
        for (QAction* a : w.buildMenu()->actions())
            if (a->objectName() == "itemLayout") return a;
        return nullptr;
    };
    ASSERT_TRUE(layoutItem());
    EXPECT_EQ(layoutItem()->text(), "定义列表布局(&B)");
    // The answer to the dialog is set up before the trigger, since the dialog opens and has to be
    // closed while trigger() is still running.
    ui->modal("TF_GridMsg", [](QDialog& d) {
        d.findChild<QPushButton*>("btnOK")->click();
        return d.result();
    });
    layoutItem()->trigger();
    // After the layout dialog has been confirmed, the same item saves the layout instead of
    // opening the dialog.
    EXPECT_EQ(layoutItem()->text(), "保存当前列表布局(&B)");
    ui->info("布局调整成功！");
    layoutItem()->trigger();
    // Makes sure that the dialog and the message set up above really appeared.
    EXPECT_TRUE(ui->finished());
    // The file takes its name from the layoutName of the receipts page.
    EXPECT_TRUE(QFile::exists(home() + "/Layout/ListOptionsDemo1.ini"));
    // No receipt is dated 19 March, so the page is empty and the item goes away.
    w.pagePeriod(0)->choose(Period::Preset::Yesterday);
    EXPECT_FALSE(layoutItem());
}

TEST_F(ListOptionsTest, MarginRatesRoundHalfAwayFromZero) {
    // The rate is a percentage with two decimals: 0.02345 of 1 is 2.345, which becomes 2.35, and
    // the negative becomes -2.35. A divisor of 0 gives 0 instead of an error or a null.
    const struct {
        const char *profit, *divisor, *rate;
    } cases[] = {{"1", "3", "33.33"},        {"-1", "3", "-33.33"}, {"0.02345", "1", "2.35"},
                 {"-0.02345", "1", "-2.35"}, {"5", "0", "0"},       {"0", "7", "0"}};
    for (const auto& c : cases) {
        // MarginRate returns SQL text, so the rounding under test is the database's and the
        // expression has to be run there.
        const double rate =
            DBO::QueryValue("SELECT " + DBO::Dialect::MarginRate(c.profit, c.divisor)).toDouble();
        EXPECT_DOUBLE_EQ(rate, QString(c.rate).toDouble()) << c.profit << " / " << c.divisor;
    }
}

TEST_F(ListOptionsTest, LineChartOfAQuery) {
    // Two months come out: February with 15 from one receipt, and March with 15 + 20 = 35 from
    // two. The pending 99 is left out.
    const DBO::Rows rows = DBO::OpenSelectSql(
        "SELECT substr(j_jhrq, 1, 7) AS ym, SUM(j_yfje) AS je, COUNT(*) AS n FROM jxc_jhd WHERE j_status = 1 "
        "GROUP BY substr(j_jhrq, 1, 7) ORDER BY ym");
    QChart chart;
    // Drawn twice with the same data, so that series or axes left over from the first call would
    // show up in the counts below.
    ReportChart::DrawLines(&chart, rows, "ym", {{"je", "金额"}, {"n", "单数"}}, "进货走势", "月份", "金额");
    ReportChart::DrawLines(&chart, rows, "ym", {{"je", "金额"}, {"n", "单数"}}, "进货走势", "月份", "金额");
    const auto series = chart.series();
    ASSERT_EQ(series.size(), 2);  // redrawn, not added to
    auto* amounts = qobject_cast<QLineSeries*>(series[0]);
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->name(), "金额");
    EXPECT_EQ(amounts->pen().width(), 2);
    EXPECT_TRUE(amounts->pointsVisible());
    ASSERT_EQ(amounts->count(), 2);
    EXPECT_EQ(amounts->at(0).y(), 15);
    EXPECT_EQ(amounts->at(1).y(), 35);
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[1])->at(1).y(), 2);
    EXPECT_EQ(chart.title(), "进货走势");
    EXPECT_TRUE(chart.legend()->isVisible());
    const auto x = chart.axes(Qt::Horizontal);
    // Both series share one category axis; a second one would repeat the months.
    ASSERT_EQ(x.size(), 1);
    EXPECT_EQ(x[0]->titleText(), "月份");
    EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(x[0])->categories(), (QStringList{"2024-02", "2024-03"}));
    EXPECT_EQ(chart.axes(Qt::Vertical)[0]->titleText(), "金额");
}

TEST_F(ListOptionsTest, PieMarksShowSharesWhileTheLegendNamesTheSlices) {
    // Values of 1 and 3 make a total of 4, hence shares of 25 and 75 percent.
    const DBO::Rows rows = DBO::OpenSelectSql("SELECT 'A' AS n, 1 AS v UNION ALL SELECT 'B', 3");
    QChart chart;
    const struct {
        ReportChart::PieMarks marks;
        QStringList labels;
    } cases[] = {{ReportChart::PieMarks::Percent, {"25.00%", "75.00%"}},
                 {ReportChart::PieMarks::LabelPercent, {"A: 25.00%", "B: 75.00%"}},
                 {ReportChart::PieMarks::LabelValue, {"A: 1", "B: 3"}}};
    for (const auto& c : cases) {
        // The same chart is used for each kind of mark, so the first series must be the newly
        // drawn one.
        ReportChart::Draw(&chart, ReportChart::Kind::Pie, rows, "n", "v", "数量", c.marks);
        auto* pie = qobject_cast<QPieSeries*>(chart.series().value(0));
        ASSERT_TRUE(pie);
        QStringList labels, names;
        for (QPieSlice* s : pie->slices()) labels << s->label();
        // Legend entries normally repeat the slice labels. Here they must keep the plain names
        // while the labels carry shares or values.
        for (QLegendMarker* m : chart.legend()->markers(pie)) names << m->label();
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(names, (QStringList{"A", "B"}));
    }
}

}  // namespace
