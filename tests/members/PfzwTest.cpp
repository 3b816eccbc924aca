/*
 * Drives the pages of the TF_Pfzw window against a small seeded database: members with their
 * purchases, the journal, the top-ups and the monthly ranking. SetUp pins the clock and fills the
 * tables; each test then takes the window from F_Pfzw(), calls FormActivate() and loads a page
 * with showPage() or a search before it reads the model, footer, report or export. Expected
 * figures follow from the seeded rows, so changing one row can shift several tests.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "members/Members.h"
#include "members/Pfzw.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/CraftedWorkbook.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// March 2024: 张三 owes 1 and bought 3 cups and returned one; 李四 (balance 0) bought in February and
// March; 王五 spent in March what 李四 did, in fewer pieces; top-ups of stored value and of a count card.
class PfzwTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The journal, the top-ups and the ranking open on the running month up to today, so this
        // day makes their period 2024-03-01 to 2024-03-20 and keeps February's XS2 out of the
        // ranking until a wider period is chosen.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn, hy_status, hy_zhje, hy_jf) "
            "VALUES "
            "('200001', 'A01', '张三', 'ZS', '100001', '100001', 1, -1, 10), "
            "('200002', 'A02', '李四', 'LS', '100001', '100001', 1, 0, 20), "
            "('200003', 'A03', '王五', 'WW', '100001', '100001', 0, 5, 30)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc) VALUES ('C1', '杯子', 'BZ', '个', 0)");
        // XS1 and the return XT1 get a document with a detail row; XS2 to XS4 exist in
        // jxc_goodslist alone. That is why the journal lists two rows for March while the ranking
        // counts XS3 and XS4 as well.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, ck_sn, ls_xsrq, ls_status) VALUES "
            "('XS1', '200001', '100001', '2024-03-05 10:00:00', 1)");
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, a_name) VALUES "
            "('XS1', 'C1', 10, 1, 3, 30, 'admin')");
        exec(
            "INSERT INTO jxc_xsthd (gl_djh, hy_sn, ck_sn, th_xsrq, th_status) VALUES "
            "('XT1', '200001', '100001', '2024-03-06 10:00:00', 1)");
        exec(
            "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_dzl, th_sl, th_zje, a_name) VALUES "
            "('XT1', 'C1', 10, 1, 1, 10, 'admin')");
        // Writes one jxc_goodslist row with the member's number in ghs_sn. Values are bound in
        // placeholder order, so the member goes last although it is the fourth argument. The price
        // is fixed at 10, and the amount is passed on its own.
        const auto ledger = [](const char* flag, const char* no, const char* day, const char* member,
                               double sl, double zje) {
            exec(
                "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, "
                "ghs_sn, "
                "ck_sn) VALUES (?, ?, ?, 'C1', '杯子', 10, ?, ?, ?, '100001')",
                {QLatin1String(flag), QLatin1String(no), QLatin1String(day), sl, zje, QLatin1String(member)});
        };
        ledger("xs", "XS1", "2024-03-05", "200001", 3, 30);
        // A return carries a negative quantity and a negative amount, so plain sums net it off: 3
        // − 1 = 2 pieces and 30 − 10 = 20 for 张三.
        ledger("xt", "XT1", "2024-03-06", "200001", -1, -10);
        ledger("xs", "XS2", "2024-02-10", "200002", 1, 10);
        ledger("xs", "XS3", "2024-03-07", "200002", 4, 40);
        // The amount equals XS3's 40 with 2 pieces instead of 4, which makes the ranking's tie.
        // Price times quantity would give 20, so the expected order holds only when the stored
        // amount is used.
        ledger("xs", "XS4", "2024-03-08", "200003", 2, 40);
        exec(
            "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_zt, xf_note) VALUES "
            "('XF1', '200002', '2024-03-02 09:00:00', 100, 20, '储值卡续费', '充值'), "
            "('XF2', '200002', '2024-03-03 09:00:00', 50, 0, '计次卡续费', '')");
    }
    // Reads one field from every row of the page's model in the model's order, so one comparison
    // checks filter and sorting together.
    static QStringList column(TF_Pfzw* w, int page, const char* field) {
        QStringList out;
        for (int r = 0; r < w->pageModel(page)->totalRowCount(); ++r)
            out << w->pageModel(page)->text(r, QString::fromLatin1(field));
        return out;
    }
};

TEST_F(PfzwTest, MembersByDebtWithThePurchasesOfTheCurrentOne) {
    TF_Pfzw* w = F_Pfzw();
    w->FormActivate();
    EXPECT_EQ(column(w, 0, "hy_bh"), (QStringList{"0000", "A01", "A02", "A03"}));
    struct Case {
        const char* debt;
        QStringList cards;
    };
    // −1 owes, exactly 0 does not.
    for (const Case& c : {Case{"欠款", {"A01"}}, Case{"未欠款", {"0000", "A02", "A03"}}}) {
        SCOPED_TRACE(c.debt);
        Person p(w);
        p.choose("comQk", QString::fromUtf8(c.debt));
        p.press(Qt::Key_F2);
        EXPECT_EQ(column(w, 0, "hy_bh"), c.cards);
    }
    // Reopened, the debt filter keeps its choice.
    w->FormActivate();
    EXPECT_EQ(Person(w).shown("comQk"), "未欠款");
    // With 未欠款 still in force the rows are 0000, A02 and A03, so row 1 is 李四; in the unfiltered
    // list it would be 张三.
    w->pageGrid(0)->setCurrentRow(1);
    EXPECT_EQ(w->pageLinesCaption(0)->text(), "会员消费情况：李四");
    QStringList numbers;
    for (int r = 0; r < w->pageLinesModel(0)->totalRowCount(); ++r)
        numbers << w->pageLinesModel(0)->text(r, "gl_djh");
    // The purchases run from the newest back and are not bound to the current month: February's
    // XS2 stands below XS3.
    EXPECT_EQ(numbers, (QStringList{"XS3", "XS2"}));
    // The walk-in member takes no top-up; another member's opens for that member.
    w->pageGrid(0)->setCurrentRow(0);
    // Each expected dialog is queued before the click that raises it, and finished() checks at the
    // end that none is left over.
    UiScript ui;
    ui.enter(QStringLiteral("默认会员不能续费！"));
    Person(w).click("btn_FuKuan");
    w->pageGrid(0)->setCurrentRow(1);
    // The callback runs while TF_Hyxf is open, so it can check the member and the caller handed
    // over. Returning Rejected closes the dialog as cancelled.
    ui.modal("TF_Hyxf", [](QDialog& d) {
        EXPECT_EQ(Person(&d).shown("lblName"), "李四");
        EXPECT_EQ(Comm::argCaller, "pfzw");
        return int(QDialog::Rejected);
    });
    Person(w).click("btn_FuKuan");
    EXPECT_TRUE(ui.finished());
    EXPECT_TRUE(Comm::argMode.isEmpty());
}

TEST_F(PfzwTest, JournalTopUpsAndTheMonthlyRanking) {
    TF_Pfzw* w = F_Pfzw();
    w->FormActivate();
    w->showPage(1);
    // A sale of 3 and a return of 1: two rows, 2 in all.
    EXPECT_EQ(column(w, 1, "gl_djh"), (QStringList{"XT1", "XS1"}));
    EXPECT_EQ(column(w, 1, "sl"), (QStringList{"-1", "3"}));
    EXPECT_EQ(w->pageGrid(1)->footerText("sl"), "2.00");
    w->showPage(2);
    // A count-card top-up is not money on the card; the gift counts in what was put on it.
    EXPECT_EQ(column(w, 2, "hy_bh"), QStringList{"A02"});
    EXPECT_EQ(column(w, 2, "sjje"), QStringList{"120"});
    w->showPage(3);
    // Equal amounts by quantity, then member number.
    EXPECT_EQ(column(w, 3, "hy_bh"), (QStringList{"A02", "A03", "A01"}));
    // 李四 and 王五 both spent 40, so 4 pieces go before 2; 张三 follows with 20.
    EXPECT_EQ(column(w, 3, "sl"), (QStringList{"4", "2", "2"}));
    // Two months of one member: the later first.
    w->pagePeriod(3)->choose(Period::Preset::AllTime);
    EXPECT_EQ(column(w, 3, "yf"), (QStringList{"2024-03", "2024-03", "2024-03", "2024-02"}));
    // Printed by month, then card number, under the company's name.
    Comm::companyName = QStringLiteral("茶叶店");
    Report::installShippedTemplates();
    Report report;
    ASSERT_TRUE(w->prepareRankingReport(report));
    EXPECT_EQ(report.variables().value("comName"), "茶叶店");
    // All time has no last day, so the report is given 9999-12-31 as its end.
    EXPECT_EQ(report.variables().value("date2"), "9999-12-31");
    QStringList printed;
    for (int r = 0; r < report.lines().count(); ++r) printed << report.lines().text(r, "hy_bh");
    // The screen sorts by amount: A02, A03, A01, A02. The printout regroups the same four rows,
    // March before February and by card number within a month.
    EXPECT_EQ(printed, (QStringList{"A01", "A02", "A03", "A02"}));
    Person p(w);
    // Lower-case "ls" finds the code LS. All time is still chosen, so both of 李四's months remain.
    p.type("tHyName4", "ls");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w, 3, "yf"), (QStringList{"2024-03", "2024-02"}));
}

TEST_F(PfzwTest, JournalAndTopUpsPrintTheirOwnLayoutsAndTheRankingExportsCompact) {
    TF_Pfzw* w = F_Pfzw();
    w->FormActivate();
    struct Case {
        int page;
        QStringList expected;
        QStringList absent;
    };
    // The period line ends on the pinned day, not on the last of the month. A string listed as
    // absent must not turn up anywhere in the printed text.
    const Case cases[] = {
        {1,
         {"会员消费情况", "打印日期：2024-03-20", "查询日期：2024-03-01 至 2024-03-20", "会员名称", "折后价",
          "操作员", "张三", "会员消费总数量：2.00", "会员消费总金额：20.00"},
         {"单据号"}},
        {2,
         {"会员续费情况表", "查询日期：2024-03-01 至 2024-03-20", "打印日期：2024-03-20 10:00:00", "续费日期",
          "记录数：1", "续费金额：100.00", "实际存入：120.00"},
         {"交费日期"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        w->showPage(c.page);
        Report report;
        ASSERT_TRUE(w->preparePageReport(c.page, report));
        const QString text = report.prepare().plainText();
        for (const QString& e : c.expected) EXPECT_TRUE(text.contains(e)) << e.toStdString();
        for (const QString& a : c.absent) EXPECT_FALSE(text.contains(a)) << a.toStdString();
    }

    // The ranking leaves as three columns with the count and the amount's sum.
    w->showPage(3);
    // The name is given without an ending; the export adds .xlsx, as the path read back shows.
    const QString path = home() + "/排行";
    UiScript ui;
    ui.choose(path);
    Person(w).click("btn_Export");
    EXPECT_TRUE(ui.finished());
    const std::vector<QStringList> rows = CraftedWorkbook::Rows(path + ".xlsx");
    // One caption row, three members and the footer, whose amount is 40 + 40 + 20 = 100.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList{"会员卡号", "会员姓名", "消费金额"}));
    EXPECT_EQ(rows[1].mid(0, 2), (QStringList{"A02", "李四"}));
    EXPECT_EQ(rows[3].mid(0, 2), (QStringList{"A01", "张三"}));
    EXPECT_TRUE(rows[4].value(0).contains("3")) << rows[4].join('|').toStdString();
    EXPECT_TRUE(rows[4].value(2).contains("100")) << rows[4].join('|').toStdString();
}

TEST_F(PfzwTest, WarehouseBindingLimitsTheJournalAndTheRankingOnly) {
    // These globals are set before the window is asked for. Operator 100009 is not yet bound to
    // warehouse 100001, so the journal and the ranking come up empty.
    Comm::csCgyh = QStringLiteral("1");
    Comm::roleSn = QStringLiteral("100002");
    Comm::adminSn = QStringLiteral("100009");
    TF_Pfzw* w = F_Pfzw();
    w->FormActivate();
    EXPECT_EQ(w->pageModel(0)->totalRowCount(), 4);
    for (int page : {1, 2, 3}) w->showPage(page);
    EXPECT_EQ(w->pageModel(1)->totalRowCount(), 0);
    EXPECT_EQ(w->pageModel(2)->totalRowCount(), 1);
    EXPECT_EQ(w->pageModel(3)->totalRowCount(), 0);
    // Writing the operator into ck_asn binds the warehouse. The pages keep the rows they have
    // read, so both are searched again to get the 2 journal rows and 3 ranked members.
    exec("UPDATE jxc_ckxx SET ck_asn = '100009' WHERE ck_sn = '100001'");
    w->searchPage(1);
    w->searchPage(3);
    EXPECT_EQ(w->pageModel(1)->totalRowCount(), 2);
    EXPECT_EQ(w->pageModel(3)->totalRowCount(), 3);
}

}  // namespace
