#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <map>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "reports/Jxctj.h"
#include "reports/StockMovement.h"
#include "tests/reports/DocQueryFixture.h"
#include "tests/reports/LedgerRows.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace jxctj_test {

using LedgerRows::Add;

// March 2024 of tea 10000001 in two warehouses: an opening entry, a receipt before the period and one on
// its first day, a sale, a till return, a count short by 2 and a transfer of 3 to the branch; tea
// 10000002 moved only before the period; the discount goods in the period; a gift box whose code holds
// the tea's code.
class JxctjTest : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        Comm::canSeeSalePrice = true;
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('200002', '分仓')");
        exec("INSERT INTO jxc_goods (g_sn, g_name, dw_name) VALUES ('110000001', '龙井礼盒', '盒')");
        // clang-format off
        Add({"qc", "QC1", "2024-01-01", "10000001", "200001", 10, 10, 100, 0, 10, 100, 10});
        Add({"qc", "QC2", "2024-01-01", "10000002", "200002", 0, 0, 0, 0, 0, 0, 0});
        Add({"cj", "CJ24011510001", "2024-01-15", "10000002", "200001", 3, 35, 105, 0, 3, 105, 35});
        Add({"cj", "CJ24021010001", "2024-02-10", "10000001", "200001", 5, 12, 60, 0, 15, 160, 10.67});
        Add({"cj", "CJ24030110001", "2024-03-01", "10000001", "200001", 10, 10, 100, 0, 25, 260, 10.4});
        Add({"cj", "CJ24030310001", "2024-03-03", "00000000", "200001", 1, -5, -5});
        Add({"xs", "XS24030510001", "2024-03-05 10:00:00", "10000001", "200001", 4, 20, 80, 10.4, 21, 218.4, 10.4});
        Add({"xs", "XS24030510001", "2024-03-05 10:00:00", "00000000", "200001", 1, -2, -2});
        Add({"xs", "XS24030610001", "2024-03-06 11:00:00", "10000001", "200001", -1, 20, -20, 10.4, 22, 228.8, 10.4});
        Add({"pd", "PD24030710001", "2024-03-07", "10000001", "200001", -2, 10.4, -20.8, 0, 20, 208, 10.4});
        Add({"db", "DB24030810001", "2024-03-08", "10000001", "200001", -3, 10.4, -31.2, 0, 17, 176.8, 10.4});
        Add({"db", "DB24030810001", "2024-03-08", "10000001", "200002", 3, 10.4, 31.2, 0, 3, 31.2, 10.4});
        Add({"cj", "CJ24031010001", "2024-03-10", "110000001", "200001", 1, 50, 50, 0, 1, 50, 50});
        Add({"cj", "CJ24040210001", "2024-04-02", "10000001", "200001", 100, 10, 1000, 0, 117, 1176.8, 10.06});
        // clang-format on
    }

    static StockMovement::Filter march() {
        StockMovement::Filter f;
        f.from = QStringLiteral("2024-03-01");
        f.to = QStringLiteral("2024-03-20");
        return f;
    }

    // Per goods: opening, receipts, issues and closing, quantity and value each.
    static std::map<QString, std::vector<double>> summary(const StockMovement::Filter& f) {
        const DBO::Query q = StockMovement::Summary(f);
        const DBO::Rows r = DBO::OpenSelectSql(q.sql, q.params);
        std::map<QString, std::vector<double>> out;
        for (int i = 0; i < r.count(); ++i) {
            std::vector<double>& v = out[r.text(i, "g_sn")];
            for (const char* c : {"gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje"})
                v.push_back(std::round(r.value(i, c).toDouble() * 100) / 100);
        }
        return out;
    }

    static QStringList detailRows(const SqlRowModel& m) {
        QStringList out;
        for (int r = 0; r < m.totalRowCount(); ++r)
            out << m.text(r, "gl_djh") + "|" + m.text(r, "dnote") + "|" + m.text(r, "ck_name") + "|" +
                       QString::number(m.value(r, "rksl").toDouble()) + "|" +
                       QString::number(m.value(r, "rkje").toDouble()) + "|" +
                       QString::number(m.value(r, "cksl").toDouble()) + "|" +
                       QString::number(m.value(r, "ckje").toDouble());
        return out;
    }
};

TEST_F(JxctjTest, SummaryMatchesThePassesWorkedByHand) {
    using V = std::vector<double>;
    struct Case {
        const char* name;
        bool thisPeriod, atCost;
        std::map<QString, V> expected;
    };
    // Receipts: 10 bought on the first day, 1 returned at the till, 3 transferred in, the count's -2;
    // issues: 4 sold and 3 transferred out. The closing is each warehouse's last row, the opening the last
    // row before the first day (the receipt of February, not that of the first day).
    const V tea{15, 160, 12, 130.4, 7, 111.2, 20, 208};
    const V teaAtCost{15, 160, 12, 120.8, 7, 72.8, 20, 208};
    const V discount{0, 0, 0, -5, 0, -2, 0, 0};
    const V box{0, 0, 1, 50, 0, 0, 1, 50};
    const std::vector<Case> cases = {
        {"this period", true, false, {{"00000000", discount}, {"10000001", tea}, {"110000001", box}}},
        {"all goods with history",
         false,
         false,
         {{"00000000", discount},
          {"10000001", tea},
          {"10000002", {3, 105, 0, 0, 0, 0, 3, 105}},
          {"110000001", box}}},
        {"at cost", true, true, {{"00000000", discount}, {"10000001", teaAtCost}, {"110000001", box}}},
    };
    for (const Case& c : cases) {
        StockMovement::Filter f = march();
        f.thisPeriod = c.thisPeriod;
        f.atCost = c.atCost;
        EXPECT_EQ(summary(f), c.expected) << c.name;
    }
    // One goods exactly, one warehouse.
    StockMovement::Filter f = march();
    f.keyword = "10000001";
    f.exact = true;
    EXPECT_EQ(summary(f), (std::map<QString, V>{{"10000001", tea}}));
    f.warehouseKey = "200002";
    EXPECT_EQ(summary(f), (std::map<QString, V>{{"10000001", {0, 0, 3, 31.2, 0, 0, 3, 31.2}}}));
}

TEST_F(JxctjTest, TheSummaryTakesNoWriteLock) {
    // A till posts a sale of 100 meanwhile: the summary reads without waiting for its commit.
    const QString sale = QStringLiteral(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_zje) VALUES "
        "('xs', 'XS24031510001', '2024-03-15', '10000001', '200001', 100, 2000, 2000)");
    std::map<QString, std::vector<double>> during;
    ASSERT_TRUE(WhileAnotherConnectionHolds({sale}, [&] { during = summary(march()); }));
    EXPECT_EQ(during["10000001"][4], 7);
    EXPECT_EQ(summary(march())["10000001"][4], 107);
}

TEST_F(JxctjTest, DetailShowsEachKindOnItsSide) {
    TF_Jxctj w;
    w.FormActivate();
    Person p(&w);
    EXPECT_EQ(w.windowTitle(), "进销存统计");
    // Ordered by warehouse name, goods, date: the branch's transfer in comes first.
    EXPECT_EQ(detailRows(*w.pageModel(0)),
              (QStringList{
                  "DB24030810001|库存调拨入库|分仓|3|31.2|0|0", "CJ24030310001|采购入库单|总仓|1|-5|0|0",
                  "XS24030510001|商品销售单|总仓|0|0|1|-2", "CJ24030110001|采购入库单|总仓|10|100|0|0",
                  "XS24030510001|商品销售单|总仓|0|0|4|80", "XS24030610001|顾客退货单|总仓|1|20|0|0",
                  "PD24030710001|库存盘点单|总仓|-2|-20.8|0|0", "DB24030810001|库存调拨出库|总仓|0|0|3|31.2",
                  "CJ24031010001|采购入库单|总仓|1|50|0|0"}));
    // At cost the sale and the till return carry their cost.
    p.click("chkCbj");
    const QStringList atCost = detailRows(*w.pageModel(0));
    EXPECT_EQ(atCost.at(4), "XS24030510001|商品销售单|总仓|0|0|4|41.6");
    EXPECT_EQ(atCost.at(5), "XS24030610001|顾客退货单|总仓|1|10.4|0|0");
    // The opening entries, with and without those of quantity 0; the zero box only shows with them.
    EXPECT_FALSE(p.find<QCheckBox>("chkZero")->isVisible());
    p.click("chkQcjz");
    EXPECT_EQ(w.pageModel(0)->totalRowCount(), 2);
    EXPECT_TRUE(p.find<QCheckBox>("chkZero")->isVisible());
    p.click("chkZero");
    EXPECT_EQ(detailRows(*w.pageModel(0)), QStringList{"QC1|期初数|总仓|10|100|0|0"});
    // The summary hides the opening entries and shows "统计本期"; unticking it brings the idle goods.
    p.click("rHzb");
    EXPECT_FALSE(p.find<QCheckBox>("chkQcjz")->isVisible());
    EXPECT_TRUE(p.find<QCheckBox>("chkBq")->isVisible());
    EXPECT_EQ(w.pageModel(1)->totalRowCount(), 3);
    p.click("chkBq");
    EXPECT_EQ(w.pageModel(1)->totalRowCount(), 4);
    // Cancel and re-pricing need the detail.
    UiScript ui;
    ui.info("取消审核操作只能在“明细表”进行。").info("价格同步作只能在“明细表”进行。");
    p.click("btn_UnChk");
    p.click("btn_Jgtb");
    EXPECT_TRUE(ui.finished());
}

TEST_F(JxctjTest, EveryWalkListsTheSameRowsPageByPage) {
    // Rows no kind lists stay out: a flag of no kind, a transfer of nothing.
    Add({"zz", "ZZ24030910001", "2024-03-09", "10000001", "200001", 1, 1, 1});
    Add({"db", "DB24030910001", "2024-03-09", "10000001", "200001", 0, 10.4, 0});
    const QStringList all{
        "DB24030810001|库存调拨入库|分仓|3|31.2|0|0", "CJ24030310001|采购入库单|总仓|1|-5|0|0",
        "XS24030510001|商品销售单|总仓|0|0|1|-2",     "CJ24030110001|采购入库单|总仓|10|100|0|0",
        "XS24030510001|商品销售单|总仓|0|0|4|80",     "XS24030610001|顾客退货单|总仓|1|20|0|0",
        "PD24030710001|库存盘点单|总仓|-2|-20.8|0|0", "DB24030810001|库存调拨出库|总仓|0|0|3|31.2",
        "CJ24031010001|采购入库单|总仓|1|50|0|0"};
    using Walk = StockMovement::Filter::Walk;
    struct Case {
        Walk walk;
        int pageSize;
        const char* warehouse;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {Walk::ByDate, 4, "-1", all},
        {Walk::InListOrder, 4, "-1", all},
        {Walk::InListOrder, 100, "-1", all},
        {Walk::InListOrder, 2, "200001", all.mid(1)},
    };
    for (const Case& c : cases) {
        StockMovement::Filter f = march();
        f.walk = c.walk;
        f.warehouseKey = c.warehouse;
        EXPECT_EQ(StockMovement::WalksInListOrder(f), c.walk == Walk::InListOrder);
        const DBO::Query q = StockMovement::Detail(f);
        SqlRowModel m;
        m.setGridMode(true, c.pageSize);
        m.setQuery(q.sql, q.params);
        m.open();
        EXPECT_EQ(detailRows(m), c.expected) << int(c.walk) << " " << c.pageSize << " " << c.warehouse;
    }
}

TEST_F(JxctjTest, TheStockQueryOpensItForOneGoodsExactly) {
    for (const MenuEntry& e : Reports::MenuEntries())
        if (e.windowClass == WindowNames::TF_Jxctj) {
            EXPECT_EQ(e.control, "btn_Menu4_BtnJ");
            EXPECT_EQ(e.rights, QStringList{"tjgl:12"});
        }
    QWidget* w = Openers::Window(WindowNames::TF_Jxctj);
    ASSERT_NE(w, nullptr);
    w->setWindowTitle("商品库存明细表(西湖龙井)");
    {
        Comm::ArgGuard args(Comm::argDetailGoodsSn, QStringLiteral("10000001"));
        static_cast<TF_Jxctj*>(w)->FormActivate();
        EXPECT_TRUE(Comm::argDetailGoodsSn.isEmpty());
    }
    auto* jx = static_cast<TF_Jxctj*>(w);
    EXPECT_EQ(jx->windowTitle(), "商品库存明细表(西湖龙井)");
    EXPECT_TRUE(jx->chkJq->isChecked());
    QStringList goods;
    for (int r = 0; r < jx->pageModel(0)->totalRowCount(); ++r) goods << jx->pageModel(0)->text(r, "g_sn");
    goods.removeDuplicates();
    EXPECT_EQ(goods, QStringList{"10000001"});  // not the gift box whose code holds it
    // Without "精确查询" the keyword is a contains.
    Person p(jx);
    p.click("chkJq");
    p.click("btnSearch1");
    EXPECT_EQ(jx->pageModel(0)->totalRowCount(), 7);
}

// The filters, the view switch and the option boxes on one row made the window wider than a
// 1280-pixel screen, cutting off the buttons on the right.
TEST_F(JxctjTest, FitsA1280PixelScreenInEitherView) {
    TF_Jxctj w;
    w.FormActivate();
    Person p(&w);
    for (const char* view : {"rHzb", "rMxb"}) {
        p.click(view);
        EXPECT_LE(w.minimumSizeHint().width(), 1280) << view;
    }
}

// An operator bound to both shops' warehouses gets "所有仓库" too: it sums his two warehouses (the
// transfer leaves and enters within them), never the third one he is not bound to.
TEST_F(JxctjTest, ABoundOperatorSeesAllHisWarehousesTogether) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200003', '外仓', '100001,')");
    exec("UPDATE jxc_ckxx SET ck_asn = '100002,' WHERE ck_sn IN ('200001', '200002')");
    Add({"cj", "CJ24030910001", "2024-03-09", "10000001", "200003", 7, 10, 70, 0, 7, 70, 10});
    exec("INSERT INTO jxc_role (r_sn, r_name, tjgl) VALUES ('100002', '统计', '1111111111111')");
    Comm::csCgyh = QStringLiteral("1");
    Comm::adminSn = QStringLiteral("100002");
    Comm::roleSn = QStringLiteral("100002");
    TF_Jxctj w;
    w.FormActivate();
    Person p(&w);
    auto* box = p.find<QComboBox>("comCk");
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, (QStringList{"所有仓库", "总仓", "分仓"}));
    EXPECT_EQ(box->currentText(), "所有仓库");
    QStringList numbers;
    for (int r = 0; r < w.pageModel(0)->totalRowCount(); ++r) numbers << w.pageModel(0)->text(r, "gl_djh");
    EXPECT_FALSE(numbers.contains("CJ24030910001"));
    EXPECT_EQ(numbers.count("DB24030810001"), 2);
    p.click("rHzb");
    // The tea's receipts over his two warehouses: the receipt of the 1st, the till return and the
    // transfer's arrival (the outside warehouse's 7 not among them).
    const SqlRowModel* sum = w.pageModel(1);
    int tea = -1;
    for (int r = 0; r < sum->totalRowCount(); ++r)
        if (sum->text(r, "g_sn") == "10000001") tea = r;
    ASSERT_GE(tea, 0);
    EXPECT_EQ(sum->value(tea, "rksl").toDouble(), 10 + 1 + 3 - 2);
}

TEST_F(JxctjTest, RightsDecideColumnsAndButtons) {
    Comm::canSeeCost = false;
    Comm::canSeeSalePrice = true;
    exec("UPDATE jxc_role SET kcgl = '0' WHERE r_sn = ?", {Comm::kAdminRoleSn});
    TF_Jxctj w;
    w.FormActivate();
    Person p(&w);
    for (const char* f : {"gl_sqje", "rkdj", "rkje", "gl_pjjj", "gl_kczje"})
        EXPECT_FALSE(w.pageGrid(0)->isColumnVisible(f)) << f;
    EXPECT_TRUE(w.pageGrid(0)->isColumnVisible("ckje"));
    EXPECT_FALSE(w.chkCbj->isVisibleTo(&w));
    for (const char* b : {"btnChakan2", "btn_Prin", "btn_Jgtb"})
        EXPECT_FALSE(p.find<QPushButton>(b)->isEnabled()) << b;
    // The handler asks the right itself.
    UiScript ui;
    ui.info("您没有权限进行价格核对！");
    w.btn_JgtbClick();
    EXPECT_TRUE(ui.finished());
}

// Documents posted for real: the detail previews a row's document and cancels it, dropping its rows.
class JxctjDocumentsTest : public DocQueryFixture {};

TEST_F(JxctjDocumentsTest, PreviewAndCancelFromADetailRow) {
    TF_Jxctj w;
    w.FormActivate();
    Person p(&w);
    SqlRowModel* m = w.pageModel(0);
    int row = -1;
    for (int r = 0; r < m->totalRowCount(); ++r)
        if (m->text(r, "gl_djh") == kReturn) row = r;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(p.clickCell("cxGrid1", row, "gl_djh"));
    {
        UiScript ui;
        ui.modal("dlgPrintPreview", [](QDialog&) { return 0; });
        p.click("btnChakan2");
        EXPECT_TRUE(ui.finished());
    }
    {
        UiScript ui;
        ui.ask(true, "您的操作将取消当前选中的已审核单据：" + kReturn + "，确认吗？");
        p.click("btn_UnChk");
        EXPECT_TRUE(ui.finished());
    }
    for (int r = 0; r < m->totalRowCount(); ++r) EXPECT_NE(m->text(r, "gl_djh"), kReturn);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {kReturn}), 0);
}

}  // namespace jxctj_test
