#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "frontdesk/Posxs_Tj.h"
#include "kit/PeriodMenu.h"
#include "tests/frontdesk/PosFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class Posxs_TjTest : public PosFixture {};

TEST_F(Posxs_TjTest, TerminalLinesPerGoodsFoundByNameInitialsOrNumber) {
    TF_Posxs_Tj* w = F_Posxs_Tj();
    w->FormActivate();
    // Terminal sales only; the sale of a missing warehouse drops out. The empty text box still adds its
    // condition, and G2 without initials is found through its name.
    EXPECT_EQ(column(*w, 0, "g_sn"), (QStringList{"G1", "G2", "G3"}));
    EXPECT_DOUBLE_EQ(sum(*w, 0, "sl", "g_sn", "G1"), 4);
    EXPECT_DOUBLE_EQ(sum(*w, 0, "zje", "g_sn", "G1"), 120);
    Person p(w);
    const struct {
        const char* typed;
        QStringList goods;
    } cases[] = {{"滇", {"G2"}}, {"lj", {"G1"}}, {"g3", {"G3"}}};
    for (const auto& c : cases) {
        p.type("tText", c.typed);
        p.press(Qt::Key_F2);
        EXPECT_EQ(column(*w, 0, "g_sn"), c.goods) << c.typed;
    }
}

TEST_F(Posxs_TjTest, TheDetailShowsTheStatisticsPeriodAndItsCashierFilter) {
    TF_Posxs_Tj* w = F_Posxs_Tj();
    w->FormActivate();
    Person p(w);
    p.pickDay(w->pageFrom(0), QDate(2024, 3, 2));  // a day the menu never sets
    p.click("btnQuery");
    w->pageGrid(0)->setCurrentRow(0);
    ui->modal("TF_Posxs_Tjmx", [this](QDialog& d) {
        auto& detail = static_cast<TF_Posxs_Tjmx&>(d);
        EXPECT_EQ(detail.pageFrom(0)->date(), QDate(2024, 3, 2));
        EXPECT_EQ(detail.goodsLabel()->text(), "商品名称：龙井");
        EXPECT_EQ(Comm::argGoodsSn, "G1");
        EXPECT_EQ(column(detail, 0, "gl_djh"), (QStringList{"XS2", "XS1"}));
        Person q(&detail);
        q.choose("comCashier", "小李子");  // contains: only 小李子's line
        q.press(Qt::Key_F2);
        EXPECT_EQ(column(detail, 0, "gl_djh"), QStringList{"XS2"});
        detail.pagePeriod(0)->choose(Period::Preset::Yesterday);  // the same goods, another period
        EXPECT_TRUE(column(detail, 0, "gl_djh").isEmpty());
        return int(QDialog::Accepted);
    });
    p.click("btnMx");
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(Comm::argGoodsSn.isEmpty());
}

}  // namespace
