// A cashier's shift at the till as it is worked: goods scanned and paid in cash, a customer who brings
// one back with the supervisor's password, and the hand-over that counts what the drawer should hold.
// The return and the hand-over each have their own tests on prepared rows; here the hand-over reads
// what the return window wrote.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QTest>

#include "core/CommPassword.h"
#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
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

}  // namespace
