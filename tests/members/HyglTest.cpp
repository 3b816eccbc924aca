/*
 * Tests the member list window against a database holding three members beside the walk-in one. A
 * typical test opens the window with F_Hygl(), loads the list with FormActivate(), then types and
 * clicks through a Person or calls handlers directly, and compares the grid and the tables with
 * what it expects. Dialogs are modal, so their answers are queued in the shared UiScript before
 * the action that opens them, and finished() then shows that the queue was used up. Comm settings
 * are global state and have to be set before the step that reads them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "core/database/CommErrors.h"
#include "core/state/CommArgs.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommRights.h"
#include "core/state/CommSettings.h"
#include "kit/Pictures.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hygl_Add.h"
#include "kit/dialogs/MemberForm.h"
#include "kit/report/Report.h"
#include "members/Hygl.h"
#include "members/MemberList.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "platform/Trees.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Three members besides the walk-in one: two usable of the default level, one unusable gold card.
class HyglTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        exec(
            "INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) VALUES "
            "('100009', '金卡', 0.8, 0, 0, 0)");
        // C001 is the one usable member here; C002 and VIP9 both have status 0. C002 names 100002
        // (C001) as its referrer, which the reward and referral tests build on. The points 120,
        // 300 and 80 lie on both sides of 100, so a condition on points can split the list.
        member("100002", "C001", "张三", "ZS", "0571-8881", "13800000001", "100002", 1, 120, 0, "");
        member("100003", "C002", "李四", "LS", "", "13900000002", "100009", 0, 300, 0, "100002");
        member("100004", "VIP9", "王五", "WW", "", "13700000003", "100002", 0, 80, 0, "");
        // The walk-in member gets 77 and 3 where the others get 50 and 2, so a test can tell
        // whether its amounts were cleared or added into a total.
        exec("UPDATE jxc_hyxx SET hy_zje = 77, hy_ye = 3 WHERE hy_sn = '100001'");
        ui = std::make_unique<UiScript>();
    }
    void TearDown() override {
        // The script goes before the base fixture is torn down, the reverse of the order in SetUp.
        ui.reset();
        KitFixture::TearDown();
    }
    // Inserts one member. The points go into both hy_jf and hy_zjf, so the two start equal and a
    // later difference shows which of them an action changed. The password column is filled for
    // all three members.
    static void member(const char* sn, const char* card, const char* name, const char* jm, const char* tele,
                       const char* mobile, const char* level, int usable, double points, double balance,
                       const char* referrer) {
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_tele, hy_mobile, hl_sn, hh_sn, "
            "hy_status, "
            "hy_jf, hy_zjf, hy_zhje, hy_zje, hy_ye, hy_fsn, hy_mm, hy_jrrq) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, '100001', ?, ?, ?, ?, 50, 2, ?, 'secret-hash', '2030-01-01')",
            {sn, card, QString::fromUtf8(name), jm, tele, mobile, level, usable, points, points, balance,
             referrer});
    }
    // Returns the card numbers in grid order, so comparing the result checks the sorting as well
    // as which members are listed.
    static QStringList listed(TF_Hygl* w) {
        QStringList cards;
        for (int r = 0; r < w->cxGrid1->totalRowCount(); ++r)
            cards << w->cxGrid1->value(r, QStringLiteral("hy_bh")).toString();
        return cards;
    }
    std::unique_ptr<UiScript> ui;
};

TEST_F(HyglTest, SearchByKeyLevelAndStatusNeverListsTheWalkInMember) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    EXPECT_EQ(listed(w), (QStringList{"VIP9", "C002", "C001"}));  // newest first, no "0000"
    // The cases run one after another in the same window. Those with an empty key must stay at the
    // top: an empty key is not typed, so after a case with a key the old text would still be in
    // the field and narrow the search.
    const struct {
        const char* key;
        const char* level;
        const char* status;
        QStringList cards;
    } cases[] = {
        {"", "金卡", "所有状态", {"C002"}},
        {"", "所有等级", "可用状态", {"C001"}},
        {"", "所有等级", "不可用状态", {"VIP9", "C002"}},
        {"c00", "所有等级", "所有状态", {"C002", "C001"}},  // card, any letter case
        {"zs", "所有等级", "所有状态", {"C001"}},           // short code
        {"李", "所有等级", "所有状态", {"C002"}},           // name
        {"0571", "所有等级", "所有状态", {"C001"}},         // fixed phone
        {"1370", "所有等级", "所有状态", {"VIP9"}},         // mobile
        {"无卡", "所有等级", "所有状态", {}},
        {"C0'0%1", "所有等级", "所有状态", {"C001"}},  // ' and % never reach the field
    };
    Person p(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Typing replaces the former key. The last case shows it: the field ends up as C001, with
        // nothing left of 无卡.
        if (*c.key) p.type(QStringLiteral("tkey"), QString::fromUtf8(c.key));
        p.choose(QStringLiteral("comHl"), QString::fromUtf8(c.level));
        p.choose(QStringLiteral("comStatus"), QString::fromUtf8(c.status));
        p.press(Qt::Key_F2);
        EXPECT_EQ(listed(w), c.cards);
    }
    EXPECT_EQ(p.shown(QStringLiteral("tkey")), QStringLiteral("C001"));
    // The password never reaches the list, only whether one is set.
    EXPECT_FALSE(w->m_list->fields().contains(QStringLiteral("hy_mm")));
    // Row 0 is C001, the single hit of the last case. Its hy_mm was filled by member(), hence the
    // 1.
    EXPECT_EQ(w->cxGrid1->value(0, QStringLiteral("hy_mmset")).toInt(), 1);
}

// An advanced condition lives on through reloads that an action causes, but a new search with F2
// starts without it.
TEST_F(HyglTest, AReloadKeepsTheAdvancedConditionsAndF2DropsThem) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    // The condition is SQL text with its values kept apart for binding; m is the alias of the
    // member table. Over 100 points leaves C002 (300) and C001 (120) and drops VIP9 (80).
    w->applyAdvanced({QStringLiteral("m.hy_jf > ?"), {100}});
    EXPECT_EQ(listed(w), (QStringList{"C002", "C001"}));
    w->cxGrid1->locate(QStringLiteral("hy_bh"), QStringLiteral("C001"));
    // toggleStatus works on the current row, so locate has to come first. C001 becomes unusable
    // but stays listed, because the search covers all statuses.
    w->toggleStatus();  // an action reloads
    EXPECT_EQ(listed(w), (QStringList{"C002", "C001"}));
    Person p(w);
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed(w), (QStringList{"VIP9", "C002", "C001"}));
}

TEST_F(HyglTest, AListJustOpenedOrSearchedHasItsFirstMemberCurrent) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    Person p(w);
    // 修改会员 pressed at once edits the first listed member.
    QString edited;
    // The answer is queued before the click, since the click returns after the dialog has closed.
    // Rejecting it leaves the member unchanged; the test needs just the card number the dialog
    // opened with.
    ui->modal(QStringLiteral("TF_Hygl_Modi"), [&edited](QDialog& d) {
        edited = Person(&d).shown(QStringLiteral("edtBh"));
        return QDialog::Rejected;
    });
    p.click(QStringLiteral("btnModi"));
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(edited, QStringLiteral("VIP9"));
    // A search whose one row is an unusable member: the status item offers to make it usable.
    p.type(QStringLiteral("tkey"), QStringLiteral("李"));
    p.press(Qt::Key_F2);
    EXPECT_EQ(w->cxGrid1->value(w->cxGrid1->currentRow(), QStringLiteral("hy_sn")).toString(),
              QStringLiteral("100003"));
    // The argument is the shortcut letter, which comes back inside the caption as (&V). The
    // caption names the status the member would get, so the unusable C002 is offered 可用.
    EXPECT_EQ(w->statusCaption("V"), QStringLiteral("设置会员状态为“可用”(&V)"));
}

TEST_F(HyglTest, TheAmountFormatsStayAfterAMemberIsAdded) {
    // Set before the window opens, so that the amount columns take a pattern other than 0.00. With
    // the plain pattern, the comparison at the end could not tell a kept format from one that was
    // reset.
    Comm::csXsws = 3;
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    const QString pattern = w->cxGrid1->column(QStringLiteral("hy_zhje"))->pattern;
    EXPECT_NE(pattern, QStringLiteral("0.00"));
    // The add dialog is cancelled, so no row is added. What counts is that the list has its amount
    // patterns after btnAddClick returns.
    ui->modal(QStringLiteral("TF_Hygl_Add"), [](QDialog&) { return QDialog::Rejected; });
    w->btnAddClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w->cxGrid1->column(QStringLiteral("hy_zhje"))->pattern, pattern);
    EXPECT_EQ(w->cxGrid1->column(QStringLiteral("hy_zje"))->pattern, pattern);
}

// A status change carries the status the user saw. It is written if the stored one still matches,
// so two stations acting on the same old view do not undo each other.
TEST_F(HyglTest, StatusChangeFollowsTheShownStatusOnly) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    w->cxGrid1->locate(QStringLiteral("hy_bh"), QStringLiteral("C001"));
    EXPECT_EQ(w->statusCaption("V"), QStringLiteral("设置会员状态为“不可用”(&V)"));
    w->toggleStatus();
    EXPECT_EQ(count("SELECT hy_status FROM jxc_hyxx WHERE hy_sn = '100002'"), 0);
    EXPECT_EQ(w->statusCaption("V"), QStringLiteral("设置会员状态为“可用”(&V)"));
    // A second station saw it usable and toggles late: it is not flipped back.
    EXPECT_FALSE(Members::ToggleStatus(QStringLiteral("100002"), true));
    EXPECT_EQ(count("SELECT hy_status FROM jxc_hyxx WHERE hy_sn = '100002'"), 0);
}

// Walks one member, C002, through the refusals for stored value and unused count-card times, then
// a declined and a confirmed deletion. VIP9 serves for the refusal because of a sale.
TEST_F(HyglTest, DeletionRefusesBusinessAndStoredValueAndTakesTheRewardBack) {
    Comm::jfJsrjl = QStringLiteral("5");
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    // Any sale header, whatever its status, refuses.
    exec("INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ls_status) VALUES ('LS1', '100001', '100004', 0)");
    // The sale belongs to 100004, which is VIP9. Its status 0 shows that the check does not look
    // at the status of the sale.
    w->cxGrid1->locate(QStringLiteral("hy_bh"), QStringLiteral("VIP9"));
    ui->info(QStringLiteral("该会员已发生过业务，不能删除！"));
    w->btnDeleClick();
    // Stored value left refuses, naming it.
    exec("UPDATE jxc_hyxx SET hy_zhje = 50 WHERE hy_sn = '100003'");
    w->cxGrid1->locate(QStringLiteral("hy_bh"), QStringLiteral("C002"));
    // The amount in the message comes from the balance set just above, so both must change
    // together.
    ui->info(QStringLiteral("该会员卡内金额为50元，不能删除！"));
    w->btnDeleClick();
    EXPECT_TRUE(ui->finished());
    // Four rows are the three members and the walk-in one: neither refusal removed anything.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyxx"), 4);

    // Top-ups at balance 0: the member goes with its movements and picture; count-card items stay;
    // the referrer loses the reward from its spendable points, where the card issue put it.
    exec("UPDATE jxc_hyxx SET hy_zhje = 0 WHERE hy_sn = '100003'");
    // The two movements cancel out, +100 and -100, in line with the balance of 0. Unlike a sale
    // header, they do not stop the deletion; they are removed with the member.
    exec(
        "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_je) VALUES ('XF1', '100003', 100), ('XF2', '100003', -100)");
    exec("INSERT INTO jxc_hycs (hy_sn, g_sn, hc_cs) VALUES ('100003', '10010001', 3)");
    // Count-card times left refuse as stored value does; used up, they no longer do.
    ui->info(QStringLiteral("该会员还有未使用的计次卡次数，不能删除！"));
    // There is no new locate here: C002 is still current after its refused deletion. The later
    // attempts in this test rely on that too.
    w->btnDeleClick();
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyxx WHERE hy_sn = '100003'"), 1);
    exec("UPDATE jxc_hycs SET hc_cs = 0 WHERE hy_sn = '100003'");
    ASSERT_TRUE(Pictures::EnsureFolder());
    // The picture is found by its name, HY plus the member's hy_sn. An empty file will do, because
    // the test checks just whether it exists.
    QFile picture(Pictures::PathOf(QStringLiteral("HY100003.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    // The question is first answered with no, and the member must still be there. The same
    // question is then confirmed with Enter.
    ui->ask(false, QStringLiteral("您确定要删除该会员信息吗！"));
    w->btnDeleClick();
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyxx WHERE hy_sn = '100003'"), 1);
    ui->enter(QStringLiteral("您确定要删除该会员信息吗！"));
    w->btnDeleClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyxx WHERE hy_sn = '100003'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyxf WHERE hy_sn = '100003'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hycs WHERE hy_sn = '100003'"), 1);  // the used-up item stays
    EXPECT_FALSE(QFile::exists(picture.fileName()));
    // The reward of 5 comes off hy_jf, 120 - 5 = 115, while hy_zjf keeps its 120. member() set
    // both to 120, so the difference comes from this deletion.
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '100002'"), 115);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zjf FROM jxc_hyxx WHERE hy_sn = '100002'"), 120);
    EXPECT_EQ(listed(w), (QStringList{"VIP9", "C001"}));
}

// Calls Members::DeleteMember directly, without the window and its earlier checks, to show that
// the function checks for itself and that its writes succeed or fail together.
TEST_F(HyglTest, DeletionChecksAgainInsideItsWriteAndLeavesNothingHalfDone) {
    Comm::jfJsrjl = QStringLiteral("5");
    exec("INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_je) VALUES ('XF1', '100003', 100)");
    // A till booked a sale after the window's check: the deletion itself refuses.
    exec("INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ls_status) VALUES ('LS1', '100001', '100003', 1)");
    EXPECT_THROW(Members::DeleteMember(QStringLiteral("100003")), Comm::Refusal);
    // Without the sale the next deletion gets past the check and fails at the member row instead,
    // which is the failure wanted there.
    exec("DELETE FROM jxc_lsxsd");
    // The member row cannot go: the reward and the movements stay too.
    TestDb::RefuseWrites(QStringLiteral("no_member_delete"), QStringLiteral("jxc_hyxx"),
                         QStringLiteral("DELETE"));
    EXPECT_ANY_THROW(Members::DeleteMember(QStringLiteral("100003")));
    TestDb::DropRefusal(QStringLiteral("no_member_delete"), QStringLiteral("jxc_hyxx"));
    // The reward is still 5 at this point, so a deletion that kept its first writes would leave
    // 115 here instead of 120.
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '100002'"), 120);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyxf WHERE hy_sn = '100003'"), 1);
    // Reward "0": the referrer keeps its points.
    Comm::jfJsrjl = QStringLiteral("0");
    Members::DeleteMember(QStringLiteral("100003"));
    EXPECT_DOUBLE_EQ(num("SELECT hy_zjf FROM jxc_hyxx WHERE hy_sn = '100002'"), 120);
}

TEST_F(HyglTest, ClearingsTouchExactlyTheListedMembersAndLogTheShownCount) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    Person p(w);
    // Key and status narrow the list to VIP9 alone. That gives the 1 in the questions, and both
    // criteria turn up again in the log note.
    p.type(QStringLiteral("tkey"), QStringLiteral("VIP"));
    p.choose(QStringLiteral("comStatus"), QStringLiteral("不可用状态"));
    p.press(Qt::Key_F2);
    // Escape declines: the points stay at 80, and no log entry is written, as the single entry
    // counted further down confirms.
    ui->esc(QStringLiteral("您确定要清除当前1会员的积分吗？"));
    w->clearPoints();
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '100004'"), 80);
    ui->enter(QStringLiteral("您确定要清除当前1会员的积分吗？"));
    w->clearPoints();
    ui->enter(QStringLiteral("您确定要清除当前1个会员的消费金额吗？"));
    w->clearConsumption();
    EXPECT_TRUE(ui->finished());
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_sn, hy_jf, hy_zjf, hl_sn, hy_zje, hy_ye FROM jxc_hyxx ORDER BY hy_sn"));
    // Sorted by hy_sn, row 0 is the walk-in member, rows 1 and 2 are C001 and C002, and row 3 is
    // VIP9, the one that was cleared.
    ASSERT_EQ(r.count(), 4);
    // Before the clearings these four came to 80 + 80 + 50 + 2 = 212. None was negative, so a sum
    // of 0 means that each is 0.
    EXPECT_EQ(r.num(3, "hy_jf") + r.num(3, "hy_zjf") + r.num(3, "hy_zje") + r.num(3, "hy_ye"), 0);
    // Clearing also moved the member's level, which was 100002 at the start.
    EXPECT_EQ(r.text(3, "hl_sn"), QStringLiteral("100001"));
    for (int i : {1, 2}) {  // the other members keep everything
        EXPECT_GT(r.num(i, "hy_jf"), 0);
        EXPECT_EQ(r.num(i, "hy_zje"), 50);
    }
    // The walk-in member is not in the list, so clearing the listed members leaves its 77 alone.
    // It has an action of its own, tested below.
    EXPECT_EQ(r.num(0, "hy_zje"), 77);
    EXPECT_EQ(
        text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
        QStringLiteral("清除当前1个会员的消费金额。会员状态：不可用状态，会员等级：所有等级，会员信息：VIP"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_log WHERE log_note LIKE '清除当前1个会员的积分。%'"), 1);

    // The walk-in member's consumption, from the right-click menu.
    ui->enter(QStringLiteral("您确定要清除无卡客户的消费金额吗？"));
    w->clearWalkInConsumption();
    EXPECT_TRUE(ui->finished());
    // 77 + 3 from SetUp are both gone.
    EXPECT_EQ(num("SELECT hy_zje + hy_ye FROM jxc_hyxx WHERE hy_sn = '100001'"), 0);
    EXPECT_EQ(text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"),
              QStringLiteral("清除无卡客户的消费金额。"));
}

TEST_F(HyglTest, ActionsNeedTheWindowsRight) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    w->cxGrid1->locate(QStringLiteral("hy_bh"), QStringLiteral("C001"));
    exec("UPDATE jxc_role SET rcgl = '0000000000', qtcz = '000000000000000000000' WHERE r_sn = '100002'");
    // The role is switched after the window has opened and loaded. The refusals therefore show
    // that the right is looked up when an action runs, not just on opening.
    Comm::roleSn = QStringLiteral("100002");
    // No text is given, so the test asks for a message without fixing its wording. The unchanged
    // status and points below show that the message replaced the action.
    ui->info();
    w->toggleStatus();
    ui->info();
    w->clearPoints();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT hy_status FROM jxc_hyxx WHERE hy_sn = '100002'"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '100002'"), 120);
}

TEST_F(HyglTest, TopUpsOpenFromTheListAndTheListShowsTheNewBalanceOnTheSameMember) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    Person person(w);
    w->cxGrid1->locate(QStringLiteral("hy_bh"), QStringLiteral("C002"));
    ui->modal(QStringLiteral("TF_Hyxf"), [](QDialog& d) {
        // The member to top up is handed over in the global Comm::argMode as its hy_sn, not its
        // card number.
        EXPECT_EQ(Comm::argMode, QStringLiteral("100003"));
        Person p(&d);
        p.type("edtJe", "25");
        p.press(Qt::Key_F5);
        return d.result();
    });
    // This dialog comes up on F5 in the one before, while the click on btnHyxf is still running,
    // so both answers must be queued before that click.
    ui->modal(QStringLiteral("TF_Hygl_Sf"), [](QDialog& d) {
        Person p(&d);
        p.press(Qt::Key_F5);
        return d.result();
    });
    person.click("btnHyxf");
    EXPECT_TRUE(ui->finished());
    // The hand-over globals must be empty again afterwards, or the next window to open could take
    // them for its own.
    EXPECT_TRUE(Comm::argCaller.isEmpty());
    const int row = w->cxGrid1->currentRow();
    EXPECT_EQ(w->cxGrid1->value(row, QStringLiteral("hy_bh")).toString(), QStringLiteral("C002"));
    EXPECT_DOUBLE_EQ(w->cxGrid1->value(row, QStringLiteral("hy_zhje")).toDouble(), 25);

    // The batch opens from its button and the list reloads after it.
    exec("UPDATE jxc_hyxx SET hy_zhje = 99 WHERE hy_sn = '100002'");
    // The balance was just changed to 99 behind the window's back, and the batch dialog is
    // cancelled. The grid can show 99 only if the list reloads whatever the dialog's result.
    ui->modal(QStringLiteral("TF_Hyxf_pl"), [](QDialog&) { return int(QDialog::Rejected); });
    person.click("btnPlxf");
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(w->cxGrid1->locate(QStringLiteral("hy_bh"), QStringLiteral("C001")));
    EXPECT_DOUBLE_EQ(w->cxGrid1->value(w->cxGrid1->currentRow(), QStringLiteral("hy_zhje")).toDouble(), 99);

    // The composer's button follows the message switch.
    EXPECT_FALSE(w->btnSms->isEnabled());
    Comm::csSms = QStringLiteral("1");
    // The button's state is set on activation, so changing the switch takes effect once the window
    // is activated again.
    w->FormActivate();
    EXPECT_TRUE(w->btnSms->isEnabled());
    // Without an SMS account the composer first asks for one.
    ui->enter(QStringLiteral("您还没有定义短信参数，\r\n\r\n要在发送短信之前定义短信参数！"));
    // Cancelling the account dialog does not end the chain: the composer still opens as the third
    // step.
    ui->modal(QStringLiteral("TF_Sms_Cs"), [](QDialog&) { return int(QDialog::Rejected); });
    ui->modal(QStringLiteral("TF_Sms"), [](QDialog&) { return int(QDialog::Rejected); });
    person.click("btnSms");
    EXPECT_TRUE(ui->finished());
}

TEST_F(HyglTest, HistoryPagesAndTheReferralTreeWithALoop) {
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ls_status, ls_xsrq, ls_yfje, ls_sfje, pos_xfcs) VALUES "
        "('LS1', '100001', '100002', 1, '2030-01-10 10:00:00', 30, 30, 2), "
        "('LS2', '100001', '100002', 0, '2030-01-10 11:00:00', 40, 40, 0)");
    exec(
        "INSERT INTO jxc_xsthd (gl_djh, kh_sn, hy_sn, th_status, th_xsrq, th_yfje, th_sfje) VALUES "
        "('TH1', '100001', '100003', 1, '2030-01-10 12:00:00', -5, -5)");
    exec(
        "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_zt) VALUES "
        "('XF1', '100002', '2030-01-05 09:00:00', 100, 10, '储值卡续费'), "
        "('XF2', '100003', '2030-01-06 09:00:00', 60, 0, '计次卡续费')");
    exec("UPDATE jxc_hyxx SET hy_fsn = '100003' WHERE hy_sn = '100002'");  // 100002 <-> 100003
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    // A person can type only into a field that is visible, so its tab has to be in front. Looking
    // the tab up by its field keeps this working if the tabs change places.
    const auto turnTo = [w](QWidget* field) {  // the tab that holds the field
        for (int i = 0; i < w->pageControl->count(); ++i)
            if (w->pageControl->widget(i)->isAncestorOf(field)) w->pageControl->setCurrentIndex(i);
    };
    Person person(w);
    turnTo(w->tdate21);
    person.type(w->tdate21, "2030-01-10");
    person.type(w->tdate22, "2030-01-10");
    person.tab();
    w->consumptionSearch();
    // LS2 has status 0 and is left out. From and to are the same day, yet the entries at 10:00 and
    // 12:00 are both found, so the end date counts as a whole day.
    EXPECT_EQ(w->cxGrid2->totalRowCount(), 2);  // the audited sale and the return
    // Newest first: the return at 12:00 comes before the sale at 10:00.
    EXPECT_EQ(w->cxGrid2->value(0, QStringLiteral("gl_djh")).toString(), QStringLiteral("TH1"));
    EXPECT_DOUBLE_EQ(w->cxGrid2->value(1, QStringLiteral("pos_xfcs")).toDouble(), 2);
    turnTo(w->tdate31);
    person.type(w->tdate31, "2030-01-01");
    person.type(w->tdate32, "2030-01-31");
    person.type(w->tkey3, QStringLiteral("zs"));
    person.tab();
    w->topUpSearch();
    ASSERT_EQ(w->cxGrid3->totalRowCount(), 1);
    // 100 paid in plus a bonus of 10 gives 110. The key zs leaves out XF2, which belongs to C002.
    EXPECT_DOUBLE_EQ(w->cxGrid3->value(0, QStringLiteral("sjje")).toDouble(), 110);
    w->tkey3->clear();
    w->topUpSearch();
    // Without the key both top-ups are listed, and the newer XF2 moves to row 0. It paid 60, but
    // for a count card, which adds no stored value.
    EXPECT_DOUBLE_EQ(w->cxGrid3->value(0, QStringLiteral("sjje")).toDouble(), 0);  // count-card top-up

    w->pageControl->setCurrentIndex(3);
    // The two members refer to each other, so neither has a top of the tree above it. A tree built
    // just downwards from members without a referrer would lose both.
    EXPECT_TRUE(w->treeHy->selectKey(QStringLiteral("100002")));
    EXPECT_TRUE(w->treeHy->selectKey(QStringLiteral("100003")));
    Person p(w);
    p.type(QStringLiteral("tkey4"), QStringLiteral("LS"));
    p.press(Qt::Key_Return);
    EXPECT_EQ(w->treeHy->currentKey(), QStringLiteral("100003"));
    EXPECT_FALSE(w->chkAll->isChecked());
    ASSERT_EQ(w->cxGrid4->totalRowCount(), 1);  // whom 100003 introduced
    EXPECT_EQ(w->cxGrid4->value(0, QStringLiteral("hy_bh")).toString(), QStringLiteral("C001"));
    EXPECT_TRUE(w->panelInfo->text().contains(QStringLiteral("会员级别：金卡")));
    // The member grid beside the tree starts level with it, with the details shown or not.
    EXPECT_EQ(w->cxGrid4->mapTo(w, QPoint()).y(), w->treeHy->mapTo(w, QPoint()).y());
}

}  // namespace

namespace {

TEST_F(HyglTest, TheListPrintsThroughTheShippedMemberReport) {
    // The report file has to be in place first; the second half of the test removes it again to
    // see the print without it.
    Report::installShippedTemplates();
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    Report report;
    w->fillListReport(report);
    const QString text = report.prepare().plainText();
    // The words come from the template and from the members alike. 150.00 is the consumption of
    // the three listed members, 3 x 50; with the walk-in member's 77 it would be 227.00.
    for (const char* shown : {"会员级别", "剩余次数", "优惠方式", "性别", "固定电话", "金卡", "0571-8881",
                              "会员数量：", "会员消费总金额：", "150.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(text.contains(QStringLiteral("无卡客户")));
    // Without the file the report is empty but still shows.
    QFile::remove(QDir(AppPaths::home()).filePath(QStringLiteral("report/hyxx.fr3")));
    ui->modal(QStringLiteral("dlgPrintPreview"), [](QDialog&) { return int(QDialog::Accepted); });
    w->btnPrintClick();
    EXPECT_TRUE(ui->finished());
}

}  // namespace

namespace {

// Labels saved inside the add dialog must reach the list's column captions as soon as the dialog
// closes, together with the new card.
TEST_F(HyglTest, AddingACardReloadsTheListWithTheLabelsSavedInTheIssue) {
    TF_Hygl* w = F_Hygl();
    w->FormActivate();
    ui->modal(QStringLiteral("TF_Hygl_Add"), [this](QDialog& d) {
        auto* add = static_cast<TF_Hygl_Add*>(&d);
        Person p(&d);
        // The label fields are on page 1 and the card fields on page 0, so the test turns to the
        // right page before it types.
        add->form->pageDetail->setCurrentIndex(1);
        p.type(QStringLiteral("edtLabel1"), QStringLiteral("会员QQ"));
        p.type(QStringLiteral("edtLabel2"), QStringLiteral("  "));  // an empty input keeps its label
        // Queued from within the running script, because this message appears while the add dialog
        // is still open.
        ui->enter(QStringLiteral("更新成功！"));
        p.click(QStringLiteral("btnZdySave"));
        EXPECT_EQ(p.shown(QStringLiteral("lblZdy1")), QStringLiteral("会员QQ："));
        // The blank input leaves the old label in place. The dialog shows labels with a closing
        // colon, while the grid captions checked below have none.
        EXPECT_EQ(p.shown(QStringLiteral("lblZdy2")), QStringLiteral("证件类型："));
        add->form->pageDetail->setCurrentIndex(0);
        p.type(QStringLiteral("edtBh"), QStringLiteral("N100"));
        p.type(QStringLiteral("edtName"), QStringLiteral("新会员"));
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person list(w);
    list.click(QStringLiteral("btnAdd"));
    EXPECT_TRUE(ui->finished());
    // The list is newest first, so the added card is on top. value(0) gives an empty string for an
    // empty list, which fails the check without a crash.
    EXPECT_EQ(listed(w).value(0), QStringLiteral("N100"));
    EXPECT_EQ(w->cxGrid1->column(QStringLiteral("hy_email"))->caption, QStringLiteral("会员QQ"));
    EXPECT_EQ(w->cxGrid1->column(QStringLiteral("hy_zjlx"))->caption, QStringLiteral("证件类型"));
}

}  // namespace
