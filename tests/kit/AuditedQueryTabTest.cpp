#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/DetailList.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "tests/kit/DocKinds.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Audited purchase receipts in two views: the receipts over their lines, and goods totals over the
// receipts that hold the goods under the cursor. A configuration of the tab, not a window.
AuditedQuerySetup receiptQuery() {
    AuditedQueryView docs;
    docs.name = "rbDocs";
    docs.title = "单据表";
    docs.gridName = "gridDocs";
    docs.linesGridName = "gridDocLines";
    docs.columns = {GridColumn::text("j_sn", "单据号", 130).count("记录数："),
                    GridColumn::text("j_jhrq", "日期"), GridColumn::text("ck_name", "仓库")};
    docs.lineColumns = {GridColumn::text("g_sn", "商品编号"),
                        GridColumn::number("jh_sl", "数量", "0.00").sum()};
    docs.statement = [](ReportSearch& s) {
        s.where("a.j_status = 1").period("a.j_jhrq");
        return "SELECT a.*, c.ck_name FROM jxc_jhd a LEFT JOIN jxc_ckxx c ON c.ck_sn = a.ck_sn " +
               s.whereClause() + " ORDER BY a.j_sn DESC";
    };
    docs.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        const QString n = rows.text(row, "j_sn");
        caption = "单据详细信息：" + n;
        s.conditions.clear();
        s.params = {n};
        return QStringLiteral("SELECT * FROM jxc_jhsp WHERE j_sn = ? ORDER BY id");
    };
    docs.numberField = "j_sn";
    docs.reportTitle = "进货单据表";
    docs.cancels = true;

    AuditedQueryView totals;
    totals.name = "rbTotals";
    totals.title = "汇总表";
    totals.gridName = "gridTotals";
    totals.linesGridName = "gridTotalDocs";
    totals.keyField = "g_sn";
    totals.columns = {GridColumn::text("g_sn", "商品编号").count("记录数："),
                      GridColumn::number("sl", "数量", "0.00").sum()};
    totals.lineColumns = {GridColumn::text("j_sn", "单据号", 130),
                          GridColumn::number("jh_sl", "数量", "0.00")};
    totals.statement = [](ReportSearch& s) {
        s.where("a.j_status = 1").period("a.j_jhrq");
        return "SELECT b.g_sn, SUM(b.jh_sl) AS sl FROM jxc_jhsp b JOIN jxc_jhd a ON a.j_sn = b.j_sn " +
               s.whereClause() + " GROUP BY b.g_sn ORDER BY b.g_sn";
    };
    totals.lines = [](const SqlRowModel& rows, int row, ReportSearch& s, QString& caption) {
        caption = "单据详细信息：" + rows.text(row, "g_sn");
        s.where("a.j_status = 1").period("a.j_jhrq").where("b.g_sn = ?", {rows.text(row, "g_sn")});
        return "SELECT a.j_sn, b.jh_sl FROM jxc_jhsp b JOIN jxc_jhd a ON a.j_sn = b.j_sn " + s.whereClause() +
               " ORDER BY a.j_sn DESC";
    };
    totals.linesNumberField = "j_sn";
    totals.reportTitle = "进货商品汇总表";

    AuditedQuerySetup s;
    s.views = {docs, totals};
    return s;
}

class AuditedQueryTabTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', '北仓')");
        // Three audited receipts this month (one in 北仓), one last month, one pending.
        for (const char* row : {"CJ240301|2024-03-01|100001|1|A:2,B:1", "CJ240310|2024-03-10|100002|1|A:5",
                                "CJ240320|2024-03-20|100001|1|B:4", "CJ240229|2024-02-29|100001|1|A:7",
                                "CJ240315|2024-03-15|100001|0|A:9"}) {
            const QStringList f = QString::fromUtf8(row).split('|');
            exec("INSERT INTO jxc_jhd (j_sn, j_jhrq, ck_sn, j_status) VALUES (?, ?, ?, ?)",
                 {f[0], f[1], f[2], f[3].toInt()});
            for (const QString& line : f[4].split(',')) {
                const QStringList l = line.split(':');
                exec("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl) VALUES (?, ?, ?)",
                     {f[0], l[0], l[1].toDouble()});
            }
        }
    }
    static QStringList column(const DataGrid* grid, const QString& field) {
        QStringList out;
        for (int r = 0; r < grid->rowCount(); ++r) out << grid->value(r, field).toString();
        return out;
    }
};

TEST_F(AuditedQueryTabTest, ViewsListThePeriodAndTheirLinesFollowTheCursor) {
    QStringList viewed;
    AuditedQuerySetup setup = receiptQuery();
    setup.view = [&](const QString& n) { viewed << n; };
    AuditedQueryTab tab(setup);
    Person p(&tab);
    tab.enter();
    EXPECT_EQ(tab.from()->date(), QDate(2024, 3, 1));
    EXPECT_EQ(tab.to()->date(), QDate(2024, 3, 20));
    // The last day of the period counts; last month's and the pending receipt do not.
    EXPECT_EQ(column(tab.grid(0), "j_sn"), (QStringList{"CJ240320", "CJ240310", "CJ240301"}));
    EXPECT_EQ(tab.lines(0)->caption()->text(), "单据详细信息：CJ240320");
    ASSERT_TRUE(p.clickCell("gridDocs", 0, "j_sn"));
    p.press(Qt::Key_Down);
    p.press(Qt::Key_Down);
    EXPECT_EQ(column(tab.lines(0)->grid(), "g_sn"), (QStringList{"A", "B"}));
    EXPECT_EQ(tab.lines(0)->caption()->text(), "单据详细信息：CJ240301");
    p.click("btnQueryView");
    EXPECT_EQ(viewed, QStringList{"CJ240301"});

    // The totals view: goods sums over the same receipts, the receipts of the goods below; a total
    // has no number, so viewing takes the receipt under the lower cursor.
    p.click("rbTotals");
    EXPECT_EQ(tab.currentView(), 1);
    EXPECT_EQ(column(tab.grid(1), "sl"), (QStringList{"7", "5"}));
    EXPECT_EQ(column(tab.lines(1)->grid(), "j_sn"), (QStringList{"CJ240310", "CJ240301"}));
    emit tab.lines(1)->grid()->rowActivated(0);
    EXPECT_EQ(viewed.last(), "CJ240310");

    // A preset reruns the view in force; the first row's lines follow the new period, read once.
    const int linesRead = tab.lines(1)->model()->statementsRun();
    tab.period()->choose(Period::Preset::AllTime);
    EXPECT_EQ(column(tab.grid(1), "sl"), (QStringList{"14", "5"}));
    EXPECT_EQ(column(tab.lines(1)->grid(), "j_sn"), (QStringList{"CJ240310", "CJ240301", "CJ240229"}));
    EXPECT_EQ(tab.lines(1)->model()->statementsRun(), linesRead + 1);

    // Printing: the view's built-in list with the period as date1 and date2.
    Report report;
    ASSERT_TRUE(tab.prepareReport(report));
    EXPECT_EQ(report.variables().value("date1"), "2000-01-01");
    EXPECT_EQ(report.variables().value("date2"), "9999-12-31");
    EXPECT_TRUE(report.prepare().plainText().contains("进货商品汇总表"));
}

TEST_F(AuditedQueryTabTest, AdvancedFiltersBindUntilTheViewChanges) {
    AuditedQuerySetup setup = receiptQuery();
    AuditedQueryTab* tabPtr = nullptr;
    QString dialogKey;  // the stand-in dialog's choice; empty: left with "退出(Esc)"
    setup.advanced = [&] {
        if (dialogKey.isEmpty()) return false;
        tabPtr->setFilters({{"a.ck_sn", dialogKey == "-1" ? QString() : dialogKey}});
        return true;
    };
    AuditedQueryTab tab(setup);
    tabPtr = &tab;
    Person p(&tab);
    tab.enter();
    dialogKey = "100002";
    p.click("btnCx");
    EXPECT_EQ(column(tab.grid(0), "j_sn"), QStringList{"CJ240310"});
    // Leaving the dialog keeps the filters, and a new search still applies them.
    dialogKey.clear();
    p.click("btnCx");
    p.press(Qt::Key_F2);
    p.click("btnQuery");
    EXPECT_EQ(column(tab.grid(0), "j_sn"), QStringList{"CJ240310"});
    // Another view starts unfiltered, and so does the first one again.
    p.click("rbTotals");
    EXPECT_TRUE(tab.filters().empty());
    EXPECT_EQ(column(tab.grid(1), "sl"), (QStringList{"7", "5"}));
    p.click("rbDocs");
    EXPECT_EQ(tab.grid(0)->rowCount(), 3);
    // An all-item filters nothing.
    dialogKey = "-1";
    p.click("btnCx");
    EXPECT_EQ(tab.grid(0)->rowCount(), 3);
}

// A window that keeps its filters across views, words the text filter per view, resets its own state on
// entering and renames a view's columns (a kind chooser in the search line): each as configured.
TEST_F(AuditedQueryTabTest, FiltersAcrossViewsKeyLabelsEntryHookAndRetitledView) {
    AuditedQuerySetup setup = receiptQuery();
    setup.keyLabel = "单号：";
    setup.views[1].keyLabel = "商品备注：";
    setup.views[1].reportFields = {{"编号", "g_sn"}, {"合计数量", "sl", true}};
    setup.filtersAcrossViews = true;
    int entered = 0;
    setup.entered = [&] { ++entered; };
    AuditedQueryTab* tabPtr = nullptr;
    setup.advanced = [&] {
        tabPtr->setFilters({{"a.ck_sn", "100002"}});
        return true;
    };
    AuditedQueryTab tab(setup);
    tabPtr = &tab;
    auto* chooser = new QComboBox;
    chooser->setObjectName("comKind");
    tab.addSearchControl(chooser);
    Person p(&tab);
    tab.enter();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(p.shown("lblQueryKey"), "单号：");
    p.click("btnCx");
    p.click("rbTotals");
    EXPECT_EQ(p.shown("lblQueryKey"), "商品备注：");
    EXPECT_EQ(column(tab.grid(1), "sl"), QStringList{"5"});  // 北仓's receipt only
    Report report;
    ASSERT_TRUE(tab.prepareReport(report));
    EXPECT_EQ(report.variables().value("bTitle"), "进货商品汇总表");
    EXPECT_TRUE(report.prepare().plainText().contains("合计数量"));

    tab.retitleView(1, {GridColumn::text("g_sn", "货号"), GridColumn::number("sl", "入库量", "0.00")}, {},
                    "入库汇总");
    EXPECT_EQ(tab.grid(1)->column("sl")->caption, "入库量");
    EXPECT_EQ(tab.model(1)->isOpen(), false);
    tab.search();
    EXPECT_EQ(column(tab.grid(1), "sl"), QStringList{"5"});
    // Entering again clears the filters and runs the hook.
    tab.enter();
    EXPECT_EQ(entered, 2);
    EXPECT_TRUE(tab.filters().empty());
    EXPECT_EQ(tab.findChild<QComboBox*>("comKind"), chooser);
}

// The warehouse box narrows every view; the goods filter shows and narrows only where a view uses it,
// and a view that hides it is not narrowed by what was typed there.
TEST_F(AuditedQueryTabTest, WarehouseBoxAndGoodsFilterOfTheGoodsViews) {
    AuditedQuerySetup setup = receiptQuery();
    setup.warehouseLabel = "仓库：";
    setup.key2Label = "商品：";
    setup.views[0].statement = [](ReportSearch& s) {
        s.where("a.j_status = 1").period("a.j_jhrq").warehouse("a.ck_sn");
        s.keyword({"b.g_sn"}, s.texts.value(1));
        return "SELECT DISTINCT a.j_sn FROM jxc_jhd a JOIN jxc_jhsp b ON b.j_sn = a.j_sn " + s.whereClause() +
               " ORDER BY a.j_sn DESC";
    };
    setup.views[1].usesKey2 = true;
    setup.views[1].statement = [](ReportSearch& s) {
        s.where("a.j_status = 1")
            .period("a.j_jhrq")
            .warehouse("a.ck_sn")
            .keyword({"b.g_sn"}, s.texts.value(1));
        return "SELECT b.g_sn, SUM(b.jh_sl) AS sl FROM jxc_jhsp b JOIN jxc_jhd a ON a.j_sn = b.j_sn " +
               s.whereClause() + " GROUP BY b.g_sn ORDER BY b.g_sn";
    };
    AuditedQueryTab tab(setup);
    Person p(&tab);
    tab.show();
    tab.enter();
    ASSERT_NE(tab.warehouseBox(), nullptr);
    EXPECT_EQ(tab.warehouseBox()->objectName(), "comCk");
    EXPECT_EQ(tab.warehouseBox()->currentText(), "所有仓库");
    EXPECT_EQ(tab.warehouseBox()->count(), 3);
    EXPECT_FALSE(tab.key2Edit()->isVisible());
    EXPECT_EQ(column(tab.grid(0), "j_sn"), (QStringList{"CJ240320", "CJ240310", "CJ240301"}));

    p.choose("comCk", "北仓");
    p.click("btnQuery");
    EXPECT_EQ(column(tab.grid(0), "j_sn"), QStringList{"CJ240310"});

    p.choose("comCk", "所有仓库");
    p.click("rbTotals");
    ASSERT_TRUE(tab.key2Edit()->isVisible());
    EXPECT_EQ(column(tab.grid(1), "g_sn"), (QStringList{"A", "B"}));
    p.type(tab.key2Edit(), "b");
    p.press(Qt::Key_Return);
    EXPECT_EQ(column(tab.grid(1), "g_sn"), QStringList{"B"});
    p.choose("comCk", "北仓");
    p.click("btnQuery");
    EXPECT_EQ(column(tab.grid(1), "g_sn"), QStringList{});
    // Back in the receipts view the typed goods text is hidden and narrows nothing.
    p.choose("comCk", "所有仓库");
    p.click("rbDocs");
    EXPECT_FALSE(tab.key2Edit()->isVisible());
    EXPECT_EQ(column(tab.grid(0), "j_sn"), (QStringList{"CJ240320", "CJ240310", "CJ240301"}));

    // A bound operator's box holds his warehouses only, without "所有仓库".
    exec("UPDATE jxc_ckxx SET ck_asn = '100007' WHERE ck_sn = '100002'");
    Comm::csCgyh = "1";
    Comm::roleSn = "100007";
    Comm::adminSn = "100007";
    tab.enter();
    EXPECT_EQ(tab.warehouseBox()->count(), 1);
    EXPECT_EQ(column(tab.grid(0), "j_sn"), QStringList{"CJ240310"});
}

TEST_F(AuditedQueryTabTest, CancelActsInTheDocumentViewAndReloadsWhenDone) {
    AuditedQuerySetup setup = receiptQuery();
    QStringList cancelled;
    bool answer = false;
    setup.cancel = [&](const QString& n) {
        cancelled << n;
        Comm::CancelResult r;
        if (answer) {
            exec("UPDATE jxc_jhd SET j_status = 0 WHERE j_sn = ?", {n});
            r.status = Comm::CancelStatus::Done;
        }
        return r;
    };
    bool mayCancel = false;
    setup.cancelRight = [&] { return mayCancel; };
    AuditedQueryTab tab(setup);
    Person p(&tab);
    tab.enter();
    EXPECT_FALSE(tab.cancelButton()->isEnabled());
    mayCancel = true;
    tab.applyRights();

    p.click("rbTotals");
    UiScript ui;
    ui.info("取消审核操作只能在“单据表”进行。");
    p.click("btnUnCheck");
    EXPECT_TRUE(cancelled.isEmpty());

    p.click("rbDocs");
    ASSERT_TRUE(p.clickCell("gridDocs", 1, "j_sn"));
    p.click("btnUnCheck");  // declined: the list stays as it was, on the same row
    EXPECT_EQ(cancelled, QStringList{"CJ240310"});
    EXPECT_EQ(tab.grid(0)->rowCount(), 3);
    EXPECT_EQ(tab.grid(0)->currentRow(), 1);
    answer = true;
    p.click("btnUnCheck");
    EXPECT_EQ(column(tab.grid(0), "j_sn"), (QStringList{"CJ240320", "CJ240301"}));
    EXPECT_EQ(tab.lines(0)->caption()->text(), "单据详细信息：CJ240320");
    EXPECT_TRUE(ui.finished());
}

// In a document window the tab has the query role: showing it enters it, F2 searches it (the entry
// tab's F2 opens the picker), its "退出" closes the window.
TEST_F(AuditedQueryTabTest, DocumentWindowTabSearchesOnF2) {
    int picked = 0;
    DocumentKind k = ReceiptDemoKind();
    k.goodsPicker = [&](DocumentWindow&, bool) { ++picked; };
    TF_DocDemo w(k);
    AuditedQueryTab* tab = w.addQueryTab("进货查询", receiptQuery());
    w.FormActivate();
    Person p(&w);
    w.pageControl->setCurrentIndex(w.tabOf(TabRole::Query));
    EXPECT_EQ(tab->grid(0)->rowCount(), 3);
    exec("UPDATE jxc_jhd SET j_status = 1 WHERE j_sn = 'CJ240315'");
    tab->to()->setDate(QDate(2024, 3, 1));
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(tab->grid(0), "j_sn"), QStringList{"CJ240301"});
    tab->to()->setDate(QDate(2024, 3, 20));
    p.press(Qt::Key_F2);
    EXPECT_EQ(tab->grid(0)->rowCount(), 4);
    EXPECT_EQ(picked, 0);
    UiScript ui;
    p.click(tab->exitButton());
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
