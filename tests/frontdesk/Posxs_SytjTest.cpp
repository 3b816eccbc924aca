#include <QLabel>
#include <QTimeEdit>

#include "frontdesk/Posxs_Sytj.h"
#include "kit/PeriodMenu.h"
#include "tests/frontdesk/PosFixture.h"
#include "tests/support/Person.h"

namespace {

class Posxs_SytjTest : public PosFixture {};

TEST_F(Posxs_SytjTest, TerminalLinesWithinDateAndTimeBounds) {
    TF_Posxs_Sytj* w = F_Posxs_Sytj();
    w->FormActivate();
    EXPECT_EQ(w->pageFromTime(0)->time(), QTime(0, 0, 0));
    EXPECT_EQ(w->pageToTime(0)->time(), QTime(23, 59, 59));
    // The sale at 21:00 today is inside; a back-office sale, a sale without staff row and one without
    // warehouse row are not.
    EXPECT_EQ(column(*w, 0, "gl_djh"), (QStringList{"XS2", "XS1", "XS1"}));
    EXPECT_NEAR(sum(*w, 0, "lr", "gl_djh", "XS2"), 10, 1e-9);
    Person p(w);
    p.choose("comCashier", "小李");  // exact
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "gl_djh"), (QStringList{"XS1", "XS1"}));
    p.choose("comCashier", "所有收银员");
    w->pageToTime(0)->setTime(QTime(20, 59, 59));
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "gl_djh"), (QStringList{"XS1", "XS1"}));
    // The period menu changes the dates and keeps the times.
    w->pagePeriod(0)->choose(Period::Preset::Today);
    EXPECT_EQ(w->pageToTime(0)->time(), QTime(20, 59, 59));
    EXPECT_TRUE(column(*w, 0, "gl_djh").isEmpty());

    Comm::canSeeCost = false;
    w->FormActivate();
    EXPECT_FALSE(w->pageGrid(0)->isColumnVisible("lr"));
    EXPECT_TRUE(w->pageGrid(0)->isColumnVisible("ls_zcb"));
}

TEST_F(Posxs_SytjTest, CaptionsAndSaleTimesOfTheLinesAreShownWhole) {
    TF_Posxs_Sytj* w = F_Posxs_Sytj();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(cutTexts(*w, 0, "ls_xsrq").join(" | ").toStdString(), "");
}

// A cashier's documents list twelve figures beside the number and the time: they scroll rather than
// squeeze the sale times and amounts into "…".
TEST_F(Posxs_SytjTest, TheCashiersDocumentsShowTheirTimesAndAmountsWhole) {
    TF_Posxs_Sytj* w = F_Posxs_Sytj();
    w->FormActivate();
    Person p(w);
    p.click("rbTotals");
    ASSERT_TRUE(p.clickCell("cxGrid2", 0, "a_name"));
    DataGrid* docs = w->pageLinesGrid(1);
    ASSERT_GT(docs->rowCount(), 0);
    EXPECT_EQ(cutTexts(docs, {"gl_djh", "ls_xsrq", "ls_yfje", "ls_sfje", "pos_xj", "pos_czk"})
                  .join(" | ")
                  .toStdString(),
              "");
    // Every amount in the settings' formats, a tender nobody used too; sums without the currency sign,
    // as every other list's footer.
    Comm::csXsws = 3;
    w->FormActivate();
    p.click("rbTotals");
    ASSERT_TRUE(p.clickCell("cxGrid2", 0, "a_name"));
    ASSERT_GT(docs->rowCount(), 0);
    for (const char* f : {"ls_yfje", "pos_xj", "pos_yhk", "pos_wxje", "pos_zlje"}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(docs->shownText(0, f).endsWith(QStringLiteral(".000")))
            << docs->shownText(0, f).toStdString();
        EXPECT_FALSE(docs->footerText(f).contains(QStringLiteral("￥"))) << docs->footerText(f).toStdString();
    }
}

TEST_F(Posxs_SytjTest, TotalsByExactNameAndTheDocumentsOfANameContained) {
    TF_Posxs_Sytj* w = F_Posxs_Sytj();
    w->FormActivate();
    Person p(w);
    p.click("rbTotals");
    EXPECT_EQ(w->currentPage(), 1);
    // Every channel counts here, so the back office's sales make admin's total.
    EXPECT_EQ(column(*w, 1, "a_name"), (QStringList{"admin", "小李", "小李子"}));
    EXPECT_NEAR(sum(*w, 1, "sfje", "a_name", "admin"), 230, 1e-9);
    EXPECT_NEAR(sum(*w, 1, "sfje", "a_name", "小李"), 110, 1e-9);
    EXPECT_EQ(column(*w, 1, "sn")[1], "100002");
    // 小李's documents take 小李子's too, and those of any warehouse.
    w->pageGrid(1)->setCurrentRow(1);
    EXPECT_EQ(w->pageLinesCaption(1)->text(), "收银员收银明细：小李");
    QStringList numbers;
    for (int r = 0; r < w->pageLinesModel(1)->totalRowCount(); ++r)
        numbers << w->pageLinesModel(1)->text(r, "gl_djh");
    EXPECT_EQ(numbers, (QStringList{"XS2", "XS6", "XS5", "XS1"}));

    p.choose("comCashier", "小李子");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 1, "a_name"), QStringList{"小李子"});
    w->pagePeriod(0)->choose(Period::Preset::DayBefore);
    EXPECT_EQ(w->pageGrid(1)->totalRowCount(), 0);
    EXPECT_EQ(w->pageLinesGrid(1)->rowCount(), 0);
    EXPECT_TRUE(w->pageLinesCaption(1)->text().isEmpty());
}

}  // namespace
