/*
 * Drives the new-member window the way a user does, by typing, choosing and pressing F5, then
 * compares the member, count-card, movement, cash, log and message rows with the expected figures.
 * SetUp fixes the clock, seeds the rows and opens the window; the helpers charge and addLine
 * script the two dialogs that most saves pass through. A dialog's answer has to be queued on the
 * UiScript before the key or click that opens it, and ui->finished() is checked afterwards. Two
 * tests go below the window and call the level lookup and the card issue directly, and the last
 * one works on the count-card line dialogs alone.
 */
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QThread>
#include <QVariant>
#include <future>
#include <memory>
#include <thread>

#include "core/database/CommErrors.h"
#include "core/members/MemberIssue.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSettings.h"
#include "kit/Pictures.h"
#include "kit/dialogs/Hycs_Add.h"
#include "kit/dialogs/Hycs_Modi.h"
#include "kit/dialogs/Hygl_Add.h"
#include "kit/dialogs/Hyxf.h"
#include "kit/dialogs/MemberForm.h"
#include "kit/dialogs/MemberPhoto.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// A deposit mode with factor 1.2, two bands (100-199 silver, 200-999 gold) over the default level, a
// referrer "R1", a service goods and an inactive one.
class Hygl_AddTest : public KitFixture {
protected:
    // The rows are inserted before FormActivate, so the window opens over them and can offer the
    // new deposit mode.
    void SetUp() override {
        KitFixture::SetUp();
        // Dates written by a save follow this clock; the batch test expects 2024-04-12 as the
        // birthday of its cards.
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
        // A low iteration count keeps hashing quick, since saves with a password and their checks
        // both pay for it.
        Comm::SetPasswordIterations(20);
        // The bands join without gaps, 0-99, 100-199 and 200-999, so 99 points is the last value
        // of the default level and anything above 999 lies in no band.
        exec("UPDATE jxc_hyfl SET hl_jfxx = 0, hl_jfsx = 99 WHERE hl_sn = '100001'");
        exec("UPDATE jxc_hyfl SET hl_name = '银卡', hl_jfxx = 100, hl_jfsx = 199 WHERE hl_sn = '100002'");
        exec(
            "INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp) VALUES "
            "('100003', '金卡', 0.8, 200, 999, 0)");
        // The factor is hh_yh1: with 1.2, 95 paid is credited as 114.
        exec(
            "INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) VALUES "
            "('100002', '存一百得一百二', 0, 1.2, 0, 0)");
        // With this row the table holds two members, the count that refused saves are compared
        // with. Its number 100002 makes 100003 the next one to be given out.
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, hy_zhje) VALUES "
            "('100002', 'R1', '老会员', '100001', '100001', 5, 40, 0)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_jy) VALUES "
            "('S01', '洗车服务', 'XCFW', '次', '标准', 0), ('S02', '停用服务', 'TYFW', '次', '', 1)");
        ui = std::make_unique<UiScript>();
        w = F_Hygl_Add();
        w->FormActivate();
    }
    void TearDown() override {
        // The script goes before the base fixture is taken down. Left as a member, it would be
        // destroyed only after KitFixture::TearDown had run.
        ui.reset();
        KitFixture::TearDown();
    }
    // The charge window pays the amount it asks for (or is left with Esc); returns what it asked.
    void charge(bool pay, QString* asked = nullptr, const QString& cash = {}, bool receipt = false) {
        // The lambda runs later, when the window opens, so it holds copies of the arguments. The
        // pointer asked is copied as a pointer: the string behind it must live until the key that
        // opens the window has returned.
        ui->modal(QStringLiteral("TF_Hygl_Sf"), [=](QDialog& d) {
            Person c(&d);
            if (asked) *asked = c.shown(QStringLiteral("lblYsje"));
            if (!pay) {
                c.press(Qt::Key_Escape);
                return d.result();
            }
            // Empty cash leaves the tenders as the window filled them. Any other text, "0"
            // included, is typed as the cash, with 100 by bank card beside it.
            if (!cash.isEmpty()) {
                c.type(QStringLiteral("edtXj"), cash);
                c.tab();
                c.type(QStringLiteral("edtXyk"), QStringLiteral("100"));
            }
            // The receipt has to be asked for before F5, which settles the charge and ends the
            // window.
            if (receipt) c.press(Qt::Key_F4);
            c.press(Qt::Key_F5);
            return d.result();
        });
    }
    // A count-card line of S01 through the add dialog, picked from its list.
    void addLine(Person& p, const QString& uses, const QString& amount) {
        // Queued before the click on btnCsAdd further down, which opens this dialog.
        ui->modal(QStringLiteral("TF_Hycs_Add"), [=](QDialog& d) {
            Person l(&d);
            l.type(QStringLiteral("edtSpbh"), QStringLiteral("xc"));
            l.press(Qt::Key_Return);
            // Typing alone does not choose the goods; the row must be picked from the list or the
            // dialog refuses the line.
            F_Hycs_Add()->pnlGoods->pick();
            l.type(QStringLiteral("edtCs"), uses);
            l.tab();
            l.type(QStringLiteral("edtJe"), amount);
            l.press(Qt::Key_F5);
            return d.result();
        });
        // The add button sits on the third page, so that page is shown for the click. The first
        // page comes back afterwards because the callers go on typing into its fields.
        w->form->pageDetail->setCurrentIndex(2);
        p.click(QStringLiteral("btnCsAdd"));
        w->form->pageDetail->setCurrentIndex(0);
    }
    int members() const { return count("SELECT count(*) FROM jxc_hyxx"); }
    std::unique_ptr<UiScript> ui;
    // Set from F_Hygl_Add() in SetUp and not deleted by this fixture.
    TF_Hygl_Add* w = nullptr;
};

TEST_F(Hygl_AddTest, TheSingleCardIsRefusedInTheOrderOfItsChecksWithNothingWritten) {
    // Each of the first four rows also breaks the checks that come later, so its message shows
    // which check runs first. The first row has a blank card, unequal passwords, no name and a
    // negative amount, and only the card is reported. " a " equals "a" and " R1 " equals the
    // stored R1, because the texts are trimmed before they are compared; two empty passwords pass.
    const struct {
        const char* card;
        const char* pwd;
        const char* pwd2;
        const char* name;
        const char* stored;
        const char* message;
    } cases[] = {
        {"   ", "a", "b", "", "-1", "会员编号必须填写！"},
        {"C9", "a", "b", "", "-1", "两次密码输入不一致！"},
        {"C9", "a", " a ", "  ", "-1", "会员名称必须填写！"},
        {"C9", "", "", "张三", "-1", "储值金额不能为负数！"},
        {" R1 ", "", "", "张三", "0", "会员卡号不能重复！"},
    };
    Person p(w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        p.type(QStringLiteral("edtBh"), QString::fromUtf8(c.card));
        p.type(QStringLiteral("edtPwd"), QString::fromUtf8(c.pwd));
        p.type(QStringLiteral("edtPwd2"), QString::fromUtf8(c.pwd2));
        p.type(QStringLiteral("edtName"), QString::fromUtf8(c.name));
        p.type(QStringLiteral("edtZhje"), QString::fromUtf8(c.stored));
        ui->enter(QString::fromUtf8(c.message));
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui->finished());
        // The window stays open after a refusal, and the next case types over the same fields.
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(members(), 2);
}

TEST_F(Hygl_AddTest, AutomaticLevelTakesTheBandElseTheLowestBandElseZero) {
    // 150 falls in 100-199 and 250 in 200-999. 5000 is above every band and drops to the lowest
    // one, not to the highest.
    const struct {
        double points;
        const char* level;
    } cases[] = {{150, "100002"}, {250, "100003"}, {5000, "100001"}};
    for (const auto& c : cases)
        EXPECT_EQ(Comm::AutoLevelFor(c.points), QString::fromLatin1(c.level)) << c.points;
    // The lowest band now starts at 50, so 10 points lie below all of them and the lowest band is
    // taken again.
    exec("UPDATE jxc_hyfl SET hl_jfxx = 50 WHERE hl_sn = '100001'");
    EXPECT_EQ(Comm::AutoLevelFor(10), QStringLiteral("100001"));  // lowest hl_jfxx, not the first row
    exec("DELETE FROM jxc_hyfl");
    // With no levels at all the answer is the text "0", not an empty string.
    EXPECT_EQ(Comm::AutoLevelFor(10), QStringLiteral("0"));
}

TEST_F(Hygl_AddTest, CancellingTheChargeWritesNothingAndKeepsTheFields) {
    Person p(w);
    p.type(QStringLiteral("edtBh"), QStringLiteral("C9"));
    p.type(QStringLiteral("edtName"), QStringLiteral("张三"));
    // The line is stored in the scratch table jxc_hycstmp at once, before the card exists; only a
    // completed save moves it to jxc_hycs.
    addLine(p, QStringLiteral("5"), QStringLiteral("50"));
    w->form->pageDetail->setCurrentIndex(0);
    p.type(QStringLiteral("edtZhje"), QStringLiteral("100"));
    charge(false);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(p.shown(QStringLiteral("edtBh")), QStringLiteral("C9"));
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycs"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycstmp"), 1);  // the line waits for the save
    // "ok" is how the window tells its caller that a card was saved, so a cancelled charge must
    // not set it.
    EXPECT_NE(Comm::argCaller, QStringLiteral("ok"));
}

TEST_F(Hygl_AddTest, ACardWithStoredValueLinesReferrerAndMessageLandsWhole) {
    Comm::jfJfgz = QStringLiteral("0");  // points when storing value
    // One point for each full 10 stored: 95 gives 9, the rest dropped. The base is the money paid,
    // not the 114 credited, and the 70 for count-card lines earns nothing.
    Comm::jfMfje = QStringLiteral("10");
    // The referrer's reward in points: R1 goes from 5 to 15.
    Comm::jfJsrjl = QStringLiteral("10");
    Comm::csSms = QStringLiteral("1");
    Comm::smsSign = QStringLiteral("小店");
    Comm::smsCznote = QStringLiteral("{hyname}({hybh})开卡充值{czje}元，积分{zjf}");
    Person p(w);
    // The spaces are trimmed before saving; the checks below look for plain C9.
    p.type(QStringLiteral("edtBh"), QStringLiteral(" C9 "));
    p.type(QStringLiteral("edtName"), QStringLiteral("张三"));
    // The password is trimmed too, and its quote must come through the save as an ordinary
    // character.
    p.type(QStringLiteral("edtPwd"), QStringLiteral(" 12'3 "));
    p.type(QStringLiteral("edtPwd2"), QStringLiteral("12'3"));
    p.choose(QStringLiteral("comYhfs"), QStringLiteral("存一百得一百二"));
    p.type(QStringLiteral("edtJf"), QStringLiteral("90"));
    p.tab();
    p.type(QStringLiteral("edtMobile"), QStringLiteral("13800000009"));
    // The referrer from the picker, found by its card.
    p.click(QStringLiteral("btnJsr"));
    // The card is R1, so the referrer search ignores case.
    p.type(QStringLiteral("edtJsrFind"), QStringLiteral("r1"));
    p.press(Qt::Key_F5);
    EXPECT_EQ(p.shown(QStringLiteral("edtJsr")), QStringLiteral("老会员"));
    // Two lines of one goods stay two.
    addLine(p, QStringLiteral("5"), QStringLiteral("50"));
    addLine(p, QStringLiteral("3"), QStringLiteral("20"));
    p.type(QStringLiteral("edtZhje"), QStringLiteral("95"));
    QString asked;
    charge(true, &asked);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(asked, QStringLiteral("165"));  // the stored value and the two lines together
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Comm::argCaller, QStringLiteral("ok"));

    const QString sn = value("SELECT hy_sn FROM jxc_hyxx WHERE hy_bh = 'C9'");
    ASSERT_EQ(sn, QStringLiteral("100003"));
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {sn}), 114);  // 95 x 1.2
    // 90 opening points and 9 for the 95 stored: 99 stays in the lowest band.
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = ?", {sn}), 99);
    // The opening points and those for the stored value count in the running total as well as in
    // the spendable points.
    EXPECT_DOUBLE_EQ(num("SELECT hy_zjf FROM jxc_hyxx WHERE hy_sn = ?", {sn}), 99);
    EXPECT_EQ(value("SELECT hl_sn FROM jxc_hyxx WHERE hy_sn = ?", {sn}), QStringLiteral("100001"));
    // hy_fsn holds the referrer's member number, not the card R1 that was searched for.
    EXPECT_EQ(value("SELECT hy_fsn FROM jxc_hyxx WHERE hy_sn = ?", {sn}), QStringLiteral("100002"));
    const QString hash = value("SELECT hy_mm FROM jxc_hyxx WHERE hy_sn = ?", {sn});
    EXPECT_TRUE(Comm::IsPasswordHash(hash));
    EXPECT_TRUE(Comm::CheckMemberPassword(QStringLiteral("12'3"), hash));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycs WHERE hy_sn = ? AND g_sn = 'S01'", {sn}), 2);
    // The member row carries the sum of the uses of all its lines, 5 + 3 = 8.
    EXPECT_EQ(num("SELECT hy_cs FROM jxc_hyxx WHERE hy_sn = ?", {sn}), 8);
    // Saving empties the scratch table, so these lines cannot turn up on the next card.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycstmp"), 0);
    // The reward raises the referrer's spendable points only.
    EXPECT_DOUBLE_EQ(num("SELECT hy_jf FROM jxc_hyxx WHERE hy_sn = '100002'"), 15);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zjf FROM jxc_hyxx WHERE hy_sn = '100002'"), 40);
    // The stored value and the lines each book their own movement and cash row, the cash split.
    EXPECT_DOUBLE_EQ(num("SELECT xf_je FROM jxc_hyxf WHERE hy_sn = ? AND gl_djh LIKE 'XF%'", {sn}), 95);
    // The document number tells the two movements apart: the stored value has one beginning with
    // XF, while the count-card movement has none and is found by its type.
    EXPECT_DOUBLE_EQ(num("SELECT xf_xj FROM jxc_hyxf WHERE hy_sn = ? AND gl_djh LIKE 'XF%'", {sn}), 95);
    // The bonus is booked apart from the money: 95 x 1.2 - 95 = 19.
    EXPECT_DOUBLE_EQ(num("SELECT xf_yhje FROM jxc_hyxf WHERE hy_sn = ? AND gl_djh LIKE 'XF%'", {sn}), 19);
    EXPECT_DOUBLE_EQ(num("SELECT xf_je FROM jxc_hyxf WHERE hy_sn = ? AND xf_zt = '计次卡续费'", {sn}), 70);
    EXPECT_DOUBLE_EQ(num("SELECT xf_xj FROM jxc_hyxf WHERE hy_sn = ? AND xf_zt = '计次卡续费'", {sn}), 70);
    EXPECT_DOUBLE_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE ghs_sn = ? AND xj_dlx = '会员开户时充值'", {sn}),
                     95);
    EXPECT_DOUBLE_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE ghs_sn = ? AND xj_dlx = '计次卡续费'", {sn}), 70);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '新添加会员：C9'"), 1);
    // The text names the 95 paid, not the 114 credited, and the 90 opening points without the 9
    // earned by storing. The sign is appended in its brackets.
    EXPECT_EQ(value("SELECT sms_note FROM jxc_smshy WHERE hy_sn = ?", {sn}),
              QStringLiteral("张三(C9)开卡充值95元，积分90【小店】"));
}

TEST_F(Hygl_AddTest, CountCardLinesBoughtWithANewCardAreChargedAndBookedAsATopUp) {
    Person p(w);
    p.type(QStringLiteral("edtBh"), QStringLiteral("C9"));
    p.type(QStringLiteral("edtName"), QStringLiteral("张三"));
    addLine(p, QStringLiteral("5"), QStringLiteral("50"));
    addLine(p, QStringLiteral("3"), QStringLiteral("20"));
    QString asked;
    charge(true, &asked, QStringLiteral("0"));  // 100 by bank card: 30 change
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(asked, QStringLiteral("70"));
    const QString sn = value("SELECT hy_sn FROM jxc_hyxx WHERE hy_bh = 'C9'");
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {sn}), 0);
    EXPECT_EQ(num("SELECT hy_cs FROM jxc_hyxx WHERE hy_sn = ?", {sn}), 8);
    const DBO::Rows moves =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_hyxf WHERE hy_sn = ?"), {sn});
    // Without a stored value there is no XF movement, only the one for the lines, and both lines
    // share it.
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.text(0, "xf_zt"), QStringLiteral("计次卡续费"));
    EXPECT_EQ(moves.text(0, "gl_djh"), QString());
    EXPECT_DOUBLE_EQ(moves.num(0, "xf_je"), 70);
    EXPECT_DOUBLE_EQ(moves.num(0, "xf_yhje"), 0);
    // The bank card is booked with the full 100 tendered and the change on its own, so 100 - 30
    // gives the 70 of xf_je.
    EXPECT_DOUBLE_EQ(moves.num(0, "xf_xyk"), 100);
    EXPECT_DOUBLE_EQ(moves.num(0, "xf_zlje"), 30);
    const DBO::Rows cash =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_xjyh WHERE ghs_sn = ?"), {sn});
    ASSERT_EQ(cash.count(), 1);
    EXPECT_EQ(cash.text(0, "xj_dlx"), QStringLiteral("计次卡续费"));
    EXPECT_EQ(cash.text(0, "xj_kmmc"), QStringLiteral("现金"));
    // The cash book takes the amount net of change.
    EXPECT_DOUBLE_EQ(cash.num(0, "xj_je"), 70);
}

TEST_F(Hygl_AddTest, ADepositFactorsBonusIsInTheHistorySoItAddsUpToTheBalance) {
    Person p(w);
    p.type(QStringLiteral("edtBh"), QStringLiteral("C9"));
    p.type(QStringLiteral("edtName"), QStringLiteral("张三"));
    p.choose(QStringLiteral("comYhfs"), QStringLiteral("存一百得一百二"));
    p.type(QStringLiteral("edtZhje"), QStringLiteral("100"));
    charge(true);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    const QString sn = value("SELECT hy_sn FROM jxc_hyxx WHERE hy_bh = 'C9'");
    // Then a top-up of 50 through its window: 60 credited.
    Comm::argMode = sn;
    // The top-up window learns its member from Comm::argMode, which therefore has to be set before
    // FormActivate.
    TF_Hyxf* top = F_Hyxf();
    top->FormActivate();
    Person t(top);
    t.type(QStringLiteral("edtJe"), QStringLiteral("50"));
    charge(true);
    t.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    // 100 x 1.2 + 50 x 1.2 = 180: the top-up applies the deposit mode chosen when the card was
    // opened.
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {sn}), 180);
    EXPECT_DOUBLE_EQ(num("SELECT SUM(xf_je) FROM jxc_hyxf WHERE hy_sn = ?", {sn}), 150);
    // The bonuses of 20 and 10 make up the difference between the 150 paid and the balance.
    EXPECT_DOUBLE_EQ(num("SELECT SUM(xf_je + xf_yhje) FROM jxc_hyxf WHERE hy_sn = ?", {sn}), 180);
    EXPECT_DOUBLE_EQ(num("SELECT SUM(xj_je) FROM jxc_xjyh WHERE ghs_sn = ?", {sn}), 150);  // money paid
}

TEST_F(Hygl_AddTest, APhotoTakenBeforeTheCardHasANumberIsFiledUnderItAfterTheSave) {
    // The fake camera below saves into this folder, so there is no point in going on without it.
    ASSERT_TRUE(Pictures::EnsureFolder());
    const QString pending = Pictures::PathOf(QStringLiteral("jxc.jpg"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The camera dialog files its photo as picture/jxc.jpg and answers the path.
    ui->modal(QStringLiteral("TF_Spxxgl_Pic"), [&](QDialog&) {
        // The card has no number yet, so the photo is asked for under the fixed name jxc.
        EXPECT_EQ(Comm::argExtra, QStringLiteral("jxc"));
        image.save(pending, "JPG");
        Comm::argResult = pending;
        return int(QDialog::Accepted);
    });
    w->form->photo->takePhoto();
    EXPECT_EQ(w->form->photo->pendingPhoto(), pending);
    Person p(w);
    p.type(QStringLiteral("edtBh"), QStringLiteral("C9"));
    p.type(QStringLiteral("edtName"), QStringLiteral("张三"));
    // No stored value and no lines means nothing to pay, so no charge window is queued.
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    // The final name is HY and the new member number. The photo is moved, not copied, which leaves
    // jxc.jpg free for the next new card.
    EXPECT_TRUE(QFile::exists(Pictures::PathOf(QStringLiteral("HY100003.jpg"))));
    EXPECT_FALSE(QFile::exists(pending));
}

TEST_F(Hygl_AddTest, AFailureInTheMiddleLeavesNoCardBehind) {
    // The cash book refuses inserts from here on, which makes the save fail after the charge has
    // been accepted.
    TestDb::RefuseWrites(QStringLiteral("no_cash"), QStringLiteral("jxc_xjyh"), QStringLiteral("INSERT"));
    Person p(w);
    p.type(QStringLiteral("edtBh"), QStringLiteral("C9"));
    p.type(QStringLiteral("edtName"), QStringLiteral("张三"));
    addLine(p, QStringLiteral("5"), QStringLiteral("50"));
    p.type(QStringLiteral("edtZhje"), QStringLiteral("100"));
    charge(true);
    // No text is given, as the wording comes from the database.
    ui->info();  // the database's refusal
    p.press(Qt::Key_F5);
    TestDb::DropRefusal(QStringLiteral("no_cash"), QStringLiteral("jxc_xjyh"));
    EXPECT_TRUE(ui->finished());
    // Whatever the save wrote before the refused cash row has to be rolled back with it: the
    // member, the count-card lines and the movements.
    EXPECT_EQ(members(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycs"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Hygl_AddTest, TwoProgramsSavingOneCardNumberStoreOneCard) {
    // The terminal holds the write lock with its own card C9 inserted when the back office saves C9.
    const QStringList begin = DBO::Dialect::BeginWrite();
    // Tells the main thread that the other connection has its lock and its row. Without this wait
    // the main thread could save first and there would be no conflict.
    std::promise<bool> holding;
    // A plain bool is enough: the thread writes it and the main thread reads it only after join.
    bool committed = false;
    std::thread other([&] {
        {
            // Qt allows a connection to be used only in the thread that created it, so the clone
            // is made in here. The inner block ends the lives of db and q before removeDatabase,
            // which must not run while they still use the connection.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("till"));
            bool held = db.open();
            QSqlQuery q(db);
            // After the first failure held stays false and the remaining statements are skipped.
            for (const QString& sql : begin) held = held && q.exec(sql);
            held = held &&
                   q.exec(QStringLiteral("INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn) VALUES "
                                         "('100003', 'C9', '收银台', '100001', '100001')"));
            // Set on failure too; otherwise the main thread would wait for ever.
            holding.set_value(held);
            // Keeps the transaction open for a while so that the main thread's save runs into the
            // lock, then commits.
            QThread::msleep(50);
            committed = held && q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("till"));
    });
    const bool held = holding.get_future().get();
    Comm::NewMemberCard c;
    c.card = QStringLiteral("C9");
    c.name = QStringLiteral("张三");
    c.mode = QStringLiteral("100001");
    QString refusal;
    // Without the lock the save would prove nothing, so it is skipped and the assertion after the
    // join reports it.
    if (held) {
        try {
            Comm::IssueMemberCard(c, {});
        } catch (const Comm::Refusal& r) {
            refusal = r.message();
        }
    }
    // Joined before the ASSERT, which returns from the test on failure: destroying a thread that
    // is still joinable ends the program.
    other.join();
    ASSERT_TRUE(held && committed);
    EXPECT_EQ(refusal, Comm::kCardTakenText);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxx WHERE hy_bh = 'C9'"), 1);
    // The other program's row took number 100003 and stays the only one with it.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxx WHERE hy_sn = '100003'"), 1);
}

TEST_F(Hygl_AddTest, ABatchAddsTheFreeCardsAndBooksWhatWasCollectedCardByCard) {
    // A99B is the middle card of the batch below, which counts 98, 99, 100 between A and B, so one
    // of the three is already taken.
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn) VALUES ('100003', 'A99B', 'A99B', "
        "'100001', "
        "'100001')");
    Person p(w);
    w->pageControl->setCurrentIndex(1);
    // Count 0 and -2 are refused before anything is asked.
    p.type(QStringLiteral("edtQz"), QStringLiteral("A"));
    p.type(QStringLiteral("edtHz"), QStringLiteral("B"));
    p.type(QStringLiteral("edtJs"), QStringLiteral("98x"));  // only digits reach the field
    EXPECT_EQ(p.shown(QStringLiteral("edtJs")), QStringLiteral("98"));
    for (const char* n : {"0", "-2"}) {
        p.type(QStringLiteral("edtSl"), QString::fromLatin1(n));
        ui->enter(QStringLiteral("卡数量必须大于0！"));
        p.click(QStringLiteral("btnStart"));
    }
    p.type(QStringLiteral("edtSl"), QStringLiteral("3"));
    p.type(QStringLiteral("edtJf2"), QStringLiteral("120"));
    // Only the two free cards are charged: 2 x 50.01 = 100.02, not 150.03 for all three.
    p.type(QStringLiteral("edtZhje2"), QStringLiteral("50.01"));
    QString asked;
    // Receipts need their templates installed, and the capture has to be on before the batch
    // starts printing.
    Report::installShippedTemplates();
    Report::capturePrintsInto(home());
    charge(true, &asked, QStringLiteral("0.02"), true);  // 0.02 cash and 100 by card for 100.02, receipts
    ui->enter(QStringLiteral(
        "欲添加会员卡数量：3\r\n\r\n已成功添加会员卡数量：2\r\n\r\n因卡号重复而不能添加的会员卡数量：1"));
    p.click(QStringLiteral("btnStart"));
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(asked, QStringLiteral("100.02"));
    EXPECT_TRUE(w->batchAdded());
    EXPECT_EQ(Report::printJobs().size(), 2u);  // one receipt per new card
    Report::capturePrintsInto({});
    for (const char* card : {"A98B", "A100B"}) {
        SCOPED_TRACE(card);
        const DBO::Rows r =
            DBO::OpenSelectSql(QStringLiteral("SELECT hy_name, hy_zhje, hy_jf, hy_zjf, hy_sr, hy_jrrq, hl_sn "
                                              "FROM jxc_hyxx WHERE hy_bh = ?"),
                               {QString::fromLatin1(card)});
        ASSERT_EQ(r.count(), 1);
        // A batch card has no name typed for it and takes its card number as the name.
        EXPECT_EQ(r.text(0, QStringLiteral("hy_name")), QString::fromLatin1(card));
        EXPECT_DOUBLE_EQ(r.num(0, QStringLiteral("hy_zhje")), 50.01);
        EXPECT_DOUBLE_EQ(r.num(0, QStringLiteral("hy_zjf")), 120);
        EXPECT_EQ(r.text(0, QStringLiteral("hy_sr")), QStringLiteral("2024-04-12"));
        // 120 opening points fall in 100-199, so batch cards also get their level from the bands.
        EXPECT_EQ(r.text(0, QStringLiteral("hl_sn")), QStringLiteral("100002"));
    }
    // Each card books its own value; the tenders split so the rows add up to what was collected.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 2);
    EXPECT_DOUBLE_EQ(num("SELECT SUM(xf_je) FROM jxc_hyxf"), 100.02);
    EXPECT_DOUBLE_EQ(num("SELECT SUM(xf_xj) FROM jxc_hyxf"), 0.02);
    EXPECT_DOUBLE_EQ(num("SELECT SUM(xf_xyk) FROM jxc_hyxf"), 100);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE xj_dlx = '会员开户时充值'"), 2);
    EXPECT_DOUBLE_EQ(num("SELECT SUM(xj_je) FROM jxc_xjyh"), 100.02);
    // The log keeps the same report without its line breaks; the % takes the rest of the text.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note LIKE "
                    "'批量发卡添加会员：欲添加会员卡数量：3已成功添加会员卡数量：2%'"),
              1);
}

TEST_F(Hygl_AddTest, ACountCardLineNeedsAGoodsPickedFromTheList) {
    TF_Hycs_Add* a = F_Hycs_Add();
    a->FormActivate();
    Person p(a);
    // The short codes XCFW and TYFW both contain FW, so only the inactive mark of S02 keeps it off
    // the list.
    p.type(QStringLiteral("edtSpbh"), QStringLiteral("fw"));
    QStringList listed;
    for (int r = 0; r < a->pnlGoods->grid->rowCount(); ++r)
        listed << a->pnlGoods->grid->value(r, QStringLiteral("g_sn")).toString();
    EXPECT_EQ(listed, QStringList{QStringLiteral("S01")});  // no inactive goods, no discount goods
    p.press(Qt::Key_Escape);                                // hides the list only
    EXPECT_TRUE(a->isVisible());
    // Even the exact goods number is refused when it was only typed and not picked.
    p.type(QStringLiteral("edtSpbh"), QStringLiteral("S01"));
    ui->enter(QStringLiteral("商品编号不正确，请重新填写！"));
    p.press(Qt::Key_F5);
    a->searchGoods(QStringLiteral("S01"));
    a->pnlGoods->pick();
    EXPECT_EQ(p.shown(QStringLiteral("lblName")), QStringLiteral("洗车服务"));
    p.type(QStringLiteral("edtSpbh"), QStringLiteral("S0"));  // changed after picking
    ui->enter(QStringLiteral("商品编号不正确，请重新填写！"));
    p.press(Qt::Key_F5);
    // Changing the text dropped the earlier choice, so the goods has to be picked again before the
    // amounts are tested.
    a->searchGoods(QStringLiteral("S01"));
    a->pnlGoods->pick();
    p.type(QStringLiteral("edtCs"), QStringLiteral("-1"));
    p.tab();
    p.type(QStringLiteral("edtJe"), QStringLiteral("10"));
    ui->enter(QStringLiteral("所需金额和可用次数不能为负数！"));
    p.press(Qt::Key_F5);
    // Only negative values are refused; a line with 0 uses and 0 money is stored.
    p.type(QStringLiteral("edtCs"), QStringLiteral("0"));
    p.type(QStringLiteral("edtJe"), QStringLiteral("0"));
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycstmp WHERE g_sn = 'S01' AND hc_cs = 0 AND a_name = 'admin'"),
              1);
    // The edit keeps the goods and the time.
    const qint64 id = DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_hycstmp")).toLongLong();
    const QString at = value("SELECT hc_rq FROM jxc_hycstmp");
    TF_Hycs_Modi* m = F_Hycs_Modi();
    // The row to edit is named before FormActivate, so the dialog opens on it.
    m->editing = id;
    m->FormActivate();
    Person e(m);
    e.type(QStringLiteral("edtCs"), QStringLiteral("4"));
    e.press(Qt::Key_F5);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hycstmp WHERE g_sn = 'S01' AND hc_cs = 4 AND hc_rq = ?", {at}),
              1);
}

}  // namespace
