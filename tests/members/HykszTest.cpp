/*
 * Drives the member settings window as an operator would and checks what it stores for levels
 * (jxc_hyfl), modes (jxc_hyyh) and top-up gift rules (jxc_hyczzs). The dialogs and messages a
 * click will bring up are queued on the UiScript before the click, and finished() then tells
 * whether the queue was used up. Some rules are also checked by calling the Members functions
 * directly, where a refusal arrives as a thrown Comm::Refusal instead of a message. Expected
 * serials depend on the order of the steps within a test, so adding a step can shift them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <memory>

#include "core/database/CommErrors.h"
#include "core/state/CommArgs.h"
#include "kit/SqlRowModel.h"
#include "members/CardRules.h"
#include "members/Hyfl_Add.h"
#include "members/Hyksz.h"
#include "members/Hyyh_Add.h"
#include "members/Hyzs.h"
#include "members/Hyzs_Sele.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class HykszTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // The member sits on level 100002 and mode 100001; this row is what makes level 100002
        // undeletable in the first test.
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hl_sn, hh_sn, hy_status) VALUES "
            "('100002', 'C001', '张三', '100002', '100001', 1)");
        ui = std::make_unique<UiScript>();
    }
    void TearDown() override {
        ui.reset();
        KitFixture::TearDown();
    }
    // A dialog shown by the settings window, filled by a person who ends with `key`.
    void dialog(const QString& name, const std::function<void(Person&)>& fill, Qt::Key key = Qt::Key_F5) {
        // fill and key are captured by value because the lambda runs later, when the window opens
        // the dialog and this function has already returned.
        ui->modal(name, [fill, key](QDialog& d) {
            Person p(&d);
            fill(p);
            p.press(key);
            return d.result();
        });
    }
    std::unique_ptr<UiScript> ui;
};

TEST_F(HykszTest, LevelsAreSavedAsEnteredAndTheBuiltInOrHeldOnesStay) {
    TF_Hyksz* w = F_Hyksz();
    w->FormActivate();
    dialog("TF_Hyfl_Add", [](Person& p) {
        p.type("tname", "金卡");
        p.type("tzk", "1.5");  // above 1 and a band upside down: kept as typed
        p.type("tjfxx", "500");
        p.type("tjfsx", "100");
    });
    w->btnAdd2Click();
    // No name is typed, so the F5 inside fill raises the message queued below while the dialog is
    // still open. That is why the message stands second in the queue.
    dialog(
        "TF_Hyfl_Add",
        [](Person& p) {
            p.type("tzk", "0.9");
            p.press(Qt::Key_F5);  // refused: the dialog stays for Esc
        },
        Qt::Key_Escape);
    ui->info(QStringLiteral("分类名称必须填写！"));
    w->btnAdd2Click();
    EXPECT_TRUE(ui->finished());
    const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral(
        "SELECT hl_sn, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp FROM jxc_hyfl WHERE hl_name = '金卡'"));
    ASSERT_EQ(r.count(), 1);
    // Levels 100001 and 100002 exist from the start, so the first one added gets 100003.
    EXPECT_EQ(r.text(0, "hl_sn"), QStringLiteral("100003"));
    EXPECT_DOUBLE_EQ(r.num(0, "hl_zk"), 1.5);
    EXPECT_DOUBLE_EQ(r.num(0, "hl_jfxx"), 500);
    EXPECT_DOUBLE_EQ(r.num(0, "hl_jfsx"), 100);
    EXPECT_EQ(r.integer(0, "hl_pfsp"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyfl"), 3);  // the refused one wrote nothing
    // A 33-letter name handed straight to SaveLevel is refused by exception, without any window.
    EXPECT_THROW(Members::SaveLevel({}, {QString(33, QLatin1Char('x'))}), Comm::Refusal);

    // The built-in level 100001 refuses both edit and delete. 100002 is tried for delete alone,
    // where the fixture's member blocks it.
    const struct {
        const char* sn;
        bool modify;
        const char* refusal;
    } refused[] = {
        {"100001", true, "该会员等级是系统默认，不能修改！"},
        {"100001", false, "该会员等级是系统默认，不能删除！"},
        {"100002", false, "该等级已存在会员信息，不能删除！"},
    };
    for (const auto& c : refused) {
        // The buttons work on the grid's current row, so the row is located before the click.
        w->gridHyfl->locate(QStringLiteral("hl_sn"), QString::fromLatin1(c.sn));
        ui->info(QString::fromUtf8(c.refusal));
        c.modify ? w->btnModi2Click() : w->btnDele2Click();
        EXPECT_TRUE(ui->finished()) << c.refusal;
    }
    // No member holds 100003, so after the confirmation the delete goes through and the count
    // falls from 3 to 2.
    w->gridHyfl->locate(QStringLiteral("hl_sn"), QStringLiteral("100003"));
    ui->enter(QStringLiteral("您确定要删除该等级信息吗！"));
    w->btnDele2Click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyfl"), 2);
}

TEST_F(HykszTest, ModesWriteTheirNotesAndOnlyOneTopUpGiftMode) {
    TF_Hyksz* w = F_Hyksz();
    w->FormActivate();
    // The kind is left at the dialog's default here, which yields the "所付存款*1.5" note checked
    // below.
    dialog("TF_Hyyh_Add", [](Person& p) {
        p.type("tname", "储值优惠");
        p.type("tyh1", "1.5");
    });
    w->btnAdd1Click();
    dialog("TF_Hyyh_Add", [](Person& p) {
        p.type("tname", "消费返现");
        p.choose("comZl", "消费金额转现金");
        p.type("tyh2", "100");
        p.type("tyh3", "5");
    });
    w->btnAdd1Click();
    dialog(
        "TF_Hyyh_Add",
        [](Person& p) {
            p.type("tname", "储值优惠");
            p.press(Qt::Key_F5);
        },
        Qt::Key_Escape);
    ui->info(QStringLiteral("优惠编号或名称已经存在，不能重复添加！"));
    w->btnAdd1Click();
    // A kind-2 mode: saved and the gift rules open at once.
    dialog("TF_Hyyh_Add", [](Person& p) {
        p.type("tname", "充值送");
        p.choose("comZl", "充值赠送");
    });
    // Saving the kind-2 mode opens the gift rules without a further click, hence a second dialog
    // in the queue for one press of the button.
    ui->modal("TF_Hyzs", [](QDialog&) { return 0; });
    w->btnAdd1Click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(text("SELECT hh_note FROM jxc_hyyh WHERE hh_name = '储值优惠'"),
              QStringLiteral("实际款=所付存款*1.5"));
    EXPECT_EQ(text("SELECT hh_note FROM jxc_hyyh WHERE hh_name = '消费返现'"),
              QStringLiteral("累计消费 100 元，转换现金 5 元"));
    // The built-in mode is 100001 and the two saved above took 100002 and 100003. The refused
    // duplicate used up no serial, so this one is 100004.
    EXPECT_EQ(text("SELECT hh_sn || ' ' || hh_note FROM jxc_hyyh WHERE hh_zl = 2"),
              QStringLiteral("100004 充值赠送金额"));

    // A second kind-2 mode: refused on choosing it; F5 saves nothing; the button leads to the rules.
    ui->modal("TF_Hyyh_Add", [](QDialog& d) {
        Person p(&d);
        p.type("tname", "再送");
        p.choose("comZl", "充值赠送");
        p.press(Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        p.click("btnCzzs");
        return d.result();
    });
    // The message appears as soon as the kind is chosen, before F5; the F5 that follows brings up
    // no second message.
    ui->info(QStringLiteral("充值赠送只能增加一次！"));
    ui->modal("TF_Hyzs", [](QDialog&) { return 0; });
    w->btnAdd1Click();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyyh"), 4);
    // The limit also holds below the dialog: AddMode itself throws for a second kind-2 mode under
    // a new name.
    EXPECT_THROW(Members::AddMode({QStringLiteral("又一个"), Members::ModeKind::TopUpGifts}), Comm::Refusal);

    // Built in and held modes stay.
    w->gridHyyh->locate(QStringLiteral("hh_sn"), QStringLiteral("100001"));
    ui->info(QStringLiteral("该优惠选项是系统默认，不能修改！"));
    w->btnModi1Click();
    // The fixture's member is moved from mode 100001 to 100002, so that a mode which is not built
    // in becomes a held one.
    exec("UPDATE jxc_hyxx SET hh_sn = '100002' WHERE hy_sn = '100002'");
    w->gridHyyh->locate(QStringLiteral("hh_sn"), QStringLiteral("100002"));
    ui->info(QStringLiteral("该优惠选项已存在会员信息，不能删除！"));
    w->btnDele1Click();
    EXPECT_TRUE(ui->finished());
}

TEST_F(HykszTest, GiftRulesAreNumberedAndTheirTopUpAmountsStayUnique) {
    // An id of 0 stands for a new rule; a real id, as used further down, edits that row.
    const auto add = [](double topUp, double gift, int mode, double monthly) {
        Members::SaveGiftRule(0, {topUp, gift, mode, monthly});
    };
    add(100, 20, 0, 0);
    add(200, 30, 1, 10);
    EXPECT_EQ(text("SELECT hs_sn || ' ' || hs_note FROM jxc_hyczzs ORDER BY id LIMIT 1"),
              QStringLiteral("100001 充值100元赠送20元"));
    // Mode 1 extends the note with the monthly part, while the mode 0 rule above stops after the
    // gift.
    EXPECT_EQ(text("SELECT hs_sn || ' ' || hs_note FROM jxc_hyczzs WHERE hs_zsfs = 1"),
              QStringLiteral("100002 充值200元赠送30元，按月赠送，每月10日自动到账：10元"));
    // Edits address a rule by its row id, not by its hs_sn, so the id is looked up once and
    // reused.
    const qint64 second = value("SELECT id FROM jxc_hyczzs WHERE hs_sn = '100002'").toLongLong();

    // Through the list and its dialog: a repeated amount on add and on edit, even a hair apart.
    TF_Hyzs* list = F_Hyzs();
    list->FormActivate();
    ui->modal("TF_Hyzs_Sele", [](QDialog& d) {
        Person p(&d);
        p.type("hs_czje", "100");
        p.press(Qt::Key_F5);
        EXPECT_TRUE(d.isVisible());
        return 0;
    });
    ui->info(QStringLiteral("充值金额已经存在，请重新输入！"));
    list->addRecord();
    // The second rule's own amount is 200, so the clash is with the first rule's 100. Exact
    // equality would let 100.0000001 through; the check has to allow for a small difference.
    EXPECT_THROW(Members::SaveGiftRule(second, {100.0000001, 1, 0, 0}), Comm::Refusal);
    list->grid()->locate(QStringLiteral("hs_sn"), QStringLiteral("100002"));
    dialog("TF_Hyzs_Sele", [](Person& p) {
        // A monthly amount of 15 is typed on purpose before mode 0 is chosen: the 0 stored
        // afterwards shows that the mode wins over the typed value.
        p.type("hs_myje", "15");
        p.choose("comZsfs", "充值后立即全额赠送");
    });
    list->modifyRecord();  // its own amount is accepted; mode 0 drops the monthly amount
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(num("SELECT hs_myje FROM jxc_hyczzs WHERE id = ?", {second}), 0);
    EXPECT_EQ(text("SELECT hs_note FROM jxc_hyczzs WHERE id = ?", {second}),
              QStringLiteral("充值200元赠送30元"));
    EXPECT_THROW(Members::SaveGiftRule(0, {-1, 0, 0, 0}), Comm::Refusal);

    // Enter walks the dialog in the order shown, "每月赠送：" after the mode.
    ui->modal("TF_Hyzs_Sele", [](QDialog& d) {
        Person p(&d);
        p.type("hs_czje", "300");
        p.press(Qt::Key_Return);
        // keys() goes to whatever holds the focus, so 40 landing in hs_zsje below proves where the
        // first Enter led.
        p.keys("40");
        p.press(Qt::Key_Return);
        EXPECT_EQ(p.focus()->objectName(), QStringLiteral("comZsfs"));
        // One step down from the first entry selects mode 1, the monthly one, which is checked as
        // hs_zsfs = 1.
        p.press(Qt::Key_Down);
        p.press(Qt::Key_Return);
        EXPECT_EQ(p.focus()->objectName(), QStringLiteral("hs_myje"));
        p.keys("20");
        p.press(Qt::Key_F5);
        return d.result();
    });
    list->addRecord();
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(num("SELECT hs_zsje FROM jxc_hyczzs WHERE hs_czje = 300"), 40);
    EXPECT_DOUBLE_EQ(num("SELECT hs_zsfs FROM jxc_hyczzs WHERE hs_czje = 300"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT hs_myje FROM jxc_hyczzs WHERE hs_czje = 300"), 20);

    // Deleting the kind-2 mode keeps the rules.
    const QString mode = Members::AddMode({QStringLiteral("充值送"), Members::ModeKind::TopUpGifts});
    // The mode was added just above, which works because this test had no kind-2 mode yet. The
    // rules for 100, 200 and 300 must outlive it.
    Members::DeleteMode(mode);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_hyczzs"), 3);
}

}  // namespace
