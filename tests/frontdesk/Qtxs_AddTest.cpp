/*
 * Drives the sale window as an operator would, from a filled basket through the payment window to
 * the posted sale, and checks the result in the database. A test queues the dialogs it expects in
 * a UiScript before the key press that opens them, since that press returns only when they have
 * closed. It then asserts that the script finished and reads the sale header, lines, stock, member
 * balance and basket. A refused or cancelled payment must leave those tables as they were and the
 * window open, while a stock shortage closes it without a sale.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <memory>

#include "core/database/InstallSettings.h"
#include "core/state/CommArgs.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "frontdesk/Qtxs.h"
#include "frontdesk/Qtxs_Add.h"
#include "frontdesk/Qtxs_Add2.h"
#include "frontdesk/Qtxs_Fk.h"
#include "frontdesk/Qtxs_Line.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/frontdesk/DeskFixture.h"
#include "tests/support/LoopbackPeers.h"

namespace {

// There is no WHERE, so the setting is cleared in each row of the table.
const QString kNoReceipt = QStringLiteral("UPDATE jxc_posprint SET pp_zjdy = 0");

class Qtxs_AddTest : public DeskFixture {
protected:
    // The fixture's own setup has to come first, because the update needs its database.
    void SetUp() override {
        DeskFixture::SetUp();
        exec(kNoReceipt);
    }
    // The Person holds a pointer to the window, so it goes first, and both are gone before the
    // fixture tears down. A test that never called open() has null pointers here, and resetting
    // those does nothing.
    void TearDown() override {
        person.reset();
        w.reset();
        DeskFixture::TearDown();
    }
    // The sale window of `member` (password checked or not) with these basket rows.
    void open(const QString& member, const std::vector<std::pair<QString, double>>& rows,
              bool checked = false) {
        // A test may call this repeatedly. The old Person is dropped before its window is
        // replaced, so it never points at a deleted one.
        person.reset();
        w = std::make_unique<TF_Qtxs_Add>();
        w->setMember(member, checked);
        w->FormActivate();
        // Rows are written straight to the basket table at the goods' list price g_sj, with no
        // member rate. Member 200001 therefore pays 100 for G1 here, though the counter test sells
        // it to the same member at 0.9. The window knows nothing of these rows until
        // refreshBasket() is called.
        for (const auto& [goods, qty] : rows)
            basketRow(member, goods, num("SELECT g_sj FROM jxc_goods WHERE g_sn = ?", {goods}), qty);
        w->refreshBasket();
        person = std::make_unique<Person>(w.get());
    }
    // The payment window, driven by `act` when it shows.
    static void pay(UiScript& ui, const std::function<void(TF_Qtxs_Fk&, Person&)>& act) {
        // The callback is captured by value because it runs later, after pay() has returned and a
        // temporary passed as `act` is gone. Whatever it captures by reference must still outlive
        // the key press. The result is 0 while the window is still open, otherwise the dialog's
        // own result.
        ui.modal("TF_Qtxs_Fk", [act](QDialog& d) {
            Person p(&d);
            act(static_cast<TF_Qtxs_Fk&>(d), p);
            return d.isVisible() ? 0 : d.result();
        });
    }
    // Fills the tenders in the order given and confirms with F5. Tab leaves each field, so its
    // amount is entered before the next one is typed. An empty list confirms the amounts the
    // window itself proposed.
    static void typeAndConfirm(Person& p, const std::vector<std::pair<QString, QString>>& typed) {
        for (const auto& [field, text] : typed) {
            p.type(field, text);
            p.tab();
        }
        p.press(Qt::Key_F5);
    }
    static int sales() { return count("SELECT count(*) FROM jxc_lsxsd"); }
    static void gatewayAt(const QString& hostPort) {
        // The QSettings object is local, so its destructor writes the value to the file before the
        // function returns.
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/Host"), hostPort);
    }

    // Declared before `person` so that destruction, which runs in reverse order, also removes the
    // Person first.
    std::unique_ptr<TF_Qtxs_Add> w;
    std::unique_ptr<Person> person;
};

TEST_F(Qtxs_AddTest, TheTotalLoweredRoundedOffOrRaised) {
    exec("UPDATE jxc_admin SET a_zreoje = 1 WHERE a_name = 'admin'");
    // One settlement: what the operator changes, what is asked, and the amounts that must be
    // stored.
    struct Case {
        const char* why;
        const char* goods;
        const char* total;     // typed into 金额合计; empty: as the basket says
        const char* question;  // the lowered-total question, empty when none
        std::vector<std::pair<QString, QString>> tenders;
        double yfje, sfje, mlje, lines;  // header after the settlement; sum of line totals
        int lineRows;
    };
    // A lowered total reduces the amount due and the line totals alike: 100 becomes 90 in both.
    // Rounding off 0.5 of 20.5 leaves 20 due and 20 on the lines, with the 0.5 kept in its own
    // column. A raised total changes only the amount received: 120 is taken, while the amount due
    // and the lines stay at 100.
    const Case cases[] = {
        {"lowered from 100 to 90",
         "G1",
         "90",
         "实收金额比应收金额少10元，系统将作为优惠处理，是否继续？",
         {{"txj", "90"}},
         90,
         90,
         0,
         90,
         1},
        {"0.5 rounded off 20.5", "G2", "", "", {{"tmlje", "0.5"}, {"txj", "20"}}, 20, 20, 0.5, 20, 1},
        {"raised above the basket", "G1", "120", "", {{"txj", "120"}}, 100, 120, 0, 100, 1},
    };
    // The expected numbers run on from case to case, so each case must post exactly one sale. A
    // case that fails to sell also shifts the numbers of those after it.
    int serial = 10001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QString number = QStringLiteral("XS240320%1").arg(serial++);
        open("100001", {{QLatin1String(c.goods), 1}});
        if (*c.total) {
            person->type("thjje", QLatin1String(c.total));
            person->tab();
        }
        UiScript ui;
        // The question about the lowered total comes before the payment window, so it is queued
        // first.
        if (*c.question) ui.enter(QString::fromUtf8(c.question));
        pay(ui, [&](TF_Qtxs_Fk& f, Person& p) {
            EXPECT_FALSE(f.tczk->isEnabled());  // the walk-in member holds no stored value
            typeAndConfirm(p, c.tenders);
        });
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        EXPECT_FALSE(w->isVisible());
        const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_lsxsd WHERE gl_djh = ?", {number});
        ASSERT_EQ(h.count(), 1);
        EXPECT_EQ(h.text(0, "ls_zt"), "qtxs");
        EXPECT_EQ(h.integer(0, "ls_status"), 1);
        EXPECT_EQ(h.integer(0, "pos_zffs"), 5);
        EXPECT_DOUBLE_EQ(h.num(0, "ls_yfje"), c.yfje);
        EXPECT_DOUBLE_EQ(h.num(0, "ls_sfje"), c.sfje);
        EXPECT_DOUBLE_EQ(h.num(0, "pos_mlje"), c.mlje);
        EXPECT_DOUBLE_EQ(h.num(0, "ls_yhje"), c.mlje);
        EXPECT_DOUBLE_EQ(num("SELECT sum(ls_zje) FROM jxc_lsxssp WHERE gl_djh = ?", {number}), c.lines);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp WHERE gl_djh = ?", {number}), c.lineRows);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'xs' AND gl_djh = ?", {number}),
                  c.lineRows);
        EXPECT_EQ(basketRows(), 0);
    }
    // The cup starts at 10 and is sold in the first and third cases, the second being tea: 10 - 1
    // - 1 = 8.
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 8);
    EXPECT_EQ(count("SELECT u_xspl FROM jxc_user WHERE u_sn = '100001'"), 3) << "one use per sale";
}

// No payment window is queued: the shortage is reported before any tender is asked for, and the
// sale window then closes by itself.
TEST_F(Qtxs_AddTest, AShortageWithoutNegativeStockClosesWithNoSale) {
    Comm::csKc = "0";
    open("200001", {{"G2", 3}});
    UiScript ui;
    ui.info(QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G2”：不能销售！"));
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(sales(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp"), 0);
}

TEST_F(Qtxs_AddTest, ACancelledPaymentWritesNothingAndTheChangedBasketIsSold) {
    open("100001", {{"G1", 1}});
    {
        // The inner scope ends this script before the next one is set up for the same window.
        UiScript ui;
        ui.modal("TF_Qtxs_Fk", [](QDialog& d) {
            Person p(&d);
            p.press(Qt::Key_Escape);
            return d.result();
        });
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(sales(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp"), 0);
    // The operator deletes the cup and adds tea.
    basketRow("100001", "G2", 20.5, 1);
    w->refreshBasket();
    UiScript ui;
    ui.enter(QStringLiteral("您确定要删除该商品信息吗！"));
    // The cup was put in the basket first, so it is row 0, and the delete button acts on the
    // current row.
    w->cxGrid1->setCurrentRow(0);
    person->click(w->btnDele);
    pay(ui, [](TF_Qtxs_Fk& f, Person& p) {
        // The amount due must come from the changed basket. 120.5 here would mean the deleted cup
        // was still counted, and 100 that the first attempt's total was reused.
        EXPECT_DOUBLE_EQ(f.tyfje->value(), 20.5);
        typeAndConfirm(p, {});
    });
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(sales(), 1);
    EXPECT_EQ(value("SELECT g_sn FROM jxc_lsxssp"), "G2");
    EXPECT_DOUBLE_EQ(num("SELECT ls_yfje FROM jxc_lsxsd"), 20.5);
}

TEST_F(Qtxs_AddTest, ATypedCardSpendsStoredValueOnlyWithItsPassword) {
    open("200002", {{"G1", 1}});
    const auto paidByCard = [](TF_Qtxs_Fk& f, Person& p) {
        EXPECT_DOUBLE_EQ(f.tczk->value(), 100);
        typeAndConfirm(p, {});
    };
    // Two ways to fail, a wrong password followed by Escape and Escape alone. Both use the same
    // window and basket, which works only because a refused payment leaves them untouched.
    for (const char* typed : {"1111", ""}) {
        SCOPED_TRACE(typed);
        UiScript ui;
        pay(ui, paidByCard);
        ui.modal("TF_Posxs_HyPwd", [&](QDialog& d) {
            Person p(&d);
            if (*typed) {
                p.type("tpwd", QLatin1String(typed));
                // Queued just before the F5 that triggers it. The password window stays open after
                // the message, so Escape is still needed to leave it.
                ui.info(QStringLiteral("会员不存在，请重新输入！"));
                p.press(Qt::Key_F5);
            }
            p.press(Qt::Key_Escape);
            return d.result();
        });
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(sales(), 0);
        EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200002'"), 100);
        EXPECT_EQ(basketRows(), 1);
        EXPECT_TRUE(w->isVisible());
    }
    UiScript ui;
    pay(ui, paidByCard);
    ui.modal("TF_Posxs_HyPwd", [](QDialog& d) {
        Person p(&d);
        p.type("tpwd", "8888");
        p.press(Qt::Key_F5);
        return d.result();
    });
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(sales(), 1);
    EXPECT_DOUBLE_EQ(num("SELECT pos_czk FROM jxc_lsxsd"), 100);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200002'"), 0);

    // Picked from the list at the counter, the password was asked there.
    exec("UPDATE jxc_hyxx SET hy_zhje = 100 WHERE hy_sn = '200002'");
    // With the password marked as checked, only the payment window is queued. The balance was set
    // back to 100 because the sale above had used it up.
    open("200002", {{"G1", 1}}, true);
    UiScript again;
    pay(again, paidByCard);
    person->press(Qt::Key_F5);
    EXPECT_TRUE(again.finished());
    EXPECT_EQ(sales(), 2);
}

// The balance is checked again when the payment is confirmed, not taken from what the window
// loaded. It falls from 50 to 10 meanwhile, so the proposed 20.5 is refused and the payment window
// stays open. Then 10 from the card and 10.5 in cash make up 20.5 and bring the balance to 0.
TEST_F(Qtxs_AddTest, ATillSaleToTheSameMemberMeanwhileCounts) {
    open("200001", {{"G2", 1}});
    EXPECT_EQ(w->shown["hy_zhje"]->text(), "50");
    UiScript ui;
    pay(ui, [&](TF_Qtxs_Fk& f, Person& p) {
        EXPECT_DOUBLE_EQ(f.tczk->value(), 20.5);
        // The till takes 40 off the card while the payment window is open.
        exec("UPDATE jxc_hyxx SET hy_zhje = hy_zhje - 40 WHERE hy_sn = '200001'");
        ui.info(QStringLiteral("储值卡金额不能大于账户余额！"));
        p.press(Qt::Key_F5);
        ui.enter(QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n确认结账吗？"));
        typeAndConfirm(p, {{"tczk", "10"}, {"txj", "10.5"}});
    });
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(sales(), 1);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'"), 0);
}

TEST_F(Qtxs_AddTest, TheMemberIsMessagedAfterTheSaleAndTheWalkInIsNot) {
    SmsGatewayStub stub;
    gatewayAt(QStringLiteral("127.0.0.1:%1").arg(stub.port()));
    Comm::csSms = "1";
    Comm::smsUser = "shop01";
    Comm::smsPwd = "pw";
    // One point for each full 10 spent, so the cup at 100 gives the 10 points expected in the
    // message.
    Comm::jfMfje = "10";
    Comm::smsXfnote = QStringLiteral("消费{xfje}元，积分{BCJF}");
    exec("UPDATE jxc_hyxx SET hy_zhje = 0");  // paid in cash
    for (const char* member : {"200001", "100001"}) {
        SCOPED_TRACE(member);
        open(QLatin1String(member), {{"G1", 1}});
        UiScript ui;
        pay(ui, [](TF_Qtxs_Fk&, Person& p) { typeAndConfirm(p, {}); });
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(sales(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_smshy"), 1);
    EXPECT_EQ(value("SELECT sms_note FROM jxc_smshy"), "消费100元，积分10【】");
    EXPECT_EQ(value("SELECT hy_sn FROM jxc_smshy"), "200001");
    EXPECT_EQ(stub.requests().size(), 1);
}

TEST_F(Qtxs_AddTest, AFailureInsideThePostingLeavesNoSaleAndTheBasket) {
    open("200001", {{"G1", 1}});
    // Counted beforehand, so the check holds whatever rows the table already has.
    const int cashRows = count("SELECT count(*) FROM jxc_xjyh");
    // The refused insert belongs to the posting itself, so the sale, its lines, the stock, the
    // card balance and the cash rows must all be undone together.
    TestDb::RefuseWrites("refuse_ledger", "jxc_goodslist", "INSERT");
    UiScript ui;
    pay(ui, [](TF_Qtxs_Fk&, Person& p) { typeAndConfirm(p, {{"tczk", "50"}, {"txj", "50"}}); });
    ui.enter(QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n确认结账吗？"));
    ui.info();  // the database's refusal
    person->press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    TestDb::DropRefusal("refuse_ledger", "jxc_goodslist");
    EXPECT_EQ(sales(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_lsxssp"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 10);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'"), 50);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh"), cashRows);
    EXPECT_EQ(basketRows(), 1);
    EXPECT_TRUE(w->isVisible());
}

// Runs the whole chain from the counter, each window opened from the one before: F4 the sale, F8
// the picker, its button the quantity. Each inner dialog is queued from within the callback of the
// outer one, all on the same script.
TEST_F(Qtxs_AddTest, AtTheCounterTheMemberBuysAtTheLevelRate) {
    TF_Qtxs* desk = F_Qtxs();
    desk->FormActivate();
    Person counter(desk);
    counter.type("tbh", "VIP01");
    counter.press(Qt::Key_Return);
    ASSERT_EQ(desk->deskMemberSn, "200001");
    UiScript ui;
    ui.modal("TF_Qtxs_Add", [&](QDialog& d) {
        auto& sale = static_cast<TF_Qtxs_Add&>(d);
        Person p(&sale);
        EXPECT_EQ(sale.shown["hl_zk"]->text(), "0.9");
        ui.modal("TF_Qtxs_Add2", [&](QDialog& pd) {
            auto& picker = static_cast<TF_Qtxs_Add2&>(pd);
            Person pp(&picker);
            picker.cxGrid1->setCurrentRow(picker.goodsModel1()->findRow("g_sn", "G1"));
            ui.modal("TF_Qtxs_Sele", [](QDialog& ld) {
                Person lp(&ld);
                lp.type("tsl", "2");
                lp.press(Qt::Key_F5);
                return ld.result();
            });
            pp.click("btnSele");
            pp.press(Qt::Key_F5);
            return pd.result();
        });
        p.press(Qt::Key_F8);
        // Two cups at 100 and the level rate 0.9 give 180, which 50 from the card and 130 in cash
        // cover. The stored line keeps the unit price at 100 and the rate apart from it.
        EXPECT_DOUBLE_EQ(sale.thjje->value(), 180);
        EXPECT_EQ(sale.labelJf->text(), "本次消费共积0分");  // points are off
        pay(ui, [](TF_Qtxs_Fk&, Person& fp) { typeAndConfirm(fp, {{"tczk", "50"}, {"txj", "130"}}); });
        ui.enter(QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n确认结账吗？"));
        p.press(Qt::Key_F5);
        return d.result();
    });
    counter.press(Qt::Key_F4);
    EXPECT_TRUE(ui.finished());
    const DBO::Rows l = DBO::OpenSelectSql("SELECT * FROM jxc_lsxssp");
    ASSERT_EQ(l.count(), 1);
    EXPECT_DOUBLE_EQ(l.num(0, "ls_dj"), 100);
    EXPECT_DOUBLE_EQ(l.num(0, "ls_dzl"), 0.9);
    EXPECT_DOUBLE_EQ(l.num(0, "ls_zje"), 180);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT hy_zje FROM jxc_hyxx WHERE hy_sn = '200001'"), 180);
    // The counter must show the new sale and the spent balance by itself, as the member is not
    // entered again.
    EXPECT_EQ(desk->gridXsd->rowCount(), 1);
    EXPECT_EQ(desk->shown["hy_zhje"]->text(), "0.00");
}

}  // namespace
