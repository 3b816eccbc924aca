/*
 * Plays a cashier's work in the cash and bank ledger: entering receipts, payments and transfers,
 * auditing and cancelling them, recomputing balances and printing vouchers. A document starts
 * pending on the register page and counts in no balance. Auditing moves it to the statistics page
 * and into the running balance xj_ljje of its account, and cancelling takes it back. Some steps go
 * through the window and its dialogs, others call Comm directly, for instance to stand for another
 * desk that changes a document behind an open list. Expected messages are queued ahead of the
 * action that raises them.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "finance/Finance.h"
#include "finance/Voucher.h"
#include "finance/Xjyh.h"
#include "finance/Xjyh_Ck.h"
#include "finance/Xjyh_Jk.h"
#include "finance/Xjyh_Zz.h"
#include "kit/report/Report.h"
#include "tests/finance/RegisterFixture.h"

namespace {

// The cash and bank ledger as a cashier works it: "现金" opens at 500 on 1 March 2024, today is the
// 20th.
class XjyhTest : public RegisterFixture {
protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        // Moves the opening rows stored by the base fixture to 1 March, so the documents dated
        // later in the month come after them and the openings fall inside the period shown.
        exec("UPDATE jxc_xjyh SET xj_rq = '2024-03-01'");
        Comm::SetCashOpening(1, 500);
    }
    // A document saved and, when asked, audited, as the core keeps them.
    static QString document(const char* kind, double amount, const QString& date, bool audit,
                            const QString& account = QStringLiteral("现金")) {
        // The kind gives the direction: XJ is money in, XC money out, and XZ a transfer from the
        // given account to 工行帐号. Amounts are therefore passed as positive numbers; an XC of 50
        // takes 500 down to 450.
        const QString n =
            Comm::SaveCashDocument({QString::fromLatin1(kind), date, account, QStringLiteral("工行帐号"),
                                    QStringLiteral("默认员工"), "", amount});
        // Until this call the document counts in no balance, which tests rely on when they pass
        // false.
        if (audit) Comm::AuditCashDocument(n);
        return n;
    }
    static double balance(const QString& account) { return Comm::CashBalance(account).toDouble(); }
    TF_Xjyh* open() {
        TF_Xjyh* w = F_Xjyh();
        w->FormActivate();
        return w;
    }
    // Reads field values from the model in row order. Opening rows have no document number, so
    // they come back as empty strings and still count in the list.
    static QStringList listed(const TF_Xjyh& w, int page, const char* field = "gl_djh") {
        QStringList out;
        for (int r = 0; r < w.pageGrid(page)->totalRowCount(); ++r)
            out << w.pageModel(page)->text(r, QString::fromLatin1(field));
        return out;
    }
    static QStringList summed(const TF_Xjyh& w, const char* field) {
        QStringList out;
        for (int r = 0; r < w.summaryGrid()->totalRowCount(); ++r)
            out << w.summaryModel()->text(r, QString::fromLatin1(field));
        return out;
    }
    // Makes the row of that number the current one of the page.
    static void choose(TF_Xjyh& w, Person& p, int page, const QString& number) {
        w.showPage(page);
        const int row = listed(w, page).indexOf(number);
        // A failed ASSERT returns from this helper alone: the click is left out, but the calling
        // test goes on. It also requires the helper to return void. Grid names count from 1, so
        // page 0 is cxGrid1.
        ASSERT_GE(row, 0) << number.toStdString();
        p.clickCell(QStringLiteral("cxGrid%1").arg(page + 1), row, QStringLiteral("gl_djh"));
    }
};

TEST_F(XjyhTest, TheDailyPanelOpensTheLedgerOnlyWithTheCashRight) {
    exec("INSERT INTO jxc_role (r_sn, r_name, rcgl) VALUES ('100002', '出纳', '111111000000')");
    Comm::roleSn = QStringLiteral("100002");
    const std::vector<MenuEntry> entries = Finance::MenuEntries();
    // Returns an iterator into entries, so that vector has to outlive the result; end() means no
    // entry has this control name.
    const auto row = [&](const char* control) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const MenuEntry& m) { return m.control == QLatin1String(control); });
    };
    ASSERT_NE(row("btn_Menu8_Right2"), entries.end());
    // This entry names the other as its equal, so the right is tried out on btn_Menu5_Right2.
    EXPECT_EQ(row("btn_Menu8_Right2")->sameAs, "btn_Menu5_Right2");
    const auto e = row("btn_Menu5_Right2");
    ASSERT_NE(e, entries.end());
    ui->info(QStringLiteral("您没有权限进行现金银行！\r\n\r\n或者没有可用的仓库。"));
    EXPECT_FALSE(OpenMenuEntry(*e));
    // Switches on the seventh digit, the one difference from the role that was refused above.
    exec("UPDATE jxc_role SET rcgl = '111111100000' WHERE r_sn = '100002'");
    ui->modal("TF_Xjyh", [](QDialog& d) {
        // Activation shows the statistics page.
        EXPECT_EQ(d.findChild<QTabWidget*>("PageControl1")->currentIndex(), int(TF_Xjyh::Statistics));
        return 0;
    });
    EXPECT_TRUE(OpenMenuEntry(*e));
}

// The register page holds the document buttons, the statistics page its own; the statistics page
// switches between the detail and the summary, and "期初建账" reads the page it was opened from again.
TEST_F(XjyhTest, EachPageShowsItsOwnButtonsAndTheStatisticsSwitchesDetailAndSummary) {
    // One audited and one pending document, so that both pages have something to list.
    const QString receipt = document("XJ", 100, "2024-03-10", true);
    const QString transfer = document("XZ", 40, "2024-03-12", false);
    TF_Xjyh* w = open();
    Person p(w);
    const QStringList registerButtons{"btn_Qcjz",   "btn_Yhzz", "btn_Rukuan", "btn_Chuk",
                                      "btn_Modi",   "btn_Dele", "btn_Check",  "btn_Export0",
                                      "btn_ChaKan", "btn_Prin", "btn_Exit"};
    const QStringList statisticsButtons{"btn_UnChk", "btn_Cxjs", "btn_Export", "btn_Prin2", "btn_Exit2"};
    // isHidden() reports the button's own state, whereas isVisible() would also be false for a
    // button whose parent is not on screen.
    const auto shown = [&](const QStringList& names) {
        QStringList out;
        for (const QString& n : names)
            if (!p.find<QPushButton>(n)->isHidden()) out << n;
        return out;
    };
    ASSERT_EQ(w->currentPage(), int(TF_Xjyh::Statistics));
    EXPECT_TRUE(w->rMxb->isChecked());
    EXPECT_EQ(shown(statisticsButtons), statisticsButtons);
    EXPECT_EQ(shown(registerButtons), QStringList());
    EXPECT_EQ(listed(*w, TF_Xjyh::Statistics), (QStringList{"", "", "", receipt}));  // the openings and it

    p.click("rHzb");
    EXPECT_TRUE(w->summaryShown());
    EXPECT_TRUE(w->pageGrid(TF_Xjyh::Statistics)->isHidden());
    EXPECT_EQ(summed(*w, "xj_kmmc"), (QStringList{"工行帐号", "建行帐号", "现金"}));
    // The opening 500 plus the receipt of 100; the pending transfer of 40 changes neither of its
    // accounts.
    EXPECT_EQ(summed(*w, "sfje"), (QStringList{"0", "0", "600"}));  // the opening of 500 is in March
    EXPECT_EQ(summed(*w, "ljje"), (QStringList{"0", "0", "600"}));
    // No cancel on a summary line: nothing asks.
    for (QAction* a : w->buildMenu()->actions()) EXPECT_NE(a->text(), QStringLiteral("取消审核(&Z)"));
    w->btn_UnChkClick();
    p.click("rMxb");
    EXPECT_FALSE(w->summaryShown());
    EXPECT_EQ(listed(*w, TF_Xjyh::Statistics).size(), 4);

    w->showPage(TF_Xjyh::Register);
    EXPECT_EQ(shown(registerButtons), registerButtons);
    EXPECT_EQ(shown(statisticsButtons), QStringList());
    // The accounts window renames the transfer's in-account: the register list shows the new name.
    ui->modal("TF_Yhzh", [this](QDialog& d) {
        Person q(&d);
        auto& accounts = static_cast<ListWindow&>(d);
        for (int r = 0; r < accounts.grid()->totalRowCount(); ++r)
            if (accounts.model()->text(r, "yh_name") == "工行帐号")
                q.clickCell(QStringLiteral("cxGrid1"), r, QStringLiteral("yh_name"));
        // Queued inside the outer script because this dialog opens from the accounts window while
        // that one is still up.
        dialog("TF_Yhzh_Modi", [](Person& m) { m.type("tname", "工商银行"); });
        q.click("btnModi");
        // Closes the accounts window; btn_Qcjz then carries on, and the register page is expected
        // to show the new name.
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btn_Qcjz");
    // A transfer is stored as two rows, one per account, and both are pending: the receiving
    // account under its new name, and the cash it leaves.
    EXPECT_EQ(listed(*w, TF_Xjyh::Register, "xj_kmmc"), (QStringList{"工商银行", "现金"}));
    EXPECT_GE(w->pageCombo(TF_Xjyh::Register)->findText("工商银行"), 0);
    EXPECT_EQ(w->pageCombo(TF_Xjyh::Register)->findText("工行帐号"), -1);
    EXPECT_EQ(text("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {transfer}), "2");
}

TEST_F(XjyhTest, AReceiptTypedIntoItsDialogIsAuditedIntoCashAndLiftsEveryLaterRow) {
    const QString later = document("XC", 50, "2024-03-15", true);  // 450 after it
    TF_Xjyh* w = open();
    Person p(w);
    w->showPage(TF_Xjyh::Register);
    dialog("TF_Xjyh_Jk", [](Person& q) {
        EXPECT_EQ(q.shown("comYhzh"), "现金");
        q.type("tfyje", "100");
        q.tab();
        q.type("tnote", "  还款  ");
        // The picked day goes into the number, here XJ, 240310 and 10001, and places the receipt
        // before the payment of the 15th.
        q.pickDay(q.find<QDateEdit>("dateCg"), QDate(2024, 3, 10));
    });
    p.click("btn_Rukuan");
    const QString number = "XJ24031010001";
    // Joins the fields into one string: 0 for pending, the type, the account, the note without its
    // outer blanks, and the user.
    EXPECT_EQ(text("SELECT xj_chk || xj_dlx || xj_kmmc || xj_note || u_name FROM jxc_xjyh WHERE gl_djh = ?",
                   {number}),
              "0现金银行收款现金还款默认员工");
    EXPECT_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = ?", {number}), 100);
    EXPECT_DOUBLE_EQ(balance("现金"), 450);  // pending counts nowhere
    EXPECT_EQ(listed(*w, TF_Xjyh::Register), QStringList{number});

    choose(*w, p, TF_Xjyh::Register, number);
    ui->enter("您确定要审核当前信息吗！");
    p.click("btn_Check");
    // 500 + 100 at the receipt's own row. The payment dated after it is lifted by the same 100,
    // from 450 to 550.
    EXPECT_EQ(num("SELECT xj_ljje FROM jxc_xjyh WHERE gl_djh = ?", {number}), 600);
    EXPECT_EQ(num("SELECT xj_ljje FROM jxc_xjyh WHERE gl_djh = ?", {later}), 550);
    EXPECT_TRUE(listed(*w, TF_Xjyh::Register).isEmpty());

    // Under csShdj the next one is audited as it is saved and shows on the statistics page.
    Comm::csShdj = "1";
    dialog("TF_Xjyh_Ck", [](Person& q) { q.type("tfyje", "30"); });
    p.click("btn_Chuk");
    // 550 - 30, without an audit question in between.
    EXPECT_DOUBLE_EQ(balance("现金"), 520);
    EXPECT_TRUE(listed(*w, TF_Xjyh::Register).isEmpty());
    p.press(Qt::Key_F2);  // the register page's search
    w->showPage(TF_Xjyh::Statistics);
    // No day was picked in the dialog, so the number carries today, the 20th.
    EXPECT_TRUE(listed(*w, TF_Xjyh::Statistics).contains("XC24032010001"));
}

TEST_F(XjyhTest, RefusedInputKeepsTheDialogOpenAndWritesNothing) {
    const QString pending = document("XC", 80, "2024-03-05", false);  // not counted by the transfer
    TF_Xjyh* w = open();
    Person p(w);
    w->showPage(TF_Xjyh::Register);
    ui->modal("TF_Xjyh_Jk", [this](QDialog& d) {
        Person q(&d);
        q.type("tnote", "零");
        ui->info("金额必须填写！");
        q.press(Qt::Key_F5);
        EXPECT_EQ(q.shown("tnote"), "零");
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btn_Rukuan");
    ui->modal("TF_Xjyh_Zz", [this](QDialog& d) {
        Person q(&d);
        // This is 0.01 more than the cash holds, and both accounts are still the same, so two
        // rules are broken at once; the message about the accounts has to come first.
        q.type("tfyje", "500.01");
        ui->info("出款、入款不能为同一个账户！");  // both lists start on the first account
        q.press(Qt::Key_F5);
        q.choose("comYhzh1", "工行帐号");
        ui->info("转出的金额不能大于出款账户中的金额！");
        q.press(Qt::Key_F5);
        // -5 is not above the balance, so it takes the rule about positive amounts to stop it.
        q.type("tfyje", "-5");
        ui->info("金额必须大于0！");
        q.press(Qt::Key_F5);
        // The limit includes the balance itself. Had the pending payment of 80 been counted, only
        // 420 could be moved.
        q.type("tfyje", "500");  // exactly the audited balance
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Yhzz");
    // Three opening rows and the two of the transfer; the receipt given up with Escape has left
    // nothing behind.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh <> ?", {pending}), 3 + 2);
    EXPECT_EQ(text("SELECT xj_kmmc FROM jxc_xjyh WHERE gl_djh = 'XZ24032010001' AND xj_je > 0"), "工行帐号");
    // The transfer dialog has no print button and its pointer stays null, so code shared with the
    // other dialogs must test btnPrin before using it.
    EXPECT_EQ(F_Xjyh_Zz()->btnPrin, nullptr);
}

TEST_F(XjyhTest, ModifyKeepsTheNumberAndRefusesTransfersAndDocumentsAuditedMeanwhile) {
    const QString receipt = document("XJ", 40, "2024-03-10", false);
    const QString transfer = document("XZ", 10, "2024-03-11", false);
    TF_Xjyh* w = open();
    Person p(w);
    w->showPage(TF_Xjyh::Register);
    choose(*w, p, TF_Xjyh::Register, transfer);
    ui->info("只能修改出款和入款信息！");
    p.click("btn_Modi");

    choose(*w, p, TF_Xjyh::Register, receipt);
    dialog("TF_Xjyh_Jk", [](Person& q) {
        // A negative amount is accepted for a receipt, unlike for a transfer.
        q.type("tfyje", "-30");
        q.tab();
        q.pickDay(q.find<QDateEdit>("dateCg"), QDate(2024, 3, 12));
    });
    p.click("btn_Modi");
    // The row moves to the 12th but keeps the number issued for the 10th, so the day inside a
    // number need not match xj_rq.
    EXPECT_EQ(text("SELECT xj_rq FROM jxc_xjyh WHERE gl_djh = ?", {receipt}), "2024-03-12");
    EXPECT_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = ?", {receipt}), -30);

    // Another desk audits both documents while this list still shows them pending.
    Comm::AuditCashDocument(receipt);
    Comm::AuditCashDocument(transfer);
    // Taken after the two audits, so the comparison below shows the effect of the refused change
    // and not theirs.
    const double cash = balance("现金");
    choose(*w, p, TF_Xjyh::Register, receipt);
    dialog("TF_Xjyh_Jk", [this](Person& q) {
        q.type("tfyje", "999");
        // The list still shows the receipt as pending, so the dialog opens as usual. The refusal
        // comes when the change is saved, which is why it is queued in here.
        ui->info("该单据已审核，不能修改！");
    });
    p.click("btn_Modi");
    EXPECT_EQ(num("SELECT xj_je FROM jxc_xjyh WHERE gl_djh = ?", {receipt}), -30);
    EXPECT_DOUBLE_EQ(balance("现金"), cash);
    EXPECT_TRUE(listed(*w, TF_Xjyh::Register).isEmpty());  // read again: both audited
}

TEST_F(XjyhTest, DeleteFromAStaleListAndCancelOfForeignRowsAreRefused) {
    const QString transfer = document("XZ", 50, "2024-03-10", false);
    // A row that comes from purchasing and not from this window. It is inserted with a balance of
    // 0, and the recompute after it works out the running one: 500 - 20 = 480.
    exec(
        "INSERT INTO jxc_xjyh (gl_djh, xj_rq, xj_chk, xj_dlx, xj_je, xj_ljje, xj_kmmc, u_name, ghs_name, "
        "ghs_sn, "
        "ck_name, xj_note, a_name) VALUES ('CJ24031110001', '2024-03-11', '1', '采购进货', -20, 0, '现金', "
        "'', "
        "'华联', '', '', '', 'admin')");
    Comm::RecomputeCashLedger("现金", "2024-03-01");
    TF_Xjyh* w = open();
    Person p(w);
    w->showPage(TF_Xjyh::Register);
    // Selected while still pending; the audit on the next line then makes the list stale without
    // the window knowing.
    choose(*w, p, TF_Xjyh::Register, transfer);
    Comm::AuditCashDocument(transfer);  // on another desk
    // The question is still asked, since the list shows the transfer as pending, and the refusal
    // follows the answer.
    ui->enter("您确定要删除该信息吗！").info("该单据已审核，不能删除！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {transfer}), 2);
    // 500 - 20 - 50, with the 50 now on the receiving account.
    EXPECT_DOUBLE_EQ(balance("现金"), 430);
    EXPECT_DOUBLE_EQ(balance("工行帐号"), 50);

    choose(*w, p, TF_Xjyh::Statistics, "CJ24031110001");
    // Cancelling is limited to receipts, payments and transfers; a purchase row is refused before
    // a question is asked.
    ui->info("只能取消审核出款、入款和转账信息！");
    p.click("btn_UnChk");
    choose(*w, p, TF_Xjyh::Statistics, transfer);
    ui->enter("您确定要取消审核当前信息吗！");
    p.click("btn_UnChk");
    // Both rows of the transfer are withdrawn together: cash goes back to 480 and the bank account
    // to 0.
    EXPECT_DOUBLE_EQ(balance("现金"), 480);
    EXPECT_DOUBLE_EQ(balance("工行帐号"), 0);
    EXPECT_FALSE(listed(*w, TF_Xjyh::Statistics).contains(transfer));
    // Pending again: deleted from the register page, both rows.
    choose(*w, p, TF_Xjyh::Register, transfer);
    ui->enter("您确定要删除该信息吗！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xjyh WHERE gl_djh = ?", {transfer}), 0);
}

TEST_F(XjyhTest, HandlersTestTheirRightsAndTheAuditNeedsPositionTwelve) {
    const QString number = document("XJ", 10, "2024-03-10", false);
    // The seventh digit lets the role work in the ledger, but the twelfth, which grants the audit,
    // is still 0.
    exec("INSERT INTO jxc_role (r_sn, r_name, rcgl) VALUES ('100002', '出纳', '000000100000')");
    Comm::roleSn = QStringLiteral("100002");
    TF_Xjyh* w = open();
    Person p(w);
    choose(*w, p, TF_Xjyh::Register, number);
    EXPECT_FALSE(p.find<QPushButton>("btn_Check")->isEnabled());
    ui->info("您没有权限进行审核！");
    w->btn_CheckClick();  // a button state is not a right
    // The rights are turned round while the window stays open, so the handlers have to read the
    // role at the moment of the call. With just the twelfth digit set, the audit passes, while
    // deleting, opening balances and recomputing are refused.
    exec("UPDATE jxc_role SET rcgl = '000000000001' WHERE r_sn = '100002'");
    ui->info("您没有权限进行删除！");
    w->btn_DeleClick();
    ui->info("您没有权限进行期初建账！");
    w->btn_QcjzClick();
    w->showPage(TF_Xjyh::Statistics);
    ui->info("您没有权限进行重新计算！");
    w->btn_CxjsClick();
    w->showPage(TF_Xjyh::Register);
    ui->enter("您确定要审核当前信息吗！");
    w->btn_CheckClick();  // position 12, "现金银行审核", audits
    EXPECT_EQ(text("SELECT xj_chk FROM jxc_xjyh WHERE gl_djh = ?", {number}), "1");
}

TEST_F(XjyhTest, RecomputeAsksWithTheAccountAndStartAndRewritesBalances) {
    document("XJ", 100, "2024-03-10", true);
    // Wipes the running balance of every row, so that the 500 and 600 expected below can come from
    // nothing but the recompute.
    exec("UPDATE jxc_xjyh SET xj_ljje = 0");
    TF_Xjyh* w = open();
    Person p(w);
    // The account chosen here is the one the question names and the recompute works on. It also
    // narrows the list to the two cash rows checked further down.
    p.choose("comYhzh2", "现金");
    // The start date named is that of the opening row, so the calculation begins at 500 and
    // reaches 600 with the receipt.
    ui->enter(QStringLiteral(
                  "当前账户：现金，开始计算日期：2024-03-01\r\n\r\n重新计算可能会修改期末金额，\r\n\r\n"
                  "并且不可恢复。现在是否重新计算？"))
        .info("重新计算完成！");
    p.click("btn_Cxjs");
    EXPECT_DOUBLE_EQ(balance("现金"), 600);
    EXPECT_EQ(listed(*w, TF_Xjyh::Statistics, "xj_ljje"), (QStringList{"500", "600"}));
    // The summary: each account's closing balance at the period's end.
    p.choose("comYhzh2", "全部账户");
    p.click("rHzb");
    EXPECT_EQ(summed(*w, "xj_kmmc"), (QStringList{"工行帐号", "建行帐号", "现金"}));
    EXPECT_EQ(summed(*w, "ljje"), (QStringList{"0", "0", "600"}));
}

TEST_F(XjyhTest, VouchersPrintCapitalsAndBoxesForRowsAndUnsavedDialogs) {
    Comm::companyShortName = QStringLiteral("青禾");
    Comm::csHbfh = QStringLiteral("￥");
    const QString payment = document("XC", 80, "2024-03-10", true);
    const QString transfer = document("XZ", 100, "2024-03-10", true);
    // Has to come before the first PrepareVoucher, which asks for xjyhd.fr3.
    Report::installShippedTemplates();
    // Prepares a voucher, exports it and reads the PDF back through pdftotext, which has to be on
    // the PATH; without it the text is empty and the checks on it fail. Whitespace is removed so
    // that the layout cannot split the words looked for. As the lambda returns a value, it can use
    // EXPECT but not ASSERT.
    const auto printed = [](const Voucher& v) {
        Report report;
        EXPECT_TRUE(PrepareVoucher(report, QStringLiteral("xjyhd.fr3"), v));
        const QString file = QDir::temp().filePath(QStringLiteral("xj69-voucher.pdf"));
        EXPECT_TRUE(report.exportPdf(file));
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        tool.waitForFinished();
        QString text = QString::fromUtf8(tool.readAllStandardOutput());
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        return std::make_pair(report.variables(), text);
    };
    const auto [paid, paidText] =
        printed(CashRowVoucher(num("SELECT id FROM jxc_xjyh WHERE gl_djh = ?", {payment})));
    EXPECT_EQ(paid.value("bTitle"), "青禾付款单");
    EXPECT_EQ(paid.value("sf"), "捌拾元整");
    // The capitals, and the digits in their boxes from 十 to 分 (the font's radicals aside).
    EXPECT_TRUE(paidText.contains("付款单")) << paidText.toStdString();
    EXPECT_TRUE(paidText.contains("捌拾元整"));
    // 80.00 takes four boxes: 8 for the tens, 0 for the units and 0 twice for the decimals.
    EXPECT_TRUE(paidText.endsWith("8000")) << paidText.toStdString();
    // A transfer's in-row is no receipt: negated, its minus sign boxed below the symbol.
    const auto [in, inText] =
        printed(CashRowVoucher(num("SELECT id FROM jxc_xjyh WHERE gl_djh = ? AND xj_je > 0", {transfer})));
    EXPECT_EQ(in.value("bTitle"), "青禾付款单");
    // -100 read upward from the hundreds: 1 in bai, the minus sign in qian and the currency symbol
    // in wan.
    EXPECT_EQ(in.value("bai"), "1");
    EXPECT_EQ(in.value("qian"), "-");
    EXPECT_EQ(in.value("wan"), "￥");
    EXPECT_EQ(in.value("sf"), "负壹佰元整");

    // F4 in the receipt dialog previews the unsaved receipt; hidden, and F4 dead, under csBcqdy.
    TF_Xjyh* w = open();
    Person p(w);
    w->showPage(TF_Xjyh::Register);
    ui->modal("TF_Xjyh_Jk", [this](QDialog& d) {
        Person q(&d);
        // This amount exists in the dialog alone, so the preview has to be built from its fields
        // and not from a stored row.
        q.type("tfyje", "12.5");
        expectPreview();
        q.press(Qt::Key_F4);
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btn_Rukuan");
    // Set between two openings, so the second dialog comes up without its print button while the
    // window behind it stays the same.
    Comm::csBcqdy = "1";
    ui->modal("TF_Xjyh_Jk", [](QDialog& d) {
        Person q(&d);
        EXPECT_FALSE(q.find<QPushButton>("btnPrin")->isVisible());
        q.press(Qt::Key_F4);  // nothing scripted: a preview would fail the test
        q.press(Qt::Key_Escape);
        return d.result();
    });
    p.click("btn_Rukuan");
    // Both dialogs were left with Escape, so this also shows that previewing a receipt does not
    // store it.
    EXPECT_FALSE(DBO::RowExists("SELECT 1 FROM jxc_xjyh WHERE gl_djh LIKE 'XJ%'"));
}

}  // namespace
