/*
 * Tests the window that takes uses off a member's count cards. Ticks and counts made in the grid
 * are kept in jxc_hycs, and F5 turns the ticked lines that have a count into one sale document of
 * zero value, lowering the lines, the member's total and the stock together. The tests follow that
 * path forwards and back through a cancel, then through refusals that must write nothing, the
 * message to the member and the way in from the counter window. They share the rows of SetUp, so
 * its line ids and the total of 12 uses recur in the expected numbers.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <memory>

#include "core/database/InstallSettings.h"
#include "core/posting/CommCancel.h"
#include "core/state/CommArgs.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "frontdesk/Qtxs.h"
#include "frontdesk/Qtxs_Jc.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "tests/frontdesk/DeskFixture.h"
#include "tests/support/LoopbackPeers.h"
#include "tests/support/OtherDesk.h"

namespace {

// The gold card 200001 holds three count-card lines: 5 uses of the cup, 3 of the tea and 4 more of the
// tea (12 together); the card 200002 holds a ticked line of the cup with 1 use to take.
class Qtxs_JcTest : public DeskFixture {
protected:
    // The order of the inserted rows matters: the tests address the lines by id, with 1 for the
    // cup and 2 and 3 for the two tea lines of card 200001.
    void SetUp() override {
        DeskFixture::SetUp();
        exec(
            "INSERT INTO jxc_hycs (hy_sn, g_sn, hc_rq, hc_cs, hc_sycs, hc_sele, hc_je, hc_note, a_name) "
            "VALUES "
            "('200001', 'G1', '2024-03-01 09:00:00', 5, 0, 0, 100, '洗杯', 'admin'), "
            "('200001', 'G2', '2024-03-01 09:00:00', 3, 0, 0, 60, '', 'admin'), "
            "('200001', 'G2', '2024-03-02 09:00:00', 4, 0, 0, 80, '', 'admin'), "
            "('200002', 'G1', '2024-03-02 09:00:00', 2, 1, 1, 40, '', 'admin')");
        // hy_cs has to equal the sum of the member's hc_cs, here 5 + 3 + 4 = 12 and 2 for the
        // other card, because the tests expect both to fall and rise by the same number.
        exec("UPDATE jxc_hyxx SET hy_cs = 12 WHERE hy_sn = '200001'");
        exec("UPDATE jxc_hyxx SET hy_cs = 2 WHERE hy_sn = '200002'");
    }
    void TearDown() override {
        // The Person was built on the window, so it goes before the base class tears down.
        person.reset();
        DeskFixture::TearDown();
    }
    void open(const QString& member = QStringLiteral("200001")) {
        person.reset();
        // The window takes its member from this global during the opening; it is emptied straight
        // after, so that no later window finds it.
        Comm::argMode = member;
        w = F_Qtxs_Jc();
        w->FormActivate();
        Comm::argMode.clear();
        person = std::make_unique<Person>(w);
    }
    // Ticks the listed line with a click and types its count.
    void tickAndCount(int row, const QString& typed) {
        // A failed ASSERT leaves only this helper, not the test that called it, which then runs on
        // without the count.
        ASSERT_TRUE(person->clickCell("cxGrid1", row, "hc_sele"));
        typeCount(*person, row, typed);
    }
    // The count typed into the line's cell; the grid stores it once the editor has closed.
    static void typeCount(Person& p, int row, const QString& typed) {
        p.typeInCell("cxGrid1", row, "hc_sycs", typed);
        // Runs the event loop for 20 ms. A query of hc_sycs directly after the typing could still
        // find the old count.
        QTest::qWait(20);
    }
    // `line` is the database id, while the grid rows count from 0: row 0 is id 1.
    static int usesLeft(int line) { return count("SELECT hc_cs FROM jxc_hycs WHERE id = ?", {line}); }
    static int sales() { return count("SELECT count(*) FROM jxc_lsxsd"); }

    TF_Qtxs_Jc* w = nullptr;
    std::unique_ptr<Person> person;
};

// Two cups and one tea are taken, three uses in all. The lines go from 5 to 3 and from 3 to 2, the
// member's total from 12 to 9, the stock from 10 to 8 and from 2 to 1.
TEST_F(Qtxs_JcTest, TickedCountsBecomeOneUseDocumentThatMovesStockAndACancelGivesThemBack) {
    open();
    ASSERT_EQ(w->cxGrid1->rowCount(), 3);
    tickAndCount(0, "2");
    tickAndCount(1, "1");
    ASSERT_TRUE(person->clickCell("cxGrid1", 2, "hc_sele"));  // ticked without a count
    person->type("tnote", "周末");
    person->press(Qt::Key_F5);
    EXPECT_FALSE(w->isVisible());

    const QString number = w->lastNumber;
    EXPECT_EQ(number, "XS24032010001");
    const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_lsxsd WHERE gl_djh = ?", {number});
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.integer(0, "pos_zffs"), 6);
    EXPECT_EQ(h.integer(0, "pos_xfcs"), 3);
    EXPECT_EQ(h.text(0, "ls_zt"), "qtxs");
    EXPECT_EQ(h.integer(0, "ls_status"), 1);
    EXPECT_EQ(h.text(0, "ls_note"), "周末");
    EXPECT_EQ(h.text(0, "hy_sn"), "200001");
    EXPECT_DOUBLE_EQ(h.num(0, "ls_sfje"), 0);
    // Three lines were ticked but only two have a count, so the document has two item rows, both
    // without price or total.
    EXPECT_EQ(
        count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = ? AND ls_zje = 0 AND ls_dj = 0", {number}), 2);
    EXPECT_EQ(usesLeft(1), 3);
    EXPECT_EQ(usesLeft(2), 2);
    EXPECT_EQ(usesLeft(3), 4);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycs WHERE hy_sn = '200001' AND hc_sele <> 0"), 0)
        << "the line ticked without a count is unticked too";
    EXPECT_EQ(count("SELECT hy_cs FROM jxc_hyxx WHERE hy_sn = '200001'"), 9);
    EXPECT_EQ(count("SELECT hc_sele FROM jxc_hycs WHERE hy_sn = '200002'"), 1)
        << "another member's tick stays";
    // Card and stock agree: the uses left the default warehouse.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'xs' AND gl_djh = ?", {number}), 2);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 8);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT g_kc FROM jxc_goods WHERE g_sn = 'G1'"), 8);
    // The ledger holds the quantity as a positive 2 although the goods went out.
    EXPECT_DOUBLE_EQ(num("SELECT gl_sl FROM jxc_goodslist WHERE gl_djh = ? AND g_sn = 'G1'", {number}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {number}), 0) << "no money moved";
    EXPECT_EQ(
        count("SELECT count(*) FROM jxc_log WHERE log_note = ?", {"计次卡消费" + number + "，共消费3次"}), 1);

    UiScript ui;
    ui.enter();  // the cancel's confirmation
    EXPECT_TRUE(Comm::CancelSaleAudit(number).done());
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(usesLeft(1), 5);
    // The sum is compared, which leaves open which of the two tea lines gets the use back: 2 + 4 +
    // 1 = 7.
    EXPECT_EQ(usesLeft(2) + usesLeft(3), 7);
    EXPECT_EQ(count("SELECT hy_cs FROM jxc_hyxx WHERE hy_sn = '200001'"), 12);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 10);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), 2);
}

// The line has 3 uses left. A count above that is refused and also resets the stored 2 to 0,
// whereas text that is not a whole number is refused and leaves the stored count alone. The cases
// build on each other: the last expects 3 because the one before stored it.
TEST_F(Qtxs_JcTest, ACountIsStoredAsTypedOnlyWithinTheUsesLeft) {
    open();
    tickAndCount(1, "2");
    const struct {
        const char* typed;
        const char* message;  // empty: none
        int stored;
    } cases[] = {
        {"5", "消费次数大于剩余次数！", 0},
        {"1.5", "本次消费次数必须是0到999的整数！", 0},
        {"3", "", 3},
        {"abc", "本次消费次数必须是0到999的整数！", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        UiScript ui;
        if (*c.message) ui.info(QString::fromUtf8(c.message));
        typeCount(*person, 1, QString::fromLatin1(c.typed));
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(count("SELECT hc_sycs FROM jxc_hycs WHERE id = 2"), c.stored);
    }
    // Leaving keeps the tick and the count for the next opening.
    person->press(Qt::Key_Escape);
    open();
    EXPECT_EQ(w->cxGrid1->value(1, "hc_sele").toInt(), 1);
    EXPECT_EQ(w->cxGrid1->value(1, "hc_sycs").toInt(), 3);
    // An unticked line takes no count.
    person->clickCell("cxGrid1", 0, "hc_sycs");
    // F2 is the edit key of a Qt item view. An editor would take the focus, so focus on the view
    // itself shows that none opened.
    person->press(Qt::Key_F2);
    EXPECT_EQ(person->focus(), static_cast<QWidget*>(w->cxGrid1->view())) << "no editor on an unticked line";
    EXPECT_EQ(count("SELECT COALESCE(hc_sycs, 0) FROM jxc_hycs WHERE id = 1"), 0);
}

TEST_F(Qtxs_JcTest, RefusalsWriteNothing) {
    open();
    {
        SCOPED_TRACE("nothing ticked with a count");
        UiScript ui;
        ui.info(QStringLiteral("请输入本次消费次数！"));
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    // Five is valid when typed, as the line has exactly 5 uses; the next block makes it too many
    // only afterwards.
    tickAndCount(0, "5");
    {
        SCOPED_TRACE("another workplace used two of the five uses meanwhile");
        UiScript ui;
        ui.info(QStringLiteral("消费次数大于剩余次数！"));
        // The confirm has to compare with the row as it is in the database now. The 3 uses found
        // below are 5 less the other workplace's 2, with nothing taken by this window.
        ASSERT_TRUE(MeanwhileOnAnotherConnection({"UPDATE jxc_hycs SET hc_cs = hc_cs - 2 WHERE id = 1"},
                                                 [&] { person->press(Qt::Key_F5); }));
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(usesLeft(1), 3);
    }
    // Makes the typed 5 valid again, so that the next F5 gets past the check and as far as the
    // ledger insert.
    exec("UPDATE jxc_hycs SET hc_cs = 5 WHERE id = 1");
    {
        SCOPED_TRACE("a failure while posting");
        // Makes the insert into the stock ledger fail in the middle of posting. The unchanged
        // uses, documents, total and stock show that no part of the posting stays behind.
        TestDb::RefuseWrites("refuse_ledger", "jxc_goodslist", "INSERT");
        UiScript ui;
        ui.info();  // the database's refusal
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        // The checks before this are EXPECT and not ASSERT, so a failing one cannot skip the
        // removal.
        TestDb::DropRefusal("refuse_ledger", "jxc_goodslist");
        EXPECT_EQ(usesLeft(1), 5);
        EXPECT_EQ(count("SELECT hc_sycs FROM jxc_hycs WHERE id = 1"), 5) << "the count waits for another try";
    }
    // These totals cover all three refusals together.
    EXPECT_EQ(sales(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp"), 0);
    EXPECT_EQ(count("SELECT hy_cs FROM jxc_hyxx WHERE hy_sn = '200001'"), 12);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 10);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Qtxs_JcTest, UsesBeyondTheStockAreAskedOrRefusedAsASaleIs) {
    open();
    tickAndCount(1, "3");  // three teas, two in the warehouse
    const QString shortage = QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G2”");
    {
        SCOPED_TRACE("issuing below zero not allowed");
        // The same shortage gives a plain refusal with "0" and a question with "1". The count is
        // typed once for all three blocks, because neither a refusal nor a no clears it.
        Comm::settings.csKc = "0";
        UiScript ui;
        ui.info(shortage + QStringLiteral("：不能销售！"));
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(sales(), 0);
    }
    Comm::settings.csKc = "1";
    {
        SCOPED_TRACE("allowed, the question answered no");
        UiScript ui;
        ui.ask(false, shortage + QStringLiteral("：销售将会出现负库存，是否继续？"));
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(sales(), 0);
        EXPECT_EQ(usesLeft(2), 3);
        EXPECT_TRUE(w->isVisible());
    }
    {
        SCOPED_TRACE("allowed, the question answered yes");
        UiScript ui;
        ui.ask(true);
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        // Yes posts all three teas: the line goes from 3 to 0 and the stock from 2 to -1.
        EXPECT_EQ(sales(), 1);
        EXPECT_EQ(usesLeft(2), 0);
        EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), -1);
    }
}

TEST_F(Qtxs_JcTest, TheMemberIsToldTheUsesTakenAndLeftTheWalkInNever) {
    // The stub comes first because its port goes into the settings file as the gateway's address.
    SmsGatewayStub stub;
    QSettings(InstallSettings::filePath(), QSettings::IniFormat)
        .setValue(QStringLiteral("SmsGateway/Host"), QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    Comm::smsUser = "shop01";
    Comm::smsPwd = "pw";
    Comm::smsXfnote = QStringLiteral("{hyname}消费{xfje}元，积分{bcjf}。");
    exec("INSERT INTO jxc_hycs (hy_sn, g_sn, hc_cs, hc_sycs, hc_sele) VALUES ('100001', 'G1', 5, 1, 1)");
    const struct {
        const char* member;
        const char* sms;
        // Rows in jxc_smshy after the case, a running total: the walk-in's case expects 1 because
        // it adds none to the message before it.
        int messages;
    } cases[] = {{"200001", "0", 0}, {"200001", "1", 1}, {"100001", "1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " csSms " + c.sms);
        Comm::csSms = QString::fromLatin1(c.sms);
        // Posting unticks the lines, so each case ticks the member's first line again, here in the
        // table and not through the grid, before the window opens.
        exec(
            "UPDATE jxc_hycs SET hc_sele = 1, hc_sycs = 1 WHERE hy_sn = ? AND id = (SELECT MIN(id) FROM "
            "jxc_hycs WHERE hy_sn = ?)",
            {QString::fromLatin1(c.member), QString::fromLatin1(c.member)});
        open(QString::fromLatin1(c.member));
        person->press(Qt::Key_F5);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy"), c.messages);
    }
    EXPECT_EQ(stub.requests().size(), 1u);
    // 10 uses are left and not 11, because the first case took one too, without a message. Amount
    // and points are 0 since a count card use costs nothing.
    EXPECT_EQ(value("SELECT sms_note FROM jxc_smshy"),
              "张三消费0元，积分0。本次消费次数：1，剩余次数：10。【】");
}

TEST_F(Qtxs_JcTest, TheCounterOpensItWithF5ForTheMemberShown) {
    TF_Qtxs* desk = F_Qtxs();
    desk->FormActivate();
    Person counter(desk);
    UiScript ui;
    ui.info(QStringLiteral("请先选择会员，再添加消费！"));
    counter.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());

    counter.type("tbh", "VIP01");
    counter.press(Qt::Key_Return);
    ASSERT_EQ(desk->deskMemberSn, "200001");
    // The handler has to be registered before F5, because the key press returns only when the
    // modal window has closed. It works the window while it is open and hands back its result.
    ui.modal("TF_Qtxs_Jc", [](QDialog& d) {
        auto& jc = static_cast<TF_Qtxs_Jc&>(d);
        EXPECT_EQ(jc.lHybh->text(), "VIP01");
        EXPECT_EQ(jc.cxGrid1->rowCount(), 3);
        Person p(&d);
        EXPECT_TRUE(p.clickCell("cxGrid1", 0, "hc_sele"));
        typeCount(p, 0, "2");
        p.press(Qt::Key_F5);
        return d.result();
    });
    counter.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    ASSERT_EQ(desk->gridXsd->rowCount(), 1) << "the history shows the consumption";
    EXPECT_EQ(desk->gridXsd->shownText(0, "xfcs"), "2");
    // The counter shows the new total without the member being picked again: 12 - 2 = 10.
    EXPECT_EQ(desk->shown.at("hy_cs")->text(), "10");
}

}  // namespace
