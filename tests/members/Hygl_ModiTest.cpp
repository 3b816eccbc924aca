/*
 * Opens the edit window on one stored member, changes it with keys and clicks, and reads the row
 * back to see what a save touched and what it left alone. SetUp prepares the level bands, the
 * member and the window. F5 saves, Escape leaves, and message boxes are answered from the shared
 * UiScript, whose answers must be queued before the key that raises the box. Calling
 * FormActivate() again loads the member anew, which some tests need after a save or after changing
 * files on disk.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <memory>

#include "core/state/CommClock.h"
#include "core/state/CommPassword.h"
#include "kit/Pictures.h"
#include "kit/dialogs/MemberForm.h"
#include "kit/dialogs/MemberPhoto.h"
#include "members/Hygl_Modi.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Member C001 with spendable points below its accumulated points (a gift was redeemed), a password,
// an expiry date and no birthday; bands 0-99 default, 100-199 silver.
class Hygl_ModiTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
        Comm::SetPasswordIterations(20);
        // The bands meet without a gap: 99 points still belong to level 100001, 100 points to
        // level 100002.
        exec("UPDATE jxc_hyfl SET hl_jfxx = 0, hl_jfsx = 99 WHERE hl_sn = '100001'");
        exec("UPDATE jxc_hyfl SET hl_name = '银卡', hl_jfxx = 100, hl_jfsx = 199 WHERE hl_sn = '100002'");
        // The member starts on level 100001 although 150 accumulated points belong to the silver
        // band, so a save that works out the level again is visible in hl_sn.
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_jf, hy_zjf, hy_zhje, hy_cs, "
            "hy_mm, "
            "hy_status, hy_sj, hy_qx, hy_dqrq, hy_sr, hy_jrrq) VALUES ('100002', 'C001', '张三', '100001', "
            "'100001', 30, 150, 80, 4, ?, 1, 1, 1, '2025-01-01', '', '2023-05-06')",
            {Comm::HashPassword(QStringLiteral("old"))});
        ui = std::make_unique<UiScript>();
        w = F_Hygl_Modi();
        // hySn must be set before FormActivate(), which loads the member it names.
        w->hySn = QStringLiteral("100002");
        w->FormActivate();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the script goes first, while the base fixture
        // still stands.
        ui.reset();
        KitFixture::TearDown();
    }
    // The column name is pasted into the statement, so pass only literal column names. The row
    // read is always member 100002.
    QString field(const char* f) const {
        return value(QStringLiteral("SELECT ") + QString::fromLatin1(f) +
                     QStringLiteral(" FROM jxc_hyxx WHERE hy_sn = '100002'"));
    }
    std::unique_ptr<UiScript> ui;
    TF_Hygl_Modi* w = nullptr;
};

TEST_F(Hygl_ModiTest, AShownOnlyFieldTakesNoKeysAndLeavesTheOthersAlone) {
    Person p(w);
    for (const char* shown : {"edtBh", "edtJf", "edtZhje", "edtJsr"}) {
        SCOPED_TRACE(shown);
        p.click(QString::fromLatin1(shown));
        p.keys(QStringLiteral("99"));
        // The clicked field keeps the focus, so "99" was not passed on to an editable neighbour
        // such as the name.
        EXPECT_EQ(p.focus()->objectName(), QString::fromLatin1(shown));
    }
    EXPECT_EQ(p.shown(QStringLiteral("edtBh")), QStringLiteral("C001"));
    EXPECT_EQ(p.shown(QStringLiteral("edtName")), QStringLiteral("张三"));
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(field("hy_bh"), QStringLiteral("C001"));
    EXPECT_EQ(field("hy_name"), QStringLiteral("张三"));
    // The balance was shown and clicked but must come back from the save as the same 80.
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '100002'"), 80);
}

TEST_F(Hygl_ModiTest, PasswordsAreKeptReplacedOrRefused) {
    // Compared as stored text: the hash must remain the same string, not merely match the same
    // password.
    const QString before = field("hy_mm");
    Person p(w);
    p.type(QStringLiteral("edtPwd"), QStringLiteral("new1"));
    p.type(QStringLiteral("edtPwd2"), QStringLiteral("new2"));
    // One differing character in the repeat refuses the save, and the window stays open for the
    // next input.
    ui->enter(QStringLiteral("两次密码输入不一致！"));
    p.press(Qt::Key_F5);
    EXPECT_EQ(field("hy_mm"), before);
    // Left empty: the stored hash stays.
    p.type(QStringLiteral("edtPwd"), QString());
    p.type(QStringLiteral("edtPwd2"), QString());
    p.press(Qt::Key_F5);
    EXPECT_EQ(field("hy_mm"), before);
    // The save with empty password fields succeeded, so the member is loaded again before the next
    // change.
    w->FormActivate();
    Person again(w);
    // Blanks are cut before the two entries are compared, so " new1 " and "new1" agree.
    again.type(QStringLiteral("edtPwd"), QStringLiteral(" new1 "));
    again.type(QStringLiteral("edtPwd2"), QStringLiteral("new1"));
    again.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(Comm::CheckMemberPassword(QStringLiteral("new1"), field("hy_mm")));
    // Checking the password alone would also pass for one stored as plain text; this rules that
    // out.
    EXPECT_FALSE(field("hy_mm").contains(QStringLiteral("new1")));
}

// Points, stored value and remaining count can change while the window is open. The save must
// write just the edited fields and keep the stored amounts, not put back those loaded at opening.
TEST_F(Hygl_ModiTest, TheEditNeverUndoesPointsOrValueBookedMeanwhileAndBandsOnTheAccumulatedPoints) {
    Person p(w);
    // Ticking the automatic level shows the band of the accumulated points, 150, not of the 30 spendable.
    p.click(QStringLiteral("chkSj"));
    // The member comes with hy_sj = 1, so the first click unticks the box and this one ticks it
    // again, which refreshes the level shown.
    p.click(QStringLiteral("chkSj"));
    EXPECT_EQ(p.shown(QStringLiteral("comHyfl")), QStringLiteral("银卡"));
    p.type(QStringLiteral("edtName"), QStringLiteral("张三丰"));
    p.click(QStringLiteral("chkQx"));  // unticked: no expiry
    // A till posts a sale while the dialog is open.
    exec(
        "UPDATE jxc_hyxx SET hy_jf = hy_jf + 20, hy_zjf = hy_zjf + 20, hy_zhje = hy_zhje - 10, hy_cs = hy_cs "
        "- 1 "
        "WHERE hy_sn = '100002'");
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(field("hy_name"), QStringLiteral("张三丰"));
    // Opening values plus the sale: 30 + 20 = 50 spendable, 150 + 20 = 170 accumulated, 80 - 10 =
    // 70 stored value and 4 - 1 = 3 times.
    EXPECT_EQ(field("hy_jf").toDouble(), 50);
    EXPECT_EQ(field("hy_zjf").toDouble(), 170);
    EXPECT_EQ(field("hy_zhje").toDouble(), 70);
    EXPECT_EQ(field("hy_cs").toInt(), 3);
    EXPECT_EQ(field("hl_sn"), QStringLiteral("100002"));  // the band of 170, not of the 50 spendable
    EXPECT_EQ(field("hy_qx").toInt(), 0);
    // Unticking the expiry clears the stored date 2025-01-01 as well as the flag.
    EXPECT_EQ(field("hy_dqrq"), QString());
    EXPECT_EQ(field("hy_sr"), QString());  // no birthday stays none
    EXPECT_EQ(field("hy_jrrq"), QStringLiteral("2023-05-06"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '更新会员信息：C001'"), 1);
}

TEST_F(Hygl_ModiTest, ClearingThePhotoRemovesTheFileAtOnceEvenWithoutSaving) {
    ASSERT_TRUE(Pictures::EnsureFolder());
    // The photo is found by name, "HY" followed by the member's hy_sn.
    const QString file = Pictures::PathOf(QStringLiteral("HY100002.jpg"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file, "JPG"));
    // SetUp activated the window before the file existed, so it has to load the member again to
    // have a photo to clear.
    w->FormActivate();
    Person p(w);
    ui->esc(QStringLiteral("您确定要删除当前会员的照片吗？"));
    w->form->photo->clear();
    EXPECT_TRUE(QFile::exists(file));  // "no" keeps it
    ui->enter(QStringLiteral("您确定要删除当前会员的照片吗？"));
    w->form->photo->clear();
    // Leaving with Escape saves nothing, yet the file is gone: the removal belongs to the
    // confirmation, not to F5.
    p.press(Qt::Key_Escape);
    EXPECT_TRUE(ui->finished());
    EXPECT_FALSE(QFile::exists(file));
}

}  // namespace
