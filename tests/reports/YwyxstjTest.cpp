#include <gtest/gtest.h>

#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "platform/DataGrid.h"
#include "reports/StatsFilter.h"
#include "reports/Ywyxstj.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace ywyxstj_test {

// March 2024; salesman 张三 (200001, 5 %), 李四 (200002) without business, and a nameless staff row.
// Goods N has no commission of its own, K1 earns 2 a unit, K2 10 % of the amount, K3 10 % of profit.
class YwyxstjTest : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        Comm::canSeeSalePrice = true;
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_tc, u_xs, u_cg, u_jy) VALUES ('200001', '张三', 5, 1, 1, "
            "0), "
            "('200002', '李四', 0, 1, 1, 0), ('200003', '', 0, 1, 1, 0)");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_status) VALUES ('300001', 'K300', "
            "'百货商店', 'BHSD', 1)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_tclb, g_tc) VALUES "
            "('N', '普通', 'PT', '个', 0, 0), ('K1', '按件', 'AJ', '个', 1, 2), "
            "('K2', '按比例', 'ABL', '个', 2, 10), ('K3', '按毛利', 'AML', '个', 3, 10)");
    }
    void TearDown() override {
        Comm::Clock::reset();
        ReportsFixture::TearDown();
    }

public:
    // The business of the cases below, also written by the case table.
    // A sale head of 张三 in 总仓 for the customer.
    static void saleHead(const QString& no, double due, double paid, int status = 1,
                         const QString& day = "2024-03-05") {
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, ls_hkje, u_sn, "
            "ls_status, ls_note, a_name) VALUES (?, '300001', '200001', ?, ?, ?, 0, 0, '200001', ?, '', "
            "'admin')",
            {no, day, due, paid, status});
    }
    static void returnHead(const QString& no, double due, double paid) {
        exec(
            "INSERT INTO jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_status, "
            "th_note, "
            "a_name) VALUES (?, '300001', '200001', '2024-03-06', ?, ?, '200001', 1, '', 'admin')",
            {no, due, paid});
    }
    // A ledger row of 张三's: flag, number, goods, quantity, total, profit.
    static void ledger(const QString& flag, const QString& no, const QString& goods, double qty, double total,
                       double profit = 0, const QString& day = "2024-03-05") {
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gl_dj, gl_sl, "
            "gl_zje, gl_je, gl_lr, gl_cbj, gl_zcb, gl_taxje, u_name, a_name, ck_sn, ck_name, ghs_sn, "
            "ghs_name) "
            "SELECT ?, ?, ?, g_sn, g_name, g_jm, dw_name, 0, ?, ?, ?, ?, 0, 0, 0, '张三', 'admin', '200001', "
            "'总仓', '300001', '百货商店' FROM jxc_goods WHERE g_sn = ?",
            {flag, no, day, qty, total, total, profit, goods});
    }
    static void saleLine(const QString& no, const QString& goods, double qty, double amount, double cost,
                         const QString& gift) {
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_je, ls_zje, ls_zcb, t_zp) VALUES (?, ?, ?, ?, "
            "?, "
            "?, ?)",
            {no, goods, qty, amount, amount, cost, gift});
    }
    static void partnerLedger(const QString& kind, double due, double paid) {
        exec(
            "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_djlx, u_sn, k_ghskh) VALUES "
            "(?, '2024-03-07', ?, ?, ?, '200001', '300001')",
            {kind + "1", due, paid, kind});
    }

    static int rowOf(SqlRowModel* m, const QString& field, const QString& value) {
        for (int r = 0; r < m->totalRowCount(); ++r)
            if (m->text(r, field) == value) return r;
        return -1;
    }
    static QStringList column(SqlRowModel* m, const QString& field) {
        QStringList out;
        for (int r = 0; r < m->totalRowCount(); ++r) out << m->text(r, field);
        return out;
    }
};

struct CommissionCase {
    const char* name;
    std::function<void()> business;
    double yfje, thje, hjje, sfje, wfje, tcje;
};

class YwyxstjCommissionTest : public YwyxstjTest, public ::testing::WithParamInterface<CommissionCase> {};

TEST_P(YwyxstjCommissionTest, PerformanceRowOfTheSalesman) {
    const CommissionCase& c = GetParam();
    c.business();
    TF_Ywyxstj w;
    Person p(&w);
    w.FormActivate();
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
    SqlRowModel* m = w.pageModel(TF_Ywyxstj::Performance);
    const int row = rowOf(m, "u_sn", "200001");
    ASSERT_GE(row, 0);
    EXPECT_DOUBLE_EQ(m->value(row, "yfje").toDouble(), c.yfje);
    EXPECT_DOUBLE_EQ(m->value(row, "thje").toDouble(), c.thje);
    EXPECT_DOUBLE_EQ(m->value(row, "hjje").toDouble(), c.hjje);
    EXPECT_DOUBLE_EQ(m->value(row, "sfje").toDouble(), c.sfje);
    EXPECT_DOUBLE_EQ(m->value(row, "wfje").toDouble(), c.wfje);
    EXPECT_NEAR(m->value(row, "tcje").toDouble(), c.tcje, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, YwyxstjCommissionTest,
    ::testing::Values(
        // 5 % of what was collected less the kind-2 sales, plus 10 % of those: (1000 - 200) x 5 % + 20.
        CommissionCase{"OwnPercentOnTheRest",
                       [] {
                           YwyxstjTest::saleHead("XS1", 1000, 1000);
                           YwyxstjTest::ledger("xs", "XS1", "K2", 1, 200);
                           YwyxstjTest::ledger("xs", "XS1", "N", 1, 800);
                       },
                       1000, 0, 1000, 1000, 0, 60},
        // Three units sold and one returned at 2 a unit; the goods' amounts come off the collected part.
        CommissionCase{"PerUnitNetOfReturns",
                       [] {
                           DBO::ExecSqlText("UPDATE jxc_user SET u_tc = 0 WHERE u_sn = '200001'");
                           for (const char* no : {"XS1", "XS2", "XS3"})
                               YwyxstjTest::ledger("xs", no, "K1", 1, 5);
                           YwyxstjTest::ledger("xt", "XT1", "K1", -1, -5);
                       },
                       0, 0, 0, 0, 0, 4},
        // An audited sale's gift: the ledger row earns 2, the gift deduction takes 2 off.
        CommissionCase{"GiftOfAnAuditedSale",
                       [] {
                           DBO::ExecSqlText("UPDATE jxc_user SET u_tc = 0 WHERE u_sn = '200001'");
                           YwyxstjTest::saleHead("XS1", 0, 0);
                           YwyxstjTest::saleLine("XS1", "K1", 1, 0, 0, "(赠品)");
                           YwyxstjTest::ledger("xs", "XS1", "K1", 1, 0);
                       },
                       0, 0, 0, 0, 0, 0},
        // A pending sale has no ledger rows yet, but its gift already lowers the commission.
        CommissionCase{"GiftOfAPendingSale",
                       [] {
                           DBO::ExecSqlText("UPDATE jxc_user SET u_tc = 0 WHERE u_sn = '200001'");
                           YwyxstjTest::saleHead("XS1", 0, 0, 0);
                           YwyxstjTest::saleLine("XS1", "K1", 1, 0, 0, "(赠品)");
                           YwyxstjTest::saleLine("XS1", "K3", 1, 30, 10, "(赠品)");
                       },
                       0, 0, 0, 0, 0, -4},
        CommissionCase{"ReturnOf300",
                       [] {
                           YwyxstjTest::saleHead("XS1", 1000, 1000);
                           YwyxstjTest::returnHead("XT1", -300, -300);
                       },
                       1000, 300, 700, 700, 0, 35},
        CommissionCase{"CollectionOf500", [] { YwyxstjTest::partnerLedger("SK", 0, 500); }, 0, 0, 0, 500,
                       -500, 25},
        CommissionCase{"ReceivableOf500", [] { YwyxstjTest::partnerLedger("YS", 500, 0); }, 0, 0, 0, -500,
                       500, -25},
        // Outside the period nothing counts.
        CommissionCase{"LastMonth",
                       [] {
                           YwyxstjTest::saleHead("XS1", 1000, 1000, 1, "2024-02-28");
                           YwyxstjTest::ledger("xs", "XS1", "K2", 1, 200, 0, "2024-02-28");
                       },
                       0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CommissionCase>& info) { return std::string(info.param.name); });

TEST_F(YwyxstjTest, StaffWithoutBusinessShowZerosAndNamelessStaffAreLeftOut) {
    saleHead("XS1", 1000, 400);
    TF_Ywyxstj w;
    Person p(&w);
    w.FormActivate();
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
    SqlRowModel* m = w.pageModel(TF_Ywyxstj::Performance);
    EXPECT_EQ(column(m, "u_sn"), (QStringList{"100001", "200001", "200002"}));
    const int lisi = rowOf(m, "u_sn", "200002");
    for (const char* f : {"yfje", "thje", "hjje", "sfje", "wfje", "tcje"})
        EXPECT_EQ(m->value(lisi, f).toDouble(), 0.0) << f;
    // 未回收金额 of the unpaid part; the per-customer grid of the current salesman underneath.
    w.pageGrid(TF_Ywyxstj::Performance)->setCurrentRow(rowOf(m, "u_sn", "200001"));
    EXPECT_DOUBLE_EQ(m->value(rowOf(m, "u_sn", "200001"), "wfje").toDouble(), 600);
    SqlRowModel* customers = w.pageLinesModel(TF_Ywyxstj::Performance);
    const int shop = rowOf(customers, "kh_sn", "300001");
    ASSERT_GE(shop, 0);
    EXPECT_DOUBLE_EQ(customers->value(shop, "hjje").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(customers->value(shop, "sfje").toDouble(), 400);
    EXPECT_DOUBLE_EQ(customers->value(shop, "wfje").toDouble(), 600);
    EXPECT_EQ(customers->value(rowOf(customers, "kh_sn", "100001"), "hjje").toDouble(), 0.0);
    EXPECT_EQ(Person::shown(w.pageLinesCaption(TF_Ywyxstj::Performance)), "各客户业务金额明细：张三");
    // The chart draws the same rows.
    p.click("rTb");
    EXPECT_TRUE(w.chartView()->isVisibleTo(&w));
    EXPECT_FALSE(w.pageGrid(TF_Ywyxstj::Performance)->isVisibleTo(&w));
}

TEST_F(YwyxstjTest, HeaderSortOnCommissionKeepsTheRedFootersEqualToTheRowsSums) {
    saleHead("XS1", 1000, 1000);
    exec("UPDATE jxc_user SET u_tc = 3 WHERE u_sn = '100001'");
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, ls_hkje, u_sn, "
        "ls_status) VALUES ('XS2', '300001', '200001', '2024-03-06', 3000, 2500, 0, 0, '100001', 1)");
    TF_Ywyxstj w;
    Person p(&w);
    w.FormActivate();
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
    DataGrid* grid = w.pageGrid(TF_Ywyxstj::Performance);
    SqlRowModel* m = w.pageModel(TF_Ywyxstj::Performance);
    // A click on the header sorts in the statement.
    m->sortBy("tcje", Qt::DescendingOrder);
    EXPECT_EQ(column(m, "u_sn"), (QStringList{"100001", "200001", "200002"}));  // 75, 50, 0
    double sum = 0;
    for (int r = 0; r < m->totalRowCount(); ++r) sum += m->value(r, "tcje").toDouble();
    EXPECT_DOUBLE_EQ(sum, 125);
    EXPECT_TRUE(grid->footerText("tcje").startsWith("125")) << grid->footerText("tcje").toStdString();
    EXPECT_TRUE(grid->footerText("yfje").remove(',').startsWith("4000"))
        << grid->footerText("yfje").toStdString();
    EXPECT_EQ(grid->column("tcje")->footerColor, "red");
    EXPECT_EQ(grid->footerText("u_name"), "业务员数量:3");
}

TEST_F(YwyxstjTest, OpenedOnASalesmanThenOnTheFirstItem) {
    saleHead("XS1", 100, 100);
    ledger("xs", "XS1", "N", 1, 100);
    exec(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje, u_name, ck_sn, "
        "ck_name, ghs_sn) VALUES ('xs', 'XS9', '2024-03-08', 'N', '普通', 1, 50, '李四', '200001', '总仓', "
        "'300001')");
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_status) VALUES "
        "('XS9', '300001', '200001', '2024-03-08', 50, 50, '200002', 1)");
    TF_Ywyxstj w;
    Person p(&w);
    {
        Comm::ArgGuard from(Comm::argExtra, QStringLiteral("李四"));
        w.FormActivate();
        EXPECT_TRUE(Comm::argExtra.isEmpty());
    }
    EXPECT_EQ(w.pageStaff(0)->currentText(), "李四");
    EXPECT_EQ(column(w.pageModel(TF_Ywyxstj::Documents), "djh"), QStringList{"XS9"});
    EXPECT_EQ(Person::shown(w.pageLinesCaption(TF_Ywyxstj::Documents)), "XS9  李四  ");
    w.FormActivate();
    EXPECT_EQ(w.pageStaff(0)->currentIndex(), 0);
    EXPECT_EQ(column(w.pageModel(TF_Ywyxstj::Documents), "djh"), (QStringList{"XS9", "XS1"}));
}

TEST_F(YwyxstjTest, AReturnsFilterSurvivesReopeningUntilConfirmedWithAllDocuments) {
    saleHead("XS1", 100, 100);
    ledger("xs", "XS1", "N", 1, 100, 40);
    returnHead("XT1", -30, -30);
    ledger("xt", "XT1", "N", -1, -30, -12, "2024-03-06");
    TF_Ywyxstj w;
    Person p(&w);
    w.FormActivate();
    EXPECT_EQ(column(w.pageModel(0), "djh"), (QStringList{"XT1", "XS1"}));
    EXPECT_DOUBLE_EQ(w.pageModel(0)->value(1, "lrl").toDouble(), 40);
    const auto filter = [&](const QString& kind) {
        UiScript ui;
        ui.modal("TF_Ywyxstj_Cx", [&](QDialog& d) {
            Person q(&d);
            q.choose("comDj", kind);
            q.press(Qt::Key_F5);
            return int(QDialog::Accepted);
        });
        p.click("btn_Search1");
        EXPECT_TRUE(ui.finished());
    };
    filter("退货单");
    EXPECT_EQ(column(w.pageModel(0), "djh"), QStringList{"XT1"});
    w.FormActivate();
    EXPECT_EQ(column(w.pageModel(0), "djh"), QStringList{"XT1"});
    // The ledger lines follow the same kind.
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Lines);
    EXPECT_EQ(column(w.pageModel(TF_Ywyxstj::Lines), "gl_djh"), QStringList{"XT1"});
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Documents);
    filter("所有单据");
    EXPECT_EQ(column(w.pageModel(0), "djh"), (QStringList{"XT1", "XS1"}));
}

TEST_F(YwyxstjTest, LedgerLinesFindLowerCaseFlagsAndTakeKeywordsAsPlainText) {
    saleHead("XS1", 100, 100);
    ledger("xs", "XS1", "N", 1, 60);
    ledger("xs", "XS1", "K1", 1, 40);
    exec("UPDATE jxc_goodslist SET gl_flag = 'XS' WHERE g_sn = 'K1'");
    TF_Ywyxstj w;
    Person p(&w);
    w.FormActivate();
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Lines);
    EXPECT_EQ(column(w.pageModel(TF_Ywyxstj::Lines), "g_sn").size(), 2);
    p.type("tGoods", "pt");
    p.press(Qt::Key_F2);
    EXPECT_EQ(column(w.pageModel(TF_Ywyxstj::Lines), "g_sn"), QStringList{"N"});
    // Quote and percent are taken as plain text (no wildcard, no statement change): nothing holds them.
    for (const char* odd : {"'", "%", "' OR '1'='1", "%' --"}) {
        p.type("tGoods", QString::fromUtf8(odd));
        p.press(Qt::Key_F2);
        EXPECT_EQ(w.pageModel(TF_Ywyxstj::Lines)->totalRowCount(), 0) << odd;
    }
    p.type("tGoods", "");
    p.press(Qt::Key_F2);
    EXPECT_EQ(w.pageModel(TF_Ywyxstj::Lines)->totalRowCount(), 2);
}

TEST_F(YwyxstjTest, ABoundOperatorCountsOnlyHisWarehouses) {
    exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200002', '分店', '100001,')");
    exec("UPDATE jxc_ckxx SET ck_asn = '' WHERE ck_sn = '200001'");
    saleHead("XS1", 1000, 1000);
    ledger("xs", "XS1", "K2", 1, 200);
    Comm::csCgyh = "1";
    Comm::csShtc = "0";
    Comm::roleSn = "100002";
    Comm::adminSn = "100001";
    TF_Ywyxstj w;
    Person p(&w);
    w.FormActivate();
    EXPECT_EQ(w.pageModel(0)->totalRowCount(), 0);
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
    SqlRowModel* m = w.pageModel(TF_Ywyxstj::Performance);
    const int row = rowOf(m, "u_sn", "200001");
    EXPECT_EQ(m->value(row, "yfje").toDouble(), 0.0);
    EXPECT_EQ(m->value(row, "tcje").toDouble(), 0.0);
    // Collections count whatever the warehouse.
    partnerLedger("SK", 0, 100);
    p.press(Qt::Key_F2);
    EXPECT_DOUBLE_EQ(m->value(rowOf(m, "u_sn", "200001"), "sfje").toDouble(), 100);
}

// The statistics take no write lock: a till posting a sale meanwhile goes on, and the rows read are
// those committed before.
TEST_F(YwyxstjTest, ASalePostedMeanwhileDoesNotWaitForTheStatistics) {
    saleHead("XS1", 1000, 1000);
    TF_Ywyxstj w;
    Person p(&w);
    w.FormActivate();
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
    SqlRowModel* m = w.pageModel(TF_Ywyxstj::Performance);
    double during = -1;
    const bool posted = WhileAnotherConnectionHolds(
        {"INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, ls_hkje, u_sn, "
         "ls_status) VALUES ('XS2', '300001', '200001', '2024-03-08', 500, 500, 0, 0, '200001', 1)"},
        [&] {
            p.press(Qt::Key_F2);
            during = m->value(rowOf(m, "u_sn", "200001"), "yfje").toDouble();
        });
    EXPECT_TRUE(posted);
    EXPECT_DOUBLE_EQ(during, 1000);
    p.press(Qt::Key_F2);
    EXPECT_DOUBLE_EQ(m->value(rowOf(m, "u_sn", "200001"), "yfje").toDouble(), 1500);
}

// The documents print grouped by salesman, in his order; the print needs both rights there, the
// performance prints for everyone; prices and costs follow the rights.
TEST_F(YwyxstjTest, PrintsGroupedBySalesmanUnderTheRights) {
    saleHead("XS1", 100, 100);
    ledger("xs", "XS1", "N", 1, 100, 40);
    exec(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje, u_name, ck_sn, "
        "ck_name, ghs_sn) VALUES ('xs', 'XS9', '2024-03-08', 'N', '普通', 1, 50, '李四', '200001', '总仓', "
        "'300001')");
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_status) VALUES "
        "('XS9', '300001', '200001', '2024-03-08', 50, 50, '200002', 1)");
    TF_Ywyxstj w;
    Person p(&w);
    w.FormActivate();
    EXPECT_EQ(column(w.pageModel(0), "djh"), (QStringList{"XS9", "XS1"}));
    const ListReport::Data d = w.listSpec().pages[0].builtInReport(*w.pageGrid(0));
    EXPECT_EQ(d.groupColumn, 0);
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0].at(0), "张三");
    EXPECT_EQ(d.rows[1].at(0), "李四");
    EXPECT_TRUE(p.find<QPushButton>("btn_Prin")->isEnabled());

    Comm::canSeeCost = false;
    Comm::canSeeSalePrice = false;
    w.FormActivate();
    EXPECT_FALSE(p.find<QPushButton>("btn_Prin")->isEnabled());
    EXPECT_FALSE(w.pageGrid(0)->isColumnVisible("yfje"));
    EXPECT_FALSE(w.pageGrid(0)->isColumnVisible("lr"));
    EXPECT_FALSE(w.pageLinesGrid(0)->isColumnVisible("cbj"));
    w.pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
    EXPECT_TRUE(p.find<QPushButton>("btn_Prin")->isEnabled());
}

}  // namespace ywyxstj_test
