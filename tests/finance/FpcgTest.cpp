/*
 * Drives the purchase invoice window as a user would, then reads the database and the grids to see
 * what was stored. A typical test seeds ledger rows, opens the window, queues the messages and
 * dialogs it expects, and only then makes the click or key press that raises them. Balances run
 * per supplier in fp_ljje: amounts due add, invoiced amounts subtract, and an audited row takes no
 * account of pending ones. The closing ui->finished() checks that nothing queued was left unused.
 */
#include <gtest/gtest.h>

#include <QDialog>

#include "core/state/CommSettings.h"
#include "finance/Finance.h"
#include "finance/Fpcg.h"
#include "tests/finance/InvoiceFixture.h"

namespace {

// The shared fixture supplies the database, the scripted ui and the row helpers; this class adds
// only what needs the purchase window's own type.
class FpcgTest : public InvoiceFixture {
protected:
    // Runs the activation handler before returning, so rows that a test wants in the first list
    // must be seeded before this call.
    TF_Fpcg* open() {
        TF_Fpcg* w = F_Fpcg();
        w->FormActivate();
        return w;
    }
    QStringList statisticsColumn(TF_Fpcg* w, const char* field) {
        return column(w->pageModel(InvoiceWindow::Statistics), w->pageGrid(InvoiceWindow::Statistics), field);
    }
};

// With csShdj at "1" a hand invoice is audited as it is saved, so the balance moves at once: 1000
// due less 600 invoiced leaves 400.
TEST_F(FpcgTest, AHandInvoiceOfSixHundredAgainstAReceiptOfAThousandLeavesFourHundred) {
    Comm::settings.csShdj = QStringLiteral("1");
    ledgerRow("CJ24030510001", "300001", "2024-03-05", 1000);
    TF_Fpcg* w = open();
    Person p(w);
    pick(p, "tkey21", "HL");
    // The callback only checks labels and fills fields; the row found below shows that the helper
    // also confirms the dialog. The number offered here is the one stored later: CP, the day
    // 240320, then 10001.
    dialog("TF_Fpcg_Sele", [](Person& q) {
        EXPECT_EQ(q.shown("lblName"), "华联");
        EXPECT_EQ(q.shown("lblYe"), "1000");
        EXPECT_EQ(q.shown("lblDjh"), "CP24032010001");
        q.type("tfpno", "FP-001");
        q.type("tje", "600");
    });
    p.click("btn_Add");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_fpdjb WHERE gl_djh = 'CP24032010001' AND fp_check = 1 AND "
                    "fp_kpje = 600 AND fp_no = 'FP-001' AND fp_djtxt = '增加发票'"),
              1);
    EXPECT_EQ(balanceOf("CP24032010001"), 400);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '增加开票，供货商：华联，金额：600'"), 1);

    statistics(*w);
    EXPECT_EQ(statisticsColumn(w, "gl_djh"), (QStringList{"CJ24030510001", "CP24032010001"}));
    EXPECT_EQ(statisticsColumn(w, "fp_ljje"), (QStringList{"1000", "400"}));
    // Switches from detail to summary. Both rows belong to one supplier, so there is one line:
    // opening 0 plus 1000 due less 600 invoiced gives 400.
    p.click("rHzb");
    SqlRowModel* sum = w->summaryModel(InvoiceWindow::Statistics);
    ASSERT_EQ(w->summaryGrid(InvoiceWindow::Statistics)->totalRowCount(), 1);
    EXPECT_EQ(sum->value(0, "qcje").toDouble(), 0);
    EXPECT_EQ(sum->value(0, "yfje").toDouble(), 1000);
    EXPECT_EQ(sum->value(0, "kpje").toDouble(), 600);
    EXPECT_EQ(sum->value(0, "wfje").toDouble(), 400);
}

// The period starts on 2024-03-01, so February rows appear only as one opening line per supplier,
// dated the first day of the period. 300001 opens with 100 + 150 = 250 and 300002 with 40.
TEST_F(FpcgTest, OpeningsComeFromTheLastRowBeforeThePeriodAndNoKeyHidesThem) {
    // Two rows on the day before the period: the later one's balance opens it.
    ledgerRow("CJ24022910001", "300001", "2024-02-29", 100);
    ledgerRow("CJ24022910002", "300001", "2024-02-29", 150);
    ledgerRow("CJ24021010001", "300002", "2024-02-10", 40);
    ledgerRow("CJ24030610001", "300002", "2024-03-06", 80);
    TF_Fpcg* w = open();
    Person p(w);
    statistics(*w);
    EXPECT_EQ(statisticsColumn(w, "fp_djtxt"), (QStringList{"期初应开", "期初应开", "采购进货单"}));
    EXPECT_EQ(statisticsColumn(w, "fp_rq"), (QStringList{"2024-03-01", "2024-03-01", "2024-03-06"}));
    EXPECT_EQ(statisticsColumn(w, "fp_qcje"), (QStringList{"250", "40", "0"}));
    // No row matches this key, so the March purchase drops out, yet both opening lines stay
    // because the key is not applied to them.
    p.type("tkey2", "ZZZ");
    p.press(Qt::Key_F2);
    EXPECT_EQ(statisticsColumn(w, "fp_ghskh"), (QStringList{"300001", "300002"}));
    // The summary lists only parties with rows in the period, with their openings.
    p.type("tkey2", "");
    p.click("rHzb");
    SqlRowModel* sum = w->summaryModel(InvoiceWindow::Statistics);
    EXPECT_EQ(column(sum, w->summaryGrid(1), "fp_ghskh"), (QStringList{"300002"}));
    // 300001 moved only in February and has no line here; 300002 closes at 40 + 80 = 120.
    EXPECT_EQ(sum->value(0, "qcje").toDouble(), 40);
    EXPECT_EQ(sum->value(0, "wfje").toDouble(), 120);
    // Picking the supplier keeps its opening alone; an opening row cannot be excluded.
    p.click("rMxb");
    pick(p, "tkey", "HL");
    // An opening line stands for no document, so its number is empty, and that is what the
    // exclusion refuses.
    EXPECT_EQ(statisticsColumn(w, "gl_djh"), (QStringList{""}));
    ui->info("单据号为空不能排除！");
    p.click("btn_UnChk");
    EXPECT_TRUE(ui->finished());
}

// Registering writes the invoiced amount onto the purchase row itself and carries the change into
// the later balances. They start at 1000 and 800, become 700 and 500 with an invoice of 300, and
// return to 1000 and 800 with zero.
TEST_F(FpcgTest, RegisteringAnInvoiceReplacesTheEarlierOneAndZeroRestoresTheWholeAmount) {
    ledgerRow("CJ24030510001", "300001", "2024-03-05", 1000);
    ledgerRow("CT24030710001", "300001", "2024-03-07", -200);
    TF_Fpcg* w = open();
    Person p(w);
    statistics(*w);
    select(*w, "CT24030710001");
    // Only a message is queued, no dialog: the refusal has to come before the dialog opens.
    ui->info("只能登记采购单的发票信息！");
    p.click("btn_Xgjj");

    select(*w, "CJ24030510001");
    ui->modal("TF_Fpcg_Sele2", [this](QDialog& d) {
        Person q(&d);
        EXPECT_EQ(q.shown("lblYfje"), "1000");
        EXPECT_EQ(q.shown("lblRq"), "2024-03-05");
        // A refused amount must leave the dialog open, since the same fields are filled again and
        // F5 is pressed a second time.
        q.type("tje", "-5");
        ui->info("开票金额不能为负数！");
        q.press(Qt::Key_F5);
        q.type("tfpno", "NO-9");
        q.type("tje", "300");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Xgjj");
    EXPECT_EQ(num("SELECT fp_kpje FROM jxc_fpdjb WHERE gl_djh = 'CJ24030510001'"), 300);
    // The invoice date follows the document's day, not 2024-03-20, the current day in these tests.
    EXPECT_EQ(text("SELECT fp_kprq FROM jxc_fpdjb WHERE gl_djh = 'CJ24030510001'"), "2024-03-05");
    EXPECT_EQ(balanceOf("CJ24030510001"), 700);
    EXPECT_EQ(balanceOf("CT24030710001"), 500);
    // The document has to stay the current row after the save; the second registration below
    // clicks again without selecting it.
    EXPECT_EQ(w->currentText("gl_djh"), "CJ24030510001");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '发票登记，供货商：华联，金额：300'"), 1);

    // A row that already carries an invoice asks first. The new amount replaces the old one, so 0
    // in place of 300 gives 1000 and not 700.
    ui->ask(true, "该单据发票已开，需要继续开票吗？");
    dialog("TF_Fpcg_Sele2", [](Person& q) { q.type("tje", "0"); });
    p.click("btn_Xgjj");
    EXPECT_EQ(balanceOf("CJ24030510001"), 1000);
    EXPECT_EQ(balanceOf("CT24030710001"), 800);
    EXPECT_TRUE(ui->finished());
}

// Exclusion undoes the audit: it clears the mark and the auditor and takes the row out of the
// running balance. The balances go from 1000 and 1500 to 500 for the later row alone, then back to
// 1000 and 1500.
TEST_F(FpcgTest, AnExcludedDocumentAuditedAgainGivesTheSameBalancesAndBothNeedTheAuditRight) {
    ledgerRow("CJ24030510001", "300001", "2024-03-05", 1000);
    ledgerRow("CJ24030810001", "300001", "2024-03-08", 500);
    // With position 12 but not 14 the click ends in the message, and both rows stay audited.
    roleWith({12});
    TF_Fpcg* w = open();
    Person p(w);
    statistics(*w);
    select(*w, "CJ24030510001");
    ui->info("您没有权限进行排除单据！");
    p.click("btn_UnChk");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_fpdjb WHERE fp_check = 1"), 2);

    roleWith({12, 14});
    select(*w, "CJ24030510001");
    // The statistics grid offers the exclusion alone.
    QStringList items;
    // Separators have no text and are skipped, as are actions with an object name; what is left
    // must be the single entry expected below.
    for (QAction* a : w->buildMenu()->actions())
        if (!a->text().isEmpty() && a->objectName().isEmpty()) items << a->text();
    EXPECT_EQ(items, QStringList{"排除单据(&Z)"});
    ui->ask(true, "该单据不开发票或发票不正确，从列表中排除，\r\n\r\n转到发票管理中等待处理，继续吗？");
    p.click("btn_UnChk");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_fpdjb WHERE fp_check = 0 AND fp_checker = '' AND "
                    "gl_djh = 'CJ24030510001'"),
              1);
    EXPECT_EQ(balanceOf("CJ24030810001"), 500);
    EXPECT_EQ(statisticsColumn(w, "gl_djh"), QStringList{"CJ24030810001"});

    // It waits on the register page, where modify and delete stay closed to it.
    w->pageTabs()->setCurrentIndex(InvoiceWindow::Register);
    EXPECT_EQ(numbers(*w), QStringList{"CJ24030510001"});
    EXPECT_FALSE(menuItem(*w, "修改(&Y)")->isEnabled());
    EXPECT_FALSE(menuItem(*w, "删除(&Z)")->isEnabled());
    ui->ask(true, "您确定要审核当前选中的单据吗！");
    menuItem(*w, "单据审核(&W)")->trigger();
    // The row rejoins the ledger at its own date, not at the end, so the later document's balance
    // rises from 500 to 1500.
    EXPECT_EQ(balanceOf("CJ24030510001"), 1000);
    EXPECT_EQ(balanceOf("CJ24030810001"), 1500);
    EXPECT_TRUE(numbers(*w).isEmpty());
    EXPECT_TRUE(ui->finished());
}

TEST_F(FpcgTest, APendingHandInvoiceIsChangedAndDeletedOnlyWhileItIsPending) {
    Comm::settings.csShdj = QStringLiteral("0");
    ledgerRow("CJ24030510001", "300001", "2024-03-05", 1000);
    TF_Fpcg* w = open();
    Person p(w);
    // Without a picked supplier the click ends in this message and no dialog opens.
    ui->info("请选择供货商！");
    p.click("btn_Add");
    pick(p, "tkey21", "HL");
    ui->modal("TF_Fpcg_Sele", [this](QDialog& d) {
        Person q(&d);
        // Zero is refused with the dialog still open. The refused attempt uses up no number: the
        // invoice saved after it still ends in 10001.
        ui->info("开票金额不能为0！");
        q.press(Qt::Key_F5);
        q.type("tje", "50");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Add");
    EXPECT_EQ(numbers(*w), QStringList{"CP24032010001"});
    // Pending: out of the ledger, its balance only provisional.
    EXPECT_EQ(balanceOf("CJ24030510001"), 1000);
    EXPECT_EQ(balanceOf("CP24032010001"), 950);

    dialog("TF_Fpcg_Sele", [](Person& q) {
        EXPECT_EQ(q.shown("lblDjh"), "CP24032010001");
        q.type("tje", "70");
    });
    p.click("btn_Modi");
    EXPECT_EQ(num("SELECT fp_kpje FROM jxc_fpdjb WHERE gl_djh = 'CP24032010001'"), 70);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE log_note = '修改开票，供货商：华联，金额：70'"), 1);

    // Audited on another machine after this list was read.
    ASSERT_TRUE(Invoices::AuditInvoice(Invoices::Purchase(), "CP24032010001"));
    // The list still takes the row for pending, so the question comes up. The refusal that follows
    // shows that the stored state is checked again before anything is deleted.
    ui->ask(true, "您确定要删除该发票信息吗！");
    ui->info("该单据已审核，不能删除！");
    p.click("btn_Dele");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_fpdjb WHERE gl_djh = 'CP24032010001'"), 1);
    // The balance reflects the changed amount: 1000 - 70 = 930.
    EXPECT_EQ(balanceOf("CP24032010001"), 930);
    EXPECT_TRUE(ui->finished());
}

TEST_F(FpcgTest, AuditAllTakesEveryPendingRowOfTheListIntoTheLedger) {
    ledgerRow("CJ24030510001", "300001", "2024-03-05", 1000);
    // The last two arguments are the invoiced amount and the audit mark. A mark of 0 leaves the
    // row pending, which puts it on the register list, newest first.
    ledgerRow("CJ24030610001", "300001", "2024-03-06", 300, 0, 0);
    ledgerRow("CP24030710001", "300001", "2024-03-07", 0, 200, 0);
    TF_Fpcg* w = open();
    Person p(w);
    EXPECT_EQ(numbers(*w), (QStringList{"CP24030710001", "CJ24030610001"}));
    ui->ask(true,
            "您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
    p.click("btn_Check");
    EXPECT_TRUE(numbers(*w).isEmpty());
    // The pending rows join in date order: 1000 + 300 = 1300, then 1300 - 200 = 1100.
    EXPECT_EQ(balanceOf("CJ24030610001"), 1300);
    EXPECT_EQ(balanceOf("CP24030710001"), 1100);
    // Two rows, not three: the one seeded as audited is not stamped again.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_fpdjb WHERE fp_checker = 'admin' AND fp_chkrq = '2024-03-20'"),
              2);
    EXPECT_TRUE(ui->finished());  // no closing notice
}

TEST_F(FpcgTest, RecomputeRestoresEveryBalanceFromThePeriodStart) {
    ledgerRow("CJ24030510001", "300001", "2024-03-05", 1000, 100);
    ledgerRow("CJ24030610001", "300002", "2024-03-06", 80);
    // Spoils every stored balance, so the right figures can only come from the amounts: 1000 - 100
    // = 900 for one supplier and 80 for the other.
    exec("UPDATE jxc_fpdjb SET fp_ljje = 9");
    TF_Fpcg* w = open();
    Person p(w);
    statistics(*w);
    ui->modal("TF_Fpcg_Js", [this](QDialog& d) {
        Person q(&d);
        // No supplier was picked in the window, so the recompute covers all of them.
        EXPECT_EQ(q.shown("lblParty"), "所有供货商");
        ui->ask(true, "重新计算可能会修改期末应开发票金额，\r\n\r\n并且不可恢复。现在是否重新计算？");
        ui->info("重新计算完成！");
        q.press(Qt::Key_F5);
        return d.result();
    });
    p.click("btn_Cxjs");
    EXPECT_EQ(balanceOf("CJ24030510001"), 900);
    EXPECT_EQ(balanceOf("CJ24030610001"), 80);
    EXPECT_EQ(statisticsColumn(w, "fp_ljje"), (QStringList{"900", "80"}));
}

TEST_F(FpcgTest, TheAccountsPanelShowsBothInvoiceWindowsOnlyWithInvoiceRecords) {
    // The entries are fetched once, before csKp changes, so shown() has to read the setting each
    // time it is called.
    const std::vector<MenuEntry> entries = Finance::MenuEntries();
    for (const auto& [control, window] :
         {std::pair{"btn_Menu8_Btn7", "TF_Fpcg"}, std::pair{"btn_Menu8_Btn8", "TF_Fpxs"}}) {
        const auto e = std::find_if(entries.begin(), entries.end(),
                                    [&](const MenuEntry& m) { return m.control == QLatin1String(control); });
        // Stops the test here when the entry is missing, because the lines below dereference e.
        ASSERT_NE(e, entries.end()) << control;
        Comm::settings.csKp = QStringLiteral("0");
        EXPECT_FALSE(e->shown()) << control;
        Comm::settings.csKp = QStringLiteral("1");
        EXPECT_TRUE(e->shown()) << control;
        // The callback returns at once; the point is only that the entry leads to the window of
        // this name.
        ui->modal(window, [](QDialog&) { return 0; });
        EXPECT_TRUE(OpenMenuEntry(*e));
    }
    EXPECT_TRUE(ui->finished());
}

}  // namespace
