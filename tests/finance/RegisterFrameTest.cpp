/*
 * Drives a RegisterWindow through a two-page RegisterSpec: pending receivable registrations are
 * added and audited on page 0, and audited ones are cancelled on page 1. twoPages() builds the
 * spec from rows(), which selects from the same table by its check flag. The test then walks
 * documents round that loop, so an audit empties page 0 into page 1 and a cancel sends a row back.
 * Expected questions and messages are scripted before the click that raises them.
 */
#include <gtest/gtest.h>

#include <QTabWidget>

#include "core/CommRegisters.h"
#include "finance/RegisterWindow.h"
#include "finance/Yskdj_Sele.h"
#include "kit/report/Report.h"
#include "tests/finance/RegisterFixture.h"

namespace {

// The frame's second layout on a small configuration: receivable registrations with a register page
// of the pending ones and a statistics page of the audited ones, opening on the statistics.
QString rows(ReportSearch& s, int check) {
    // The flag is bound as a parameter, so both pages share this query: 0 gives the pending
    // registrations, 1 the audited ones. The condition and the period have to be added before
    // whereClause() is called, since the clause is built from them.
    s.where(QStringLiteral("a.k_djlx = 'YS' AND a.k_check = ?"), {check});
    s.period(QStringLiteral("a.k_rq"));
    return QStringLiteral(
               "SELECT a.*, '' AS u_name, p.hy_name AS kh_name FROM jxc_ysyfk_dj a JOIN jxc_hyxx p "
               "ON p.hy_sn = a.k_ghskh ") +
           s.whereClause() + QStringLiteral(" ORDER BY a.id DESC");
}

RegisterSpec twoPages() {
    RegisterSpec r;
    r.className = QStringLiteral("TF_TwoPages");
    r.title = QStringLiteral("应收登记簿");
    r.auditRight = 7;
    r.party.slot = &Comm::argKhSn;
    r.partyMissing = QStringLiteral("请选择客户！");
    r.key = {QStringLiteral("tkey"), QStringLiteral("单据号/备注："), 120};
    r.statement = [](ReportSearch& s) { return rows(s, 0); };
    r.columns = {GridColumn::text("gl_djh", "单据编号", 120), GridColumn::number("k_yfje", "金额", "0.00")};
    r.askCancel = QStringLiteral("您确定要取消审核该应收款信息吗！");
    r.audit = Comm::AuditRegistration;
    r.cancel = Comm::CancelRegistrationAudit;
    r.remove = Comm::DeletePendingRegistration;
    // static_cast checks nothing at run time, so what F_Yskdj_Sele() returns has to be a
    // RegisterDialog.
    r.dialog = [] { return static_cast<RegisterDialog*>(F_Yskdj_Sele()); };
    r.document = [](const QString&, Report&) {};
    r.list = [](Report&) {};
    ReportPage audited;
    audited.name = QStringLiteral("TabSheet2");
    audited.title = QStringLiteral("已审核单据");
    audited.statement = [](ReportSearch& s) { return rows(s, 1); };
    // Copied from the register page, so r.columns must be filled before this line.
    audited.columns = r.columns;
    r.statistics = {audited};
    // Page 0 is the register and the statistics follow it, so 1 opens on the audited page.
    r.openingPage = 1;
    return r;
}

class RegisterFrameTest : public RegisterFixture {};

TEST_F(RegisterFrameTest, TheRegisterPageAddsAndAuditsTheStatisticsPageCancels) {
    registration("YS24031010001", "200001", "2024-03-10", 10);
    registration("YS24031110001", "200001", "2024-03-11", 20, 1);
    RegisterWindow w(twoPages());
    w.FormActivate();
    Person p(&w);
    EXPECT_EQ(w.currentPage(), 1);
    auto pageNumbers = [&w](int page) {
        QStringList out;
        for (int r = 0; r < w.pageGrid(page)->totalRowCount(); ++r)
            out << w.pageModel(page)->text(r, "gl_djh");
        return out;
    };
    EXPECT_EQ(pageNumbers(1), QStringList{"YS24031110001"});
    // The register's own operations do nothing here; there are no right-click items to add or change.
    Comm::argKhSn = QStringLiteral("200001");
    for (const char* button : {"btn_Add", "btn_Modi", "btn_Dele", "btn_Check"}) p.click(button);
    EXPECT_TRUE(w.buildMenu()->actions().isEmpty());

    w.pageTabs()->setCurrentIndex(0);
    EXPECT_EQ(pageNumbers(0), QStringList{"YS24031010001"});
    dialog("TF_Yskdj_Sele", [](Person& q) { q.type("tje", "5"); });
    p.click("btn_Add");
    // The new number carries the 20th, and the descending id puts it above the older row.
    EXPECT_EQ(pageNumbers(0), (QStringList{"YS24032010001", "YS24031010001"}));
    p.click("btn_UnCheck");  // cancels nothing on the register page
    ui->enter();
    ui->info("审核完成，共 2 个单据，\r\n\r\n审核成功 2 个单据。");
    p.click("btn_Check");
    EXPECT_TRUE(pageNumbers(0).isEmpty());

    w.pageTabs()->setCurrentIndex(1);
    // One row was audited from the start and two have just come over: 1 + 2 = 3.
    EXPECT_EQ(pageNumbers(1).size(), 3);
    ui->enter("您确定要取消审核该应收款信息吗！");
    p.click("btn_UnCheck");
    EXPECT_EQ(pageNumbers(1).size(), 2);
    // The newest, current on the detail page, is pending again without its ledger row.
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_ysyfk_dj WHERE k_check = 0"), "YS24032010001");
    EXPECT_EQ(text("SELECT gl_djh FROM jxc_ysyfk"), "YS24031010001");
    EXPECT_TRUE(ui->finished());
}

}  // namespace
