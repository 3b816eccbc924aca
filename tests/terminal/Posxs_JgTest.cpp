/*
 * Drives the till's hold and recall of sales through scripted key presses and clicks, and checks
 * the result in the database. A sale's open lines live in jxc_lsxssp; a hold moves them to
 * jxc_posxsd (head) and jxc_posxssp (lines), and a recall moves them back. Tests get a hold either
 * from F8 at the till or from held(), which writes the rows directly. Each expected dialog,
 * message or question is announced to ui before the key that raises it, and ui->finished() then
 * checks the script. The last two tests call the hold code or the list form directly to cover
 * failed writes and two competing tills.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommCombos.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "terminal/PosComm.h"
#include "terminal/PosHold.h"
#include "terminal/PosMainForm.h"
#include "terminal/Posxs_Jg.h"
#include "tests/support/OtherDesk.h"
#include "tests/support/Person.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

// Three goods of the main warehouse (龙井茶 12.5, 玻璃杯 6, 茶盘 30, each with a barcode), the gold card
// 8801 (张三, 10% off) and 8802 (李四); the till on 20 March 2024.
class Posxs_JgTest : public TerminalFixture {
protected:
    void SetUp() override {
        TerminalFixture::SetUp();
        addGoods();
        // The tests scan goods by barcode, so this goods needs one beside the two added below.
        exec("UPDATE jxc_goods SET g_sptm = '6901000000011' WHERE g_sn = '100001'");
        goods("100002", "玻璃杯", "6901000000028", 6);
        goods("100003", "茶盘", "6901000000035", 30);
        // hl_zk is the factor a price is multiplied by, not the percentage taken off: 12.5 * 0.9 =
        // 11.25.
        exec("INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk) VALUES ('100009', '金卡', 0.9)");
        // Both members are in the same group and neither has expired by the till's date. The card
        // numbers share the part 880, which the search test relies on.
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_mobile, hy_tele, hl_sn, hh_sn, hy_status, "
            "hy_dqrq, "
            "hy_jf, hy_zhje, hy_mm) VALUES "
            "('100011', '8801', '张三', '13900001111', '', '100009', '100001', 1, '2099-12-31', 0, 0, ''), "
            "('100012', '8802', '李四', '13900002222', '', '100009', '100001', 1, '2099-12-31', 0, 0, '')");
    }
    static void goods(const char* sn, const char* name, const char* barcode, double price) {
        // Only the name holds Chinese text and is read as UTF-8; the number and barcode are plain
        // ASCII, so Latin-1 is enough.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_sptm, g_sj, g_kc, g_jy) VALUES (?, ?, '', ?, ?, "
            "50, 0)",
            {QString::fromLatin1(sn), QString::fromUtf8(name), QString::fromLatin1(barcode), price});
        // The stock per warehouse is a row of its own, kept at the same 50 as the goods row.
        exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) VALUES (?, '100001', 50, 50, 2)",
             {QString::fromLatin1(sn)});
    }
    // A hold as the till leaves it: head and one line per goods, each at its price, quantity 1.
    static void held(const QString& number, const QString& member, const QString& day, const QString& op,
                     const QStringList& goods) {
        // The note 'gd' is the mark that F8 writes too, as the first test checks. The totals stay
        // 0 here, unlike in a hold made by the till.
        exec(
            "INSERT INTO jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_yfje, pos_sfje, pos_note, a_name, u_sn, "
            "ck_sn) VALUES (?, ?, ?, 0, 0, 'gd', ?, '100001', '100001')",
            {number, member, day, op});
        // Price and amount are copied from the goods row as it is now. A goods number missing from
        // jxc_goods would insert no line and raise no error, so add the goods first.
        for (const QString& g : goods)
            exec(
                "INSERT INTO jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, a_name, "
                "pos_cbj, pos_zcb, pos_lsj, t_zp) SELECT ?, g_sn, g_sj, 1, g_sj, 1, g_sj, ?, 2, 2, 0, '' "
                "FROM jxc_goods WHERE g_sn = ?",
                {number, op, g});
    }
    // The working lines under `number` as "cashier goods quantity price discount amount".
    static QStringList working(const QString& number) {
        // Ordering by id gives the lines in the order they were written, so the tests can compare
        // whole lists.
        const DBO::Rows r = DBO::OpenSelectSql(
            "SELECT a_name, g_sn, ls_sl, ls_dj, ls_dzl, ls_zje FROM jxc_lsxssp WHERE gl_djh = ? ORDER BY id",
            {number});
        QStringList out;
        // QString::arg writes a double without trailing zeros, so a line reads "admin 100001 1 20
        // 0.9 18" and not 18.00.
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(r.text(i, "a_name"), r.text(i, "g_sn"))
                       .arg(r.num(i, "ls_sl"))
                       .arg(r.num(i, "ls_dj"))
                       .arg(r.num(i, "ls_dzl"))
                       .arg(r.num(i, "ls_zje"));
        return out;
    }
    static QStringList column(SqlRowModel* m, const char* field) {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, QLatin1String(field));
        return out;
    }
    static int holdRows(const QString& number) {
        // Heads and lines are added up so that a leftover in either table shows: a hold of two
        // goods counts 3, and 0 means that both parts are gone.
        return count("SELECT COUNT(*) FROM jxc_posxsd WHERE gl_djh = ?", {number}) +
               count("SELECT COUNT(*) FROM jxc_posxssp WHERE gl_djh = ?", {number});
    }
};

// Takes one sale through the whole circle: sold to a member, held, recalled after a price change.
// The discount has to survive the hold while the price does not.
TEST_F(Posxs_JgTest, F8HoldsTheSaleAndF9RecallsItForItsMemberAtTodaysPrices) {
    TF_PosMainForm* w = till();
    const QString number = w->currentSaleNo;
    Person p(w);
    p.type("hy_bh", "8801");
    p.press(Qt::Key_Return);
    p.click("tbh");
    for (const char* code : {"6901000000011", "6901000000028", "6901000000035"}) p.scan(code);
    // 11.25 + 5.4 + 27, each price times 0.9. The test stops here on a mismatch because the later
    // sums build on this one.
    ASSERT_EQ(w->hjje->text(), "43.65");

    ui->info("挂单成功！");
    p.press(Qt::Key_F8);
    EXPECT_TRUE(ui->finished());
    // No open line is left under any number: the hold moves the lines instead of copying them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_posxssp WHERE gl_djh = ? AND a_name = 'admin'", {number}), 3);
    // The filter on pos_dzl is part of the check: a line held without its discount would drop out
    // and make the sum too small.
    EXPECT_DOUBLE_EQ(num("SELECT SUM(pos_zje) FROM jxc_posxssp WHERE gl_djh = ? AND pos_dzl = 0.9", {number}),
                     43.65);
    const DBO::Rows head = DBO::OpenSelectSql("SELECT * FROM jxc_posxsd WHERE gl_djh = ?", {number});
    ASSERT_EQ(head.count(), 1);
    EXPECT_EQ(head.text(0, "hy_sn"), "100011");
    EXPECT_EQ(head.text(0, "pos_xsrq"), "2024-03-20");
    // The amount due is kept with the hold, while the amount received is 0 because nobody has paid
    // yet.
    EXPECT_DOUBLE_EQ(head.num(0, "pos_yfje"), 43.65);
    EXPECT_DOUBLE_EQ(head.num(0, "pos_sfje"), 0);
    EXPECT_EQ(head.text(0, "pos_note"), "gd");
    EXPECT_EQ(head.text(0, "a_name"), "admin");
    EXPECT_EQ(head.text(0, "u_sn"), Comm::CxComboKey(w->comUser, w->comUser->currentIndex()));
    EXPECT_EQ(head.text(0, "ck_sn"), "100001");
    // NULL rather than 0: no payment has been entered for a held sale.
    EXPECT_TRUE(head.value(0, "pos_xj").isNull());
    // The held number stays reserved: the next sale takes the following one and starts for walk-in.
    EXPECT_EQ(w->currentSaleNo, "XS24032010002");
    EXPECT_EQ(w->hy_bh->text(), "");

    // Recall takes the goods' prices of now.
    exec("UPDATE jxc_goods SET g_sj = 20 WHERE g_sn = '100001'");
    // The callback runs inside the F9 press further down, while the list is open. It captures by
    // reference, which works because the locals outlive that key press.
    ui->modal("TF_Posxs_Jg", [&](QDialog& d) {
        auto* jg = static_cast<TF_Posxs_Jg*>(&d);
        EXPECT_EQ(column(jg->pageModel(0), "gl_djh"), QStringList{number});
        EXPECT_EQ(column(jg->pageModel(0), "hyname"), QStringList{"张三"});
        EXPECT_EQ(jg->pageLinesCaption(0)->text(), "单据 " + number + " 的详细信息");
        EXPECT_EQ(column(jg->pageLinesModel(0), "g_name"), (QStringList{"龙井茶", "玻璃杯", "茶盘"}));
        Person s(&d);
        s.press(Qt::Key_F5);
        return d.result();
    });
    p.press(Qt::Key_F9);
    EXPECT_TRUE(ui->finished());
    // Head and lines must both go, or the same sale could be recalled again.
    EXPECT_EQ(holdRows(number), 0);
    // The sale goes back to its own number and gives up the following one that the till was
    // showing.
    EXPECT_EQ(w->currentSaleNo, number);
    EXPECT_EQ(w->hy_bh->text(), "8801");
    EXPECT_EQ(w->currentMemberSn, "100011");
    // Only the first line changes: 20 * 0.9 = 18 in place of 11.25. The total becomes 18 + 5.4 +
    // 27 = 50.4.
    EXPECT_EQ(working(number), (QStringList{"admin 100001 1 20 0.9 18", "admin 100002 1 6 0.9 5.4",
                                            "admin 100003 1 30 0.9 27"}));
    EXPECT_EQ(w->hjje->text(), "50.4");
    EXPECT_EQ(w->Q_Posxs->rowCount(), 3);

    // A till with lines does not recall.
    ui->info("系统处于销售状态，不能解挂！");
    p.press(Qt::Key_F9);
    EXPECT_TRUE(ui->finished());
}

// Covers the other way in, by menu and button instead of F9 and F5, and a hold that belongs to
// someone else.
TEST_F(Posxs_JgTest, AnotherCashiersWalkInHoldMovesWholeUnderTheRecallingCashier) {
    held("XS24032010007", "100001", "2024-03-20", QStringLiteral("小李"), {"100001", "100002"});
    TF_PosMainForm* w = till();
    ui->modal("TF_Posxs_Jg", [](QDialog& d) {
        Person s(&d);
        s.click("btnSave");
        return d.result();
    });
    w->findChild<QAction*>("miXtgnJg")->trigger();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(holdRows("XS24032010007"), 0);
    // The cashier's name changes from 小李 to admin on every line. The walk-in customer has no
    // discount, so the factor is 1 and the total is 12.5 + 6 = 18.5.
    EXPECT_EQ(working("XS24032010007"), (QStringList{"admin 100001 1 12.5 1 12.5", "admin 100002 1 6 1 6"}));
    EXPECT_EQ(w->currentMemberSn, "100001");
    EXPECT_EQ(w->Q_Posxs->rowCount(), 2);
    EXPECT_EQ(w->hjje->text(), "18.5");
}

TEST_F(Posxs_JgTest, TheListFindsHoldsByPartOfNameOrCardWithinThePeriod) {
    held("XS24032010001", "100011", "2024-03-20", "admin", {"100001"});
    held("XS24032010002", "100012", "2024-03-20", QStringLiteral("小李"), {"100002"});
    held("XS24032010003", "999999", "2024-03-20", "admin", {"100003"});  // its member is gone
    held("XS24031910001", "100011", "2024-03-19", "admin", {"100001"});
    TF_Posxs_Jg* jg = F_Posxs_Jg();
    // The form is not opened through the till here, so the test runs its activation itself. The
    // period then covers just the till's day, which is why the hold of 19 March is missing from
    // the first results.
    jg->FormActivate();
    Person p(jg);
    // An empty key lists the whole period. A key may match in the name (张) or in the card number
    // (880), and one without a match must empty the list, not leave the previous result standing.
    const std::pair<const char*, QStringList> cases[] = {
        {"", {"XS24032010001", "XS24032010002", "XS24032010003"}},
        {"张", {"XS24032010001"}},
        {"880", {"XS24032010001", "XS24032010002"}},
        {"'02%", {"XS24032010002"}},  // the reserved characters never arrive: 02 of card 8802
        {"王", {}},
    };
    for (const auto& [key, numbers] : cases) {
        SCOPED_TRACE(key);
        p.type("tkey", QString::fromUtf8(key));
        p.press(Qt::Key_Return);
        EXPECT_EQ(column(jg->pageModel(0), "gl_djh"), numbers);
    }
    EXPECT_EQ(p.shown("tkey"), "王");
    // The last key found no hold, so the lines of the hold shown before must be cleared too.
    EXPECT_EQ(jg->pageLinesModel(0)->rowCount(), 0);
    p.type("tkey", "");
    p.press(Qt::Key_F2);
    // F2 searches like Enter. The hold whose member no longer exists stays listed, with an empty
    // name, so a join that needs the member row would lose it.
    EXPECT_EQ(column(jg->pageModel(0), "hyname"), (QStringList{"张三", "李四", ""}));
    EXPECT_EQ(jg->pageGrid(0)->footerText("gl_djh"), "记录数：3");
    p.type("tdate1", "2024-03-19");
    p.tab();
    p.click("btnSearch2");
    // The three holds of the 20th plus the one of the 19th, now that the period starts a day
    // earlier.
    EXPECT_EQ(jg->pageModel(0)->rowCount(), 4);
}

TEST_F(Posxs_JgTest, F3DeletesTheChosenHoldAfterYes) {
    held("XS24032010001", "100011", "2024-03-20", "admin", {"100001", "100002"});
    held("XS24032010002", "100012", "2024-03-20", "admin", {"100003"});
    TF_Posxs_Jg* jg = F_Posxs_Jg();
    jg->FormActivate();
    Person p(jg);
    // Row 1 is the second hold. The test must stop if the click fails, since F3 would then act on
    // a different row.
    ASSERT_TRUE(p.clickCell("cxGrid1", 1, "gl_djh"));
    // The answers are used in this order: the first F3 gets No and must delete nothing, the second
    // gets Yes.
    ui->ask(false, "您确定要删除单据信息吗！").ask(true, "您确定要删除单据信息吗！");
    p.press(Qt::Key_F3);
    // One head and one line, both untouched.
    EXPECT_EQ(holdRows("XS24032010002"), 2);
    p.press(Qt::Key_F3);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(holdRows("XS24032010002"), 0);
    // The other hold keeps its head and two lines, so the deletion is limited to the chosen
    // number.
    EXPECT_EQ(holdRows("XS24032010001"), 3);
    EXPECT_EQ(column(jg->pageModel(0), "gl_djh"), QStringList{"XS24032010001"});
    // After the deletion the lines shown are those of the remaining hold.
    EXPECT_EQ(jg->pageLinesModel(0)->rowCount(), 2);
}

TEST_F(Posxs_JgTest, PrintPreviewsTheListOrTheChosenHoldsLines) {
    // The report layouts have to be in place before a print menu item is used.
    Report::installShippedTemplates();
    held("XS24032010001", "100011", "2024-03-20", "admin", {"100001", "100002"});
    held("XS24032010002", "100012", "2024-03-20", "admin", {"100003"});
    TF_Posxs_Jg* jg = F_Posxs_Jg();
    jg->FormActivate();
    // The summary lists both holds; the detail the first hold's two lines, not the other's.
    const std::tuple<const char*, const char*, const char*> items[] = {{"miHzb", "李四", "POS挂单汇总表"},
                                                                       {"miMxb", "玻璃杯", "POS挂单明细表"}};
    for (const auto& [item, shown, title] : items) {
        SCOPED_TRACE(item);
        ui->modal("dlgPrintPreview", [](QDialog&) { return 0; });
        jg->printMenu->findChild<QAction*>(QLatin1String(item))->trigger();
        EXPECT_TRUE(ui->finished());
        // Two in both cases, for different reasons: the summary has a line per hold, the detail a
        // line per goods of the first hold.
        EXPECT_EQ(jg->report().lines().count(), 2);
        const QString text = jg->report().prepare().plainText();
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(title)));
        EXPECT_TRUE(text.contains("2024-03-20 至 2024-03-20"));
        // This goods is only in the second hold. The summary names no goods, and the detail must
        // not mix in another hold's lines.
        EXPECT_FALSE(text.contains("茶盘"));
    }
}

// Hold and recall each touch several tables. A write refused halfway must undo the earlier ones,
// or lines would be lost or exist twice.
TEST_F(Posxs_JgTest, AFailedWriteLeavesTheSaleWhereItWas) {
    TF_PosMainForm* w = till();
    const QString number = w->currentSaleNo;
    // An open line written directly, 2 * 12.5 = 25, so the hold code is tested without the till
    // window.
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, a_name) VALUES "
        "(?, '100001', 12.5, 2, 25, 1, 'admin')",
        {number});
    PosHold::Head head;
    head.number = number;
    head.cashier = "admin";
    head.day = "2024-03-20";
    // The hold's head cannot be written: the lines stay open.
    TestDb::RefuseWrites("no_head", "jxc_posxsd", "INSERT");
    EXPECT_ANY_THROW(PosHold::Hold(head));
    TestDb::DropRefusal("no_head", "jxc_posxsd");
    EXPECT_EQ(working(number).size(), 1);
    EXPECT_EQ(holdRows(number), 0);

    // The same head is used again: the failed attempt must not have left rows that block a second
    // one.
    ASSERT_TRUE(PosHold::Hold(head));
    // The hold cannot be removed: it stays held and nothing is open.
    TestDb::RefuseWrites("no_delete", "jxc_posxsd", "DELETE");
    EXPECT_ANY_THROW(PosHold::Recall(number, "admin"));
    TestDb::DropRefusal("no_delete", "jxc_posxsd");
    // Recall had to take back any open lines it wrote before the delete was refused; otherwise the
    // sale would be both open and held.
    EXPECT_TRUE(working(number).isEmpty());
    EXPECT_EQ(holdRows(number), 2);
}

TEST_F(Posxs_JgTest, OfTwoTillsRecallingOneHoldTheSecondOnlyReloads) {
    held("XS24032010005", "100001", "2024-03-20", "admin", {"100001", "100002"});
    TF_Posxs_Jg* jg = F_Posxs_Jg();
    jg->FormActivate();
    ASSERT_EQ(jg->pageModel(0)->rowCount(), 1);
    // The other till takes the hold for its cashier while this one recalls it.
    const bool done = MeanwhileOnAnotherConnection(
        {"INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, a_name) SELECT gl_djh, g_sn, "
         "pos_dj, pos_sl, pos_zje, pos_dzl, 'other' FROM jxc_posxssp WHERE gl_djh = 'XS24032010005'",
         "DELETE FROM jxc_posxssp WHERE gl_djh = 'XS24032010005'",
         "DELETE FROM jxc_posxsd WHERE gl_djh = 'XS24032010005'"},
        [&] { jg->btnSaveClick(); });
    ASSERT_TRUE(done);
    // An empty number means that nothing was recalled here; the list is reloaded and no longer
    // shows the hold.
    EXPECT_TRUE(jg->recalledNumber.isEmpty());
    EXPECT_EQ(jg->pageModel(0)->rowCount(), 0);
    // One set of lines, still under the other cashier: the late recall neither doubled them nor
    // took them over.
    EXPECT_EQ(working("XS24032010005"), (QStringList{"other 100001 1 12.5 1 12.5", "other 100002 1 6 1 6"}));
}

}  // namespace
