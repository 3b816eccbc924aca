#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "frontdesk/Posxs_Hy.h"
#include "tests/frontdesk/PosFixture.h"
#include "tests/support/Person.h"

namespace {

class Posxs_HyTest : public PosFixture {};

TEST_F(Posxs_HyTest, MemberDocumentsWithTheLinesOfTheCurrentOne) {
    TF_Posxs_Hy* w = F_Posxs_Hy();
    w->FormActivate();
    // The walk-in member is listed like any; the member without a level row and the sale of a missing
    // warehouse drop out; front-desk sales are not the terminal's.
    EXPECT_EQ(column(*w, 0, "gl_djh"), (QStringList{"XS2", "XS1"}));
    EXPECT_EQ(column(*w, 0, "pos_sdjf"), (QStringList{"0", "9"}));
    EXPECT_EQ(w->pageLinesCaption(0)->text(), "单据的详细信息：XS2");
    Person p(w);
    w->pageGrid(0)->setCurrentRow(1);
    EXPECT_EQ(w->pageLinesCaption(0)->text(), "单据的详细信息：XS1");
    EXPECT_EQ(w->pageLinesGrid(0)->totalRowCount(), 2);
    EXPECT_EQ(w->pageLinesModel(0)->text(1, "g_name"), "茶杯(赠品)");

    p.choose("comLevel", "初级会员");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "gl_djh"), QStringList{"XS1"});
    p.choose("comLevel", "所有级别");
    p.type("tText", "13900000001");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "gl_djh"), QStringList{"XS1"});
    p.type("tText", "无人");
    p.press(Qt::Key_F2);
    EXPECT_EQ(w->pageGrid(0)->totalRowCount(), 0);
    EXPECT_TRUE(w->pageLinesCaption(0)->text().isEmpty());
    EXPECT_EQ(w->pageLinesGrid(0)->rowCount(), 0);
}

// Seventeen columns on a window 1,000 pixels wide: captions and sale times stay whole (the grid scrolls).
TEST_F(Posxs_HyTest, CaptionsAndSaleTimesAreShownWhole) {
    TF_Posxs_Hy* w = F_Posxs_Hy();
    w->FormActivate();
    Person p(w);
    EXPECT_EQ(cutTexts(*w, 0, "ls_xsrq").join(" | ").toStdString(), "");
    w->pageTabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(cutTexts(*w, 1, "gl_kdrq").join(" | ").toStdString(), "");
}

TEST_F(Posxs_HyTest, GoodsRowsOfMemberSalesWithTheirMargin) {
    TF_Posxs_Hy* w = F_Posxs_Hy();
    w->FormActivate();
    w->pageTabs()->setCurrentIndex(1);  // searches with the shared filters
    EXPECT_EQ(column(*w, 1, "gl_djh"), (QStringList{"XS2", "XS1", "XS1"}));
    EXPECT_NEAR(sum(*w, 1, "lrl", "g_sn", "G3"), 0, 1e-9);  // a zero total
    EXPECT_NEAR(w->pageModel(1)->value(2, "lrl").toDouble() + w->pageModel(1)->value(1, "lrl").toDouble(),
                33.33, 1e-9);
    Person p(w);
    // One "查询(F2)", in the shared filter bar, searches whichever page shows.
    QStringList queries;
    for (const QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("查询(F2)")) queries << b->objectName();
    EXPECT_EQ(queries, QStringList{"btnQuery"});
    p.type("tText", "茶杯");
    p.click("btnQuery");
    EXPECT_EQ(column(*w, 1, "g_sn"), QStringList{"G3"});
    p.type("tText", "");
    p.press(Qt::Key_F2);
    EXPECT_EQ(w->pageGrid(1)->totalRowCount(), 3);
}

TEST_F(Posxs_HyTest, TheLinePanelGrowsWithTheWindow) {
    const std::pair<int, int> cases[] = {{500, 205}, {650, 205}, {651, 165}, {900, 290}};
    for (const auto& [window, panel] : cases)
        EXPECT_EQ(TF_Posxs_Hy::linePanelHeight(window), panel) << window;
}

}  // namespace
