/*
 * Drives the counter's return window by keys and clicks, then checks the outcome in the database,
 * in labels and in captured print jobs. Goods reach a member's basket through the F8 picker, or
 * through basketRow followed by refreshBasket; refund and tender are then set and F5 posts the
 * return. Dialogs are modal, so a UiScript must hold the answer before the key that opens them is
 * pressed. The Comm settings are shared state, set before the window under test is opened.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <memory>

#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "frontdesk/Qtxs.h"
#include "frontdesk/Qtxs_Line.h"
#include "frontdesk/Qtxs_Th.h"
#include "frontdesk/Qtxs_Th_Add.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PosReceipt.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/frontdesk/DeskFixture.h"
#include "tests/support/PickerRows.h"

namespace {

// Returns at the counter. Member 200001 bought the cup at the counter from the branch (a pending sale)
// and the tea in a wholesale sale; the cup is kept in the main warehouse too.
class Qtxs_ThTest : public DeskFixture {
protected:
    void SetUp() override {
        DeskFixture::SetUp();
        // Keeps a saved return from printing; the receipt test sets pp_zjdy back to 1.
        exec("UPDATE jxc_posprint SET pp_zjdy = 0");
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', '分店')");
        // The headers differ in ls_zt and ls_status as well as in warehouse, so the picker has
        // something to tell the two sales apart by.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_status, ls_zt) VALUES "
            "('XS24030110001', '200001', '200001', '100002', 0, 'qtxs'), "
            "('XS24030110002', '200001', '200001', '100001', 1, '')");
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl) VALUES ('XS24030110001', 'G1', 1), "
            "('XS24030110002', 'G2', 1)");
    }
    void TearDown() override {
        // Person holds a raw pointer to the window, so it goes first, and the window goes before
        // the base fixture is torn down.
        person.reset();
        w.reset();
        DeskFixture::TearDown();
    }
    // May be called repeatedly in one test: the old Person is dropped before the assignment
    // destroys the window it points to. The member is set before FormActivate.
    void open(const QString& member) {
        person.reset();
        w = std::make_unique<TF_Qtxs_Th>();
        w->setMember(member, false);
        w->FormActivate();
        person = std::make_unique<Person>(w.get());
    }
    // Opens the return picker with F8 and runs `body` while it is open.
    void pick(const std::function<int(TF_Qtxs_Th_Add&, Person&)>& body) {
        UiScript ui;
        // Registered before F8, because the key press does not return until the picker closes.
        // That also keeps the captured references valid while the body runs.
        ui.modal("TF_Qtxs_Th_Add", [&](QDialog& d) {
            Person p(&d);
            return body(static_cast<TF_Qtxs_Th_Add&>(d), p);
        });
        person->press(Qt::Key_F8);
        EXPECT_TRUE(ui.finished());
    }
    static int returns() { return count("SELECT count(*) FROM jxc_xsthd"); }

    std::unique_ptr<TF_Qtxs_Th> w;
    std::unique_ptr<Person> person;
};

TEST_F(Qtxs_ThTest, ThePickerOffersWhatTheMemberBoughtAtTheCounterAndTakesItBackWithoutAStockTest) {
    open("200002");
    pick([](TF_Qtxs_Th_Add& d, Person& p) {
        EXPECT_TRUE(ListedGoods(d).isEmpty()) << "never bought at the counter";
        p.press(Qt::Key_Escape);
        return 0;
    });

    Comm::csKc = "0";  // no issuing below zero: a return is not an issue
    open("200001");
    // Baskets of different members share one table, told apart by hy_sn; this row must neither
    // show up in 200001's grid nor be removed by that return.
    basketRow("200002", "G2", 20.5, 1);  // another member's basket row
    pick([](TF_Qtxs_Th_Add& d, Person& p) {
        EXPECT_EQ(d.windowTitle(), "前台销售退货(增加商品)");
        // Bought from the branch, kept here; the wholesale tea is not the counter's.
        EXPECT_EQ(ListedGoods(d), QStringList{"G1"});
        UiScript ui;
        ui.modal("TF_Qtxs_Sele", [](QDialog& line) {
            Person l(&line);
            l.type("tsl", "20");  // above the 10 in stock
            l.tab();
            l.press(Qt::Key_F5);
            return line.result();
        });
        // The line dialog opens for the current row, so the row is chosen before the button is
        // clicked.
        d.cxGrid1->setCurrentRow(0);
        p.click("btnSele");
        EXPECT_TRUE(ui.finished());
        expectBasketFillsItsGrid(d);
        p.press(Qt::Key_F5);
        return d.result();
    });
    EXPECT_EQ(w->cxGrid1->rowCount(), 1);
    // Neither the 1 unit sold nor the 10 in stock limits the quantity: the typed 20 arrives whole.
    EXPECT_DOUBLE_EQ(w->cxGrid1->value(0, "ts_sl").toDouble(), 20);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf WHERE hy_sn = '200002'"), 1) << "left as it was";
    EXPECT_FALSE(w->comCk->isEnabled()) << "the warehouse is fixed while the basket has rows";
}

TEST_F(Qtxs_ThTest, TheAmountMayBeLoweredNotRaisedAndGoesBackAsTheTenderChosen) {
    // Starting from zero lets the stock check after the loop count the saved returns directly.
    exec("UPDATE jxc_kcsp SET kc_sl = 0, kc_zsl = 0 WHERE g_sn = 'G1'");
    struct Case {
        const char* why;
        const char* member;
        const char* typed;  // into 金额合计; empty: the basket's 100
        bool stored;
        const char* refusal;  // empty: saved
        double refund;
    };
    // The cases run in order on one database. Two are refused and two saved, so the later checks
    // on stock and use count expect 2, not 4.
    const Case cases[] = {
        {"raised to 110", "200001", "110", true, "退货金额不能大于商品合计金额！", 0},
        {"walk-in into stored value", "100001", "", true, "无卡客户不能使用储值卡结账！", 0},
        {"lowered to 90 into stored value", "200001", "90", true, "", 90},
        {"walk-in in cash", "100001", "", false, "", 100},
    };
    int serial = 10001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        open(QLatin1String(c.member));
        basketRow(QLatin1String(c.member), "G1", 100, 1);
        // The row was added without the window's knowledge; the refresh brings it into the grid
        // and the total before an amount is typed over it.
        w->refreshBasket();
        if (*c.typed) {
            person->type("thjje", QLatin1String(c.typed));
            person->tab();
        }
        person->click(c.stored ? "rbCzk" : "rbXj");
        // Read before posting, so the check below measures the change: 90 more for stored value,
        // nothing for cash.
        const double balance = num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {QLatin1String(c.member)});
        UiScript ui;
        if (*c.refusal) ui.info(QString::fromUtf8(c.refusal));
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        if (*c.refusal) {
            EXPECT_TRUE(w->isVisible());
            // Leaves before serial moves on: a refused return must not use up a number, so the
            // first saved one is still 10001.
            continue;
        }
        EXPECT_FALSE(w->isVisible());
        const QString number = QStringLiteral("XT240320%1").arg(serial++);
        EXPECT_EQ(w->deskReturnNo, number);
        const DBO::Rows h = DBO::OpenSelectSql("SELECT * FROM jxc_xsthd WHERE gl_djh = ?", {number});
        ASSERT_EQ(h.count(), 1);
        // Signs differ by table: the header and the goods ledger hold the refund as negative, the
        // return lines hold it as positive. A refund of 90 is -90, -90 and 90.
        EXPECT_DOUBLE_EQ(h.num(0, "th_yfje"), -c.refund);
        EXPECT_DOUBLE_EQ(h.num(0, "th_sfje"), -c.refund);
        EXPECT_EQ(h.integer(0, "pos_zffs"), c.stored ? 2 : 1);
        EXPECT_DOUBLE_EQ(h.num(0, "pos_czk"), c.stored ? -c.refund : 0);
        EXPECT_DOUBLE_EQ(h.num(0, "pos_xj"), c.stored ? 0 : -c.refund);
        EXPECT_EQ(h.integer(0, "th_status"), 1);
        EXPECT_EQ(h.text(0, "th_zt"), "qtxs");
        // Refunding 90 gives 30 - 90 = -60, and refunding 100 gives -70.
        EXPECT_DOUBLE_EQ(h.num(0, "th_lr"), 30 - c.refund);  // the cup's average purchase price is 30
        // A lowered refund is settled into the lines: the goods ledger carries what went back.
        EXPECT_DOUBLE_EQ(num("SELECT sum(th_zje) FROM jxc_xsthsp WHERE gl_djh = ?", {number}), c.refund);
        EXPECT_DOUBLE_EQ(num("SELECT sum(gl_zje) FROM jxc_goodslist WHERE gl_djh = ?", {number}), -c.refund);
        EXPECT_DOUBLE_EQ(num("SELECT hy_zhje FROM jxc_hyxx WHERE hy_sn = ?", {QLatin1String(c.member)}),
                         balance + (c.stored ? c.refund : 0));
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'xt' AND gl_djh = ?", {number}),
                  1);
    }
    // 0 + 1 + 1: one cup from each saved case, none from the refused ones.
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1' AND ck_sn = '100001'"), 2)
        << "the last unit sold comes back too";
    EXPECT_EQ(count("SELECT u_xspl FROM jxc_user WHERE u_sn = '100001'"), 2) << "one use per return";
}

TEST_F(Qtxs_ThTest, ALoweredRefundTakesADiscountLineWhereTheSettingSaysSo) {
    // With this setting the goods line keeps its price and the difference becomes a line of its
    // own under 00000000: 100 - 20 = 80.
    Comm::csXsjgts = "1";
    open("200001");
    basketRow("200001", "G1", 100, 1);
    w->refreshBasket();
    person->type("thjje", "80");
    person->tab();
    person->click("rbXj");
    person->press(Qt::Key_F5);
    const QString number = w->deskReturnNo;
    // Stops here if nothing was saved, since the queries below look the document up by this
    // number.
    ASSERT_FALSE(number.isEmpty());
    EXPECT_DOUBLE_EQ(num("SELECT th_zje FROM jxc_xsthsp WHERE gl_djh = ? AND g_sn = '00000000'", {number}),
                     -20);
    EXPECT_DOUBLE_EQ(num("SELECT sum(gl_zje) FROM jxc_goodslist WHERE gl_djh = ?", {number}), -80);
    EXPECT_DOUBLE_EQ(num("SELECT th_yfje FROM jxc_xsthd WHERE gl_djh = ?", {number}), -80);
}

TEST_F(Qtxs_ThTest, RoundedTotalsPointsLabelAndAFailureInsideThePosting) {
    Comm::csZjews = "1";
    Comm::csJews = "0";
    open("200001");
    basketRow("200001", "G1", 99.5, 1);
    w->refreshBasket();
    person->type("tjf", "10");
    person->tab();
    person->type("thjje", "95");
    person->tab();
    // With 10 in tjf, 95 comes to 9.5 and is shown as 9: the fraction is dropped, not rounded up.
    EXPECT_EQ(w->labelJf->text(), "本次退货共退9分");
    // Puts the full amount back, so the posting below covers the unreduced basket.
    person->type("thjje", "99.5");
    person->tab();

    // The ledger insert fails inside the posting, so header, lines and stock must all be as they
    // were before F5.
    TestDb::RefuseWrites("refuse_ledger", "jxc_goodslist", "INSERT");
    {
        UiScript ui;
        ui.info();  // the database's refusal
        person->press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    TestDb::DropRefusal("refuse_ledger", "jxc_goodslist");
    EXPECT_EQ(returns(), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_xsthsp"), 0);
    EXPECT_DOUBLE_EQ(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = 'G1'"), 10);
    EXPECT_EQ(w->cxGrid1->rowCount(), 1) << "the basket stays";

    // The same window and basket post once the refusal is lifted. The query needs no number
    // because the failed attempt left no header behind.
    person->press(Qt::Key_F5);
    // Zero decimals for totals turn 99.5 into 100, stored as -100.
    EXPECT_DOUBLE_EQ(num("SELECT th_yfje FROM jxc_xsthd"), -100) << "99.5 with whole totals";
}

TEST_F(Qtxs_ThTest, TheReceiptShowsTheRefundAndTheCounterReprintsIt) {
    Report::installShippedTemplates();
    Report::capturePrintsInto(home());
    // Overrides the fixture's switched-off printing; pp_fs asks for the two copies checked below.
    exec("UPDATE jxc_posprint SET pp_zjdy = 1, pp_fs = '2', pp_bzxx = 0, pp_kd = '0'");
    // This test uses the counter window itself; the fixture's w stays empty, because F6 creates
    // the return window.
    TF_Qtxs* desk = F_Qtxs();
    desk->FormActivate();
    Person counter(desk);
    counter.type("tbh", "VIP01");
    counter.press(Qt::Key_Return);
    UiScript ui;
    ui.modal("TF_Qtxs_Th", [](QDialog& d) {
        auto& back = static_cast<TF_Qtxs_Th&>(d);
        EXPECT_EQ(back.windowTitle(), " 会员退货");
        basketRow("200001", "G1", 100, 1);
        back.refreshBasket();
        Person p(&d);
        p.type("thjje", "90");
        p.tab();
        p.click("rbCzk");
        p.press(Qt::Key_F5);
        return d.result();
    });
    counter.press(Qt::Key_F6);
    EXPECT_TRUE(ui.finished());
    // Asserted rather than expected, because back() on an empty list is undefined.
    ASSERT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(Report::printJobs().back().copies, 2);
    EXPECT_EQ(Report::printJobs().back().title, "POS小票(58)");

    Report report;
    // Builds the receipt again from the saved document by its number, independently of the closed
    // window.
    ASSERT_TRUE(PosReceipt::PrepareReturn(report, "XT24032010001", PosReceipt::LoadSettings()));
    const std::pair<const char*, const char*> expected[] = {
        {"djlx", "退货"}, {"yfje", "-90"},    {"sfje", "-90"},  {"zffs", "储值卡结账"},
        {"zlje", ""},     {"khName", "张三"}, {"hybh", "VIP01"}};
    for (const auto& [name, text] : expected)
        EXPECT_EQ(report.variables().value(name), QString::fromUtf8(text)) << name;
    EXPECT_TRUE(report.prepare().plainText().contains("茶杯"));
    // A tender code without a name is returned as it is.
    EXPECT_EQ(PosReceipt::ReturnTenderText("7"), "7");

    // The history lists the return; a double click prints it again, one copy.
    const int row = desk->gridXsd->model()->findRow("gl_djh", "XT24032010001");
    ASSERT_GE(row, 0);
    desk->gridXsd->setCurrentRow(row);
    // Emits the grid's signal directly in place of a double click.
    emit desk->gridXsd->rowActivated(row);
    ASSERT_EQ(Report::printJobs().size(), 2u);
    // A reprint ignores pp_fs, which is still 2.
    EXPECT_EQ(Report::printJobs().back().copies, 1);
    // Ends the capture, which is set through a static call and would otherwise outlive this test.
    Report::capturePrintsInto({});
}

}  // namespace
