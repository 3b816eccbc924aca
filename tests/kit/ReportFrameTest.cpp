#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

#include "core/state/CommClock.h"
#include "kit/ListWindow.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/CraftedWorkbook.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// A sales list on two report pages, as a terminal report configures the frame: the first with the
// cashier and staff combos and a template, the second with a text box and the built-in list.
class ReportFrameTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200001', '北仓', '100002,')");
        exec(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jyt) VALUES ('100002', '小李', '100002', "
            "'', 0), "
            "('100003', '小王', '100002', '', 0)");
        exec("INSERT INTO jxc_role (r_sn, r_name) VALUES ('100002', '收银员')");
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, ck_sn, a_name, u_sn, ls_sfje, ls_note) VALUES "
            "('XS1', '2024-03-01 08:00:00', '100001', 'admin', '100001', 10, '早'), "
            "('XS2', '2024-03-20 23:10:00', '200001', '小李', '100001', 20, '晚'), "
            "('XS3', '2024-02-28 12:00:00', '200001', '小李', '100001', 40, ''), "
            "('XS4', '', '100001', 'admin', '100001', 80, '')");
    }

    static QString sales(ReportSearch& s) {
        s.period("d.ls_xsrq").binding("c");
        if (!s.cashier.isEmpty()) s.where("d.a_name = ?", {s.cashier});
        if (s.staffKey != "-1") s.where("d.u_sn = ?", {s.staffKey});
        if (!s.texts.isEmpty()) s.contains({"d.gl_djh", "d.ls_note"}, s.texts.front());
        return "SELECT d.id, d.gl_djh, d.ls_xsrq, d.a_name, d.ls_sfje, c.ck_name FROM jxc_lsxsd d "
               "JOIN jxc_ckxx c ON c.ck_sn = d.ck_sn " +
               s.whereClause() + " ORDER BY d.ls_xsrq DESC";
    }

    static ListSpec config() {
        ListSpec l;
        l.className = "TF_ReportDemo";
        l.title = "销售报表";
        ReportPage docs;
        docs.name = "TabSheet1";
        docs.title = "单据";
        docs.cashierLabel = "收银员：";
        docs.staffLabel = "经办人：";
        docs.templateName = "poslsz.fr3";
        docs.statement = sales;
        docs.columns = {GridColumn::text("ls_xsrq", "销售日期", 130).count("记录数："),
                        GridColumn::text("gl_djh", "单据号"),
                        GridColumn::number("ls_sfje", "总金额", "0.00").sum(),
                        GridColumn::text("a_name", "收银员")};
        docs.columnRights = {{"ls_sfje", [] { return Comm::canSeeSalePrice; }}};
        docs.printRight = [] { return Comm::canSeeSalePrice; };
        ReportPage lines = docs;
        lines.name = "TabSheet2";
        lines.title = "明细";
        lines.cashierLabel.clear();
        lines.staffLabel.clear();
        lines.templateName.clear();
        lines.reportTitle = "销售明细表";
        lines.monthEndsYesterday = true;
        lines.texts = {{"tText", "单据号/备注："}};
        l.pages = {docs, lines};
        l.actions = {ListAction::of(ListAction::Kind::Export, "btn_Export", "导出", {}, true),
                     ListAction::of(ListAction::Kind::Print, "btn_Print", "打印", {}, true),
                     ListAction::of(ListAction::Kind::Exit, "btn_Exit", "退出", {})};
        return l;
    }

    static QStringList numbers(ListWindow& w, int page) {
        QStringList out;
        for (int r = 0; r < w.pageModel(page)->totalRowCount(); ++r)
            out << w.pageModel(page)->text(r, "gl_djh");
        return out;
    }

    static void pickPeriod(ListWindow& w, int page, const QString& caption) {
        for (QAction* a : w.pagePeriod(page)->menu()->actions())
            if (a->text() == caption) return a->trigger();
        ADD_FAILURE() << "no period item " << caption.toStdString();
    }
};

TEST_F(ReportFrameTest, PeriodPresetsSetBothDates) {
    const QDate today(2024, 3, 20);
    const struct {
        Period::Preset preset;
        bool ranking;
        QDate from, to;
    } cases[] = {
        {Period::Preset::Today, false, today, today},
        {Period::Preset::Yesterday, false, QDate(2024, 3, 19), QDate(2024, 3, 19)},
        {Period::Preset::DayBefore, false, QDate(2024, 3, 18), QDate(2024, 3, 18)},
        {Period::Preset::LastSevenDays, false, QDate(2024, 3, 13), today},
        {Period::Preset::LastMonthToToday, false, QDate(2024, 2, 1), today},
        {Period::Preset::LastMonthToToday, true, QDate(2024, 2, 1), QDate(2024, 3, 19)},
        {Period::Preset::ThisMonth, true, QDate(2024, 3, 1), today},
        {Period::Preset::LastMonth, false, QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {Period::Preset::AllTime, true, QDate(2000, 1, 1), QDate(9999, 12, 31)},
    };
    for (const auto& c : cases) {
        const Period::Range r = Period::Of(c.preset, today, c.ranking);
        EXPECT_EQ(r.from, c.from) << int(c.preset);
        EXPECT_EQ(r.to, c.to) << int(c.preset) << " ranking " << c.ranking;
    }
}

TEST_F(ReportFrameTest, PeriodMenuSearchesTheShownPageWithTheDayEndIncluded) {
    ListWindow w(config());
    w.FormActivate();
    EXPECT_EQ(w.pageFrom(0)->date(), QDate(2024, 3, 1));
    EXPECT_EQ(w.pageTo(0)->date(), QDate(2024, 3, 20));
    // The sale at 23:10 on the end date is inside; February's and the undated one are not.
    EXPECT_EQ(numbers(w, 0), (QStringList{"XS2", "XS1"}));

    // "所有时间" still leaves out the sale without a date.
    pickPeriod(w, 0, "所有时间(&A)");
    EXPECT_EQ(w.pageTo(0)->date(), QDate(9999, 12, 31));
    EXPECT_EQ(numbers(w, 0), (QStringList{"XS2", "XS1", "XS3"}));

    // The second page has its own period; its "最近一月" ends yesterday, so the late sale drops out.
    w.showPage(1);
    EXPECT_EQ(numbers(w, 1), (QStringList{"XS2", "XS1"}));
    pickPeriod(w, 1, "最近一月(&X)");
    EXPECT_EQ(w.pageFrom(1)->date(), QDate(2024, 2, 1));
    EXPECT_EQ(w.pageTo(1)->date(), QDate(2024, 3, 19));
    EXPECT_EQ(numbers(w, 1), (QStringList{"XS1", "XS3"}));
    EXPECT_EQ(w.pageTo(0)->date(), QDate(9999, 12, 31));  // the first page keeps its own

    // Activation puts every page back on the current month and shows the first.
    w.FormActivate();
    EXPECT_EQ(w.currentPage(), 0);
    EXPECT_EQ(w.pageTo(1)->date(), QDate(2024, 3, 20));
}

// Pages under shared filters beside one with filters of its own: the shared strip stands above the
// first pages, the page of its own searches with its own period and hides the strip.
TEST_F(ReportFrameTest, APageWithItsOwnFiltersBesideSharedOnes) {
    ListSpec l = config();
    l.sharedFilters = true;
    l.pages[1].texts.clear();
    ReportPage own = l.pages[1];
    own.name = "TabSheet3";
    own.title = "自有";
    own.ownFilters = true;
    l.pages.push_back(own);
    // Filters configured on a sharing page, as a copied page has them; it searches with the strip.
    l.pages[1].staffLabel = "经办人：";
    l.pages[1].texts = {{"tText", "单据号/备注："}};
    ListWindow w(l);
    w.FormActivate();
    Person p(&w);
    QWidget* strip = w.findChild<QWidget*>("sharedFilters");
    ASSERT_NE(strip, nullptr);
    // The sharing page shows no period, combo or text box of its own: they would do nothing.
    EXPECT_TRUE(w.pageWidget(1)->findChildren<QDateEdit*>().isEmpty());
    EXPECT_TRUE(w.pageWidget(1)->findChildren<QComboBox*>().isEmpty());
    EXPECT_EQ(w.pageWidget(1)->findChild<QLineEdit*>("tText"), nullptr);
    EXPECT_EQ(w.pageWidget(2)->findChildren<QDateEdit*>().size(), 2);
    pickPeriod(w, 0, "所有时间(&A)");
    w.pageTabs()->setCurrentIndex(1);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(numbers(w, 1), (QStringList{"XS2", "XS1", "XS3"}));  // the shared period
    w.pageTabs()->setCurrentIndex(2);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(numbers(w, 2), (QStringList{"XS2", "XS1"}));  // its own: this month
    pickPeriod(w, 2, "上月(&Z)");
    EXPECT_EQ(numbers(w, 2), QStringList{"XS3"});
    p.press(Qt::Key_F2);
    EXPECT_EQ(numbers(w, 2), QStringList{"XS3"});
    p.click("btnQuery3");
    EXPECT_EQ(numbers(w, 2), QStringList{"XS3"});
    w.pageTabs()->setCurrentIndex(0);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(w.pageTo(0)->date(), QDate(9999, 12, 31));
}

TEST_F(ReportFrameTest, FiltersAreTypedAndMatchedAsTheirPagesSay) {
    ListWindow w(config());
    w.FormActivate();
    Person p(&w);
    EXPECT_EQ(w.pageCashier(0)->itemText(0), "所有收银员");
    p.choose("comCashier", "小李");
    p.press(Qt::Key_F2);
    EXPECT_EQ(numbers(w, 0), QStringList{"XS2"});
    p.choose("comCashier", "所有收银员");
    p.choose("comStaff", "所有经办人");
    p.click("btnQuery");
    EXPECT_EQ(numbers(w, 0).size(), 2);

    // Quote and percent never reach the text box; the rest is matched as "contains".
    w.pageTabs()->setCurrentIndex(1);
    p.type("tText", "晚'%");
    EXPECT_EQ(p.shown("tText"), "晚");
    p.press(Qt::Key_F2);
    EXPECT_EQ(numbers(w, 1), QStringList{"XS2"});
}

TEST_F(ReportFrameTest, ABoundOperatorSeesOnlyHisWarehouses) {
    Comm::csCgyh = "1";
    Comm::roleSn = "100002";
    const struct {
        const char* sn;
        QStringList rows;
    } cases[] = {{"100002", {"XS2"}}, {"100003", {}}};
    // On the page without a cashier combo (a non-administrator's holds only operators, no all-item).
    for (const auto& c : cases) {
        Comm::adminSn = c.sn;
        ListWindow w(config());
        w.FormActivate();
        w.searchPage(1);
        EXPECT_EQ(numbers(w, 1), c.rows) << c.sn;
    }
    // The administrator's role is never bound.
    Comm::roleSn = Comm::kAdminRoleSn;
    ListWindow w(config());
    w.FormActivate();
    w.searchPage(1);
    EXPECT_EQ(numbers(w, 1).size(), 2);
}

TEST_F(ReportFrameTest, RightsHideColumnsAndPrinting) {
    for (bool right : {false, true}) {
        Comm::canSeeSalePrice = right;
        ListWindow w(config());
        w.FormActivate();
        EXPECT_EQ(w.pageGrid(0)->isColumnVisible("ls_sfje"), right);
        EXPECT_EQ(w.findChild<QPushButton*>("btn_Print")->isEnabled(), right);
    }
}

QString pdfText(const QString& file) {
    QProcess tool;
    tool.start("pdftotext", {"-layout", file, "-"});
    tool.waitForFinished();
    // The PDF's CJK text may come back as radical look-alikes; compatibility folding undoes that.
    return QString::fromUtf8(tool.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

TEST_F(ReportFrameTest, ExportsAndPrintsThePageAsShown) {
    Comm::canSeeSalePrice = true;
    ListWindow w(config());
    w.FormActivate();
    w.pageGrid(0)->setColumnVisible("a_name", false);
    const QString path = home() + "/报表";
    ui->choose(path);
    w.findChild<QPushButton*>("btn_Export")->click();
    const std::vector<QStringList> rows = CraftedWorkbook::Rows(path + ".xlsx");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"销售日期", "单据号", "总金额"}));
    EXPECT_EQ(rows[1].mid(0, 2), (QStringList{"2024-03-20 23:10:00", "XS2"}));

    // The template page prints its rows with both dates.
    Report::installShippedTemplates();
    Report report;
    ASSERT_TRUE(w.preparePageReport(0, report));
    ASSERT_TRUE(report.exportPdf(home() + "/lsz.pdf"));
    const QString text = pdfText(home() + "/lsz.pdf");
    EXPECT_TRUE(text.contains("POS商品销售流水帐")) << text.toStdString();
    EXPECT_TRUE(text.contains("2024-03-01")) << text.toStdString();
    EXPECT_TRUE(text.contains("2024-03-20")) << text.toStdString();
    EXPECT_TRUE(text.contains("XS2")) << text.toStdString();
    ui->modal("dlgPrintPreview", [](QDialog&) { return int(QDialog::Accepted); });
    w.findChild<QPushButton*>("btn_Print")->click();
    EXPECT_TRUE(ui->finished());

    // The built-in list of the second page carries its title and dates.
    w.showPage(1);
    Report list;
    ASSERT_TRUE(w.preparePageReport(1, list));
    ASSERT_TRUE(list.exportPdf(home() + "/mx.pdf"));
    const QString listText = pdfText(home() + "/mx.pdf");
    EXPECT_TRUE(listText.contains("销售明细表")) << listText.toStdString();
    EXPECT_TRUE(listText.contains(
        QString("查询日期：2024-03-01 至 2024-03-20").normalized(QString::NormalizationForm_KC)))
        << listText.toStdString();

    // A missing template is refused with a message naming it, and nothing previews.
    w.showPage(0);
    QFile::remove(home() + "/report/poslsz.fr3");
    ui->info();
    w.printList();
    EXPECT_TRUE(ui->lastText().contains("poslsz.fr3")) << ui->lastText().toStdString();
}

TEST_F(ReportFrameTest, APageOwnLayoutReplacesTheGridColumns) {
    ListSpec ownLayout = config();
    ownLayout.pages[1].builtInReport = [](const DataGrid& grid) {
        ListReport::Data data =
            ListReport::FromFields(grid, "销售单汇总", {"自[date1]起"}, {{"单号", "gl_djh"}});
        data.footerLines = {"总金额：" + grid.footerText("ls_sfje")};
        return data;
    };
    ListWindow w(ownLayout);
    w.FormActivate();
    w.showPage(1);
    Report report;
    ASSERT_TRUE(w.preparePageReport(1, report));
    const QString text = report.prepare().plainText();
    for (const char* e : {"销售单汇总", "自2024-03-01起", "单号", "XS2", "总金额：30.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e;
    EXPECT_FALSE(text.contains("销售明细表"));
    EXPECT_FALSE(text.contains("收银员"));
}

}  // namespace
