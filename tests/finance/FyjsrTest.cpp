/*
 * Works the expense and income window from entry through audit and cancel, comparing the vouchers
 * in jxc_yyfy with the cash ledger in jxc_xjyh. A voucher normally starts as pending; the audit
 * marks it and posts a ledger row under the same gl_djh, and the cancel removes that row and
 * clears the mark. Expenses are stored negative and income positive, so balances and summaries are
 * plain sums. Cash starts at 500, and expected messages and dialogs must be queued before the
 * action that raises them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "core/state/CommRights.h"
#include "finance/ExpenseBook.h"
#include "finance/Fyjsr.h"
#include "finance/Fyjsr_Add.h"
#include "finance/Voucher.h"
#include "kit/report/Report.h"
#include "platform/NumberEdit.h"
#include "tests/finance/ExpenseFixture.h"

namespace {

class FyjsrTest : public ExpenseFixture {};

// Follows one expense of 150 through its whole life: cash stays at 500 while it is pending, falls
// to 350 with the audit and is back at 500 after the cancel.
TEST_F(FyjsrTest, AnExpensePaidInCashIsAuditedIntoTheLedgerAndItsCancelRestoresTheBalance) {
    TF_Fyjsr* w = open();
    Person p(w);
    EXPECT_EQ(w->currentPage(), int(TF_Fyjsr::Statistics));  // activation shows the statistics
    dialog("TF_Fyjsr_Add", [](Person& q) {
        EXPECT_EQ(q.shown("comYhzh"), "现金");
        EXPECT_EQ(q.shown("comDept"), "默认部门");
        q.type("tfyje", "150");
        q.tab();
        q.choose("comFy", "运费");
        q.type("tnote", "送货'运费");  // the quote is swallowed
        q.pickDay(q.find<QDateEdit>("dateCg"), QDate(2024, 3, 12));
    });
    p.click("btn_Zjfy");
    // The number takes its date from the day picked in the dialog, 12 March, and not from the
    // current day.
    const QString number = "FY24031210001";
    // The string begins with the audit mark, then the kind: 1 for an expense, 2 for income.
    EXPECT_EQ(voucherRow(number), "0|1|费用|运费|现金|100001|100001|送货运费");
    // Entered as 150 and stored as -150; the sign comes from the kind of voucher, not from the
    // user.
    EXPECT_EQ(num("SELECT fy_je FROM jxc_yyfy WHERE gl_djh = ?", {number}), -150);
    EXPECT_EQ(listed(*w, TF_Fyjsr::Register), QStringList{number});
    EXPECT_DOUBLE_EQ(cash(), 500);  // pending posts nothing

    choose(*w, p, TF_Fyjsr::Register, number);
    ASSERT_EQ(w->buildMenu()->actions().size(), 1);  // the register grid's one item
    ui->enter("您确定要审核当前信息吗！");
    menuItem(*w, "审核(&Z)")->trigger();
    EXPECT_EQ(
        text("SELECT xj_dlx || '|' || xj_kmmc || '|' || ghs_name || '|' || u_name || '|' || xj_note FROM "
             "jxc_xjyh WHERE gl_djh = ?",
             {number}),
        "费用付款|现金|默认部门|默认员工|送货运费");
    EXPECT_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = ?", {number}), -150);
    EXPECT_DOUBLE_EQ(cash(), 350);
    EXPECT_TRUE(listed(*w, TF_Fyjsr::Register).isEmpty());

    choose(*w, p, TF_Fyjsr::Statistics, number);
    ASSERT_EQ(w->buildMenu()->actions().size(), 1);
    ui->enter("您确定要取消审核当前信息吗！");
    menuItem(*w, "取消审核(&Z)")->trigger();
    // Cancelling deletes the ledger row instead of posting a counter entry, and the voucher itself
    // is kept as pending.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {number}), 0);
    EXPECT_DOUBLE_EQ(cash(), 500);
    EXPECT_TRUE(voucherRow(number).startsWith("0|"));
}

// With csShdj at "1" a new voucher is audited as it is saved. This one names no account, so the
// audit sets the mark and posts nothing.
TEST_F(FyjsrTest, AnIncomeBookedToNoAccountOnlyMarksAndF4UnderImmediateAuditPreviewsIt) {
    Comm::csShdj = "1";
    Report::installShippedTemplates();
    TF_Fyjsr* w = open();
    Person p(w);
    ui->modal("TF_Fyjsr_Add1", [this](QDialog& d) {
        Person q(&d);
        q.type("tfyje", "200");
        q.tab();
        q.choose("comYhzh", "不记入账户");
        expectPreview();  // after the dialog closed and the voucher was audited
        q.press(Qt::Key_F4);
        return d.result();
    });
    p.click("btn_Zjsr");
    // No day was picked here, so the number carries the current day, 240320.
    const QString number = "SR24032010001";
    EXPECT_EQ(voucherRow(number), "1|2|收入|收入|不记入账户|100001|100001|");
    EXPECT_EQ(num("SELECT fy_je FROM jxc_yyfy WHERE gl_djh = ?", {number}), 200);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {number}), 0);
    choose(*w, p, TF_Fyjsr::Statistics, number);
    ui->enter("您确定要取消审核当前信息吗！");
    p.click("btn_UnChk");
    // The cancel has no ledger row to remove and only clears the mark, so cash is 500 throughout.
    EXPECT_TRUE(voucherRow(number).startsWith("0|"));
    EXPECT_DOUBLE_EQ(cash(), 500);
}

TEST_F(FyjsrTest, RefusedVouchersWriteNothingAndF4WithoutAmountClosesUnsaved) {
    TF_Fyjsr* w = open();
    Person p(w);
    // Leaves the income dialog without a type to choose, so the type check is reached once the
    // amount is filled in.
    exec("DELETE FROM jxc_fylx WHERE fy_fx = 1");
    ui->modal("TF_Fyjsr_Add1", [this](QDialog& d) {
        Person q(&d);
        // The amount is checked before the type, which is why one message is queued for each F5.
        ui->info("金额必须填写！");
        q.press(Qt::Key_F5);
        q.type("tfyje", "20");
        ui->info("请选择收入类型！");
        q.press(Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btn_Zjsr");
    // "添加新部门..." left with "退出" leaves no department chosen.
    ui->modal("TF_Fyjsr_Add", [this](QDialog& d) {
        Person q(&d);
        q.type("tfyje", "20");
        ui->modal("TF_Dept", [](QDialog& dept) { return dept.result(); });
        chooseNewDepartment(q);
        EXPECT_EQ(q.shown("comDept"), "");
        ui->info("请选择部门！");
        q.press(Qt::Key_F5);
        // After a refusal F5 leaves the dialog open for correction, as above, while F4 closes it
        // with nothing saved.
        q.type("tfyje", "0");
        ui->info("金额必须填写！");
        q.press(Qt::Key_F4);  // refused, then closed without a preview
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    p.click("btn_Zjfy");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yyfy"), 0);
}

TEST_F(FyjsrTest, TheSummaryAddsSignedAmountsAndOnlyTheDetailSeeksTheStaffName) {
    exec("INSERT INTO jxc_user (u_sn, u_name, u_jy) VALUES ('100002', '王芳', 0)");
    const QString a = voucher(false, 100, "运费", "现金", "2024-03-10", "一");
    const QString b = voucher(false, 30, "运费", "现金", "2024-03-11", "二");
    const QString c = voucher(true, 80, "收入");
    // Moves one voucher to the second staff member, so a search for that name has exactly one hit.
    exec("UPDATE jxc_yyfy SET u_sn = '100002' WHERE gl_djh = ?", {b});
    for (const QString& n : {a, b, c}) Finance::AuditExpenseVoucher(n);
    TF_Fyjsr* w = open();
    Person p(w);
    EXPECT_EQ(listed(*w, TF_Fyjsr::Statistics), (QStringList{c, b, a}));  // newest first
    p.type("tkey", "王芳");
    p.press(Qt::Key_Return);  // Enter searches
    EXPECT_EQ(listed(*w, TF_Fyjsr::Statistics), QStringList{b});
    p.click("rHzb");
    // The key is still set, but a summary line stands for a type and has no staff name to match.
    EXPECT_TRUE(listed(*w, TF_Fyjsr::Statistics, "fy_lx").isEmpty());
    p.type("tkey", "");
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed(*w, TF_Fyjsr::Statistics, "fy_lx"), (QStringList{"运费", "收入"}));
    // -100 and -30 add up to -130 for the one expense type; the income type stands alone with 80.
    EXPECT_EQ(listed(*w, TF_Fyjsr::Statistics, "fy_je"), (QStringList{"-130", "80"}));
    // The note comes from the type, not from the vouchers, whose own notes were 一 and 二.
    EXPECT_EQ(listed(*w, TF_Fyjsr::Statistics, "fy_note"), (QStringList{"运费支出", "收入类型"}));
    // Cancel works on the detail view alone.
    p.click("btn_UnChk");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yyfy WHERE fy_chk = '1'"), 3);
}

// Another desk is imitated by auditing directly through Finance while the window keeps its old
// list. Audit, modify and delete must each go by the stored mark and not by what the list shows.
TEST_F(FyjsrTest, StaleListsNeitherPostTwiceNorChangeOrDeleteAuditedVouchers) {
    const QString number = voucher(false, 40, "费用");
    TF_Fyjsr* w = open();
    Person p(w);
    choose(*w, p, TF_Fyjsr::Register, number);
    EXPECT_TRUE(Finance::AuditExpenseVoucher(number));  // another desk, while this list shows it pending
    ui->enter("您确定要审核当前信息吗！");
    // A second posting would give two ledger rows and 420 in cash; one row and 460 show that the
    // repeated audit changed nothing.
    w->btnRChkClick();
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {number}), 1);
    EXPECT_DOUBLE_EQ(cash(), 460);

    const QString other = voucher(false, 10, "费用");
    w->pageTabs()->setCurrentIndex(TF_Fyjsr::Register);
    // The voucher was added behind the window's back, so the list has to be read again before it
    // can be chosen.
    p.press(Qt::Key_F2);
    choose(*w, p, TF_Fyjsr::Register, other);
    Finance::AuditExpenseVoucher(other);
    // The dialog still opens from the stale row; the refusal comes on saving, and the stored
    // amount stays at -10.
    dialog("TF_Fyjsr_Add", [this](Person& q) {
        q.type("tfyje", "999");
        ui->info("该单据已审核，不能修改！");
    });
    p.click("btn_Modi");
    EXPECT_EQ(num("SELECT fy_je FROM jxc_yyfy WHERE gl_djh = ?", {other}), -10);
    const QString third = voucher(false, 5, "费用");
    p.press(Qt::Key_F2);
    choose(*w, p, TF_Fyjsr::Register, third);
    Finance::AuditExpenseVoucher(third);
    ui->enter("您确定要删除该信息吗！").info("该单据已审核，不能删除！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yyfy WHERE gl_djh = ?", {third}), 1);
    // Each of the three vouchers was posted exactly once: 500 - 40 - 10 - 5 = 445.
    EXPECT_DOUBLE_EQ(cash(), 445);
}

TEST_F(FyjsrTest, AModifyKeepsTheNumberIsNeverAuditedAtOnceAndPrintsAfterItsSave) {
    const QString number = voucher(false, 150, "运费", "现金", "2024-03-10", "旧");
    // Immediate audit is switched on to show that it does not reach a modified voucher, which is
    // still pending after the save.
    Comm::csShdj = "1";
    Report::installShippedTemplates();
    TF_Fyjsr* w = open();
    Person p(w);
    choose(*w, p, TF_Fyjsr::Register, number);
    ui->modal("TF_Fyjsr_Add", [this](QDialog& d) {
        Person q(&d);
        EXPECT_DOUBLE_EQ(q.find<NumberEdit>("tfyje")->value(), 150);  // shown as entered, not as stored
        EXPECT_EQ(q.shown("comFy"), "运费");
        EXPECT_EQ(q.shown("tnote"), "旧");
        q.type("tfyje", "180");
        q.tab();
        q.pickDay(q.find<QDateEdit>("dateCg"), QDate(2024, 3, 15));
        // Must be queued before F4, because the key saves the voucher and brings up the preview in
        // one go.
        expectPreview();
        q.press(Qt::Key_F4);
        return d.result();
    });
    p.click("btn_Modi");
    // The row is still found under its old number although its date moved from 10 to 15 March, so
    // a number's date part may differ from fy_rq.
    EXPECT_EQ(text("SELECT fy_rq FROM jxc_yyfy WHERE gl_djh = ?", {number}), "2024-03-15");
    EXPECT_EQ(num("SELECT fy_je FROM jxc_yyfy WHERE gl_djh = ?", {number}), -180);
    EXPECT_TRUE(voucherRow(number).startsWith("0|"));
    // Under csBcqdy there is no printing before a save, not even by F4.
    Comm::csBcqdy = "1";
    ui->modal("TF_Fyjsr_Add", [](QDialog& d) {
        Person q(&d);
        EXPECT_FALSE(q.find<QPushButton>("btnPrin")->isVisible());
        q.type("tfyje", "5");
        q.press(Qt::Key_F4);
        EXPECT_TRUE(d.isVisible());
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btn_Zjfy");
    // Only the modified voucher exists; the new one was abandoned with Escape.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yyfy"), 1);
    choose(*w, p, TF_Fyjsr::Register, number);
    ui->enter("您确定要删除该信息吗！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_yyfy"), 0);
    EXPECT_TRUE(listed(*w, TF_Fyjsr::Register).isEmpty());
}

TEST_F(FyjsrTest, AFailedRecomputeLeavesTheVoucherPendingAndTheLedgerAsItWas) {
    const QString number = voucher(false, 40, "费用");
    // Refuses updates of the ledger table but not inserts, so the audit fails when it comes to
    // rewrite balances and not when it posts its row.
    TestDb::RefuseWrites(QStringLiteral("no_balance"), QStringLiteral("jxc_xjyh"), QStringLiteral("UPDATE"));
    EXPECT_ANY_THROW(Finance::AuditExpenseVoucher(number));
    TestDb::DropRefusal(QStringLiteral("no_balance"), QStringLiteral("jxc_xjyh"));
    // Mark, ledger row and cash must all be as before, which requires the audit to do its writes
    // as one unit.
    EXPECT_TRUE(voucherRow(number).startsWith("0|"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {number}), 0);
    EXPECT_DOUBLE_EQ(cash(), 500);
}

TEST_F(FyjsrTest, CancelRefusesAStockAuditsCostDifference) {
    // Inserted directly as an audited row. It has the flag and type of an ordinary expense, but
    // its number begins with BS instead of FY.
    exec(
        "INSERT INTO jxc_yyfy (fy_rq, gl_djh, fy_lx, fy_je, fy_flag, u_sn, de_sn, fy_kmmc, fy_chk, fy_note, "
        "a_name, fy_sc) VALUES ('2024-03-10', 'BS24031010001', '费用', -12, '1', '100001', '100001', '现金', "
        "'1', '报损单BS24031010001成本差额', 'admin', '费用')");
    TF_Fyjsr* w = open();
    Person p(w);
    choose(*w, p, TF_Fyjsr::Statistics, "BS24031010001");
    ui->info("只能取消审核费用和收入信息！");
    p.click("btn_UnChk");
    EXPECT_EQ(text("SELECT fy_chk FROM jxc_yyfy"), "1");
    // The cancel removes ledger rows by number, and an empty one would match the three opening
    // rows, so the function itself has to refuse it.
    EXPECT_THROW(Finance::CancelExpenseAudit(""), Comm::Refusal);  // the openings carry no number
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ''"), 3);
}

TEST_F(FyjsrTest, HandlersTestTheirRightsAndTheAuditIsPositionEleven) {
    const QString number = voucher(false, 40, "费用");
    // rcgl holds one character per position, counted from 1. This role has only the sixth set, so
    // the audit at position 11 is refused.
    exec("INSERT INTO jxc_role (r_sn, r_name, rcgl) VALUES ('100002', '出纳', '000001000000')");
    Comm::roleSn = QStringLiteral("100002");
    TF_Fyjsr* w = open();
    Person p(w);
    choose(*w, p, TF_Fyjsr::Register, number);
    EXPECT_FALSE(p.find<QPushButton>("btn_Check")->isEnabled());
    ui->info("您没有权限进行审核！");
    // The button is disabled, so the handler is called directly; it must test the right itself and
    // not rely on the button's state.
    w->btn_CheckClick();
    // The role changes while the window is open, and the next call already follows it, so rights
    // are looked up at the moment of use.
    exec("UPDATE jxc_role SET rcgl = '000000000010' WHERE r_sn = '100002'");
    ui->info("您没有权限进行删除！");
    w->btn_DeleClick();
    ui->enter();  // position 11, "费用及收入审核", audits all
    w->btn_CheckClick();
    EXPECT_TRUE(voucherRow(number).startsWith("1|"));
    EXPECT_DOUBLE_EQ(cash(), 460);
}

TEST_F(FyjsrTest, VouchersAndListsPreviewThroughTheShippedTemplates) {
    Comm::companyShortName = QStringLiteral("青禾");
    const QString number = voucher(false, 200, "费用");
    Report::installShippedTemplates();
    Report report;
    // Prepares the report without the window, so that the variables handed to the template can be
    // read directly.
    ASSERT_TRUE(PrepareVoucher(report, QStringLiteral("fyd.fr3"),
                               ExpenseRowVoucher(num("SELECT id FROM jxc_yyfy WHERE gl_djh = ?", {number}))));
    EXPECT_EQ(report.variables().value("bTitle"), "青禾付款单");
    // The row holds -200, but the amount in words is written without a sign.
    EXPECT_EQ(report.variables().value("sf"), "贰佰元整");
    EXPECT_EQ(report.variables().value("fymc"), "费用");
    TF_Fyjsr* w = open();
    Person p(w);
    choose(*w, p, TF_Fyjsr::Register, number);
    // One preview is queued for each click that should give one; the last click of the test has
    // none queued.
    expectPreview();
    p.click("btn_ChaKan");
    expectPreview();
    p.click("btn_Prin");
    // The audit moves the voucher from the register to the statistics, so the next previews are
    // taken from that page, first as detail and then as summary.
    Finance::AuditExpenseVoucher(number);
    w->pageTabs()->setCurrentIndex(TF_Fyjsr::Statistics);
    expectPreview();
    p.click("btn_Prin");
    p.click("rHzb");
    expectPreview();
    p.click("btn_Prin");
    p.click("btn_ChaKan");  // no voucher behind a summary line
    EXPECT_TRUE(ui->finished());
}

}  // namespace
