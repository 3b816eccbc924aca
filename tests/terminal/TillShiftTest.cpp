// A cashier's shift at the till as it is worked: goods scanned and paid in cash, a customer who brings
// one back with the supervisor's password, and the hand-over that counts what the drawer should hold.
// The return and the hand-over each have their own tests on prepared rows; here the hand-over reads
// what the return window wrote.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <functional>

#include "core/state/CommPassword.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"
#include "terminal/Posxs_Hb.h"
#include "terminal/Posxs_Th.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"
#include "tests/terminal/CheckoutFixture.h"

namespace {

const QString kCupCode = QStringLiteral("6920000000017");
const QString kTeaCode = QStringLiteral("6920000000024");

class TillShiftTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        exec("UPDATE jxc_goods SET g_sptm = ? WHERE g_sn = 'G1'", {kCupCode});
        exec("UPDATE jxc_goods SET g_sptm = ? WHERE g_sn = 'G2'", {kTeaCode});
        // admin is also the supervisor, with the password "8888"; slips print without a preview.
        exec("UPDATE jxc_admin SET a_pwd = ?, a_pos = 1 WHERE a_name = 'admin'",
             {Comm::HashPassword("8888")});
        exec("UPDATE jxc_posprint SET pp_bzxx = 0");
        Report::installShippedTemplates();
        Report::capturePrintsInto(home());
    }
    void TearDown() override {
        Report::capturePrintsInto({});
        CheckoutFixture::TearDown();
    }
    // The menu under `button` dropped by a click, then the item's letter.
    static void menuItem(Person& cashier, TF_PosMainForm* till, const char* button, Qt::Key letter) {
        cashier.click(QString::fromLatin1(button));
        QMenu* menu = till->menuOf(QString::fromLatin1(button));
        ASSERT_TRUE(menu && menu->isVisible());
        QTest::keyClick(menu, letter);
    }
    static double stock(const char* goods) {
        return num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = ?", {QString::fromLatin1(goods)});
    }
    static double cashAccount() {
        return num("SELECT COALESCE(SUM(xj_je), 0) FROM jxc_xjyh WHERE xj_kmmc = '现金'");
    }
    static double storedValue() { return num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'"); }
    // The card member VIP01 taken at the till.
    static void takeMember(Person& cashier) {
        cashier.type(QStringLiteral("hy_bh"), QStringLiteral("VIP01"));
        cashier.press(Qt::Key_Return);
    }
    // A top-up of the member at the till, all of it in cash.
    void topUp(TF_PosMainForm* till, const QString& amount) {
        ui->modal(QStringLiteral("TF_Hyxf"),
                  [amount](QDialog& d) {
                      Person s(&d);
                      s.type(QStringLiteral("edtJe"), amount);
                      s.press(Qt::Key_F5);
                      return d.result();
                  })
            .modal(QStringLiteral("TF_Hygl_Sf"),
                   [](QDialog& c) {
                       Person(&c).press(Qt::Key_F5);
                       return c.result();
                   })
            .info(QStringLiteral("会员充值成功！"));
        till->menuHyxfClick();
        EXPECT_TRUE(ui->finished());
    }
    // The scanned goods checked out with "=": `pay` works in the payment window before its F5.
    // `question`, when given, is answered yes at the window's F5.
    void checkOut(Person& cashier, const std::function<void(Person&)>& pay, const QString& question = {}) {
        ui->modal(QStringLiteral("TF_Posxs_Fk"), [pay](QDialog& d) {
            Person p(&d);
            pay(p);
            p.press(Qt::Key_F5);
            return d.isVisible() ? 0 : d.result();
        });
        if (!question.isEmpty()) ui->ask(true, question);
        cashier.press(Qt::Key_Equal);
        EXPECT_TRUE(ui->finished()) << ui->shown().join(QLatin1Char('\n')).toStdString();
    }
    // Cash in (flag "r") or out through the menu and the supervisor's password.
    void cashMovement(TF_PosMainForm* till, bool in, const QString& amount) {
        ui->modal(QStringLiteral("TF_Posxs_Login"), [](QDialog& d) {
              Person p(&d);
              p.type(QStringLiteral("tpwd"), QStringLiteral("8888"));
              p.press(Qt::Key_Return);
              return d.result();
          }).modal(in ? QStringLiteral("TF_Posxs_Rk") : QStringLiteral("TF_Posxs_Ck"), [amount](QDialog& d) {
            Person p(&d);
            p.keys(amount);
            p.press(Qt::Key_F5);
            return d.result();
        });
        if (in)
            till->menuRkClick();
        else
            till->menuCkClick();
        EXPECT_TRUE(ui->finished());
    }
    // The hand-over confirmed through the menu; `check` reads its figures first. The till closes.
    void handOver(Person& cashier, TF_PosMainForm* till,
                  const std::function<void(const std::function<QString(const char*)>&)>& check) {
        ui->modal(QStringLiteral("TF_Posxs_Hb"), [&](QDialog& d) {
            auto& hb = static_cast<TF_Posxs_Hb&>(d);
            check([&hb](const char* figure) {
                return hb.figureLabels.value(QString::fromLatin1(figure))->text();
            });
            ui->enter(QStringLiteral("您确认要换班吗？"));
            ui->enter(QStringLiteral("是否要退出POS系统？"));
            Person(&d).press(Qt::Key_F5);
            return d.result();
        });
        menuItem(cashier, till, "btnXtsz", Qt::Key_Y);
        EXPECT_TRUE(ui->finished()) << ui->shown().join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(TillShiftTest, ASaleAReturnAndTheHandOverAgreeOnTheCash) {
    TF_PosMainForm* till = this->till();
    till->shiftStart = QStringLiteral("2024-03-20 08:00:00");
    Person cashier(till);

    // Two cups and a tea, 120 in cash.
    cashier.click(QStringLiteral("tbh"));
    for (const QString& code : {kCupCode, kCupCode, kTeaCode}) cashier.scan(code);
    EXPECT_EQ(till->hjje->text(), QStringLiteral("115"));
    const QString sale = till->currentSaleNo;
    ui->modal(QStringLiteral("TF_Posxs_Fk"), [](QDialog& d) {
        Person p(&d);
        p.type(QStringLiteral("tfkje"), QStringLiteral("120"));
        EXPECT_EQ(p.shown(QStringLiteral("zlje")), QStringLiteral("5.00"));
        p.press(Qt::Key_F5);
        return d.isVisible() ? 0 : d.result();
    });
    cashier.press(Qt::Key_F5);
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(stock("G1"), 8);
    EXPECT_DOUBLE_EQ(stock("G2"), 9);

    // At 14:00 one cup comes back: the supervisor's password, the sale's number from the receipt, the
    // lines that stay sold taken off the list, 50 back in cash.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(14, 0)));
    ui->modal(QStringLiteral("TF_Posxs_Login"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("退货-柜长授权"));
        Person p(&d);
        p.type(QStringLiteral("tpwd"), QStringLiteral("8888"));
        p.press(Qt::Key_Return);
        return d.result();
    });
    ui->modal(QStringLiteral("TF_Posxs_Th"), [&](QDialog& d) {
        auto& th = static_cast<TF_Posxs_Th&>(d);
        Person p(&d);
        p.type(QStringLiteral("txsdh"), sale);
        p.press(Qt::Key_Return);
        EXPECT_EQ(th.Q_Posth->rowCount(), 3);
        for (int row : {2, 1}) {
            EXPECT_TRUE(p.clickCell(QStringLiteral("cxGrid1"), row, QStringLiteral("g_name")));
            ui->enter(QStringLiteral("您确定要删除该商品信息吗！"));
            p.press(Qt::Key_F3);
        }
        EXPECT_EQ(th.Q_Posth->rowCount(), 1);
        EXPECT_EQ(th.cxGrid1->footerText(QStringLiteral("th_zje")), QStringLiteral("50.00"));
        ui->modal(QStringLiteral("TF_Posxs_Thje"), [](QDialog& r) {
            Person rp(&r);
            EXPECT_EQ(rp.shown(QStringLiteral("posyfje")), QStringLiteral("50"));
            rp.press(Qt::Key_F5);  // all of it in cash, as offered
            return r.isVisible() ? 0 : r.result();
        });
        p.press(Qt::Key_F5);
        EXPECT_EQ(th.Q_Posth->rowCount(), 0);  // ready for the next return
        p.press(Qt::Key_Escape);
        return d.result();
    });
    menuItem(cashier, till, "btnXtgn", Qt::Key_Y);
    EXPECT_TRUE(ui->finished());
    EXPECT_DOUBLE_EQ(stock("G1"), 9);
    EXPECT_DOUBLE_EQ(stock("G2"), 9);

    // At 18:00 the shift is handed over: 115 sold, 50 refunded, 65 in the drawer beyond the change.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(18, 0)));
    ui->modal(QStringLiteral("TF_Posxs_Hb"), [this](QDialog& d) {
        auto& hb = static_cast<TF_Posxs_Hb&>(d);
        Person p(&d);
        const auto shown = [&hb](const char* figure) {
            return hb.figureLabels.value(QString::fromLatin1(figure))->text();
        };
        EXPECT_EQ(shown("xj"), QStringLiteral("120"));
        EXPECT_EQ(shown("zlje"), QStringLiteral("5"));
        EXPECT_EQ(shown("xsje"), QStringLiteral("115"));
        EXPECT_EQ(shown("thje"), QStringLiteral("-50"));
        EXPECT_EQ(shown("yjje"), QStringLiteral("65"));
        EXPECT_EQ(p.shown(QStringLiteral("tsjje")).toDouble(), 65);
        ui->enter(QStringLiteral("您确认要换班吗？"));
        ui->enter(QStringLiteral("是否要退出POS系统？"));
        p.press(Qt::Key_F5);
        return d.result();
    });
    menuItem(cashier, till, "btnXtsz", Qt::Key_Y);
    EXPECT_TRUE(ui->finished()) << ui->shown().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(exitRequests(), std::vector<int>{0});  // the till closed for the next cashier

    const DBO::Rows h = DBO::OpenSelectSql(QStringLiteral(
        "SELECT jb_begintime, jb_xjje, jb_zlje, jb_xsje, jb_thje, jb_yjje, jb_sjje FROM jxc_poshb"));
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h.text(0, "jb_begintime"), QStringLiteral("2024-03-20 08:00:00"));
    const std::pair<const char*, double> figures[] = {{"jb_xjje", 120}, {"jb_zlje", 5},  {"jb_xsje", 115},
                                                      {"jb_thje", -50}, {"jb_yjje", 65}, {"jb_sjje", 65}};
    for (const auto& [column, figure] : figures) EXPECT_DOUBLE_EQ(h.num(0, column), figure) << column;
}

TEST_F(TillShiftTest, TheCashAccountHoldsTheMoneyThatCameInNotTheCardPayments) {
    exec("UPDATE jxc_goods SET g_sj = 12 WHERE g_sn = 'G2'");
    TF_PosMainForm* till = this->till();
    Person cashier(till);
    takeMember(cashier);
    const double cash = cashAccount(), stored = storedValue();

    topUp(till, QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(cashAccount(), cash + 50);

    // Four teas, 48: 30 from the card and 18 in cash.
    cashier.click(QStringLiteral("tbh"));
    for (int i = 0; i < 4; ++i) cashier.scan(kTeaCode);
    EXPECT_EQ(till->hjje->text(), QStringLiteral("48"));
    const QString sale = till->currentSaleNo;
    checkOut(cashier, [](Person& p) {
        p.press(Qt::Key_F8);  // several tenders at once
        p.type(QStringLiteral("tczk"), QStringLiteral("30"));
        p.type(QStringLiteral("tfkje"), QStringLiteral("18"));
        EXPECT_EQ(p.shown(QStringLiteral("zlje")), QStringLiteral("0.00"));
    });
    EXPECT_DOUBLE_EQ(num("SELECT pos_czk FROM jxc_lsxsd WHERE gl_djh = ?", {sale}), 30);
    EXPECT_DOUBLE_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = ?", {sale}), 18);
    // The money that came in: 50 at the top-up, 18 at the sale; the card went up by 50 and down by 30.
    EXPECT_DOUBLE_EQ(cashAccount(), cash + 68);
    EXPECT_DOUBLE_EQ(storedValue(), stored + 20);
    // The customer ledger still books the whole sale as received.
    EXPECT_DOUBLE_EQ(num("SELECT k_sfje FROM jxc_ysyfk WHERE gl_djh = ?", {sale}), 48);

    // A tea paid wholly from the card keeps its row in the journal, with nothing moved.
    takeMember(cashier);
    cashier.click(QStringLiteral("tbh"));
    cashier.scan(kTeaCode);
    const QString cardOnly = till->currentSaleNo;
    checkOut(cashier,
             [](Person& p) { EXPECT_DOUBLE_EQ(p.find<NumberEdit>(QStringLiteral("tczk"))->value(), 12); });
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_xjyh WHERE gl_djh = ? AND xj_je = 0", {cardOnly}), 1);
    EXPECT_DOUBLE_EQ(cashAccount(), cash + 68);
    EXPECT_DOUBLE_EQ(storedValue(), stored + 8);
    // The account's running balance agrees with its rows.
    EXPECT_DOUBLE_EQ(
        num("SELECT xj_ljje FROM jxc_xjyh WHERE xj_kmmc = '现金' ORDER BY xj_rq DESC, id DESC LIMIT 1"),
        cashAccount());
}

TEST_F(TillShiftTest, SayingNoToSavingAndToLeavingLeavesNoSaleToCheckOut) {
    TF_PosMainForm* till = this->till();
    Person cashier(till);
    cashier.click(QStringLiteral("tbh"));
    cashier.scan(kCupCode);
    const int cashRows = count("SELECT COUNT(*) FROM jxc_xjyh");
    ui->askYesNoCancel(Prompt::Answer::No, QStringLiteral("所选商品还未保存，是否保存？"));
    ui->ask(false, QStringLiteral("是否要退出POS系统？"));
    cashier.press(Qt::Key_Escape);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(till->Q_Posxs->rowCount(), 0);
    EXPECT_EQ(till->hjje->text(), QStringLiteral("0"));
    cashier.press(Qt::Key_Equal);  // nothing to pay for: no payment window
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxsd"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_xjyh"), cashRows);
    EXPECT_DOUBLE_EQ(stock("G1"), 10);

    // The till goes on selling the next goods under its number.
    cashier.click(QStringLiteral("tbh"));
    cashier.scan(kTeaCode);
    checkOut(cashier, [](Person&) {});
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxsd"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxssp WHERE g_sn = 'G1'"), 0);
}

TEST_F(TillShiftTest, TheSecondHandOverOfADayCountsOnlyItsOwnShift) {
    // The morning: a cup in cash, 20 into the drawer, handed over at 12:00.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    TF_PosMainForm* till = this->till();
    till->shiftStart = QStringLiteral("2024-03-20 08:00:00");
    {
        Person cashier(till);
        cashier.click(QStringLiteral("tbh"));
        cashier.scan(kCupCode);
        checkOut(cashier, [](Person&) {});
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 30)));
        cashMovement(till, true, QStringLiteral("20"));
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(12, 0)));
        handOver(cashier, till, [](const auto& shown) {
            EXPECT_EQ(shown("xsje"), QStringLiteral("50"));
            EXPECT_EQ(shown("rkje"), QStringLiteral("20"));
            EXPECT_EQ(shown("yjje"), QStringLiteral("70"));
        });
    }
    // The afternoon, on the till started again, its shift taken from before the morning's hand-over:
    // a tea in cash at 14:00 and 5 out of the drawer.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(13, 0)));
    till = this->till();
    till->shiftStart = QStringLiteral("2024-03-20 08:00:00");
    Person cashier(till);
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(14, 0)));
    cashier.click(QStringLiteral("tbh"));
    cashier.scan(kTeaCode);
    checkOut(cashier, [](Person&) {});
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(15, 0)));
    cashMovement(till, false, QStringLiteral("5"));
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(18, 0)));
    handOver(cashier, till, [](const auto& shown) {
        EXPECT_EQ(shown("xj"), QStringLiteral("15"));
        EXPECT_EQ(shown("xsje"), QStringLiteral("15"));
        EXPECT_EQ(shown("rkje"), QStringLiteral("0"));
        EXPECT_EQ(shown("ckje"), QStringLiteral("5"));
        EXPECT_EQ(shown("yjje"), QStringLiteral("10"));
    });
    const DBO::Rows h =
        DBO::OpenSelectSql(QStringLiteral("SELECT jb_xsje, jb_yjje FROM jxc_poshb ORDER BY id"));
    ASSERT_EQ(h.count(), 2);
    EXPECT_DOUBLE_EQ(h.num(0, "jb_xsje") + h.num(1, "jb_xsje"), 65);  // each sale handed over once
    EXPECT_DOUBLE_EQ(h.num(1, "jb_yjje"), 10);
}

TEST_F(TillShiftTest, ADueMonthlyGiftPaysAtTheTillAndIsNoMoneyToHandOver) {
    // A top-up of 100 in February that gives 60 more, 20 a month in which the member buys.
    exec(
        "INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) VALUES "
        "('100003', '充值赠送', 2, 1, 0, 0)");
    exec(
        "INSERT INTO jxc_hyczzs (hs_sn, hs_zsfs, hs_txt, hs_myje, hs_czje, hs_zsje, hs_note) VALUES "
        "('100001', 2, '消费赠送', 20, 100, 60, '充100送60')");
    exec("UPDATE jxc_hyxx SET hh_sn = '100003' WHERE hy_sn = '200001'");
    Comm::Clock::set(QDateTime(QDate(2024, 2, 10), QTime(10, 0)));
    {
        TF_PosMainForm* till = this->till();
        Person cashier(till);
        takeMember(cashier);
        topUp(till, QStringLiteral("100"));
    }
    EXPECT_DOUBLE_EQ(storedValue(), 200);

    // In March the till shows the balance with the month's gift, and the card pays all of it.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    TF_PosMainForm* till = this->till();
    till->shiftStart = QStringLiteral("2024-03-20 08:00:00");
    Person cashier(till);
    takeMember(cashier);
    EXPECT_EQ(till->hyBalance->text(), QStringLiteral("220"));
    cashier.click(QStringLiteral("tbh"));
    for (int i = 0; i < 5; ++i) cashier.scan(kCupCode);
    const QString sale = till->currentSaleNo;
    const double cash = cashAccount();
    checkOut(
        cashier,
        [](Person& p) {
            EXPECT_DOUBLE_EQ(p.find<NumberEdit>(QStringLiteral("tczk"))->value(), 220);
            EXPECT_DOUBLE_EQ(p.find<NumberEdit>(QStringLiteral("tfkje"))->value(), 30);
        },
        QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_lsxsd WHERE gl_djh = ?", {sale}), 1);
    EXPECT_DOUBLE_EQ(storedValue(), 0);
    EXPECT_DOUBLE_EQ(cashAccount(), cash + 30);

    // The gift credited to the card is no top-up taken: the hand-over counts the sale alone.
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(18, 0)));
    handOver(cashier, till, [](const auto& shown) {
        EXPECT_EQ(shown("xsje2"), QStringLiteral("0"));
        EXPECT_EQ(shown("xsje"), QStringLiteral("250"));
        EXPECT_EQ(shown("yjje"), QStringLiteral("250"));
    });
}

}  // namespace
