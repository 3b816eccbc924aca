/*
 * Tests the counter window as an operator uses it: typed cards, function keys, button clicks and
 * the dialogs they open. The fixture pins the clock, inserts the members, opens the window and
 * wraps it in a Person that types and presses; UiScript holds the answers to dialogs and is filled
 * before the key that raises them. Checks read the window's fields and grids, the database and the
 * shared Comm arguments, which must be given back after a dialog closes. The receipt tests extend
 * the same fixture with one sale, the print templates and a capture of print jobs.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSession.h"
#include "core/state/CommState.h"
#include "frontdesk/FrontDesk.h"
#include "frontdesk/Qtxs.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Posxs_HyPwd.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// A counter on 20 March 2024: members whose cards expired yesterday, expire today, never expire, one
// disabled, one with a hashed password and one with a password stored before hashing.
class QtxsTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Expiry is judged against this day: with 20 March, an end date of 2024-03-19 is refused
        // and 2024-03-20 still passes.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        // The hash is computed at run time and bound to the one placeholder, VIP05's password;
        // VIP06 keeps its password as plain text.
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_tele, hy_mobile, hl_sn, hh_sn, "
            "hy_status, "
            "hy_dqrq, hy_mm, hy_jf, hy_zhje, hy_zje, hy_note) VALUES "
            "('200001', 'VIP01', '张三', 'ZS', '0571-1', '13900000001', '100001', '100001', 1, '', '', 120, "
            "50, "
            "300, '老顾客'), "
            "('200002', 'VIP02', '李四', 'LS', '', '13900000002', '100001', '100001', 1, '2024-03-19', '', "
            "0, "
            "0, 0, ''), "
            "('200003', 'VIP03', '王五', 'WW', '', '13900000003', '100001', '100001', 1, '2024-03-20', '', "
            "0, "
            "0, 0, ''), "
            "('200004', 'VIP04', '赵六', 'ZL', '', '13900000004', '100001', '100001', 0, NULL, '', 0, 0, 0, "
            "''), "
            "('200005', 'VIP05', '钱七', 'QQ', '', '13900000005', '100001', '100001', 1, '', ?, 0, 0, 0, "
            "''), "
            "('200006', 'VIP06', '孙八', 'SB', '', '13900000006', '100001', '100001', 1, '', '1234', 0, 0, "
            "0, "
            "'')",
            {Comm::HashPassword(QStringLiteral("8888"))});
        w = F_Qtxs();
        w->FormActivate();
        person = std::make_unique<Person>(w);
    }
    void TearDown() override {
        // Person works on the window, so it is released before the base fixture is torn down.
        person.reset();
        KitFixture::TearDown();
    }
    QString shown(const char* column) const { return w->shown.at(QString::fromLatin1(column))->text(); }
    // Return looks the text up as a card, while typing alone only opens the member list; the two
    // ways in differ in what they accept and in whether they ask for a password.
    void typeCard(const QString& card) {
        person->type("tbh", card);
        person->press(Qt::Key_Return);
    }
    // Picks the one member the typed text leaves in the list, answering the password dialog with
    // `password` (null: the dialog must not come; empty text: cancel).
    void pickFromList(const QString& search, const QString& password) {
        // No Return here: the list opens from typing, and F5 then takes its row.
        person->type("tbh", search);
        ASSERT_TRUE(w->RzPanel_Hy->isVisible());
        // An ASSERT in a helper leaves only the helper; the calling test carries on with its own
        // checks.
        ASSERT_EQ(w->RzPanel_Hy->grid->rowCount(), 1);
        // Null and empty differ here: QString() means that no dialog is expected,
        // QStringLiteral("") means that it comes and is cancelled with Esc.
        if (!password.isNull())
            ui->modal("TF_Posxs_HyPwd", [password](QDialog& d) {
                Person p(&d);
                EXPECT_EQ(p.shown("tpwd"), QString());
                if (password.isEmpty()) {
                    p.press(Qt::Key_Escape);
                } else {
                    p.type("tpwd", password);
                    p.press(Qt::Key_F5);
                }
                return d.result();
            });
        // The password dialog runs inside this key press, which is why its answer is scripted
        // above.
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui->finished());
    }

    TF_Qtxs* w = nullptr;
    std::unique_ptr<Person> person;
};

TEST_F(QtxsTest, CardLookupFindsWalkInAndUnexpiredCardsAndRefusesExpiredOnes) {
    // Blank text, the Home key and card 0000 lead to the walk-in member 100001. A disabled card is
    // still found but shows "不可用", spaces around a card are dropped, and a mobile number is
    // refused because Return looks for cards.
    const struct {
        const char* typed;   // "HOME": the Home key
        const char* member;  // empty: refused
        const char* status;
    } cases[] = {
        {"", "100001", "可用"},        {"HOME", "100001", "可用"},
        {"0000", "100001", "可用"},    {"VIP02", "", ""},
        {"VIP03", "200003", "可用"},   {"VIP01", "200001", "可用"},
        {"VIP04", "200004", "不可用"}, {" VIP01 ", "200001", "可用"},
        {"13900000001", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing first keeps the previous case's member from passing as this case's result; a
        // refused card must leave the member empty.
        w->btnClearClick();
        if (!*c.member) ui->info(QStringLiteral("会员不存在，请重新查询！"));
        if (QLatin1String(c.typed) == QLatin1String("HOME")) {
            // VIP01 alone would give 200001, so getting 100001 shows that Home ignores what was
            // typed.
            person->type("tbh", QStringLiteral("VIP01"));
            person->press(Qt::Key_Home);
        } else {
            typeCard(QString::fromUtf8(c.typed));
        }
        EXPECT_TRUE(ui->finished());
        EXPECT_EQ(w->deskMemberSn, QString::fromLatin1(c.member));
        EXPECT_EQ(shown("hy_status"), QString::fromUtf8(c.status));
        EXPECT_EQ(person->shown("tbh"), QString()) << "the card field is emptied either way";
        EXPECT_FALSE(w->deskPasswordChecked);
    }
    // A NULL expiry never expires either.
    exec("UPDATE jxc_hyxx SET hy_dqrq = NULL WHERE hy_sn = '200002'");
    // The same card was refused in the table above with its end date of 2024-03-19.
    typeCard(QStringLiteral("VIP02"));
    EXPECT_EQ(w->deskMemberSn, QStringLiteral("200002"));
}

TEST_F(QtxsTest, AShownMemberCarriesDataCountsAndTheCustomCaptions) {
    // The fixture has already activated the window, so the renamed caption shows up only after the
    // second FormActivate below. The window adds the colon itself.
    exec("UPDATE jxc_hyzdy SET hz_name = '微信号' WHERE hz_sn = '100001'");
    // One counter sale and one terminal sale: the visit count takes both and gives 2, although
    // pos_xfcs is 0 in each, while the history lists just the 'qtxs' one.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, ls_xsrq, ls_sfje, ls_zt, pos_xfcs) VALUES "
        "('XS1', '200001', '2024-03-01', 10, 'qtxs', 0), ('XS2', '200001', '2024-03-02', 20, 'pos', 0)");
    w->FormActivate();
    typeCard(QStringLiteral("VIP01"));
    EXPECT_EQ(shown("hy_name"), QStringLiteral("张三"));
    EXPECT_EQ(shown("hy_jf"), QStringLiteral("120"));
    EXPECT_EQ(shown("hy_zhje"), QStringLiteral("50.00"));
    EXPECT_EQ(shown("xfcs"), QStringLiteral("2")) << "every channel's sales count";
    EXPECT_EQ(w->customCaptions[0]->text(), QStringLiteral("微信号："));
    EXPECT_EQ(w->memNote->toPlainText(), QStringLiteral("老顾客"));
    EXPECT_EQ(w->Q_Qtxsd->rowCount(), 1) << "only counter sales are history";

    person->press(Qt::Key_F3);
    EXPECT_TRUE(w->deskMemberSn.isEmpty());
    EXPECT_EQ(shown("hy_name"), QString());
    // Clearing closes the history query instead of leaving it open with no rows.
    EXPECT_FALSE(w->Q_Qtxsd->isOpen());
}

TEST_F(QtxsTest, TheListHidesDisabledAndExpiredCardsAndNeverReadsPasswords) {
    // All six inserted members have a mobile number starting with 139; the expired VIP02 and the
    // disabled VIP04 drop out, which leaves four cards.
    person->type("tbh", QStringLiteral("139"));
    QStringList cards;
    for (int r = 0; r < w->RzPanel_Hy->grid->rowCount(); ++r)
        cards << w->RzPanel_Hy->grid->value(r, QStringLiteral("hy_bh")).toString();
    EXPECT_EQ(cards, QStringList({"VIP01", "VIP03", "VIP05", "VIP06"}));
    // The password column must be missing from the model itself, not merely hidden in the grid.
    for (const QString& field : w->RzPanel_Hy->grid->model()->fields())
        EXPECT_NE(field, QStringLiteral("hy_mm"));
    // The panel's Esc hides it and leaves the window open.
    person->press(Qt::Key_Escape);
    EXPECT_FALSE(w->RzPanel_Hy->isVisible());
    EXPECT_TRUE(w->isVisible());

    // Searched by short code, number and name as well.
    for (const char* key : {"ww", "200003", "王五"}) {
        // Lower-case "ww" finds the short code WW, so letter case does not matter.
        person->type("tbh", QString::fromUtf8(key));
        EXPECT_EQ(w->RzPanel_Hy->grid->rowCount(), 1) << key;
    }
    // A member without a password is taken at once.
    pickFromList(QStringLiteral("王五"), QString());
    EXPECT_EQ(w->deskMemberSn, QStringLiteral("200003"));
    EXPECT_FALSE(w->RzPanel_Hy->isVisible());
}

TEST_F(QtxsTest, AListPickAsksThePasswordOfAMemberWhoHasOne) {
    // A member is shown beforehand so that the cancelled pick has something to clear.
    typeCard(QStringLiteral("VIP01"));
    // Cancelled: no member stays shown.
    pickFromList(QStringLiteral("钱七"), QStringLiteral(""));
    EXPECT_TRUE(w->deskMemberSn.isEmpty());
    EXPECT_EQ(shown("hy_name"), QString());

    // A wrong password keeps the dialog open for another try.
    person->type("tbh", QStringLiteral("钱七"));
    // The message scripted after this dialog appears while the dialog is open: 1111 raises it, the
    // dialog stays, and 8888 then closes it with the member accepted.
    ui->modal("TF_Posxs_HyPwd", [](QDialog& d) {
        Person p(&d);
        EXPECT_EQ(p.shown("lHybh"), QStringLiteral("VIP05"));
        EXPECT_EQ(p.shown("lHyname"), QStringLiteral("钱七"));
        p.type("tpwd", QStringLiteral("1111"));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        p.type("tpwd", QStringLiteral("8888"));
        p.press(Qt::Key_F5);
        return d.result();
    });
    ui->info(QStringLiteral("会员不存在，请重新输入！"));
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w->deskMemberSn, QStringLiteral("200005"));
    EXPECT_TRUE(w->deskPasswordChecked);
    EXPECT_TRUE(Comm::argDocKind.isEmpty()) << "the slot is given back";

    // A password stored before hashing still opens its card; typing the card asks nothing.
    pickFromList(QStringLiteral("孙八"), QStringLiteral("1234"));
    EXPECT_EQ(w->deskMemberSn, QStringLiteral("200006"));
    EXPECT_TRUE(w->deskPasswordChecked);
    // VIP05 has a password too, yet the card lookup does not ask for it, and it resets the checked
    // flag that the list pick had just set.
    typeCard(QStringLiteral("VIP05"));
    EXPECT_EQ(w->deskMemberSn, QStringLiteral("200005"));
    EXPECT_FALSE(w->deskPasswordChecked);
}

TEST_F(QtxsTest, ThePasswordDialogRefusesADisabledMemberAndAnswersTheRecordId) {
    // 200006 is disabled so that even its correct password, 1234, is refused.
    exec("UPDATE jxc_hyxx SET hy_status = 0 WHERE hy_sn = '200006'");
    const QString id = value("SELECT id FROM jxc_hyxx WHERE hy_sn = '200005'");
    // The answer is the record's id, not the member number. Empty input ends the dialog without a
    // message and with an empty answer, and spaces around a password are ignored.
    const struct {
        const char* sn;
        const char* typed;
        bool refused;  // the message comes, then Esc
        const char* answer;
    } cases[] = {{"200005", "8888", false, "id"},
                 {"200006", "1234", true, ""},
                 {"200005", "", false, ""},
                 {"200005", " 8888 ", false, "id"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ui->modal("TF_Posxs_HyPwd", [&c](QDialog& d) {
            Person p(&d);
            p.type("tpwd", QString::fromLatin1(c.typed));
            p.press(Qt::Key_F5);
            if (c.refused) p.press(Qt::Key_Escape);
            return d.result();
        });
        if (c.refused) ui->info(QStringLiteral("会员不存在，请重新输入！"));
        // Ask returns only after the dialog has closed, so the dialog's answers and any refusal
        // message have to be scripted first.
        const QString answer = MemberPassword::Ask(QString::fromLatin1(c.sn), "VIP", QStringLiteral("某人"));
        EXPECT_TRUE(ui->finished());
        EXPECT_EQ(answer, *c.answer ? id : QString());
    }
}

TEST_F(QtxsTest, ButtonsFollowTheirRightsAndTheirKeysDoNothingWithout) {
    const QString none(60, QLatin1Char('0'));
    // Positions count from 1, so grant({6}) puts a '1' at index 5 of a string of sixty zeros.
    auto grant = [&none](std::initializer_list<int> positions) {
        QString flags = none;
        for (int p : positions) flags[p - 1] = QLatin1Char('1');
        return flags;
    };
    // Position 6 of xsgl is the right that the counter's own menu row names; the other granted
    // positions decide which top bar buttons are enabled.
    exec(
        "INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) VALUES "
        "('100002', '收银', ?, ?, ?, ?, ?, ?, ?)",
        {grant({1}), grant({6}), grant({}), none, grant({5}), none, grant({3})});
    Comm::roleSn = QStringLiteral("100002");
    // The buttons were set for the fixture's role when the window first opened; activating again
    // applies the new role.
    w->FormActivate();
    const std::pair<QPushButton*, bool> buttons[] = {{w->btnCgjh, true},  {w->btnHygl, false},
                                                     {w->btnHyksz, true}, {w->btnTh, false},
                                                     {w->btnXstj, true},  {w->btnKccx, false}};
    for (const auto& [button, enabled] : buttons)
        EXPECT_EQ(button->isEnabled(), enabled) << button->objectName().toStdString();
    // F6 on the history page: the return needs its right (and its window); nothing opens, nothing is asked.
    typeCard(QStringLiteral("VIP01"));
    person->press(Qt::Key_F6);
    EXPECT_TRUE(ui->finished());
    // A right taken away while the window is open: the enabled button opens nothing.
    exec("UPDATE jxc_role SET cggl = ? WHERE r_sn = '100002'", {none});
    person->click("btnCgjh");
    EXPECT_TRUE(ui->finished());
}

TEST_F(QtxsTest, HistoryListsCounterSalesBeforeReturnsEachNewestFirstWithTheirLines) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name) VALUES ('G1', '龙井', '盒', '250克'), ('G2', "
        "'滇红', '袋', '')");
    // The terminal sale of the 16th and the other member's sale of the 17th would sort first among
    // the sales if they were wrongly included.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, ls_xsrq, ls_sfje, ls_zt, pos_xfcs, ls_note) VALUES "
        "('XS24031010001', '200001', '2024-03-10 09:00:00', 30, 'qtxs', 0, '早'), "
        "('XS24031510001', '200001', '2024-03-15 09:00:00', 45, 'qtxs', 1, ''), "
        "('XS24031610001', '200001', '2024-03-16 09:00:00', 99, 'pos', 0, ''), "
        "('XS24031710001', '200002', '2024-03-17 09:00:00', 10, 'qtxs', 0, '')");
    // The return of the 18th is newer than both counter sales but still has to come after them.
    exec(
        "INSERT INTO jxc_xsthd (gl_djh, hy_sn, th_xsrq, th_sfje, th_zt, th_note) VALUES "
        "('XT24031810001', '200001', '2024-03-18 09:00:00', 15, 'qtxs', ''), "
        "('XT24031210001', '200001', '2024-03-12 09:00:00', 5, 'qtxs', '')");
    // G2 is stored before G1, so showing 滇红 first proves entry order rather than order by goods
    // number.
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_zje, a_name) VALUES "
        "('XS24031510001', 'G2', 15, 1, 1, 15, 'admin'), ('XS24031510001', 'G1', 30, 1, 1, 30, 'admin')");
    exec(
        "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_zje, a_name) VALUES "
        "('XT24031810001', 'G1', 15, 1, 1, 15, 'admin')");
    typeCard(QStringLiteral("VIP01"));
    QStringList order;
    for (int r = 0; r < w->gridXsd->rowCount(); ++r) order << w->gridXsd->value(r, "gl_djh").toString();
    EXPECT_EQ(order, QStringList({"XS24031510001", "XS24031010001", "XT24031810001", "XT24031210001"}));
    // The first row's lines in entry order; a click on a return shows the return's lines.
    ASSERT_EQ(w->gridXssp->rowCount(), 2);
    EXPECT_EQ(w->gridXssp->value(0, "g_name").toString(), QStringLiteral("滇红"));
    // Row 2 is the first return, after the two sales; the lines grid then fills from the return
    // tables under the same field names, so th_zje is read as zje.
    ASSERT_TRUE(person->clickCell("gridXsd", 2, "gl_djh"));
    ASSERT_EQ(w->gridXssp->rowCount(), 1);
    EXPECT_EQ(w->gridXssp->value(0, "g_name").toString(), QStringLiteral("龙井"));
    EXPECT_DOUBLE_EQ(w->gridXssp->value(0, "zje").toDouble(), 15);
    // A member without history closes the lines.
    typeCard(QStringLiteral("VIP03"));
    EXPECT_EQ(w->gridXsd->rowCount(), 0);
    EXPECT_FALSE(w->Q_Qtxssp->isOpen());
}

TEST_F(QtxsTest, TheRemarkIsSavedAndTheTopUpLooksTheMemberUpAgain) {
    // The fixture opens the window with no member chosen, which makes the save on the remark page
    // refuse.
    ui->info(QStringLiteral("请先选择会员！"));
    w->cxPage->setCurrentIndex(2);
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());

    typeCard(QStringLiteral("VIP01"));
    w->cxPage->setCurrentIndex(2);
    // The remark is trimmed, and both straight quotes are stored as the same curly character ‘.
    person->type("memNote", QStringLiteral("  爱喝'绿茶'  "));
    ui->info(QStringLiteral("信息更新成功！"));
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(text("SELECT hy_note FROM jxc_hyxx WHERE hy_sn = '200001'"), QStringLiteral("爱喝‘绿茶‘"));
    // Longer than its column: refused, the saved remark kept.
    person->type("memNote", QString(201, QChar(0x8336)));
    ui->info(QStringLiteral("会员备注最多200个字，请删减后再保存！"));
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(text("SELECT hy_note FROM jxc_hyxx WHERE hy_sn = '200001'"), QStringLiteral("爱喝‘绿茶‘"));

    // Function keys depend on the page: F7 opens the top-up here on the first page and the card
    // settings on the gift page.
    w->cxPage->setCurrentIndex(0);
    ui->modal("TF_Hyxf", [this](QDialog& d) {
        EXPECT_EQ(Comm::argMode, QStringLiteral("200001"));
        EXPECT_EQ(Comm::argCaller, QStringLiteral("qtxs"));
        // The balance changes only in the database, so 80.00 in the window proves that the member
        // was read again after the dialog closed.
        exec("UPDATE jxc_hyxx SET hy_zhje = 80 WHERE hy_sn = '200001'");  // as a saved top-up leaves it
        return d.result();
    });
    person->press(Qt::Key_F7);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(shown("hy_zhje"), QStringLiteral("80.00"));
    EXPECT_EQ(w->deskMemberSn, QStringLiteral("200001"));
    EXPECT_TRUE(Comm::argMode.isEmpty());
}

TEST_F(QtxsTest, TheTopBarOpensItsWindowsWithoutArguments) {
    // A caller set beforehand must be hidden from the printer settings dialog and be back once the
    // windows have closed, as the last line of the test checks.
    Comm::argCaller = QStringLiteral("posxs");
    const std::pair<const char*, const char*> entries[] = {
        {"btnCgjh", "TF_Cgjh"}, {"btnHygl", "TF_Hygl"},   {"btnHyksz", "TF_Hyksz"},
        {"btnKccx", "TF_Kccx"}, {"btnXstj", "TF_Spxstj"}, {"btnPrinSet", "TF_PosPrinSet"}};
    for (const auto& [button, window] : entries) {
        SCOPED_TRACE(button);
        // Each window is closed at once with result 0; the test is about which window opens and
        // what arguments it sees.
        ui->modal(QString::fromLatin1(window), [&](QDialog&) {
            if (QLatin1String(window) == QLatin1String("TF_PosPrinSet")) {
                EXPECT_TRUE(Comm::argCaller.isEmpty()) << "the back office's form of the dialog";
            }
            // Unlike its menu row, no "new on today": the receipt's date follows the settings.
            EXPECT_TRUE(Comm::argDocNo.isEmpty());
            return 0;
        });
        person->click(QString::fromLatin1(button));
        EXPECT_TRUE(ui->finished());
    }
    // The gift page's settings button opens the member card settings too.
    w->cxPage->setCurrentIndex(1);
    ui->modal(QStringLiteral("TF_Hyksz"), [](QDialog&) { return 0; });
    person->press(Qt::Key_F7);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(Comm::argCaller, QStringLiteral("posxs"));
}

// ---- receipts ----

class QtxsReceiptTest : public QtxsTest {
protected:
    void SetUp() override {
        QtxsTest::SetUp();
        // Preparing a receipt reads a template file from the report folder, so the templates have
        // to be in place before a test prints.
        Report::installShippedTemplates();
        exec("INSERT INTO jxc_user (u_sn, u_name) VALUES ('300001', '小王')");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, dw_name) VALUES ('G1', '龙井', '盒'), ('G3', '茶杯', "
            "'个')");
        // The amounts fit together: 95 is due, 100 is paid in cash and 5 is given back as change.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, pos_zlje, pos_mlje, "
            "pos_xj, "
            "pos_czk, pos_yhk, pos_djq, pos_wxje, pos_zfbje, pos_sdjf, ls_zt, ls_note) VALUES "
            "('XS24032010001', '200001', '300001', '2024-03-20 09:30:00', 95, 95, 5, 0, 100, 0, 0, 0, 0, 0, "
            "9, "
            "'qtxs', '留言')");
        // The second line is a gift at price 0; its mark is stored in t_zp and is joined to the
        // goods name in print, giving "茶杯(赠品)".
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_zje, t_zp, a_name) VALUES "
            "('XS24032010001', 'G1', 95, 1, 1, 95, '', 'admin'), ('XS24032010001', 'G3', 0, 1, 1, 0, "
            "'(赠品)', "
            "'admin')");
        // pp_bzxx 0 prints directly and 1 opens the preview; pp_kd chooses the paper. pp_fs is 3
        // so that a reprint of one copy can be told from the copies setting.
        exec("UPDATE jxc_posprint SET pp_bt1 = '青禾茶庄', pp_bzxx = 0, pp_kd = 1, pp_fs = '3'");
        Report::capturePrintsInto(home());
    }
    void TearDown() override {
        // The capture belongs to Report as a whole, not to one report object, so it is switched
        // off here or it would reach into later tests.
        Report::capturePrintsInto({});
        QtxsTest::TearDown();
    }
    static Comm::PrintVariables prepared(Report& report) {
        // Settings and sale are read again on each call, so a test can change a row and prepare
        // the same report once more. EXPECT is needed because ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(PosReceipt::Prepare(report, QStringLiteral("XS24032010001"), PosReceipt::LoadSettings()));
        return report.variables();
    }
};

TEST_F(QtxsReceiptTest, ADoubleClickOnASaleReprintsOneCopyOnThePaperTheSettingsChoose) {
    // An empty entry stands for NULL in the settings and must give the same paper as "1".
    const std::pair<const char*, const char*> widths[] = {
        {"1", "POS小票"}, {"0", "POS小票(58)"}, {"", "POS小票"}};
    for (const auto& [kd, title] : widths) {
        SCOPED_TRACE(kd);
        // For the empty text kd[0] is the terminating zero, so a null QVariant is bound and the
        // column becomes NULL.
        exec("UPDATE jxc_posprint SET pp_kd = ?", {kd[0] ? QVariant(QString::fromLatin1(kd)) : QVariant()});
        typeCard(QStringLiteral("VIP01"));
        // Jobs pile up over the rounds, so each round compares with the count taken just before
        // it.
        const size_t before = Report::printJobs().size();
        ASSERT_EQ(w->gridXsd->rowCount(), 1);
        w->gridXsd->setCurrentRow(0);
        // The signal is emitted directly with the row number, in place of a real double click.
        emit w->gridXsd->rowActivated(0);
        ASSERT_EQ(Report::printJobs().size(), before + 1);
        EXPECT_EQ(Report::printJobs().back().copies, 1)
            << "a reprint prints one, whatever the copies setting";
        EXPECT_EQ(Report::printJobs().back().title, QString::fromUtf8(title));
    }
    // With preview on, the receipt opens in the preview instead.
    exec("UPDATE jxc_posprint SET pp_bzxx = 1");
    ui->modal("dlgPrintPreview", [](QDialog&) { return 0; });
    // With the preview on, the count of print jobs must not grow.
    const size_t before = Report::printJobs().size();
    emit w->gridXsd->rowActivated(0);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(Report::printJobs().size(), before);
}

TEST_F(QtxsReceiptTest, TheReceiptCarriesTheSaleTheMemberAndTheTenders) {
    Report report;
    Comm::PrintVariables v = prepared(report);
    // sfje on the receipt is the 100 handed over, not the sale's ls_sfje of 95. bcjf takes the
    // sale's points, 9, and zjf the member's total, 120.
    const std::pair<const char*, const char*> expected[] = {
        {"bt1", "青禾茶庄"}, {"jhDate", "2024-03-20 09:30:00"},
        {"khName", "张三"},  {"hyname", "张三"},
        {"yfje", "95"},      {"sfje", "100"},
        {"zlje", "5"},       {"zffs", "现金结账"},
        {"uName", "小王"},   {"bcjf", "9"},
        {"zjf", "120"},      {"hybh", "VIP01"},
        {"hyye", "50"},      {"Note", "留言"}};
    for (const auto& [name, text] : expected) EXPECT_EQ(v.value(name), QString::fromUtf8(text)) << name;
    const QString printed = report.prepare().plainText();
    for (const char* s : {"张三", "茶杯(赠品)", "青禾茶庄"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(s))) << s << printed.toStdString();

    // The tender text: the first tender above zero, "联合结账" for two, empty for none.
    const struct {
        double xj, czk, yhk, djq, wx, zfb;
        const char* text;
    } tenders[] = {{60, 40, 0, 0, 0, 0, "联合结账"},
                   {0, 0, 0, 0, 100, 0, "微信结账"},
                   {0, 0, 0, 0, 0, 100, "支付宝结账"},
                   {0, 100, 0, 0, 0, 0, "储值卡结账"},
                   {0, 0, 100, 0, 0, 0, "银行卡结账"},
                   {0, 0, 0, 100, 0, 0, "代金券结账"},
                   {0, 0, 0, 0, 0, 0, ""},
                   {-5, 0, 0, 0, 0, 3, "支付宝结账"}};
    for (const auto& t : tenders) {
        exec(
            "UPDATE jxc_lsxsd SET pos_xj = ?, pos_czk = ?, pos_yhk = ?, pos_djq = ?, pos_wxje = ?, pos_zfbje "
            "= ?",
            {t.xj, t.czk, t.yhk, t.djq, t.wx, t.zfb});
        EXPECT_EQ(prepared(report).value("zffs"), QString::fromUtf8(t.text)) << t.text;
    }

    // The staff and member rows gone: the amounts still print; the member's fields stay empty.
    exec("DELETE FROM jxc_user WHERE u_sn = '300001'");
    // The sale loses its link to the member while the member's row stays; even bcjf goes empty,
    // although the sale still holds 9 points.
    exec("UPDATE jxc_lsxsd SET hy_sn = ''");
    v = prepared(report);
    EXPECT_EQ(v.value("yfje"), QStringLiteral("95"));
    EXPECT_EQ(v.value("uName"), QString());
    EXPECT_EQ(v.value("bcjf"), QString());
    EXPECT_EQ(v.value("hybh"), QString());
    EXPECT_EQ(report.lines().count(), 2);
}

TEST_F(QtxsReceiptTest, AMissingTemplateIsRefusedWithItsName) {
    // This is the template for the paper chosen by pp_kd = 1, the value the fixture sets.
    QFile::remove(AppPaths::path(QStringLiteral("report/posxp.fr3")));
    typeCard(QStringLiteral("VIP01"));
    // No text is given, so the message is taken whatever it says and its wording is checked
    // afterwards through lastText().
    ui->info();
    emit w->gridXsd->rowActivated(0);
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(ui->lastText().contains(QStringLiteral("posxp.fr3"))) << ui->lastText().toStdString();
    EXPECT_TRUE(Report::printJobs().empty());
}

TEST_F(QtxsTest, TheCounterIsTheSalesPanelsFirstButton) {
    const std::vector<MenuEntry> rows = FrontDesk::MenuEntries();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].panel, QStringLiteral("2"));
    EXPECT_EQ(rows[0].control, QStringLiteral("btn_Menu2_Btn1"));
    EXPECT_EQ(rows[0].caption, QStringLiteral("前台销售"));
    EXPECT_EQ(rows[0].functionName, QStringLiteral("零售销售"));
    EXPECT_EQ(rows[0].rights, QStringList({"xsgl:6"}));
    // The menu row has to return the very window that F_Qtxs() gives, so the pointers are
    // compared; a second instance would fail here.
    EXPECT_EQ(rows[0].window(), static_cast<QWidget*>(F_Qtxs()));
}

}  // namespace
