/*
 * Opens the report windows one after another on seeded data and hands them to TakePictures(),
 * which gets a name and a function returning the prepared window for each. The functions share one
 * database, one clock and the windows returned by the F_ functions, so the order of the table
 * matters: some entries only switch the tab of a window that an earlier entry activated.
 * documentQueryRows() and salesmanRows() add ledger rows beyond those of ReportsFixture where a
 * window needs them. The clock is moved to March 2024 by the entries and reset once, when the test
 * ends.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "reports/Bbsj.h"
#include "reports/Djcx.h"
#include "reports/Jthcx.h"
#include "reports/Jxctj.h"
#include "reports/Jxctj_Tb.h"
#include "reports/Kccb.h"
#include "reports/ReportDesigner.h"
#include "reports/Rkrbyb.h"
#include "reports/Spcgtj.h"
#include "reports/Spxsph.h"
#include "reports/Spxstj.h"
#include "reports/Spxstj_Cx.h"
#include "reports/Spxstj_Fx.h"
#include "reports/Spxstj_Ghs.h"
#include "reports/StatsFilter.h"
#include "reports/Xsdjcx.h"
#include "reports/Ywycgtj.h"
#include "reports/Ywyxstj.h"
#include "reports/Yyfx.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The ledger rows of the fixture's receipts and a member's sale with its own, for the document queries.
void documentQueryRows() {
    // A free function has no access to the fixture's exec(), so this stands in for it and reads
    // the literals as UTF-8.
    const auto exec = [](const char* sql) { DBO::ExecSqlText(QString::fromUtf8(sql)); };
    exec("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name) VALUES ('100002', 'K2', '王小明')");
    // Due 360 and received 300 leave 60 open on this sale.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, ls_hkje, "
        "ls_status, "
        "a_name, ls_checker, ls_chkrq, ls_note) VALUES ('XS24030510001', '100002', '200001', "
        "'2024-03-05 18:30:05', 360, 300, 0, 0, 1, 'admin', 'admin', '2024-03-05', '老客户')");
    // The two sale lines add up to the header: 240 * 1 + 40 * 3 = 360. Their profit is the amount
    // less cost, 240 - 180 = 60 and 120 - 105 = 15. For sales the supplier columns hold the buyer,
    // here member 100002.
    exec(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, ck_sn, ck_name, ghs_sn, "
        "ghs_name, gl_dj, gl_sl, gl_je, gl_zje, gl_taxje, gl_cbj, gl_zcb, gl_lr, a_name, gl_checker, "
        "gl_chkrq) "
        "VALUES ('cj', 'CJ24030110001', '2024-03-01', '10000001', '西湖龙井', '盒', '200001', '总仓', "
        "'100009', "
        "'绿野茶业有限公司', 180, 5, 900, 900, 0, 180, 900, 0, 'admin', 'admin', '2024-03-01'), "
        "('cj', 'CJ24030210001', '2024-03-02', '10000002', '安吉白茶', '罐', '200001', '总仓', '100009', "
        "'绿野茶业有限公司', 35, 3, 105, 105, 0, 35, 105, 0, 'admin', 'admin', '2024-03-02'), "
        "('xs', 'XS24030510001', '2024-03-05 18:30:05', '10000001', '西湖龙井', '盒', '200001', '总仓', "
        "'100002', '王小明', 240, 1, 240, 240, 0, 180, 180, 60, 'admin', 'admin', '2024-03-05'), "
        "('xs', 'XS24030510001', '2024-03-05 18:30:05', '10000002', '安吉白茶', '罐', '200001', '总仓', "
        "'100002', '王小明', 40, 3, 120, 120, 0, 35, 105, 15, 'admin', 'admin', '2024-03-05')");
    // ReportsFixture turns on the right to see costs only; sale prices have a flag of their own.
    Comm::canSeeSalePrice = true;
}

// A salesman's sale of the fixture's goods in March 2024, with his commission settings.
void salesmanRows() {
    // Puts today into the month of the sale below, which is dated 6 March.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    const auto exec = [](const char* sql) { DBO::ExecSqlText(QString::fromUtf8(sql)); };
    exec("INSERT INTO jxc_user (u_sn, u_name, u_tc, u_xs, u_cg, u_jy) VALUES ('200001', '张三', 5, 1, 1, 0)");
    exec("INSERT INTO jxc_khxx (kh_sn, kh_name) VALUES ('300001', '百货商店')");
    // Relies on goods 10000001 from ReportsFixture; without that row the update would change
    // nothing and raise no error.
    exec("UPDATE jxc_goods SET g_tclb = 2, g_tc = 10 WHERE g_sn = '10000001'");
    // Due 480 and received 400 leave 80 open. The sale names the salesman by number, while the
    // ledger rows below carry his name, so both must belong to the same jxc_user row.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, ls_hkje, u_sn, "
        "ls_status, a_name, ls_note) VALUES ('XS24030610001', '300001', '200001', '2024-03-06 10:15:00', "
        "480, "
        "400, 0, 0, '200001', 1, 'admin', '')");
    // The sale line repeats the header sum, 240 * 2 = 480, and earns 480 - 360 = 120. The purchase
    // line books the fixture's first receipt, 180 * 5 = 900, under the same man.
    exec(
        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, ck_sn, ck_name, ghs_sn, "
        "ghs_name, gl_dj, gl_sl, gl_je, gl_zje, gl_taxje, gl_cbj, gl_zcb, gl_lr, u_name, a_name) VALUES "
        "('xs', 'XS24030610001', '2024-03-06 10:15:00', '10000001', '西湖龙井', '盒', '200001', '总仓', "
        "'300001', '百货商店', 240, 2, 480, 480, 0, 180, 360, 120, '张三', 'admin'), "
        "('cj', 'CJ24030110001', '2024-03-01', '10000001', '西湖龙井', '盒', '200001', '总仓', '100009', "
        "'绿野茶业有限公司', 180, 5, 900, 900, 0, 180, 900, 0, '张三', 'admin')");
    Comm::canSeeSalePrice = true;
}

// The report windows on the fixture's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
class ReportsPicturesTest : public ReportsFixture {
protected:
    // The entries set the clock and leave it set, so it is released here for the tests that
    // follow.
    void TearDown() override {
        Comm::Clock::reset();
        ReportsFixture::TearDown();
    }
};

// One test for all windows, since later entries build on the rows and window states left by
// earlier ones. An entry that has to stand on a certain tab prepares the window itself and ends in
// false.
TEST_F(ReportsPicturesTest, EveryWindowOpens) {
    // Names the template the designer opens; the guard has to live until TakePictures() has
    // returned, because the entries run inside that call.
    Comm::ArgGuard args(Comm::argExtra, QStringLiteral("cgjh.fr3"));
    TakePictures({
        {"TF_Bbsj", [] { return F_Bbsj(); }},
        {"TF_ReportDesigner", [] { return F_ReportDesigner(); }},
        {"TF_Djcx",
         [] {
             // The month of the fixture's receipts.
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             return F_Djcx();
         }},
        {"TF_Jthcx",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             // Entered before the window is returned, so the rows are there when its query runs.
             documentQueryRows();
             return F_Jthcx();
         }},
        {"TF_Xsdjcx",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             return F_Xsdjcx();
         }},
        {"TF_Jxctj",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             return F_Jxctj();
         }},
        {"TF_Jxctj_Tb",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             return F_Jxctj_Tb();
         }},
        {"TF_Rkrbyb",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             return F_Rkrbyb();
         }},
        {"TF_Spxstj",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             return F_Spxstj();
         }},
        {"TF_Spxstj_Cx", [] { return F_Spxstj_Cx(); }},
        {"TF_Spxsph",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             // The fixture inserts its goods without a value for g_jy, so it is set explicitly for
             // all of them.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_jy = 0"));
             return F_Spxsph();
         }},
        {"TF_Spxstj_Ghs", [] { return F_Spxstj_Ghs(); }},
        {"TF_Spxstj_Fx",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             // Chooses the goods for this window; the name put into spmc below belongs to the same
             // number, so the two change together.
             Comm::argGoodsSn = QStringLiteral("10000001");
             // Lines for the sale that documentQueryRows() enters under this number, with the same
             // amounts: 240 * 1 and 40 * 3 = 120.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, a_name) VALUES "
                                "('XS24030510001', '10000001', 240, 1, 240, 'admin'), ('XS24030510001', "
                                "'10000002', 40, 3, 120, "
                                "'admin')"));
             F_Spxstj_Fx()->spmc->setText(QStringLiteral("西湖龙井"));
             return F_Spxstj_Fx();
         }},
        {"TF_Ywyxstj",
         [] {
             salesmanRows();
             return F_Ywyxstj();
         }},
        {"TF_Ywyxstj_performance",
         [] {
             TF_Ywyxstj* w = F_Ywyxstj();
             // Activated first and switched afterwards, the order the other tests of this window
             // follow too.
             w->FormActivate();
             w->pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
             return w;
         },
         false},
        {"TF_Ywyxstj_chart",
         [] {
             // Not activated here: this builds on the entry above, which did so, and only adds the
             // click that brings up the chart.
             TF_Ywyxstj* w = F_Ywyxstj();
             w->pageTabs()->setCurrentIndex(TF_Ywyxstj::Performance);
             w->rTb->click();
             return w;
         },
         false},
        {"TF_Ywyxstj_Cx", [] { return TF_Ywyxstj::filterDialog(); }},
        {"TF_Spcgtj", [] { return F_Spcgtj(); }},
        {"TF_Spcgtj_chart",
         [] {
             TF_Spcgtj* w = F_Spcgtj();
             w->FormActivate();
             w->pageTabs()->setCurrentIndex(TF_Spcgtj::Chart);
             return w;
         },
         false},
        {"TF_Spcgtj_prices",
         [] {
             // Uses the window as the chart entry left it and changes the tab alone, so it has to
             // stay below that entry.
             TF_Spcgtj* w = F_Spcgtj();
             w->pageTabs()->setCurrentIndex(TF_Spcgtj::Prices);
             return w;
         },
         false},
        {"TF_Spcgtj_Cx", [] { return TF_Spcgtj::filterDialog(); }},
        {"TF_Ywycgtj", [] { return F_Ywycgtj(); }},
        {"TF_Ywycgtj_Cx", [] { return TF_Ywycgtj::filterDialog(); }},
        {"TF_Kccb",
         [] {
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             documentQueryRows();
             // Three monthly balances of warehouse 200001, the last one for the month the clock
             // stands in.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_kcjs (js_rq, ck_sn, js_sl, js_zje) VALUES "
                                "('2024-01', '200001', 2, 360), ('2024-02', '200001', 5, 900), "
                                "('2024-03', '200001', 8, 1245)"));
             return F_Kccb();
         }},
        {"TF_Kccb_chart",
         [] {
             // Needs the balances and the window state of the entry above.
             TF_Kccb* w = F_Kccb();
             w->pageTabs()->setCurrentIndex(TF_Kccb::Chart);
             return w;
         },
         false},
        {"TF_Yyfx",
         [] {
             // The month of the fixture's documents.
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             TF_Yyfx* w = F_Yyfx();
             w->FormActivate();
             // The start date is set after activation and the search is run again, so the page
             // covers the fixture's documents from 1 March on.
             w->pageFrom(TF_Yyfx::Summary)->setDate(QDate(2024, 3, 1));
             w->btnSearch1Click();
             return w;
         },
         false},
        {"TF_Yyfx_daily",
         [] {
             // Shows another tab of the window that the entry above activated and searched.
             TF_Yyfx* w = F_Yyfx();
             w->pageTabs()->setCurrentIndex(TF_Yyfx::Daily);
             return w;
         },
         false},
        {"TF_Yyfx_monthly_chart",
         [] {
             TF_Yyfx* w = F_Yyfx();
             w->pageTabs()->setCurrentIndex(TF_Yyfx::Monthly);
             // Looked up by object name; findChild() gives null for a name that doesn't exist, so
             // renaming the button means changing this line.
             w->findChild<QRadioButton*>(QStringLiteral("rChart3"))->click();
             return w;
         },
         false},
    });
}

}  // namespace
