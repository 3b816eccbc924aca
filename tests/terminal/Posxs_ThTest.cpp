#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <functional>

#include "core/database/CommErrors.h"
#include "core/members/MemberPayment.h"
#include "core/posting/CommSales.h"
#include "core/state/CommClock.h"
#include "core/state/CommPassword.h"
#include "core/state/CommSession.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/Modal.h"
#include "platform/NumberEdit.h"
#include "terminal/PosComm.h"
#include "terminal/PosReturn.h"
#include "terminal/Posxs_Th.h"
#include "terminal/Posxs_Thje.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"
#include "tests/terminal/CheckoutFixture.h"

namespace {

const QString kReturn1 = QStringLiteral("XT24032010001");
const QString kReturn2 = QStringLiteral("XT24032010002");

// A till sale kSale to the card member (balance 100), paid 135 in cash and 40 from the card: 2 cups at
// 50 and 5 teas at 15. admin is a supervisor with the password "8888".
class Posxs_ThTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        exec("UPDATE jxc_admin SET a_pwd = ?, a_pos = 1 WHERE a_name = 'admin'",
             {Comm::HashPassword("8888")});
        exec("UPDATE jxc_posprint SET pp_bzxx = 0");
        Comm::csPosfkws = "2";
        line("G1", 2, 50);
        line("G2", 5, 15);
        PosCheckout::Sale s = cardMemberSale("175");
        s.tender[PosTender::Cash] = 135;
        s.tender[PosTender::Stored] = 40;
        PosCheckout::Save(s);
    }
    // Another till sale `saleNo` of one tea at the till's checkout, to `member`, paid as `tender`.
    static void sellTea(const QString& saleNo, const QString& member, PosTender::Tender tender) {
        line("G2", 1, 15, saleNo);
        PosCheckout::Sale s = cardMemberSale("15");
        s.saleNo = saleNo;
        s.memberSn = member;
        s.tender[tender] = 15;
        PosCheckout::Save(s);
    }
    // The return dialog's next showing, driven by `act`.
    void expectReturn(const std::function<void(Person&, TF_Posxs_Th&)>& act) {
        ui->modal("TF_Posxs_Th", [act](QDialog& d) {
            Person p(&d);
            act(p, static_cast<TF_Posxs_Th&>(d));
            return d.isVisible() ? 0 : d.result();
        });
    }
    // The return dialog shown and driven by `act`.
    void inReturn(const std::function<void(Person&, TF_Posxs_Th&)>& act) {
        expectReturn(act);
        Modal::Show(*F_Posxs_Th());
    }
    // Types the sale number and presses Enter.
    static void load(Person& p, const QString& saleNo = kSale) {
        p.type("txsdh", saleNo);
        p.press(Qt::Key_Return);
    }
    // The refund dialog's next showing, driven by `act`.
    void refund(const std::function<void(Person&, TF_Posxs_Thje&)>& act) {
        ui->modal("TF_Posxs_Thje", [act](QDialog& d) {
            Person p(&d);
            act(p, static_cast<TF_Posxs_Thje&>(d));
            return d.isVisible() ? 0 : d.result();
        });
    }
    // Confirms the refund as offered: all of it in cash.
    void refundInCash() {
        refund([](Person& p, TF_Posxs_Thje&) { p.press(Qt::Key_F5); });
    }
    static int returnLines() { return count("SELECT count(*) FROM jxc_xsthsp"); }
    static int booked() { return count("SELECT count(*) FROM jxc_xsthd"); }
    static double memberBalance() { return num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = '200001'"); }
};

TEST_F(Posxs_ThTest, ASupervisorLetsTheCashierReturnPartOfASaleRefundedInCashAndStoredValue) {
    TF_PosMainForm* w = till();
    ui->modal("TF_Posxs_Login", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "退货-柜长授权");
        Person p(&d);
        p.type("tpwd", "8888");
        p.press(Qt::Key_Return);
        return d.result();
    });
    expectReturn([this](Person& p, TF_Posxs_Th& th) {
        EXPECT_EQ(p.shown("gldjh"), kReturn1);
        // The reserved characters never reach the field.
        p.type("txsdh", "XS2403'20%10001");
        EXPECT_EQ(p.shown("txsdh"), kSale);
        p.press(Qt::Key_Return);
        EXPECT_EQ(p.shown("hy_bh"), "VIP01");
        EXPECT_EQ(p.shown("pos_xsrq"), "2024-03-20");
        ASSERT_EQ(th.Q_Posth->rowCount(), 2);
        EXPECT_EQ(th.cxGrid1->footerText("th_zje"), "175.00");

        // The filter finds the tea by its short code.
        p.press(Qt::Key_F2);
        p.keys("hc");
        EXPECT_EQ(th.Q_Posth->rowCount(), 1);
        p.type("tspbh", "");
        EXPECT_EQ(th.Q_Posth->rowCount(), 2);

        // 5 teas lowered to 3 cannot grow to 4 again; then the tea goes altogether.
        p.clickCell("cxGrid1", 1, "g_name");
        p.press(Qt::Key_F4);
        EXPECT_EQ(p.shown("lYsl"), "5");
        p.type("txsl", "3");
        p.press(Qt::Key_F7);
        EXPECT_FALSE(th.RzPanel_Sl->isVisible());
        EXPECT_DOUBLE_EQ(num("SELECT th_zje FROM jxc_xsthsp WHERE g_sn = 'G2'"), 45);
        p.clickCell("cxGrid1", 1, "g_name");
        p.press(Qt::Key_F4);
        p.type("txsl", "4");
        ui->info("退货数量不能大于销售数量！");
        p.press(Qt::Key_F7);
        ui->info("数量必须大于0！");
        p.type("txsl", "0");
        p.press(Qt::Key_F7);
        EXPECT_TRUE(th.RzPanel_Sl->isVisible());
        p.press(Qt::Key_F5);  // the panel takes only F7 and Esc
        p.press(Qt::Key_Escape);
        EXPECT_FALSE(th.RzPanel_Sl->isVisible());
        EXPECT_TRUE(th.isVisible());
        ui->enter("您确定要删除该商品信息吗！");
        p.press(Qt::Key_F3);
        p.clickCell("cxGrid1", 0, "g_name");
        p.press(Qt::Key_F4);
        p.type("txsl", "1");
        p.press(Qt::Key_F7);

        refund([this](Person& r, TF_Posxs_Thje& d) {
            EXPECT_EQ(r.shown("posyfje"), "50");
            EXPECT_TRUE(d.tczk->isEnabled());
            EXPECT_EQ(r.shown("zlje"), "0");
            r.type("tczk", "80");  // capped at what the sale paid from the card
            EXPECT_DOUBLE_EQ(d.tczk->value(), 40);
            r.type("tczk", "0");
            r.type("tfkje", "30");
            EXPECT_EQ(r.shown("zlje"), "-20.00");
            r.type("tczk", "20");
            EXPECT_EQ(r.shown("zlje"), "0.00");
            r.type("tyhk", "-5");
            ui->info("付款金额不能为负数，不能保存！");
            r.press(Qt::Key_F5);
            r.type("tyhk", "0");
            r.type("tnote", QStringLiteral(" 退一只 "));
            r.press(Qt::Key_F5);
        });
        p.press(Qt::Key_F5);
        // The dialog starts the next return.
        EXPECT_EQ(p.shown("gldjh"), kReturn2);
        EXPECT_EQ(th.Q_Posth->rowCount(), 0);
        EXPECT_EQ(p.shown("hy_bh"), "");
        p.press(Qt::Key_Escape);
    });
    w->findChild<QAction*>("miXtgnTh")->trigger();
    EXPECT_TRUE(ui->finished());

    const DBO::Rows pos = DBO::OpenSelectSql("SELECT * FROM jxc_posxsd WHERE gl_djh = ?", {kReturn1});
    ASSERT_EQ(pos.count(), 1);
    const std::pair<const char*, double> posFigures[] = {
        {"pos_yfje", -50}, {"pos_sfje", -50}, {"pos_xj", -30}, {"pos_czk", -20},
        {"pos_yhk", 0},    {"pos_zlje", 0},   {"pos_zffs", 1}, {"pos_yhzkje", 0}};
    for (const auto& [column, figure] : posFigures) EXPECT_DOUBLE_EQ(pos.num(0, column), figure) << column;
    EXPECT_EQ(pos.text(0, "hy_sn"), "200001");
    EXPECT_EQ(pos.text(0, "pos_note"), QStringLiteral("退一只"));
    EXPECT_EQ(pos.text(0, "pos_xsrq"), "2024-03-20 10:00:00");
    const DBO::Rows lines = DBO::OpenSelectSql("SELECT * FROM jxc_posxssp WHERE gl_djh = ?", {kReturn1});
    ASSERT_EQ(lines.count(), 1);
    EXPECT_DOUBLE_EQ(lines.num(0, "pos_sl"), -1);
    EXPECT_DOUBLE_EQ(lines.num(0, "pos_zje"), -50);
    EXPECT_DOUBLE_EQ(lines.num(0, "pos_zcb"), -30);

    const DBO::Rows head = DBO::OpenSelectSql("SELECT * FROM jxc_xsthd WHERE gl_djh = ?", {kReturn1});
    ASSERT_EQ(head.count(), 1);
    EXPECT_DOUBLE_EQ(head.num(0, "th_yfje"), -50);
    EXPECT_DOUBLE_EQ(head.num(0, "pos_czk"), -20);
    EXPECT_EQ(head.text(0, "th_fdmc"), kSale);
    EXPECT_EQ(head.integer(0, "th_status"), 1);
    EXPECT_EQ(head.text(0, "th_checker"), "admin");
    EXPECT_DOUBLE_EQ(head.num(0, "th_lr"), 30 - 50);  // the cup's average purchase price less the refund
    // Posted for the back office: the goods back in stock, the ledger rows marked as the till's and
    // the stored-value refund on the card.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ? AND gl_flag = 'xt' AND "
                    "gl_fdmc = '99'",
                    {kReturn1}),
              1);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 9);
    EXPECT_DOUBLE_EQ(memberBalance(), 100 - 40 + 20);
}

TEST_F(Posxs_ThTest, ASaleThatCannotBeReturnedLeavesTheReturnEmpty) {
    // A consumption gift plan bought in February pays its month out at the next sale, which the sale
    // posting marks: such a sale cannot be returned at the till.
    exec(
        "INSERT INTO jxc_hyczzs (hs_sn, hs_zsfs, hs_txt, hs_myje, hs_czje, hs_zsje, hs_note) VALUES "
        "('100001', 2, '消费赠送', 10, 300, 60, '充300送60')");
    exec(
        "INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3) VALUES ('100009', '充值赠送', "
        "2, 1, "
        "0, 0)");
    exec("UPDATE jxc_hyxx SET hh_sn = '100009' WHERE hy_sn = '200001'");
    Comm::Clock::set(QDateTime(QDate(2024, 2, 15), QTime(9, 0)));
    Comm::MemberPayment topUp;
    topUp.hySn = QStringLiteral("200001");
    topUp.paid = 300;
    topUp.tenders.cash = 300;
    Comm::RecordMemberPayment(topUp);
    Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    sellTea(QStringLiteral("XS24032010002"), QStringLiteral("200001"), PosTender::Cash);
    ASSERT_EQ(value("SELECT ls_zftype FROM jxc_lsxsd WHERE gl_djh = 'XS24032010002'"), "1");
    // The back office's whole return of a till sale marks it so.
    sellTea(QStringLiteral("XS24032010003"), QStringLiteral("200001"), PosTender::Cash);
    exec("UPDATE jxc_lsxsd SET ls_th = 1, ls_fdmc = 'XT24032010009' WHERE gl_djh = 'XS24032010003'");
    // A back-office sale is no till sale.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, kh_sn, ls_zt, ls_th) VALUES "
        "('XS24032010004', '200001', '200001', '', 0)");
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "该销售单不存在！"},
        {"XS24032099999", "该销售单不存在！"},
        {"XS24032010004", "该销售单不存在！"},  // a back-office sale
        {"XS24032010002", "该销售单使用了消费赠送金额，不能退货！"},
        {"XS24032010003", "该单据已经进行过整单退货，不能重复退货！"},
    };
    inReturn([&](Person& p, TF_Posxs_Th&) {
        for (const auto& c : cases) {
            ui->info(QString::fromUtf8(c.message));
            load(p, QString::fromLatin1(c.typed));
            EXPECT_EQ(returnLines(), 0) << c.typed;
            EXPECT_EQ(p.shown("hy_bh"), "") << c.typed;
        }
        p.press(Qt::Key_F5);  // no lines: nothing to confirm
        p.press(Qt::Key_F2);
        EXPECT_EQ(p.focus()->objectName(), "tspbh");
        p.press(Qt::Key_F6);
        EXPECT_EQ(p.focus()->objectName(), "txsdh");
        p.press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(booked(), 0);
}

TEST_F(Posxs_ThTest, TheCardTakesBackNoMoreThanTheSalePaidFromIt) {
    // The walk-in customer's posting moves no card; a sale paid in cash put nothing on the card.
    sellTea(QStringLiteral("XS24032010002"), Comm::kWalkInMemberSn, PosTender::Cash);
    sellTea(QStringLiteral("XS24032010003"), QStringLiteral("200001"), PosTender::Cash);
    const struct {
        const char* sale;
        bool offered;
        double cap;  // what the stored-value field takes at most
    } cases[] = {{"XS24032010002", false, 0}, {"XS24032010003", false, 0}, {"XS24032010001", true, 40}};
    for (const auto& c : cases) {
        inReturn([&](Person& p, TF_Posxs_Th&) {
            load(p, QString::fromLatin1(c.sale));
            refund([&](Person& r, TF_Posxs_Thje& d) {
                EXPECT_EQ(d.tczk->isEnabled(), c.offered) << c.sale;
                if (c.offered) {
                    r.type("tczk", "175");
                    EXPECT_DOUBLE_EQ(d.tczk->value(), c.cap) << c.sale;
                }
                r.press(Qt::Key_Escape);
            });
            p.press(Qt::Key_F5);
            ui->askYesNoCancel(Prompt::Answer::No, "列表中有退货商品，是否退货？");
            p.press(Qt::Key_Escape);
        });
        EXPECT_TRUE(ui->finished());
    }
    EXPECT_EQ(booked(), 0);

    // Nor does the booking put a refund on the card beyond that: nothing is written.
    for (const char* sale : {"XS24032010002", "XS24032010003"}) {
        const PosReturn::Found f = PosReturn::FindSale(QString::fromLatin1(sale));
        const QString number = PosReturn::CopySaleLines(f.sale.saleNo, kReturn1);
        PosReturn::Refund r;
        r.amount = 15;
        r.tender[PosTender::Cash] = 10;
        r.tender[PosTender::Stored] = 5;
        EXPECT_THROW(PosReturn::Confirm(number, f.sale, r), Comm::Refusal) << sale;
        EXPECT_EQ(booked(), 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_posxsd WHERE pos_yfje < 0"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'xt'"), 0);
    }
    // The card sale: 30 of its 40 go back with one cup, then only 10 are left for the other.
    const PosReturn::Found f = PosReturn::FindSale(kSale);
    const auto cup = [&](double stored) {
        const QString number = PosReturn::CopySaleLines(kSale, kReturn1);
        // The cashier drops the teas (F3) and keeps one cup.
        exec("DELETE FROM jxc_xsthsp WHERE gl_djh = ? AND g_sn = 'G2'", {number});
        EXPECT_DOUBLE_EQ(num("SELECT th_sl FROM jxc_xsthsp WHERE gl_djh = ?", {number}),
                         count("SELECT count(*) FROM jxc_xsthd") == 0 ? 2 : 1);
        exec("UPDATE jxc_xsthsp SET th_sl = 1, th_zje = 50, th_je = 50, th_zcb = 30 WHERE gl_djh = ?",
             {number});
        PosReturn::Refund r;
        r.amount = 50;
        r.tender[PosTender::Cash] = 50 - stored;
        r.tender[PosTender::Stored] = stored;
        return PosReturn::Confirm(number, f.sale, r);
    };
    EXPECT_EQ(cup(30), kReturn1);
    EXPECT_DOUBLE_EQ(PosReturn::CardRefundLeft(kSale), 10);
    EXPECT_THROW(cup(20), Comm::Refusal);
    EXPECT_EQ(cup(10), kReturn2);
    EXPECT_DOUBLE_EQ(PosReturn::CardRefundLeft(kSale), 0);
    EXPECT_DOUBLE_EQ(memberBalance(), 100 - 40 + 30 + 10);
}

TEST_F(Posxs_ThTest, EscInTheRefundWritesNothingAndTheClosingQuestionDecides) {
    // Esc in the refund dialog keeps the lines and F5 asks again; closing asks whether to return:
    // Cancel stays, No drops the lines, Yes runs the refund and closes.
    inReturn([this](Person& p, TF_Posxs_Th& th) {
        load(p);
        refund([](Person& r, TF_Posxs_Thje&) { r.press(Qt::Key_Escape); });
        p.press(Qt::Key_F5);
        EXPECT_EQ(booked(), 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_posxsd"), 0);
        EXPECT_EQ(returnLines(), 2);
        ui->askYesNoCancel(Prompt::Answer::Cancel, "列表中有退货商品，是否退货？");
        p.press(Qt::Key_Escape);
        EXPECT_TRUE(th.isVisible());
        ui->askYesNoCancel(Prompt::Answer::No, "列表中有退货商品，是否退货？");
        p.press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(returnLines(), 0);
    EXPECT_EQ(booked(), 0);

    inReturn([this](Person& p, TF_Posxs_Th&) {
        EXPECT_EQ(p.shown("gldjh"), kReturn1);
        load(p);
        ui->askYesNoCancel(Prompt::Answer::Yes, "列表中有退货商品，是否退货？");
        refundInCash();
        p.press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(booked(), 1);
    EXPECT_DOUBLE_EQ(num("SELECT pos_xj FROM jxc_posxsd WHERE gl_djh = ?", {kReturn1}), -175);
}

TEST_F(Posxs_ThTest, AFailedBookingWritesNothingAndASaleGoesBackNoMoreThanOnce) {
    inReturn([this](Person& p, TF_Posxs_Th& th) {
        load(p);
        TestDb::RefuseWrites("refuse_ledger", "jxc_goodslist", "INSERT");
        refundInCash();
        ui->info();  // the database's refusal
        p.press(Qt::Key_F5);
        TestDb::DropRefusal("refuse_ledger", "jxc_goodslist");
        EXPECT_EQ(booked(), 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_posxsd WHERE pos_yfje < 0"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM jxc_posxssp WHERE pos_sl < 0"), 0);
        EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 8);
        EXPECT_EQ(th.Q_Posth->rowCount(), 2);

        // One cup of the two goes back.
        p.press(Qt::Key_F4);
        p.type("txsl", "1");
        p.press(Qt::Key_F7);
        ui->enter("您确定要删除该商品信息吗！");
        p.clickCell("cxGrid1", 1, "g_name");
        p.press(Qt::Key_F3);
        refundInCash();
        p.press(Qt::Key_F5);
        EXPECT_EQ(booked(), 1);

        // The sale once more: only the other cup and the teas are offered, the cup at its share.
        load(p);
        ASSERT_EQ(th.Q_Posth->rowCount(), 2);
        EXPECT_EQ(th.cxGrid1->footerText("th_zje"), "125.00");
        p.clickCell("cxGrid1", 0, "g_name");
        p.press(Qt::Key_F4);
        EXPECT_EQ(p.shown("lYsl"), "1");
        ui->info("退货数量不能大于销售数量！");
        p.type("txsl", "2");
        p.press(Qt::Key_F7);
        p.press(Qt::Key_Escape);
        refundInCash();
        p.press(Qt::Key_F5);

        // A third time nothing is left.
        ui->info("该销售单已全部退货！");
        load(p);
        EXPECT_EQ(th.Q_Posth->rowCount(), 0);
        EXPECT_EQ(p.shown("hy_bh"), "");
        p.press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(booked(), 2);
    EXPECT_DOUBLE_EQ(num("SELECT sum(th_yfje) FROM jxc_xsthd"), -175);
    EXPECT_DOUBLE_EQ(num("SELECT sum(pos_yfje) FROM jxc_posxsd WHERE pos_yfje < 0"), -175);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 10);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G2'"), 10);
}

TEST_F(Posxs_ThTest, TwoTillsReturningOneSaleAtOnceGiveItBackOnce) {
    // Both tills load the whole sale; the second to confirm is refused and writes nothing.
    const PosReturn::Found f = PosReturn::FindSale(kSale);
    const QString mine = PosReturn::CopySaleLines(kSale, kReturn1);
    Comm::adminName = QStringLiteral("李四");
    const QString theirs = PosReturn::CopySaleLines(kSale, kReturn1);
    EXPECT_NE(theirs, mine);
    PosReturn::Refund r;
    r.amount = 175;
    r.tender[PosTender::Cash] = 175;
    PosReturn::Confirm(theirs, f.sale, r);
    Comm::adminName = QStringLiteral("admin");
    try {
        PosReturn::Confirm(mine, f.sale, r);
        ADD_FAILURE() << "the sale went back twice";
    } catch (const Comm::Refusal& e) {
        EXPECT_EQ(e.message(), QStringLiteral("该销售单已全部退货！"));
    }
    EXPECT_EQ(booked(), 1);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 10);
}

TEST_F(Posxs_ThTest, ANumberAnotherTillTookGivesWayToAFreshOne) {
    // Another cashier's return lines under the number shown: the sale is loaded under the next one.
    exec("INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_sl, th_zje, a_name) VALUES (?, 'G2', 1, 15, '李四')",
         {kReturn1});
    const QString loaded = PosReturn::CopySaleLines(kSale, kReturn1);
    EXPECT_EQ(loaded, kReturn2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthsp WHERE gl_djh = ? AND a_name = 'admin'", {kReturn2}), 2);

    // Meanwhile a till books that one: the confirmation moves this cashier's lines on once more.
    exec("INSERT INTO jxc_xsthd (gl_djh, kh_sn, a_name, th_status) VALUES (?, '100001', '李四', 1)",
         {kReturn2});
    PosReturn::Sale sale;
    sale.saleNo = kSale;
    sale.hySn = sale.khSn = QStringLiteral("200001");
    sale.ckSn = sale.uSn = QStringLiteral("100001");
    PosReturn::Refund r;
    r.amount = 175;
    r.tender[PosTender::Cash] = 175;
    const QString booked = PosReturn::Confirm(kReturn2, sale, r);
    EXPECT_EQ(booked, "XT24032010003");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthsp WHERE gl_djh = ?", {booked}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthsp WHERE gl_djh = ?", {kReturn2}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthsp WHERE gl_djh = ?", {kReturn1}), 1);
    EXPECT_DOUBLE_EQ(num("SELECT th_yfje FROM jxc_xsthd WHERE gl_djh = ?", {booked}), -175);
}

TEST_F(Posxs_ThTest, TheRefundIsRoundedUpToTheCheckoutDecimals) {
    const struct {
        double total;
        int decimals;
        double refund;
    } cases[] = {{12.345, 2, 12.35}, {12.345, 1, 12.4},   {12.345, 0, 13},
                 {12.30, 1, 12.3},   {0.1 + 0.2, 1, 0.3}, {12, 0, 12}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PosReturn::RoundRefundUp(c.total, c.decimals), c.refund)
            << c.total << " " << c.decimals;
}

TEST_F(Posxs_ThTest, TheReturnReceiptShowsTheRefundAndItsLines) {
    Report::installShippedTemplates();
    inReturn([this](Person& p, TF_Posxs_Th&) {
        load(p);
        refund([](Person& r, TF_Posxs_Thje& d) {
            EXPECT_FALSE(d.chkXp->isChecked());
            r.press(Qt::Key_F4);
            r.type("tfkje", "100");
            r.type("tyhk", "75");
            r.press(Qt::Key_F5);
        });
        Report::capturePrintsInto(home());
        p.press(Qt::Key_F5);
        p.press(Qt::Key_Escape);
    });
    EXPECT_TRUE(ui->finished());
    ASSERT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(Report::printJobs()[0].copies, 1);
    Report::capturePrintsInto(QString());
    // The print box keeps its state for the next return.
    EXPECT_TRUE(F_Posxs_Thje()->chkXp->isChecked());

    Report report;
    ASSERT_TRUE(PosReceipt::PrepareTillReturn(report, kReturn1, PosReceipt::LoadSettings()));
    const std::pair<const char*, const char*> expected[] = {{"djlx", "退货"},
                                                            {"yfje", "-175"},
                                                            {"sfje", "-175"},
                                                            {"zffs", "联合结账"},
                                                            {"khName", "张三"},
                                                            {"hybh", "VIP01"},
                                                            {"jhDate", "2024-03-20 10:00:00"}};
    for (const auto& [name, text] : expected)
        EXPECT_EQ(report.variables().value(name), QString::fromUtf8(text)) << name;
    const QString printed = report.prepare().plainText();
    EXPECT_TRUE(printed.contains(QStringLiteral("退货单号：") + kReturn1)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("茶杯")));
    EXPECT_TRUE(printed.contains(QStringLiteral("红茶")));
    const QString pdf = home() + QStringLiteral("/return.pdf");
    ASSERT_TRUE(report.exportPdf(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // A sale's receipt names no kind.
    ASSERT_TRUE(PosReceipt::Prepare(report, kSale, PosReceipt::LoadSettings()));
    EXPECT_EQ(report.variables().value("djlx"), "");
    EXPECT_EQ(report.variables().value("zffs"), "联合结账");
}

}  // namespace
