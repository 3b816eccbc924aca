/*
 * Runs the receivables window as an operator would and checks the outcome in the tables. A
 * registration goes from the dialog to a pending row, is audited into the ledger singly, in bulk
 * or on saving, and can be cancelled, modified, deleted or printed. Answers to messages and
 * dialogs are queued before the click that raises them. The window's list, the role's rights and
 * the database can disagree for a while, and several tests are built on that gap.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>

#include "core/money/CommRegisters.h"
#include "finance/Yskdj.h"
#include "finance/Yskdj_Sele.h"
#include "kit/report/Report.h"
#include "tests/finance/RegisterFixture.h"

namespace {

// The receivable registrations, and through them the register frame every finance register shares.
class YskdjTest : public RegisterFixture {};

TEST_F(YskdjTest, AddNeedsAPickedMemberWhoseSlotOutlivesTheClearedField) {
    TF_Yskdj* w = F_Yskdj();
    w->FormActivate();
    Person p(w);
    // Typed, not picked: the slot is empty.
    p.type("tKhName1", "张三");
    // Leaves the typed text in place without picking a party, which add refuses.
    p.press(Qt::Key_Escape);
    ui->info("请选择客户！");
    p.click("btn_Add");

    pick(p, "tKhName1", "8801");  // by card number
    EXPECT_EQ(p.shown("tKhName1"), "张三");
    QString shownNumber;
    dialog("TF_Yskdj_Sele", [&](Person& q) {
        EXPECT_EQ(q.window()->windowTitle(), "增加应收款");
        EXPECT_EQ(q.shown("lblName"), "张三");
        EXPECT_EQ(q.shown("lblYe"), "");  // no ledger row yet
        // Kept for comparison after the save, to show that the number displayed is the number
        // stored.
        shownNumber = q.shown("lblDjh");
        q.type("tje", "30.5");
        q.tab();
        q.type("tnote", "  赊账  ");
    });
    p.click("btn_Add");
    EXPECT_EQ(shownNumber, "YS24032010001");
    // Number, party, trimmed note, pending mark 0, staff and operator, compared as one string.
    EXPECT_EQ(text("SELECT gl_djh || k_ghskh || k_note || k_check || u_sn || a_name FROM jxc_ysyfk_dj"),
              "YS24032010001200001赊账0100001admin");
    EXPECT_EQ(num("SELECT k_yfje FROM jxc_ysyfk_dj"), 30.5);
    EXPECT_EQ(text("SELECT count(*) FROM jxc_log WHERE log_note = '增加应收款，客户：张三，金额：30.5'"),
              "1");
    EXPECT_EQ(numbers(*w), QStringList{"YS24032010001"});

    // The field cleared: every party listed, yet add still registers for 张三.
    registration("YS24031010001", "200002", "2024-03-10", 9);
    p.type("tKhName1", "");
    p.press(Qt::Key_Escape);
    // The reload runs without a party, so 200002's row joins the list while the picked party is
    // still remembered.
    p.press(Qt::Key_F2);
    EXPECT_EQ(numbers(*w).size(), 2);
    dialog("TF_Yskdj_Sele", [](Person& q) { q.type("tje", "4"); });
    p.click("btn_Add");
    // The second number of the day, and still party 200001.
    EXPECT_EQ(text("SELECT k_ghskh FROM jxc_ysyfk_dj WHERE gl_djh = 'YS24032010002'"), "200001");
    // A new activation forgets the party.
    w->FormActivate();
    ui->info("请选择客户！");
    p.click("btn_Add");
}

TEST_F(YskdjTest, AZeroAmountOrNoStaffKeepsTheDialogOpenWithItsInput) {
    TF_Yskdj* w = F_Yskdj();
    w->FormActivate();
    Person p(w);
    pick(p, "tKhName1", "张");
    // Set before the dialog opens, so that it comes up without staff.
    exec("UPDATE jxc_user SET u_jy = 1");
    ui->modal("TF_Yskdj_Sele", [this](QDialog& d) {
        Person q(&d);
        q.type("tnote", "备注");
        ui->info("应收款不能为0！");
        q.press(Qt::Key_F5);
        // A negative amount is not zero and passes that check, so the missing staff is what
        // refuses next.
        q.type("tje", "-12");
        ui->info("经办人不能为空！");
        q.press(Qt::Key_F5);
        EXPECT_EQ(q.shown("tnote"), "备注");
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btn_Add");
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj"), 0);
}

TEST_F(YskdjTest, OnAnEmptyListOnlyThePrintActs) {
    TF_Yskdj* w = F_Yskdj();
    w->FormActivate();
    ASSERT_EQ(w->pageGrid(0)->totalRowCount(), 0);
    Person p(w);
    // No answer is queued for these clicks, so they are expected to pass without a message on an
    // empty list.
    for (const char* button : {"btn_Modi", "btn_Dele", "btn_Check", "btn_ChaKan"}) p.click(button);
    for (const char* item : {"修改(&X)", "删除(&Y)", "审核(&Z)"})
        EXPECT_FALSE(menuItem(*w, item)->isEnabled());
    EXPECT_TRUE(menuItem(*w, "增加(&W)")->isEnabled());
    expectPreview();
    p.click("btn_Prin");
    EXPECT_TRUE(ui->finished());
}

TEST_F(YskdjTest, AuditOnSaveAuditsWhatTheListShowsWhateverTheRight) {
    exec("UPDATE jxc_xtcs SET cs_shdj = 1");
    Comm::LoadSystemParameters();
    exec("INSERT INTO jxc_role (r_sn, r_name, wlzk) VALUES ('100002', '开单', '100000000000000')");
    // This role lacks the audit right, yet audit on save still posts the first registration below.
    Comm::roleSn = QStringLiteral("100002");
    TF_Yskdj* w = F_Yskdj();
    w->FormActivate();
    Person p(w);
    EXPECT_FALSE(p.find<QWidget>("btn_Check")->isEnabled());
    pick(p, "tKhName1", "张");
    dialog("TF_Yskdj_Sele", [](Person& q) { q.type("tje", "20"); });
    p.click("btn_Add");
    EXPECT_EQ(text("SELECT k_check FROM jxc_ysyfk_dj"), "1");
    EXPECT_EQ(Comm::LedgerBalance("200001", "kh"), "20");
    // Dated in February: saved, not in the reloaded list, so not audited.
    dialog("TF_Yskdj_Sele", [](Person& q) {
        // The number follows the picked day while the dialog is still open.
        q.pickDay(q.find<QDateEdit>("dateDj"), QDate(2024, 2, 10));
        EXPECT_EQ(q.shown("lblDjh"), "YS24021010001");
        q.type("tje", "5");
    });
    p.click("btn_Add");
    EXPECT_EQ(text("SELECT k_check FROM jxc_ysyfk_dj WHERE gl_djh = 'YS24021010001'"), "0");
}

TEST_F(YskdjTest, AuditAllWalksThePendingRowsAndGoesOnPastARefusal) {
    // Odd i stay pending and even i are stored as audited: 1, 3 and 5 make the three successes,
    // while the message counts all five rows.
    for (int i = 1; i <= 5; ++i)
        registration(QStringLiteral("YS2403%1100%2").arg(10 + i).arg(i, 2, 10, QChar('0')), "200001",
                     QStringLiteral("2024-03-%1").arg(10 + i), 10 * i, i % 2 == 0 ? 1 : 0);
    TF_Yskdj* w = F_Yskdj();
    w->FormActivate();
    Person p(w);
    ui->esc();
    p.click("btn_Check");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 0);
    ui->enter("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！");
    ui->info("审核完成，共 5 个单据，\r\n\r\n审核成功 3 个单据。");
    p.click("btn_Check");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_check = 0"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 3);  // the two audited before posted nothing

    // Of three pending, the second cannot post: it stays pending with its reason shown.
    exec("DELETE FROM jxc_ysyfk");
    exec("DELETE FROM jxc_ysyfk_dj");
    for (int i = 1; i <= 3; ++i)
        registration(QStringLiteral("YS2403151000%1").arg(i), "200001", "2024-03-15", i);
    // Makes the ledger insert fail for the middle document, so that the walk has to go on to the
    // third after a failure.
    TestDb::RefuseWrites("second", "jxc_ysyfk", "INSERT", "NEW.gl_djh = 'YS24031510002'");
    // The walk takes the rows the list shows, so the new ones must be read in first.
    p.press(Qt::Key_F2);
    ui->enter();
    ui->info();  // the refusal
    ui->info("审核完成，共 3 个单据，\r\n\r\n审核成功 2 个单据。");
    p.click("btn_Check");
    TestDb::DropRefusal("second", "jxc_ysyfk");
    for (const char* no : {"YS24031510001", "YS24031510003"})
        EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE gl_djh = ?", {QString(no)}), 1) << no;
    // A failed posting must leave the audit mark unset, or the document would count as audited
    // with no ledger row.
    EXPECT_EQ(text("SELECT k_check FROM jxc_ysyfk_dj WHERE gl_djh = 'YS24031510002'"), "0");
}

TEST_F(YskdjTest, TheRightClickAuditsAndAnyHolderOfTheRightCancels) {
    registration("YS24031010001", "200001", "2024-03-10", 40);
    TF_Yskdj* w = F_Yskdj();
    w->FormActivate();
    EXPECT_EQ(menuItem(*w, "审核(&Z)")->text(), "审核(&Z)");
    ui->esc("您确定要审核该应收款信息吗！");
    menuItem(*w, "审核(&Z)")->trigger();
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 0);
    ui->enter("您确定要审核该应收款信息吗！");
    menuItem(*w, "审核(&Z)")->trigger();
    EXPECT_EQ(text("SELECT k_checker FROM jxc_ysyfk_dj"), "admin");
    // Once the row is audited, the menu entry is disabled while the button still answers, with a
    // message.
    EXPECT_FALSE(menuItem(*w, "修改(&X)")->isEnabled());
    ui->info("该单据已审核，不能修改！");
    Person(w).click("btn_Modi");

    // Another operator whose role holds the right cancels it; one whose role lost it meanwhile cannot.
    exec("INSERT INTO jxc_role (r_sn, r_name, wlzk) VALUES ('100002', '会计', '000000100000000')");
    logIn("wang");
    Comm::roleSn = QStringLiteral("100002");
    // Fetched while the role still holds the right. The next line takes it away, so the trigger
    // comes from an outdated menu entry and has to look at the role again; it must stop before
    // asking anything.
    QAction* cancel = menuItem(*w, "取消审核(&Z)");
    exec("UPDATE jxc_role SET wlzk = '000000000000000' WHERE r_sn = '100002'");
    cancel->trigger();
    EXPECT_EQ(text("SELECT k_check FROM jxc_ysyfk_dj"), "1");
    exec("UPDATE jxc_role SET wlzk = '000000100000000' WHERE r_sn = '100002'");
    ui->enter("您确定要取消审核该应收款信息吗！");
    menuItem(*w, "取消审核(&Z)")->trigger();
    // The joined value is a bare 0, which also shows the auditor's name emptied; a null there
    // would make the whole string null.
    EXPECT_EQ(text("SELECT k_check || k_checker FROM jxc_ysyfk_dj"), "0");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 0);
    // Cancelled meanwhile elsewhere: no question, only the list is read again.
    exec("UPDATE jxc_ysyfk_dj SET k_check = 1");
    // Loads the audited state into the list, so the change after it leaves the window out of date.
    w->refresh();
    exec("UPDATE jxc_ysyfk_dj SET k_check = 0");
    menuItem(*w, "取消审核(&Z)")->trigger();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(menuItem(*w, "审核(&Z)")->text(), "审核(&Z)");
}

TEST_F(YskdjTest, ThePrintedFormShowsTheBalanceItMakesAndTheAmountInCapitals) {
    registration("YS24030110001", "200001", "2024-03-01", 100, 0);
    TF_Yskdj* w = F_Yskdj();
    w->FormActivate();
    Report pending;
    w->prepareDocument("YS24030110001", pending);
    // Nothing is posted yet, so the form adds its own 100 to an empty ledger.
    EXPECT_EQ(pending.variables().value("ysyfje"), "100");
    EXPECT_EQ(pending.variables().value("yf"), "壹佰元整");
    Comm::AuditRegistration("YS24030110001");
    registration("YS24030210001", "200001", "2024-03-02", 5.5, 0);
    Report audited;
    w->prepareDocument("YS24030110001", audited);
    // Still 100: once posted, the amount is already in the balance and must not be added twice.
    EXPECT_EQ(audited.variables().value("ysyfje"), "100");
    const QString pdf = home() + "/ys.pdf";
    ASSERT_TRUE(audited.exportPdf(pdf));
    EXPECT_GT(QFile(pdf).size(), 0);
    EXPECT_TRUE(audited.prepare().plainText().contains("壹佰元整"));
    Report second;
    w->prepareDocument("YS24030210001", second);
    // 100 posted plus this pending 5.5.
    EXPECT_EQ(second.variables().value("ysyfje"), "105.5");
    EXPECT_EQ(second.variables().value("yf"), "伍元伍角");
}

TEST_F(YskdjTest, ModifyKeepsTheNumberRecordsTheOperatorAndPreviewsEvenAfterEsc) {
    registration("YS24031010001", "200001", "2024-03-10", 40);
    TF_Yskdj* w = F_Yskdj();
    w->FormActivate();
    Person p(w);
    // The operator changes before the modify, so a_name must become wang while the number stays.
    logIn("wang");
    dialog("TF_Yskdj_Sele", [](Person& q) {
        EXPECT_EQ(q.window()->windowTitle(), "修改应收款");
        EXPECT_EQ(q.shown("lblDjh"), "YS24031010001");
        EXPECT_EQ(q.shown("comUser"), "默认员工");
        q.type("tje", "45");
        q.click("chkDy");
    });
    expectPreview();
    p.click("btn_Modi");
    EXPECT_EQ(text("SELECT gl_djh || a_name FROM jxc_ysyfk_dj"), "YS24031010001wang");
    EXPECT_EQ(num("SELECT k_yfje FROM jxc_ysyfk_dj"), 45);
    // Esc saves nothing, the ticked box still previews.
    dialog(
        "TF_Yskdj_Sele", [](Person& q) { q.type("tje", "99"); }, Qt::Key_Escape);
    // The dialog object lives on between openings, and with it the tick set last time.
    expectPreview();
    p.click("btn_Modi");
    EXPECT_EQ(num("SELECT k_yfje FROM jxc_ysyfk_dj"), 45);
    EXPECT_TRUE(ui->finished());
    Person(F_Yskdj_Sele()).click(F_Yskdj_Sele()->chkDy);  // no preview for what follows
    ASSERT_FALSE(F_Yskdj_Sele()->chkDy->isChecked());

    // A delete asks; "是" takes the pending row and logs nothing.
    ui->enter("您确定要删除该应收款信息吗！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj"), 0);
    EXPECT_EQ(numbers(*w), QStringList{});
}

}  // namespace
