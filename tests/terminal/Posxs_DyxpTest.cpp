/*
 * Checks the window that lists the day's sales above and the goods lines of the chosen sale below,
 * and prints receipts from it. Sales and their lines are inserted directly into the tables before
 * the window is activated. Prints are captured, so the tests count jobs instead of using a
 * printer.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "terminal/Posxs_Dyxp.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"
#include "tests/terminal/CheckoutFixture.h"

namespace {

// Today: a till sale with a gift line, a counter sale of another operator and a sale whose member row is
// gone; yesterday a till sale.
class Posxs_DyxpTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        Report::installShippedTemplates();
        Report::capturePrintsInto(home());
        exec("UPDATE jxc_posprint SET pp_bzxx = 0");
        sale("XS24031910001", "2024-03-19 18:00:00", "pos", "admin", "200001");
        sale("XS24032010001", "2024-03-20 09:00:00", "pos", "admin", "200001");
        sale("XS24032010002", "2024-03-20", "qtxs", "小李", "100001");
        sale("XS24032010003", "2024-03-20 11:00:00", "pos", "admin", "299999");
        // A 0.8 discount on the 30 of G1 gives 24, the figure the lines grid must show as dhdj.
        exec(
            "UPDATE jxc_lsxssp SET ls_dzl = 0.8, ls_zje = 24 WHERE gl_djh = 'XS24032010003' AND g_sn = 'G1'");
    }
    void TearDown() override {
        // The capture target is not part of the fixture, so it is cleared here, ahead of the base
        // teardown.
        Report::capturePrintsInto({});
        CheckoutFixture::TearDown();
    }
    static void sale(const char* no, const char* date, const char* channel, const char* op,
                     const char* member) {
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, a_name, ls_zt, "
            "ls_status) "
            "VALUES (?, ?, '100001', ?, 30, 30, ?, ?, 1)",
            {no, member, date, QString::fromUtf8(op), channel});
        // The gift line of 15 is left out of the head's amount: 30 is due for G1 alone.
        line("G1", 1, 30, QLatin1String(no), QString::fromUtf8(op));
        line("G2", 1, 15, QLatin1String(no), QString::fromUtf8(op), true);
    }
    static QStringList column(SqlRowModel* m, const char* field) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, QLatin1String(field));
        return out;
    }
};

TEST_F(Posxs_DyxpTest, TodaysSalesOfEveryChannelNewestFirstWithTheLinesOfTheChosenBelow) {
    TF_Posxs_Dyxp* w = F_Posxs_Dyxp();
    w->FormActivate();
    // The counter sale carries a date without a time. By date text it would come last; it stands
    // second, where its number puts it.
    EXPECT_EQ(column(w->pageModel(0), "gl_djh"),
              (QStringList{"XS24032010003", "XS24032010002", "XS24032010001"}));
    // A sale whose member row is missing stays in the list with an empty name.
    EXPECT_EQ(column(w->pageModel(0), "hy_name"), (QStringList{"", "无卡客户", "张三"}));
    EXPECT_TRUE(w->pageGrid(0)->footerText("gl_djh").contains("3"));
    EXPECT_EQ(w->pageLinesCaption(0)->text(), "单据 XS24032010003 的详细信息");
    EXPECT_EQ(column(w->pageLinesModel(0), "g_name"), (QStringList{"茶杯", "红茶(赠品)"}));
    EXPECT_DOUBLE_EQ(w->pageLinesModel(0)->text(0, "dhdj").toDouble(), 24);

    Person p(w);
    p.press(Qt::Key_F5);
    ASSERT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(Report::printJobs().back().copies, 1);
    // The counter's sale is printed as a till receipt too, by a double click.
    ASSERT_TRUE(p.clickCell("cxGrid1", 1, "gl_djh"));
    EXPECT_EQ(column(w->pageLinesModel(0), "g_name").size(), 2);
    EXPECT_EQ(w->pageLinesCaption(0)->text(), "单据 XS24032010002 的详细信息");
    emit w->pageGrid(0)->rowActivated(1);
    // Jobs add up over the test: one from F5, the second from the activated row.
    EXPECT_EQ(Report::printJobs().size(), 2u);
}

TEST_F(Posxs_DyxpTest, ADayWithoutSalesShowsEmptyGridsAndF5PrintsNothing) {
    // The clock moves before the window opens; the latest sale is from 20 March, so 21 March has
    // none.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 21), QTime(9, 0)));
    TF_Posxs_Dyxp* w = F_Posxs_Dyxp();
    w->FormActivate();
    EXPECT_EQ(w->pageModel(0)->rowCount(), 0);
    EXPECT_EQ(w->pageLinesModel(0)->rowCount(), 0);
    Person p(w);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(Report::printJobs().empty());
}

}  // namespace
