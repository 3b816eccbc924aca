#include <QComboBox>
#include <QTabWidget>

#include "frontdesk/Posxs_Lsz.h"
#include "tests/frontdesk/PosFixture.h"
#include "tests/support/Person.h"

namespace {

class Posxs_LszTest : public PosFixture {};

TEST_F(Posxs_LszTest, DocumentsOfEveryChannelWithTheirMembersAndExactFilters) {
    exec("INSERT INTO jxc_user (u_sn, u_name, u_xs, u_jy, ck_sn) VALUES ('100002', '王五', 1, 0, '-1')");
    exec("UPDATE jxc_lsxsd SET u_sn = '100002' WHERE gl_djh = 'XS4'");
    TF_Posxs_Lsz* w = F_Posxs_Lsz();
    w->FormActivate();
    // Wholesale and front-desk sales beside the terminal's; the one without a staff row and the one
    // without a warehouse row are missing, February's is outside.
    EXPECT_EQ(column(*w, 0, "gl_djh"), (QStringList{"XS2", "XS4", "XS3", "XS1"}));
    EXPECT_EQ(column(*w, 0, "hy_bh"), (QStringList{"0000", "", "VIP01", "VIP01"}));
    EXPECT_EQ(column(*w, 0, "hy_name")[0], "无卡客户");
    EXPECT_TRUE(w->pageGrid(0)->footerText("ls_sfje").contains("350.00"));

    Person p(w);
    p.choose("comCashier", "小李");  // exact: not 小李子's sale
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 0, "gl_djh"), QStringList{"XS1"});
    p.choose("comCashier", "所有收银员");
    p.choose("comStaff", "王五");
    p.click("btnQuery");
    EXPECT_EQ(column(*w, 0, "gl_djh"), QStringList{"XS4"});
}

// Fifteen columns on a window 1,000 pixels wide: captions and sale times stay whole (the grid scrolls).
TEST_F(Posxs_LszTest, CaptionsAndSaleTimesAreShownWhole) {
    TF_Posxs_Lsz* w = F_Posxs_Lsz();
    w->FormActivate();
    Person p(w);
    for (int page : {0, 1}) {
        w->pageTabs()->setCurrentIndex(page);
        QCoreApplication::processEvents();
        EXPECT_EQ(cutTexts(*w, page, "ls_xsrq").join(" | ").toStdString(), "") << page;
    }
}

TEST_F(Posxs_LszTest, TheLinePageSearchesWhenShownAndMarksGifts) {
    TF_Posxs_Lsz* w = F_Posxs_Lsz();
    w->FormActivate();
    Person p(w);
    w->pageTabs()->setCurrentIndex(1);
    // The line page joins no staff: the sale of the unknown staff member shows here.
    EXPECT_EQ(column(*w, 1, "gl_djh"), (QStringList{"XS2", "XS5", "XS3", "XS1", "XS1"}));
    p.type("tText", "赠品");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 1, "g_name"), QStringList{"茶杯(赠品)"});
    p.type("tText", "vip01");  // member numbers, letter case ignored
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(*w, 1, "gl_djh"), (QStringList{"XS3", "XS1", "XS1"}));

    // Prices, discounts and amounts of the lines need the sale-price right, and so does the print.
    Comm::canSeeSalePrice = false;
    w->FormActivate();
    EXPECT_EQ(w->currentPage(), 0);
    EXPECT_TRUE(p.shown("tText").isEmpty());
    w->pageTabs()->setCurrentIndex(1);
    for (const char* f : {"ls_dj", "ls_dzl", "ls_zje"}) EXPECT_FALSE(w->pageGrid(1)->isColumnVisible(f)) << f;
    EXPECT_TRUE(w->pageGrid(1)->isColumnVisible("ls_sl"));
    EXPECT_FALSE(p.find<QWidget>("btn_Print")->isEnabled());
}

}  // namespace
