/*
 * Plays a cashier at the charge window TF_Hygl_Sf and checks what it accepts, shows and stores.
 * The helper charge() sets the amount due, queues a script for the window and then shows it
 * modally, so the typing runs while Show is still waiting. The outcome is read from the dialog
 * result, from Comm::argMode and, when member arguments were set beforehand, from rows in jxc_hyxf
 * and jxc_xjyh. SetUp supplies the deposit mode and the empty card that the recording test relies
 * on.
 */
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "core/database/CommNumbers.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/dialogs/Hygl_Sf.h"
#include "kit/report/Report.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// A new card of a deposit mode with factor 1.1, being opened.
class Hygl_SfTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // A fixed clock keeps whatever is dated by Comm::Clock independent of the day the tests
        // run.
        Comm::Clock::set(QDateTime(QDate(2024, 4, 12), QTime(9, 30)));
        exec(
            "INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) VALUES "
            "('100002', '存一百送十', 0, 1.1, 0, 0)");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_zhje, hy_jf, hy_zjf) VALUES "
            "('100002', 'C001', '张三', '100002', '100002', 0, 0, 0)");
        ui = std::make_unique<UiScript>();
    }
    void TearDown() override {
        ui.reset();
        KitFixture::TearDown();
    }
    // What an opener does: the amount due, then the window; `person` pays.
    int charge(double due, const std::function<void(Person&)>& person) {
        TF_Hygl_Sf* w = F_Hygl_Sf();
        w->setAmountDue(due);
        // The script has to be queued before Show, which does not return until the window closes.
        // Capturing `person` by reference works because the script runs within this call.
        ui->modal(QStringLiteral("TF_Hygl_Sf"), [&](QDialog& d) {
            Person p(&d);
            person(p);
            return d.result();
        });
        return Modal::Show(*w);
    }
    std::unique_ptr<UiScript> ui;
};

TEST_F(Hygl_SfTest, TendersThatReachTheAmountExactlyPassAndOneCentShortIsRefused) {
    // In doubles 0.1 + 0.2 is not exactly 0.3, so the second row checks that such a remainder
    // still shows 0.00. In the fourth, 50 + 30 + 40 = 120 against 100 leaves 20.00.
    const struct {
        double due;
        const char* cash;
        const char* wechat;
        const char* card;
        bool accepted;
        const char* change;
    } cases[] = {
        {100, "100", "0", "0", true, "0.00"},     {0.3, "0.1", "0.2", "0", true, "0.00"},
        {100, "0", "0", "100", true, "0.00"},     {100, "50", "30", "40", true, "20.00"},
        {100, "99.99", "0", "0", false, "-0.01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.due << " paid " << c.cash << "+" << c.wechat << "+" << c.card);
        // Cleared so that the "1" left by an accepted row cannot pass for the next row's answer.
        Comm::argMode.clear();
        QString shownChange;
        const int result = charge(c.due, [&](Person& p) {
            EXPECT_EQ(p.shown("lblYsje"), Comm::NumText(c.due));
            p.type("edtXj", QString::fromLatin1(c.cash));
            p.tab();
            p.type("edtXyk", QString::fromLatin1(c.card));
            p.tab();
            p.type("edtWx", QString::fromLatin1(c.wechat));
            if (!c.accepted) ui->enter(QStringLiteral("付款金额不足，不能保存！"));
            p.press(Qt::Key_F5);  // with the last figure still in its field
            shownChange = p.shown("lblZl");
            // A refusal keeps the window open with the cash field focused, so the script has to
            // leave with Esc before Show can return.
            if (!c.accepted) {
                EXPECT_TRUE(p.window()->isVisible());
                EXPECT_EQ(p.focus(), p.find("edtXj"));
                p.press(Qt::Key_Escape);
            }
        });
        EXPECT_EQ(shownChange, QString::fromLatin1(c.change));
        EXPECT_EQ(result, c.accepted ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Comm::argMode, c.accepted ? QStringLiteral("1") : Comm::NumText(c.due));
        EXPECT_TRUE(ui->finished());
    }
    // Without a member the window records nothing.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_hyxf"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh LIKE 'XF%'"), 0);
}

TEST_F(Hygl_SfTest, ACardOpeningIsRecordedAndItsReceiptPrintsTheCopiesAsked) {
    Report::installShippedTemplates();
    Report::capturePrintsInto(home());
    // With the box ticked, 0 copies still prints one; 3 prints three.
    const struct {
        const char* copies;
        int printed;
    } cases[] = {{"0", 1}, {"3", 3}};
    double expectedCash = 0;
    for (const auto& c : cases) {
        Comm::ArgGuard args{{Comm::argDocKind, QStringLiteral("100002")},
                            {Comm::argContext, QStringLiteral("张三")},
                            {Comm::argFlag, QStringLiteral("100002")}};
        charge(100, [&](Person& p) {
            p.type("edtXj", "20");
            p.tab();
            p.type("edtXyk", "80");
            p.press(Qt::Key_F4);
            // F4 ticks the print box and moves to the copies field, so the keys below land there.
            EXPECT_TRUE(p.find<QCheckBox>("chkPrint")->isChecked());
            EXPECT_EQ(p.focus(), p.find("edtCopies"));
            p.keys(QString::fromLatin1(c.copies));
            p.press(Qt::Key_F5);
        });
        // The running total takes the full 100, card 80 as well as cash 20, so two rounds end at
        // 200.
        expectedCash += 100;
        // F_Hygl_Sf() hands back the window charge() has just shown, which still holds its last
        // payment after closing.
        const QString number = F_Hygl_Sf()->lastPayment().number;
        ASSERT_FALSE(number.isEmpty());
        ASSERT_FALSE(Report::printJobs().empty());
        EXPECT_EQ(Report::printJobs().back().copies, c.printed);
        EXPECT_EQ(num("SELECT xf_xyk FROM jxc_hyxf WHERE gl_djh = ?", {number}), 80);
        EXPECT_EQ(num("SELECT xf_xj FROM jxc_hyxf WHERE gl_djh = ?", {number}), 20);
    }
    EXPECT_EQ(Report::printJobs().size(), 2u);
    Report::capturePrintsInto({});
    // The new card's value is set, not added: twice opened, still 110.
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '100002'"), 110);
    EXPECT_DOUBLE_EQ(num("SELECT xj_ljje FROM jxc_xjyh ORDER BY id DESC LIMIT 1"), expectedCash);
    EXPECT_EQ(text("SELECT xj_dlx FROM jxc_xjyh WHERE gl_djh LIKE 'XF%' ORDER BY id LIMIT 1"),
              QStringLiteral("会员开户时充值"));
}

}  // namespace
