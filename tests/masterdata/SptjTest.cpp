/*
 * Checks how sale prices are worked out for walk-in customers and member levels, and the window
 * that shows them. SalePriceRows is tested alone with fixed numbers; the window tests then follow
 * the same rows through the scratch table jxc_sptjtmp, where rows are kept apart by the operator's
 * a_name. Choosing a goods rebuilds the price table, a price change writes a line to jxc_sptjb,
 * and the log tab searches those lines by period and key. The clock is fixed because the log opens
 * on the current month.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/GoodsClassTree.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "masterdata/PriceRules.h"
#include "masterdata/Sptj.h"
#include "masterdata/Spxxgl_Tj.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

using MasterData::GoodsPricing;
using MasterData::MemberLevel;
using MasterData::SalePriceRow;

TEST(SalePriceRowsTest, CombinesLevelItemOwnDiscountAndSpecialPrices) {
    struct Case {
        const char* what;
        GoodsPricing goods;
        // Keyed by level number; the empty key stands for the walk-in customer.
        std::map<QString, double> perItem;
        // Expected per row (walk-in, 金卡 0.8, 普卡 1): final discount, final price, special shown.
        std::vector<std::tuple<double, double, QString, QString>> rows;  // zzzk, zzdj, tjsp, dxdz
    };
    // Both goods cost 100 and have an own discount of 0.9. The second also has a special price of
    // 50 switched on.
    const GoodsPricing plain{"1", "可乐", 100, 0.9, false, 0, 0};
    const GoodsPricing special{"1", "可乐", 100, 0.9, true, 50, 0};
    // A discount of 1 counts as none and gives way to the goods' own. In the first case 金卡 pays
    // 100 * 0.8 = 80, while 普卡 with 1 falls back to 0.9 and pays 90. A per-item value replaces the
    // level first: 1 for L1 hides its 0.8, so it also ends at 90, yet dxdz still shows "1". The
    // special price goes to the walk-in row alone, with its discount set to 1.
    const Case cases[] = {
        {"own discount only",
         plain,
         {},
         {{0.9, 90, "否", "无"}, {0.8, 80, "否", "无"}, {0.9, 90, "否", "无"}}},
        {"per-item replaces the level",
         plain,
         {{"L1", 0.85}},
         {{0.9, 90, "否", "无"}, {0.85, 85, "否", "0.85"}, {0.9, 90, "否", "无"}}},
        {"per-item 1 falls back to own discount",
         plain,
         {{"L1", 1}, {"", 0.7}},
         {{0.7, 70, "否", "0.7"}, {0.9, 90, "否", "1"}, {0.9, 90, "否", "无"}}},
        {"walk-in special only",
         special,
         {},
         {{1, 50, "是", "无"}, {0.8, 80, "否", "无"}, {0.9, 90, "否", "无"}}},
    };
    const std::vector<MemberLevel> levels{{"L1", "金卡", 0.8}, {"L2", "普卡", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SalePriceRow> rows = MasterData::SalePriceRows(c.goods, levels, c.perItem);
        // Must stop the test on a wrong size, since fixed indexes into rows follow.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].hlName, "普通顾客");
        // The number has to be empty but not null: Qt binds a null QString as SQL NULL, which an
        // equality test on hl_sn would not find.
        EXPECT_TRUE(rows[0].hlSn.isEmpty() && !rows[0].hlSn.isNull());
        EXPECT_EQ(rows[1].hlName, "金卡");
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(rows[i].zzzk, std::get<0>(c.rows[i]));
            // A product such as 100 * 0.85 can be off in the last binary digit, hence the
            // tolerance.
            EXPECT_NEAR(rows[i].zzdj, std::get<1>(c.rows[i]), 1e-9);
            EXPECT_EQ(rows[i].tjsp, std::get<2>(c.rows[i]));
            EXPECT_EQ(rows[i].dxdz, std::get<3>(c.rows[i]));
            EXPECT_DOUBLE_EQ(rows[i].sj, 100);
            EXPECT_DOUBLE_EQ(rows[i].dzll, 0.9);
        }
    }
    // A special row shows the customer discount as 1 and the special price.
    const auto rows = MasterData::SalePriceRows(special, levels, {});
    EXPECT_DOUBLE_EQ(rows[0].zk, 1);
    EXPECT_DOUBLE_EQ(rows[0].tj, 50);
    EXPECT_DOUBLE_EQ(rows[1].zk, 0.8);
    EXPECT_DOUBLE_EQ(rows[1].tj, 0);
}

// Prepares two member levels and three goods: one on special, one plain and one out of use. The
// rows are inserted before the window is fetched, and the stock levels are deleted first so that a
// price table has exactly three rows.
class SptjTest : public DbFixture {
protected:
    TF_Sptj* w = nullptr;
    void SetUp() override {
        DbFixture::SetUp();
        logIn("店长");
        // Fixes today at 20 May 2026, so the month the log starts with begins on 1 May.
        Comm::Clock::set(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        exec("DELETE FROM jxc_hyfl");
        exec(
            "INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) VALUES "
            "('L1', '金卡', 0.8, 0, 0, 0), ('L2', '普卡', 1, 0, 0, 0)");
        exec(
            "INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) VALUES "
            "(3, 1, 3, '1001', '饮料', 'YL'), (5, 1, 5, '1100', '烟酒', 'YJ')");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, g_jj, g_sj, g_dzll, g_jy, g_tjsp, g_tj, "
            "g_hyj, "
            "g_tjqx, g_dxdz, g_sptm) VALUES "
            "('11000001', '白酒', 'BJ', '1100', 50, 100, 0.9, 0, 1, 50, 0, 0, 0, '6901234567892'), "
            "('10010001', '可乐', 'KL', '1001', 2, 3, 1, 0, 0, 0, 0, 0, 0, ''), "
            "('10010002', '旧茶', 'JC', '1001', 2, 3, 1, 1, 0, 0, 0, 0, 0, '')");
        // A second operator's scratch rows stay untouched.
        exec("INSERT INTO jxc_sptjtmp (hl_sn, hl_name, a_name) VALUES ('', '别人', '收银员')");
        w = F_Sptj();
    }
    QStringList shown(DataGrid* g, const char* field) const {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) out << g->value(r, field).toString();
        return out;
    }
};

TEST_F(SptjTest, GoodsInUseByClassWithTheirPriceTableAndToggles) {
    w->FormActivate();
    // In id order, neither the discount goods nor the goods out of use.
    EXPECT_EQ(shown(w->gridGoods, "g_sn"), QStringList({"11000001", "10010001"}));
    EXPECT_EQ(w->gridGoods->footerText("g_name"), "2");
    // The table of the first goods, written to the operator's rows only.
    EXPECT_EQ(shown(w->gridDetail, "hl_name"), QStringList({"普通顾客", "金卡", "普卡"}));
    EXPECT_EQ(shown(w->gridDetail, "sp_tjsp"), QStringList({"是", "否", "否"}));
    // The special price of 50 for walk-ins, then 100 * 0.8 = 80, then 普卡 with 1 falling back to
    // the goods' own 0.9 for 90.
    EXPECT_EQ(shown(w->gridDetail, "sp_zzdj"), QStringList({"50", "80", "90"}));
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_sptjtmp WHERE a_name = '店长'"), 3);
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_sptjtmp WHERE a_name = '收银员'"), 1);

    // A click on a row rebuilds the table for that goods.
    w->gridGoods->setCurrentRow(1);
    EXPECT_EQ(shown(w->gridDetail, "g_name"), QStringList({"可乐", "可乐", "可乐"}));

    // Class, key, toggles.
    w->tree->selectKey("3");
    EXPECT_EQ(shown(w->gridGoods, "g_sn"), QStringList({"10010001"}));
    w->tree->selectRoot();
    // Lower-case input finds the code BJ in g_jm.
    Person(w).fill(w->tkey, "bj");
    w->applyFilter();
    EXPECT_EQ(shown(w->gridGoods, "g_sn"), QStringList({"11000001"}));
    w->tkey->clear();
    w->actSpecial->trigger();
    EXPECT_EQ(shown(w->gridGoods, "g_sn"), QStringList({"11000001"}));
    w->actDisabled->trigger();  // only goods in use are loaded: nothing is left
    // Switching on the filter for goods out of use has switched off the one for special prices.
    EXPECT_FALSE(w->actSpecial->isChecked());
    EXPECT_EQ(w->gridGoods->rowCount(), 0);
    // With no goods left to show, the operator's scratch rows are emptied as well.
    EXPECT_EQ(DBO::QueryInt("SELECT count(*) FROM jxc_sptjtmp WHERE a_name = '店长'"), 0);
    w->actDisabled->trigger();
    EXPECT_EQ(w->gridGoods->rowCount(), 2);
}

TEST_F(SptjTest, PriceChangeFromTheWindowUpdatesGridTableAndLog) {
    w->FormActivate();
    w->gridGoods->setCurrentRow(1);  // 可乐
    UiScript ui;
    // Runs inside btnTjClick. The window has already chosen the goods, so the number field is
    // filled and locked, and F5 saves the new price.
    ui.modal("TF_Spxxgl_Tj", [](QDialog&) {
        TF_Spxxgl_Tj* e = F_Spxxgl_Tj();
        EXPECT_FALSE(e->g_sn->isEnabled());
        EXPECT_EQ(e->g_sn->text(), "10010001");
        Person person(e);
        person.type("g_sj", "4");
        person.press(Qt::Key_F5);
        return 1;
    });
    w->btnTjClick();
    EXPECT_TRUE(ui.finished());
    // The dialog is reached again through F_Spxxgl_Tj, so the lock and the shared goods number
    // must be undone, or a later opening would still be tied to this goods.
    EXPECT_TRUE(F_Spxxgl_Tj()->g_sn->isEnabled());
    EXPECT_TRUE(Comm::argGoodsSn.isEmpty());
    EXPECT_EQ(w->gridGoods->value(w->gridGoods->currentRow(), "g_sn").toString(), "10010001");
    // The plain goods has an own discount of 1: walk-ins and 普卡 pay the full 4, 金卡 pays 4 * 0.8 =
    // 3.2.
    EXPECT_EQ(shown(w->gridDetail, "sp_zzdj"), QStringList({"4", "3.2", "4"}));
    // The text names the changed field alone, with its old and new value.
    EXPECT_EQ(DBO::QueryValue("SELECT tj_nr FROM jxc_sptjb"), "\"预设售价\"由\"3\"调为\"4\";");
}

TEST_F(SptjTest, LogSearchByPeriodAndKeyNewestFirstAndItsReport) {
    // Inserted out of date order across two goods: one line years back and two in the current
    // month, so period, key and sorting can be told apart.
    exec(
        "INSERT INTO jxc_sptjb (g_sn, tj_rq, tj_nr, a_name) VALUES ('10010001', '2020-01-02', 'a', '店长'), "
        "('11000001', '2026-05-03', 'b', '店长'), ('10010001', '2026-05-20', 'c', '店长')");
    w->FormActivate();
    w->tabs->setCurrentIndex(1);  // this month
    EXPECT_EQ(w->tdate1->date(), QDate(2026, 5, 1));
    EXPECT_EQ(shown(w->gridLog, "tj_nr"), QStringList({"c", "b"}));
    w->period->choose(Period::Preset::AllTime);
    EXPECT_EQ(shown(w->gridLog, "tj_nr"), QStringList({"c", "b", "a"}));
    EXPECT_EQ(shown(w->gridLog, "g_name"), QStringList({"可乐", "白酒", "可乐"}));
    // jxc_sptjb stores just the goods number, so a hit on the name shows that the search also
    // looks at the goods.
    Person(w).fill(w->tgkey, "可乐");
    w->btnSearchClick();
    EXPECT_EQ(shown(w->gridLog, "tj_nr"), QStringList({"c", "a"}));

    // The report follows the search just made: two lines, not the three in the table.
    const ListReport::Data data = w->logReport();
    EXPECT_EQ(data.title, "商品调价查询");
    EXPECT_EQ(data.rows.size(), 2u);
    ASSERT_EQ(data.columns.size(), 4u);
    EXPECT_EQ(data.columns[3].caption, "调价内容");
    EXPECT_EQ(data.footer.first(), "记录数：2");

    // The goods' own log jumps to the tab with its name as the key.
    w->tabs->setCurrentIndex(0);
    w->gridGoods->setCurrentRow(0);
    // Replaces the key typed before; otherwise the old name would still filter the log.
    w->showGoodsLog();
    EXPECT_EQ(w->tgkey->text(), "白酒");
    EXPECT_EQ(shown(w->gridLog, "tj_nr"), QStringList({"b"}));
}

}  // namespace
