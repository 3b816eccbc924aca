// A shop's month end as its owner works it in the back office: the supplier's receipt of the month was
// bought on credit; the owner switches document payment on, pays part of the receipt from the bank,
// audits the payment, books the month's freight from the till's cash, and reads the month's figures
// and the supplier's balance back. After each step the database is compared with what the windows show.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <functional>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "core/posting/CommPurchasePost.h"
#include "core/state/CommClock.h"
#include "core/state/CommLoad.h"
#include "core/state/CommSettings.h"
#include "finance/Fyjsr.h"
#include "finance/Xjyh.h"
#include "finance/Yfkgl.h"
#include "mainwin/MainForm.h"
#include "platform/DataGrid.h"
#include "reports/Yyfx.h"
#include "tests/apps/PanelWindows.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace month_end_test {

const QString kSupplier = QStringLiteral("青禾茶叶批发");
const QString kReceipt = QStringLiteral("CJ26050610001");

class MonthEndTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        // The books were opened at the end of April.
        exec("UPDATE jxc_xjyh SET xj_rq = '2026-04-30'");
        // The receipt came on the 6th: 20 teas at 30, nothing paid at the door.
        Comm::Clock::set(QDateTime(QDate(2026, 5, 6), QTime(9, 0)));
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) VALUES ('300001', ?, "
            "'QHCYPF', 0, '-1')",
            {kSupplier});
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, ghs_sn, g_jj, g_sj, g_kc, g_jy) VALUES "
            "('10000001', '明前龙井', 'MQLJ', '盒', '300001', 30, 48, 0, 0)");
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, "
            "j_fpno, j_fpje, j_status, j_jsfs, j_kmmc) VALUES (?, '300001', '100001', '2026-05-06', 600, 0, "
            "'100001', '', 'admin', '', '', 0, 0, 1, '现金')",
            {kReceipt});
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
            "jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) VALUES (?, '10000001', 30, 20, 600, 600, 0, 30, 0, 0, "
            "0, 1, '', 'admin')",
            {kReceipt});
        {
            Comm::Transaction tx;
            exec(
                "UPDATE jxc_jhd SET j_status = 1, j_checker = 'admin', j_chkrq = '2026-05-06' WHERE j_sn = ?",
                {kReceipt});
            Comm::PostPurchase(kReceipt);
            tx.commit();
        }
        // The bank account holds 5000 and the till's cash 800.
        Comm::SetCashOpening(1, 800);
        Comm::SetCashOpening(2, 5000);
        // The tip of the day and the reminders come on a timer: other tests drive them.
        exec("UPDATE jxc_txdisp SET t_mryt = '0', t_sjtx = '1'");
        Comm::Clock::set(QDateTime(QDate(2026, 5, 31), QTime(17, 30)));
        Comm::LoadSystemParameters();
    }

    void open(TF_MainForm& main, const char* selector, const char* button, const QString& window,
              const std::function<void(QDialog&, Person&)>& body) {
        OpenFromPanel(*ui, main, selector, button, window, body);
    }

    static double supplierBalance() { return Comm::LedgerBalance("300001", "ghs").toDouble(); }
    static double account(const char* name) { return Comm::CashBalance(QString::fromUtf8(name)).toDouble(); }
    // The grid's row whose `field` shows `text`, or -1.
    static int rowOf(const DataGrid& grid, const QString& field, const QString& text) {
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.shownText(r, field) == text) return r;
        return -1;
    }
};

TEST_F(MonthEndTest, APartPaymentFromTheBankAnExpenseAndTheMonthsFiguresAgree) {
    ASSERT_DOUBLE_EQ(supplierBalance(), 600);
    TF_MainForm main;

    // Document payment is off in a new shop: the owner ticks it in the settings.
    ASSERT_FALSE(Comm::settings.documentPaymentOn());
    open(main, "menu6_btn", "btn_Menu6_Btn4", QStringLiteral("TF_Xtcs"), [&](QDialog& d, Person& p) {
        d.findChild<QTabWidget*>(QStringLiteral("cxPage"))->setCurrentIndex(1);  // "系统参数"
        p.click(QStringLiteral("chkBarunique"));
        p.press(Qt::Key_F5);
    });
    EXPECT_EQ(value("SELECT cs_barunique FROM jxc_xtcs"), "1");
    EXPECT_TRUE(Comm::settings.documentPaymentOn());

    // 应付帐表: the receipt owes 600; 250 of it is paid from the bank.
    open(main, "menu8_btn", "btn_Menu8_Btn6", QStringLiteral("TF_Yfkgl"), [&](QDialog& d, Person& p) {
        auto& w = static_cast<TF_Yfkgl&>(d);
        const DataGrid& grid = *w.pageGrid(0);
        const int row = rowOf(grid, QStringLiteral("gl_djh"), kReceipt);
        ASSERT_GE(row, 0);
        EXPECT_EQ(grid.shownText(row, QStringLiteral("k_yfje")), QStringLiteral("￥600.00"));
        EXPECT_EQ(grid.shownText(row, QStringLiteral("k_ljje")), QStringLiteral("￥600.00"));
        p.clickCell(QStringLiteral("cxGrid1"), row, QStringLiteral("gl_djh"));
        ui->modal(QStringLiteral("TF_Yfkgl_Fk"), [&](QDialog& fd) {
            Person f(&fd);
            EXPECT_EQ(f.shown(QStringLiteral("gldjh")), kReceipt);
            EXPECT_EQ(f.shown(QStringLiteral("tPartyName")), kSupplier);
            f.choose(QStringLiteral("comYhzh"), QStringLiteral("工行帐号"));
            f.type(QStringLiteral("tnote"), QStringLiteral("五月货款"));
            // The amount typed last and saved with F5 at once, still in its field.
            f.type(QStringLiteral("tje"), QStringLiteral("250"));
            f.press(Qt::Key_F5);
            return fd.result();
        });
        p.click(QStringLiteral("btn_Fukuan"));
        p.press(Qt::Key_Escape);
    });
    EXPECT_DOUBLE_EQ(num("SELECT j_hkje FROM jxc_jhd WHERE j_sn = ?", {kReceipt}), 250);
    EXPECT_DOUBLE_EQ(supplierBalance(), 600);  // pending: the ledger waits for the audit
    EXPECT_DOUBLE_EQ(account("工行帐号"), 5000);

    // 付款登记: the month's pending payment audited with the others.
    open(main, "menu8_btn", "btn_Menu8_Btn5", QStringLiteral("TF_Yfkfk"), [&](QDialog& d, Person& p) {
        auto& w = static_cast<ListWindow&>(d);
        ASSERT_EQ(w.pageGrid(0)->rowCount(), 1);
        EXPECT_EQ(w.pageGrid(0)->shownText(0, QStringLiteral("ghs_name")), kSupplier);
        EXPECT_EQ(w.pageGrid(0)->shownText(0, QStringLiteral("k_check")), QString());
        ui->enter();  // audit every listed payment
        ui->enter(QStringLiteral("审核完成，共 1 个单据，\r\n\r\n审核成功 1 个单据。"));
        p.click(QStringLiteral("btn_Check"));
        ASSERT_EQ(w.pageGrid(0)->rowCount(), 1);  // one list: pending and audited together
        EXPECT_EQ(w.pageGrid(0)->shownText(0, QStringLiteral("k_check")), QStringLiteral("√"));
        p.press(Qt::Key_Escape);
    });
    EXPECT_DOUBLE_EQ(supplierBalance(), 350);
    EXPECT_DOUBLE_EQ(num("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn = '300001'"), 350);
    EXPECT_DOUBLE_EQ(account("工行帐号"), 4750);

    // 费用及收入: 320 of freight paid from the cash, entered and audited.
    open(main, "menu8_btn", "btn_Menu8_Right1", QStringLiteral("TF_Fyjsr"), [&](QDialog& d, Person& p) {
        auto& w = static_cast<TF_Fyjsr&>(d);
        ui->modal(QStringLiteral("TF_Fyjsr_Add"), [&](QDialog& ad) {
            Person a(&ad);
            EXPECT_EQ(a.shown(QStringLiteral("comYhzh")), QStringLiteral("现金"));
            a.choose(QStringLiteral("comFy"), QStringLiteral("运费"));
            a.type(QStringLiteral("tnote"), QStringLiteral("五月送货运费"));
            a.type(QStringLiteral("tfyje"), QStringLiteral("320"));
            a.press(Qt::Key_F5);
            return ad.result();
        });
        p.click(QStringLiteral("btn_Zjfy"));
        w.pageTabs()->setCurrentIndex(TF_Fyjsr::Register);
        ASSERT_EQ(w.pageGrid(TF_Fyjsr::Register)->rowCount(), 1);
        EXPECT_EQ(w.pageGrid(TF_Fyjsr::Register)->shownText(0, QStringLiteral("fy_je")),
                  QStringLiteral("-￥320.00"));
        ui->enter();  // audit every listed voucher
        p.click(QStringLiteral("btn_Check"));
        EXPECT_EQ(w.pageGrid(TF_Fyjsr::Register)->rowCount(), 0);
        p.press(Qt::Key_Escape);
    });
    EXPECT_EQ(text("SELECT fy_chk || '|' || fy_lx || '|' || fy_kmmc || '|' || fy_note FROM jxc_yyfy"),
              QStringLiteral("1|运费|现金|五月送货运费"));
    EXPECT_DOUBLE_EQ(account("现金"), 480);

    // 往来账务: the receipt shows what was paid on it and what it still owes.
    open(main, "menu1_btn", "btn_Menu1_Btn3", QStringLiteral("TF_WlzwGhs"), [&](QDialog& d, Person& p) {
        auto& w = static_cast<ListWindow&>(d);
        const DataGrid& grid = *w.pageGrid(0);
        ASSERT_EQ(grid.rowCount(), 1);
        QStringList shown;
        for (const char* f : {"djh", "yfje", "sfje", "hkje", "wfje"})
            shown << grid.shownText(0, QString::fromLatin1(f));
        EXPECT_EQ(shown, (QStringList{kReceipt, "￥600.00", "￥0.00", "￥250.00", "￥350.00"}));
        p.press(Qt::Key_Escape);
    });

    // 现金银行's summary: each account's month and its balance.
    open(main, "menu8_btn", "btn_Menu8_Right2", QStringLiteral("TF_Xjyh"), [&](QDialog& d, Person& p) {
        auto& w = static_cast<TF_Xjyh&>(d);
        w.pageTabs()->setCurrentIndex(TF_Xjyh::Statistics);
        p.click("rHzb");
        const DataGrid& grid = *w.summaryGrid();
        QStringList shown;
        for (int r = 0; r < grid.rowCount(); ++r)
            shown << grid.shownText(r, QStringLiteral("xj_kmmc")) + QLatin1Char('|') +
                         grid.shownText(r, QStringLiteral("sfje")) + QLatin1Char('|') +
                         grid.shownText(r, QStringLiteral("ljje"));
        EXPECT_EQ(shown, (QStringList{"工行帐号|-￥250.00|￥4,750.00", "现金|-￥320.00|￥480.00"}));
        p.press(Qt::Key_Escape);
    });

    // 营业分析 over the month: the receipt and the payment as the ledgers hold them.
    open(main, "menu4_btn", "btn_Menu4_BtnA", QStringLiteral("TF_Yyfx"), [&](QDialog& d, Person& p) {
        auto& w = static_cast<TF_Yyfx&>(d);
        // Reached with Tab: a click on a date field with a calendar steps the year it lands on.
        p.find<QWidget>(QStringLiteral("tdate11"))->setFocus(Qt::TabFocusReason);
        p.type(QStringLiteral("tdate11"), QStringLiteral("2026-05-01"));
        p.press(Qt::Key_F2);
        QStringList figures;
        for (const char* label : {"cgds", "cgsl", "cgje", "ghsds", "yfghs", "sfghs", "kczl"})
            figures << QString::fromLatin1(label) + QLatin1Char('=') +
                           w.value(QString::fromLatin1(label))->text();
        EXPECT_EQ(figures, (QStringList{"cgds=1", "cgsl=20", "cgje=600.00元", "ghsds=1", "yfghs=600.00元",
                                        "sfghs=250.00元", "kczl=20"}));
        p.press(Qt::Key_Escape);
    });

    // 应付帐表's summary: what the shop still owes the supplier.
    open(main, "menu8_btn", "btn_Menu8_Btn6", QStringLiteral("TF_Yfkgl"), [&](QDialog& d, Person& p) {
        auto& w = static_cast<TF_Yfkgl&>(d);
        p.click(QStringLiteral("rHzb"));
        const DataGrid& grid = *w.pageGrid(1);
        ASSERT_EQ(grid.rowCount(), 1);
        QStringList shown;
        for (const char* f : {"ghs_name", "qcje", "yfje", "sfje", "wfje"})
            shown << grid.shownText(0, QString::fromLatin1(f));
        EXPECT_EQ(shown, (QStringList{kSupplier, "￥0.00", "￥600.00", "￥250.00", "￥350.00"}));
        EXPECT_EQ(grid.footerText(QStringLiteral("wfje")), QStringLiteral("350.00"));
        p.press(Qt::Key_Escape);
    });
}

}  // namespace month_end_test
