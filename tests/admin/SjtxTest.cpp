/*
 * Exercises the reminder window: its three pages (member debts, reminders, low stock), the dialogs
 * that add and modify a reminder, and its printing and export. The tests write rows straight into
 * the tables, call FormActivate or a search so that the grids read them, and then compare grids,
 * count labels and stored rows. Dialogs run inside the click that opens them, so their handlers
 * and answers are queued on ui beforehand. The clock is pinned to one day, because the daily
 * counts, the period presets and the stored entry day are all worked out from it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include "admin/Sjtx.h"
#include "admin/Sjtxgl_Add.h"
#include "admin/Sjtxgl_Modi.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommSettings.h"
#include "core/state/CommState.h"
#include "kit/PeriodMenu.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "platform/Modal.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

namespace {

// Used both as the number of the role row and as Comm::roleSn; the two must agree for the window
// to find that role's rights.
const QString kReminderClerk = QStringLiteral("100009");

// Tuesday 5 March 2024; one goods below its minimum stock is added by the tests that need it.
class SjtxTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        Report::installShippedTemplates();
        // A01 holds 20 against a minimum of 5 and A02 holds 1 against 5, so over all warehouses
        // A02 alone is low. HC and LC are the short codes the tests type to find the goods in the
        // picker.
        exec(
            QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_kc, g_zdkc, g_jy, dw_name, gg_name) "
                           "VALUES ('A01', '红茶', 'HC', 20, 5, 0, '盒', '250g'), "
                           "('A02', '绿茶', 'LC', 1, 5, 0, '盒', '100g')"));
        // This operator is the target of the modified reminder and the one bound to a warehouse,
        // so the number 100002 must stay in step with both tests.
        exec(
            QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jy, a_jyt) "
                           "VALUES ('100002', '张三', '100001', '', 0, 0)"));
    }
    // The target is an operator number, or -1 for everybody. The kind runs from 1 to 4 and decides
    // the form of the time text: a date for 1, a fixed phrase for 2, weekdays for 3, a day of the
    // month for 4.
    static void reminder(const char* target, int kind, const char* txSj, const char* note) {
        exec(QStringLiteral("INSERT INTO jxc_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) "
                            "VALUES ('A01', ?, ?, ?, ?, '2024-03-01', 'admin', 0)"),
             {QString::fromLatin1(target), kind, QString::fromUtf8(txSj), QString::fromUtf8(note)});
    }
    // Fills the add dialog: goods picked by typing, the note, the kind and its time.
    static void fillAdd(ReminderForm& d, const QString& typed, const QString& note, int kind) {
        // Typing is what opens the picker, so real key presses are sent instead of setting the
        // text; pick() then takes its current row and fills in the goods.
        QTest::keyClicks(d.tname, typed);
        EXPECT_FALSE(d.pnlGoods->isHidden());
        EXPECT_TRUE(d.pnlGoods->pick());
        Person(&d).fill(d.tnote, note);
        // Kinds count from 1 and the combo's entries from 0, hence the minus one: kind 3 is the
        // entry at index 2.
        Person(&d).choose(QStringLiteral("comTxfs"), d.comTxfs->itemText(kind - 1));
    }
};

TEST_F(SjtxTest, ActivationShowsThePageWithRowsAndItsCounts) {
    // Lifts A02 to 9, above its minimum of 5, so that the window first opens with no low stock at
    // all.
    exec(QStringLiteral("UPDATE jxc_goods SET g_kc = 9 WHERE g_sn = 'A02'"));
    TF_Sjtx w;
    w.FormActivate();
    EXPECT_EQ(w.cxPage->currentWidget(), w.cxTab2);  // neither has rows
    EXPECT_EQ(w.sptx->text(), QStringLiteral("0 条"));
    EXPECT_EQ(w.kctx->text(), QStringLiteral("0 条"));
    // The member page shows a blank here where the other two read a zero count; its figure appears
    // further down, once that page is turned to.
    EXPECT_EQ(w.qktx->text(), QString());
    EXPECT_TRUE(w.cxPage->isTabVisible(w.cxPage->indexOf(w.cxTab1)));

    exec(QStringLiteral("UPDATE jxc_goods SET g_kc = 1 WHERE g_sn = 'A02'"));
    w.FormActivate();
    EXPECT_EQ(w.cxPage->currentWidget(), w.cxTab3);
    EXPECT_EQ(w.kctx->text(), QStringLiteral("1 条"));
    EXPECT_EQ(w.cxGrid3->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("A02"));
    EXPECT_EQ(w.cxGrid3->footerText(QStringLiteral("g_sn")), QStringLiteral("商品合计：1"));

    reminder("-1", 2, "程序启动时", "每天补货");
    // Dated the day before the pinned 5 March, so today's count stays at 1 from the daily reminder
    // alone. Under the Yesterday preset the list has 2 rows, this one and the daily one, which
    // belongs to any day.
    reminder("-1", 1, "2024-03-04", "昨天的");
    w.FormActivate();
    EXPECT_EQ(w.cxPage->currentWidget(), w.cxTab2);  // reminders win over low stock
    EXPECT_EQ(w.sptx->text(), QStringLiteral("1 条"));
    EXPECT_EQ(w.kctx->text(), QStringLiteral("1 条"));
    w.period->choose(Period::Preset::Yesterday);
    EXPECT_EQ(w.cxGrid2->rowCount(), 2);
    // A keyword that matches nothing empties the list, daily reminders included.
    Person(&w).fill(w.tname2, QStringLiteral("没有这个"));
    QTest::keyClick(w.tname2, Qt::Key_F2);
    EXPECT_EQ(w.cxGrid2->rowCount(), 0);

    // Turning to a page searches it afresh.
    exec(QStringLiteral(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_status) VALUES ('200001', 'K1', '张一', 1)"));
    exec(
        QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, k_rq, k_ljje, k_type, gl_djh) "
                       "VALUES ('200001', '2024-03-01', 12.5, 'kh', 'XS1')"));
    w.tKhName->setText(QStringLiteral("old"));  // left behind on a page not in front
    w.cxPage->setCurrentWidget(w.cxTab1);
    // The leftover text would have filtered the member away; the empty box and the one row found
    // show that the filters are reset before the search runs.
    EXPECT_EQ(w.tKhName->text(), QString());
    EXPECT_EQ(w.qktx->text(), QStringLiteral("1 条"));
    EXPECT_EQ(w.cxGrid1->value(0, QStringLiteral("kh_name")).toString(), QStringLiteral("张一"));
    w.cxPage->setCurrentWidget(w.cxTab2);
    EXPECT_EQ(w.tname2->text(), QString());
    // One row again, where Yesterday gave two: the turn has put back the period as well as the
    // keyword.
    EXPECT_EQ(w.cxGrid2->rowCount(), 1);

    // The member page needs its right.
    const QString none(60, QLatin1Char('0'));
    // All seven right columns get a string of zeros, so the role holds no right of any sort and
    // the test need not know which position governs the member page.
    exec(QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) "
                        "VALUES (?, 'clerk', ?, ?, ?, ?, ?, ?, ?)"),
         {kReminderClerk, none, none, none, none, none, none, none});
    Comm::roleSn = kReminderClerk;
    // Changing the role alone does not touch an open window; the tabs are shown or hidden when it
    // is activated.
    w.FormActivate();
    EXPECT_FALSE(w.cxPage->isTabVisible(w.cxPage->indexOf(w.cxTab1)));
}

TEST_F(SjtxTest, TheStartFlagFollowsTheBoxWhenTheWindowCloses) {
    // Begins with the flag on, so that the untick below is a real change and the first check
    // proves the box was read from the table.
    exec(QStringLiteral("UPDATE jxc_txdisp SET t_sjtx = '1'"));
    TF_Sjtx w;
    w.FormActivate();
    EXPECT_TRUE(w.chkTc->isChecked());
    Person(&w).tick(w.chkTc, false);
    EXPECT_EQ(value(QStringLiteral("SELECT t_sjtx FROM jxc_txdisp")),
              QStringLiteral("1"));  // only on closing
    // Escape and the exit button are two separate ways to close, and each must write the flag: the
    // first stores 0, the second 1.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(value(QStringLiteral("SELECT t_sjtx FROM jxc_txdisp")), QStringLiteral("0"));
    w.FormActivate();
    EXPECT_FALSE(w.chkTc->isChecked());
    Person(&w).tick(w.chkTc, true);
    w.findChild<QPushButton*>(QStringLiteral("btn_Exit3"))->click();
    EXPECT_EQ(value(QStringLiteral("SELECT t_sjtx FROM jxc_txdisp")), QStringLiteral("1"));
}

TEST_F(SjtxTest, WarehouseComboFollowsTheOperatorBinding) {
    // The operators of a warehouse are kept as one text with a comma after each number. 1000021 is
    // there as a trap: it begins with 100002, so a plain text search would also give the third
    // warehouse to operator 100002.
    exec(QStringLiteral(
        "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100002', '二号仓', '1000021,100002,')"));
    exec(QStringLiteral(
        "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100003', '三号仓', '1000021,')"));
    // A01 has 20 in total but only 2 in this warehouse, below its minimum of 5. It is therefore
    // low here and not over all warehouses, which tells the two searches apart.
    exec(QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('A01', '100002', 2)"));
    // Joins the shown name and the hidden key of each entry, so one comparison covers names, keys
    // and order.
    const auto items = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i) + QLatin1Char('=') + KeyedCombo::key(box, i);
        return out;
    };
    TF_Sjtx w;
    w.FormActivate();
    EXPECT_EQ(items(w.comCk),
              QStringList({"所有仓库=-1", "主仓库=100001", "二号仓=100002", "三号仓=100003"}));
    EXPECT_EQ(w.cxGrid3->rowCount(), 1);                               // all warehouses: A02 by its total
    Person(&w).choose(QStringLiteral("comCk"), w.comCk->itemText(2));  // choosing searches
    ASSERT_EQ(w.cxGrid3->rowCount(), 1);
    EXPECT_EQ(w.cxGrid3->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("A01"));

    // Bound operators see their own warehouses only, matched as whole entries of the list.
    Comm::settings.csCgyh = QStringLiteral("1");
    Comm::adminSn = QStringLiteral("100002");
    Comm::roleSn = QStringLiteral("100002");
    w.FormActivate();
    // The entry for all warehouses goes too, otherwise a bound operator could still see the stock
    // of the others. With a single entry left, the search runs on that warehouse and finds A01.
    EXPECT_EQ(items(w.comCk), QStringList({"二号仓=100002"}));
    EXPECT_EQ(w.cxGrid3->value(0, QStringLiteral("g_sn")).toString(), QStringLiteral("A01"));
    // Binding off: everything again, whatever the role.
    Comm::settings.csCgyh = QStringLiteral("0");
    w.FormActivate();
    EXPECT_EQ(w.comCk->count(), 4);
}

TEST_F(SjtxTest, AddAndModifyStoreTheTimeInTheFormOfItsKind) {
    TF_Sjtx w;
    w.FormActivate();
    // The cases below store dates, phrases and even an empty time; the widest period lets every
    // one of them show in the list when it is counted.
    w.period->choose(Period::Preset::AllTime);
    // Refusals first: the dialog stays open.
    ui->modal(QStringLiteral("F_Sjtxgl_Add"), [this](QDialog& dlg) {
        auto& d = static_cast<TF_Sjtxgl_Add&>(dlg);
        // Queued inside the handler, just before the click that raises it, because the message box
        // opens on top of a dialog that is already running. The note is filled in, so only the
        // missing goods can be the cause.
        ui->info(QStringLiteral("提醒商品必须填写！"));
        Person(&d).fill(d.tnote, QStringLiteral("x"));
        d.btnOK->click();
        // Lower case finds the code HC, so the case of the typed letters does not matter.
        QTest::keyClicks(d.tname, QStringLiteral("hc"));
        QTest::keyClick(&d, Qt::Key_F5);  // F5 takes the picker's row while it is open
        EXPECT_EQ(d.tname->text(), QStringLiteral("红茶"));
        EXPECT_TRUE(d.pnlGoods->isHidden());
        // Blanks alone count as no note. The goods are valid by now, which lets the check reach
        // the note.
        Person(&d).fill(d.tnote, QStringLiteral("  "));
        ui->info(QStringLiteral("提醒内容必须填写！"));
        d.btnOK->click();
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        return int(QDialog::Rejected);
    });
    w.btn_AddClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM jxc_tx")), QStringLiteral("0"));

    // One case for each form of the time, and a second weekly one with no day ticked, which is
    // stored as an empty text. Box indexes start at 0 and the stored weekdays at 1, so boxes 0, 2
    // and 4 become 1,3,5. In the same way index 4 of the monthly combo is the fifth day, written
    // with two digits.
    const struct {
        int kind;
        std::function<void(ReminderForm&)> set;
        const char* stored;
    } cases[] = {
        {1, [](ReminderForm& d) { d.tdate->setDate(QDate(2024, 3, 9)); }, "2024-03-09"},
        {2, [](ReminderForm&) {}, "程序启动时"},
        {3,
         [](ReminderForm& d) {
             for (int i : {0, 2, 4}) d.chk[i]->setChecked(true);
         },
         "每周1,3,5"},
        {3,
         [](ReminderForm& d) {
             // Unticks every box rather than relying on how the dialog opens.
             for (QCheckBox* c : d.chk) c->setChecked(false);
         },
         ""},
        {4, [](ReminderForm& d) { d.comYue->setCurrentIndex(4); }, "每月05日"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Capturing the case by reference is fine, as the handler runs within btn_AddClick below,
        // in the same turn of the loop.
        ui->modal(QStringLiteral("F_Sjtxgl_Add"), [&c](QDialog& dlg) {
            auto& d = static_cast<TF_Sjtxgl_Add&>(dlg);
            EXPECT_EQ(d.comAdmin->currentText(), QStringLiteral("全体人员"));
            // The note is given with a blank on either side and must be stored without them.
            fillAdd(d, QStringLiteral("hc"), QStringLiteral(" 进货 "), c.kind);
            // Each kind has its own page of time fields, and choosing the kind has to turn to it
            // before c.set fills those fields.
            EXPECT_EQ(d.pnlTime->currentIndex(), c.kind - 1);
            c.set(d);
            d.btnOK->click();
            return d.result();
        });
        w.btn_AddClick();
        EXPECT_TRUE(ui->finished());
        // The highest id is the row just added; the earlier cases leave their rows in the table.
        const DBO::Rows r =
            DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_tx ORDER BY id DESC LIMIT 1"));
        EXPECT_EQ(r.text(0, QStringLiteral("tx_sj")), QString::fromUtf8(c.stored));
        EXPECT_EQ(r.integer(0, QStringLiteral("tx_fs")), c.kind);
        EXPECT_EQ(r.text(0, QStringLiteral("g_sn")), QStringLiteral("A01"));
        EXPECT_EQ(r.text(0, QStringLiteral("tx_dx")), QStringLiteral("-1"));
        EXPECT_EQ(r.text(0, QStringLiteral("tx_note")), QStringLiteral("进货"));
        EXPECT_EQ(r.text(0, QStringLiteral("tx_tjsj")), QStringLiteral("2024-03-05"));
        EXPECT_EQ(r.text(0, QStringLiteral("a_name")), QStringLiteral("admin"));
        EXPECT_EQ(r.integer(0, QStringLiteral("tx_lb")), 0);
    }
    EXPECT_EQ(w.cxGrid2->rowCount(), 5);  // reloaded with the same period

    // Modify the weekly one: its boxes come from the stored time, its target by name.
    exec(QStringLiteral("UPDATE jxc_tx SET tx_dx = '100002' WHERE tx_sj = '每周1,3,5'"));
    w.btnSearch2Click();
    // The dialog modifies the row the grid stands on, so the grid has to be moved there first.
    ASSERT_TRUE(w.cxGrid2->locate(QStringLiteral("tx_sj"), QStringLiteral("每周1,3,5")));
    ui->modal(QStringLiteral("F_Sjtxgl_Modi"), [](QDialog& dlg) {
        auto& d = static_cast<TF_Sjtxgl_Modi&>(dlg);
        EXPECT_EQ(d.comTxfs->currentIndex(), 2);
        QString ticked;
        for (QCheckBox* c : d.chk) ticked += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        // Seven boxes from the first weekday to the last; the stored 1,3,5 ticks the first, third
        // and fifth.
        EXPECT_EQ(ticked, QStringLiteral("1010100"));
        EXPECT_EQ(d.comAdmin->currentText(), QStringLiteral("张三"));
        EXPECT_EQ(d.tname->text(), QStringLiteral("红茶"));
        d.tname->clear();
        QTest::keyClicks(d.tname, QStringLiteral("LC"));  // narrows the picker to 绿茶
        EXPECT_EQ(d.pnlGoods->grid->rowCount(), 1);
        emit d.pnlGoods->grid->rowActivated(d.pnlGoods->grid->currentRow());  // a double click takes it
        EXPECT_EQ(d.tname->text(), QStringLiteral("绿茶"));
        // Turns the weekly reminder into a monthly one: index 3 is kind 4, and index 30 of the
        // days is the 31st.
        Person(&d).choose(QStringLiteral("comTxfs"), d.comTxfs->itemText(3));
        Person(&d).choose(QStringLiteral("comYue"), d.comYue->itemText(30));
        KeyedCombo::selectKey(d.comAdmin, QStringLiteral("-1"));
        d.btnOK->click();
        return d.result();
    });
    w.btnModi2Click();
    EXPECT_TRUE(ui->finished());
    const DBO::Rows r =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_tx WHERE tx_fs = 4 ORDER BY id"));
    // Two monthly rows now, the modified one and the one added as such. The modified row was added
    // earlier, so it has the lower id and comes first.
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.text(0, QStringLiteral("tx_sj")), QStringLiteral("每月31日"));
    EXPECT_EQ(r.text(0, QStringLiteral("g_sn")), QStringLiteral("A02"));
    EXPECT_EQ(r.text(0, QStringLiteral("tx_dx")), QStringLiteral("-1"));
    EXPECT_EQ(r.text(0, QStringLiteral("tx_tjsj")), QStringLiteral("2024-03-05"));  // the entry day stays

    // The monthly day read back from the stored text.
    ASSERT_TRUE(w.cxGrid2->locate(QStringLiteral("tx_sj"), QStringLiteral("每月05日")));
    ui->modal(QStringLiteral("F_Sjtxgl_Modi"), [](QDialog& dlg) {
        EXPECT_EQ(static_cast<TF_Sjtxgl_Modi&>(dlg).comYue->currentText(), QStringLiteral("05日"));
        return int(QDialog::Rejected);
    });
    w.btnModi2Click();
    EXPECT_TRUE(ui->finished());
}

TEST_F(SjtxTest, DeleteAsksThenRemovesTheRow) {
    reminder("-1", 2, "程序启动时", "每天补货");
    TF_Sjtx w;
    w.FormActivate();
    // Refusing must leave the row, so the same click can be repeated with a yes.
    ui->ask(false, QStringLiteral("您确定要删除该提醒信息吗！"));
    w.btn_DeleClick();
    EXPECT_EQ(w.cxGrid2->rowCount(), 1);
    ui->ask(true);
    w.btn_DeleClick();
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(w.cxGrid2->rowCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM jxc_tx")), QStringLiteral("0"));
    w.btn_DeleClick();  // an empty list asks nothing
}

TEST_F(SjtxTest, PrintsFillTheirVariablesAndExportsWriteTheShownGrid) {
    reminder("-1", 2, "程序启动时", "每天补货");
    TF_Sjtx w;
    w.FormActivate();
    // The preset goes back seven days from today: 5 March less 7 is 27 February, as 2024 has a
    // 29th. Both ends belong to the period.
    w.period->choose(Period::Preset::LastSevenDays);
    Report goodsReport;
    ASSERT_TRUE(w.loadRemindersReport(goodsReport));
    EXPECT_EQ(goodsReport.variables().value(QStringLiteral("date1")), QStringLiteral("2024-02-27"));
    EXPECT_EQ(goodsReport.variables().value(QStringLiteral("date2")), QStringLiteral("2024-03-05"));
    const QString goodsText = goodsReport.prepare().plainText();
    EXPECT_TRUE(goodsText.contains(QStringLiteral("提醒时间：2024-02-27 至 2024-03-05")))
        << goodsText.toStdString();
    EXPECT_TRUE(goodsText.contains(QStringLiteral("每天补货")));

    w.cxPage->setCurrentWidget(w.cxTab3);
    Report stockReport;
    ASSERT_TRUE(w.loadLowStockReport(stockReport));
    const QString stockText = stockReport.prepare().plainText();
    EXPECT_TRUE(stockText.contains(QStringLiteral("当前仓库：所有仓库"))) << stockText.toStdString();
    EXPECT_TRUE(stockText.contains(QStringLiteral("绿茶")));
    // Printing opens the preview, which the handler closes at once so that trigger() can return.
    ui->modal(QStringLiteral("dlgPrintPreview"), [](QDialog&) { return int(QDialog::Accepted); });
    w.buildMenu(w.cxTab3)->actions().at(1)->trigger();  // "打印(&Z)"
    EXPECT_TRUE(ui->finished());

    const QString file = home() + QStringLiteral("/low.xlsx");
    // Answers the question for the file name, so the export lands in the test's own folder.
    ui->choose(file);
    w.findChild<QPushButton*>(QStringLiteral("btn_Export3"))->click();
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(QFile::exists(file));

    // Nothing to print: no report, no question.
    const qsizetype prompts = ui->shown().size();
    exec(QStringLiteral("DELETE FROM jxc_tx"));
    w.btnSearch2Click();
    Report none;
    EXPECT_FALSE(w.loadRemindersReport(none));
    w.cxPage->setCurrentWidget(w.cxTab1);
    w.btn_Export1Click();  // an empty member list exports nothing
    EXPECT_EQ(ui->shown().size(), prompts);
}

}  // namespace
