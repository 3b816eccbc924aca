/*
 * Checks the line editor of the purchase window: the prices it proposes, the live arithmetic
 * between its fields, what it hides, and what a confirm writes. The tests run against real tables
 * filled with SQL and against the real window, while UiScript plays the user inside each modal
 * dialog. An editor opened by open() or by a window button gets its task through shared Comm
 * values such as argMode and argGoodsSn. A confirm then writes a basket row in jxc_tempspxf or a
 * receipt line in jxc_jhsp. The settings in Comm are global, so a change made in one step holds
 * for the later steps of that test.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "purchasing/Cgjh.h"
#include "purchasing/CgjhSele.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// Holds two goods and two suppliers. G1 has three different cost figures (10, 12 and 11), so a
// test can tell which one the editor proposed.
class CgjhSeleTest : public PurchaseFixture {
protected:
    TF_Cgjh* w = nullptr;
    TF_Cgjh_Sele* e = nullptr;

    void SetUp() override {
        PurchaseFixture::SetUp();
        // Sale prices, tax and discounts are switched on here; tests that need them off change the
        // setting themselves.
        Comm::canSeeSalePrice = true;
        Comm::csHs = "1";
        Comm::csJhzk = "1";
        Comm::csPossk = "1";
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_sptm, g_pjjj, g_scjj, g_jj, "
            "g_sj, g_kc, "
            "g_cgpl, g_jy) VALUES ('G1', '青禾茶', 'QHC', '盒', '250克', '6901', 10, 12, 11, 18, 0, 0, 0), "
            "('G2', '白瓷杯', 'BCB', '个', '', '6902', 5, 6, 4.5, 9, 0, 0, 0)");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_forbid) VALUES "
            "('200001', '青禾批发', 'QHPF', 0, 0), ('200002', '白瓷工坊', 'BCGF', 0, 0)");
        w = F_Cgjh();
        w->FormActivate();
        // Supplier 200001 is the chosen one. The history and quote tests rely on this to tell its
        // rows from those of 200002.
        Comm::argGhsSn = QStringLiteral("200001");
        e = F_Cgjh_Sele();
    }

    // Opens the editor through the window's entry point; `act` plays the user (return 1 after a
    // confirm, 0 to leave with Esc). True when the editor wrote.
    bool open(const QString& mode, const QString& goods, const std::function<int(TF_Cgjh_Sele&)>& act,
              const QString& docKind = QStringLiteral("cgjh"), qint64 basketRow = 0) {
        UiScript ui;
        // The script has to be set up before the editor opens, because the call below returns only
        // once the dialog has closed.
        ui.modal(QStringLiteral("F_Cgjh_Sele"),
                 [&](QDialog& d) { return act(static_cast<TF_Cgjh_Sele&>(d)); });
        const bool wrote = Purchasing::OpenCgjhSele(*w, mode, goods, docKind, basketRow);
        // Fails if the editor never opened, in which case the checks inside act would not have run
        // at all.
        EXPECT_TRUE(ui.finished());
        return wrote;
    }
    // Replaces a field's text as typing does (the live rules run on every key).
    static void type(NumberEdit* field, const QString& text) {
        field->clear();
        QTest::keyClicks(field, text);
    }
    // Returns the dialog's result, so a test can end its script with this call and have a confirm
    // reported as 1.
    static int confirm(TF_Cgjh_Sele& d) {
        d.btnOKClick();
        return d.result();
    }
    // Types a barcode and presses Return as a scanner does, then calls flushLines() so that the
    // following checks see the line.
    void scan(const char* code) {
        Person person(w);
        person.type(w->tSptm, QString::fromLatin1(code));
        person.press(Qt::Key_Return);
        w->flushLines();
    }
    // Stores a receipt with one line of two G1, without tax or discount, so the line total is
    // price * 2. The header amounts stay 0; a test that needs them must set them. Status 1 is an
    // audited receipt and 0 a pending one.
    void auditedReceipt(const char* sn, const char* supplier, double price, int status = 1) {
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_status, a_name) "
            "VALUES (?, ?, '100001', '2024-03-01', 0, 0, ?, 'li')",
            {QString::fromLatin1(sn), QString::fromLatin1(supplier), status});
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
            "jh_rksl, "
            "jh_qxsl, jh_dzl, a_name) VALUES (?, 'G1', ?, 2, ?, ?, 0, ?, 0, 2, 0, 1, 'li')",
            {QString::fromLatin1(sn), price, price * 2, price * 2, price});
    }
};

TEST_F(CgjhSeleTest, OpeningProposesThePriceBySettingWithTheDefaultTax) {
    struct Case {
        const char* cgdj;
        double price;
    };
    // Setting "1" proposes g_scjj (12), "2" proposes g_jj (11), and everything else, including an
    // empty or unknown value, falls back to g_pjjj (10).
    const Case cases[] = {{"1", 12}, {"2", 11}, {"0", 10}, {"", 10}, {"7", 10}};
    Comm::csTax = "13";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cgdj);
        Comm::csCgdj = QString::fromLatin1(c.cgdj);
        EXPECT_FALSE(open("cgjh_add", "G1", [&](TF_Cgjh_Sele& d) {
            EXPECT_DOUBLE_EQ(d.tdj->value(), c.price);
            EXPECT_DOUBLE_EQ(d.ttax->value(), 13);
            // At 13% tax the price of 12 becomes 12 * 1.13 = 13.56, which is also the total for a
            // quantity of 1.
            EXPECT_NEAR(d.ttaxdj->value(), c.price * 1.13, 1e-9);
            EXPECT_DOUBLE_EQ(d.tdzl->value(), 1);
            EXPECT_NEAR(d.tzje->value(), c.price * 1.13, 1e-9);  // quantity 1 at the first use
            return 0;
        }));
    }
    // The goods' data and its stock in the receipt's warehouse.
    const QString warehouse = KeyedCombo::currentKey(w->comCk);
    // The stock row must belong to the warehouse selected in the window, or the editor would not
    // find the 7 checked below.
    ASSERT_FALSE(warehouse.isEmpty());
    exec("INSERT INTO jxc_kcsp (ck_sn, g_sn, kc_sl, kc_zsl) VALUES (?, 'G1', 7, 7)", {warehouse});
    open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        EXPECT_EQ(d.windowTitle(), "商品信息(采购进货)");
        EXPECT_EQ(d.lblGname->text(), "青禾茶");
        EXPECT_EQ(d.lblGgname->text(), "250克");
        EXPECT_EQ(d.lblKc->text(), "7");
        EXPECT_EQ(d.lblScjj->text(), Comm::csHbfh + "12元");
        return 0;
    });
    // Every visit above was left without a confirm, so the basket must still be empty.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
}

TEST_F(CgjhSeleTest, TypingRecalculatesWithoutTriggeringTheSourceAgain) {
    open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        // Enter follows the tab order: the figures as they stand on the form, the remark last.
        std::vector<QWidget*> order;
        // Walks the focus chain from the price field and keeps the visible fields that take Tab.
        // The limit of six ends the walk if the chain never comes back to the start.
        for (QWidget* x = d.tdj->nextInFocusChain(); x != d.tdj && order.size() < 6;
             x = x->nextInFocusChain())
            if ((x->focusPolicy() & Qt::TabFocus) && x->isVisibleTo(&d)) order.push_back(x);
        EXPECT_EQ(order, (std::vector<QWidget*>{d.tsl, d.ttax, d.ttaxdj, d.tdzl, d.tzje, d.tbz}));

        type(d.tsl, "2");
        type(d.ttax, "13");
        type(d.tdj, "100");
        // 100 * 1.13 = 113 with tax, and two of them make 226.
        EXPECT_NEAR(d.ttaxdj->value(), 113, 1e-9);
        EXPECT_NEAR(d.tzje->value(), 226, 1e-9);
        type(d.ttaxdj, "226");
        // A typed tax price works backwards: 226 / 1.13 = 200 before tax, and the total follows as
        // 2 * 226 = 452.
        EXPECT_NEAR(d.tdj->value(), 200, 1e-9);
        EXPECT_NEAR(d.tzje->value(), 452, 1e-9);
        type(d.ttax, "0");
        type(d.ttaxdj, "50");
        EXPECT_NEAR(d.tdj->value(), 50, 1e-9);
        EXPECT_NEAR(d.tzje->value(), 100, 1e-9);

        // With discounts on, a typed total gives the discount and stands as typed.
        type(d.tzje, "80");
        // Two at 50 are 100, so a total of 80 means a discount of 0.8. The price must stay at 50,
        // otherwise the total would be counted down twice.
        EXPECT_NEAR(d.tdzl->value(), 0.8, 1e-9);
        EXPECT_EQ(d.tzje->text(), "80");
        EXPECT_NEAR(d.tdj->value(), 50, 1e-9);

        // With discounts off it gives the price before and after tax; the total still stands.
        Comm::csJhzk = "0";
        // Clears the 0.8 left from the step before, so that the total below is split by quantity
        // and tax alone.
        type(d.tdzl, "1");
        type(d.ttax, "25");
        type(d.tzje, "250");
        // 250 / 2 = 125 with tax, and 125 / 1.25 = 100 before it.
        EXPECT_NEAR(d.tdj->value(), 100, 1e-9);
        EXPECT_NEAR(d.ttaxdj->value(), 125, 1e-9);
        EXPECT_EQ(d.tzje->text(), "250");
        return 0;
    });

    // The rules work on the fields' values, not on their rounded display: 10.01 at 13% is a tax
    // price of 11.3113 (shown "11.31"), so 100 of them total 1131.13, which the confirm writes.
    EXPECT_TRUE(open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        type(d.ttax, "13");
        type(d.tdj, "10.01");
        EXPECT_EQ(d.ttaxdj->text(), "11.31");
        type(d.tsl, "100");
        EXPECT_NEAR(d.tzje->value(), 1131.13, 1e-9);
        return confirm(d);
    }));
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf");
    ASSERT_EQ(r.count(), 1);
    EXPECT_NEAR(r.num(0, "ts_zje"), 1131.13, 1e-9);
    // The tax price is stored with two decimals while the total keeps the full precision. The tax
    // amount agrees with the stored price: (11.31 - 10.01) * 100 = 130. Net and tax amounts
    // therefore add up to 1131, not to the total of 1131.13.
    EXPECT_DOUBLE_EQ(r.num(0, "ts_taxdj"), 11.31);
    EXPECT_NEAR(r.num(0, "ts_je"), 1001, 1e-9);
    EXPECT_NEAR(r.num(0, "ts_taxje"), 130, 1e-9);

    // Totals kept to whole units: 3 at 3.335 is 10.
    Comm::csZjews = "1";
    Comm::csJews = "0";
    Comm::csXsws = 3;
    open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        type(d.ttax, "0");
        // 3 * 3.335 is 10.005, which becomes 10 in whole units.
        type(d.ttaxdj, "3.335");
        type(d.tsl, "3");
        EXPECT_DOUBLE_EQ(d.tzje->value(), 10);
        return 0;
    });
}

TEST_F(CgjhSeleTest, ConfirmWritesABasketRowAndRefusesAZeroQuantity) {
    // Only a total: the price comes from it, no tax, no discount.
    EXPECT_TRUE(open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        type(d.tsl, "3");
        type(d.ttax, "0");
        // With the price at 0 there is nothing to measure a discount against, so the total has to
        // set the price: 36 / 3 = 12.
        type(d.tdj, "0");
        type(d.tzje, "36");
        EXPECT_DOUBLE_EQ(d.tdzl->value(), 1);  // no discount from a zero tax-inclusive price
        // The blanks around the remark are typed on purpose; the stored note must come without
        // them.
        Person(&d).type(d.tbz, QStringLiteral(" 整箱 "));
        return confirm(d);
    }));
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf");
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.text(0, "g_sn"), "G1");
    EXPECT_EQ(r.text(0, "a_name"), "li");
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dj"), 12);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_sl"), 3);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_tax"), 0);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_taxdj"), 12);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 1);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 36);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_je"), 36);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_taxje"), 0);
    EXPECT_EQ(r.text(0, "ts_note"), "整箱");

    // Quantity 0: the message, the editor stays open, nothing written. The quantity typed last
    // time is where the next new line starts.
    EXPECT_FALSE(open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        EXPECT_DOUBLE_EQ(d.tsl->value(), 3);
        type(d.tsl, "0");
        // This second script answers the message box that opens on top of the editor. It must know
        // the message before the click, because the click does not return until the box is closed.
        UiScript ui;
        ui.info(QStringLiteral("数量不能为0！"));
        d.btnOKClick();
        EXPECT_TRUE(ui.finished());
        return 0;
    }));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 1);
    // The minus key does nothing in the quantity.
    open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        // The field drops the minus sign and keeps the digit, so a negative quantity cannot be
        // typed.
        type(d.tsl, "-5");
        EXPECT_EQ(d.tsl->text(), "5");
        return 0;
    });
}

TEST_F(CgjhSeleTest, HistoryFollowsTheSupplierSetting) {
    // Two suppliers with one audited receipt each; the prices differ so the rows are easy to tell
    // apart.
    auditedReceipt("CJ24030110001", "200001", 9);
    auditedReceipt("CJ24030110002", "200002", 8);
    auditedReceipt("CJ24030110003", "200001", 7, 0);  // pending: never listed
    struct Case {
        const char* employ;
        std::vector<const char*> listed;
    };
    // An empty setting counts as "1" and limits the history to the chosen supplier. "0" and
    // "False" both open it to all suppliers, with the higher receipt number first.
    const Case cases[] = {
        {"", {"CJ24030110001"}},
        {"1", {"CJ24030110001"}},
        {"0", {"CJ24030110002", "CJ24030110001"}},
        {"False", {"CJ24030110002", "CJ24030110001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employ);
        Comm::csEmploy = QString::fromLatin1(c.employ);
        open("cgjh_add", "G1", [&](TF_Cgjh_Sele& d) {
            EXPECT_EQ(d.pageControl->currentIndex(), 0);
            EXPECT_EQ(d.cxGrid1->rowCount(), int(c.listed.size()));
            // The loop is bounded by both counts, so a wrong number of rows gives a failed check
            // and not a read past the end of the list.
            for (int i = 0; i < d.cxGrid1->rowCount() && i < int(c.listed.size()); ++i)
                EXPECT_EQ(d.cxGrid1->value(i, "j_sn").toString(), c.listed[size_t(i)]);
            EXPECT_EQ(d.cxGrid1->value(0, "j_jhrq").toString(), "2024-03-01");
            return 0;
        });
    }
}

TEST_F(CgjhSeleTest, QuotesListTheTenLowestIdsAndADoubleClickTakesThePrice) {
    // No quotes: the tab is hidden and the history stays in front.
    open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        // The tab is judged by its content: it appears further down, once the supplier has quotes
        // for these goods.
        EXPECT_FALSE(d.pageControl->isTabVisible(1));
        EXPECT_EQ(d.pageControl->currentIndex(), 0);
        return 0;
    });
    exec("INSERT INTO jxc_user (u_sn, u_name) VALUES ('300001', '赵六')");
    // Quote i costs 100 - i and carries i as its note. Eleven are stored so that the last one, at
    // 89, must fall off a list of ten.
    for (int i = 1; i <= 11; ++i)
        exec(
            "INSERT INTO jxc_ghsbj (g_sn, gb_bj, ghs_sn, gb_bjrq, u_sn, gb_note) VALUES ('G1', ?, '200001', "
            "'2024-02-01', '300001', ?)",
            {100 - i, QString::number(i)});
    // A very cheap quote from the other supplier, which must not appear in the list.
    exec(
        "INSERT INTO jxc_ghsbj (g_sn, gb_bj, ghs_sn, gb_bjrq, u_sn) VALUES ('G1', 1, '200002', '2024-02-01', "
        "'')");
    // A default tax is set so that the double click has something to clear.
    Comm::csTax = "13";
    EXPECT_TRUE(open("cgjh_add", "G1", [](TF_Cgjh_Sele& d) {
        EXPECT_TRUE(d.pageControl->isTabVisible(1));
        EXPECT_EQ(d.pageControl->currentIndex(), 1);
        EXPECT_EQ(d.cxGrid2->rowCount(), 10);
        EXPECT_EQ(d.cxGrid2->value(0, "gb_note").toString(), "1");
        EXPECT_EQ(d.cxGrid2->value(9, "gb_note").toString(), "10");
        EXPECT_EQ(d.cxGrid2->value(0, "u_name").toString(), "赵六");
        EXPECT_DOUBLE_EQ(d.cxGrid2->value(0, "g_jj").toDouble(), 11);
        type(d.tsl, "2");
        // Rows count from 0, so row 2 is quote 3 at 100 - 3 = 97. The price is taken as it stands,
        // with the tax set to 0, and the total follows the quantity typed before: 2 * 97 = 194.
        emit d.cxGrid2->rowActivated(2);  // the third quote: 97
        EXPECT_DOUBLE_EQ(d.tdj->value(), 97);
        EXPECT_DOUBLE_EQ(d.ttax->value(), 0);
        EXPECT_DOUBLE_EQ(d.ttaxdj->value(), 97);
        EXPECT_DOUBLE_EQ(d.tzje->value(), 194);
        return confirm(d);
    }));
    EXPECT_DOUBLE_EQ(num("SELECT ts_zje FROM jxc_tempspxf"), 194);
}

TEST_F(CgjhSeleTest, RightsAndSettingsHideWhatTheOperatorMayNotSee) {
    struct Case {
        bool cost, salePrice;
        const char *hs, *jhzk;
        bool tax, discount;
    };
    // The last two flags are the expected result. Tax shows when the cost right and csHs are both
    // on; discount needs the cost right and csJhzk. An empty csJhzk counts as on, while "0" and
    // "False" switch a setting off.
    const Case cases[] = {
        {true, true, "1", "", true, true},
        {false, false, "1", "1", false, false},  // tax and discount need the cost right too
        {true, false, "0", "False", false, false},
    };
    for (const Case& c : cases) {
        Comm::canSeeCost = c.cost;
        Comm::canSeeSalePrice = c.salePrice;
        Comm::csHs = QString::fromLatin1(c.hs);
        Comm::csJhzk = QString::fromLatin1(c.jhzk);
        open("cgjh_add", "G1", [&](TF_Cgjh_Sele& d) {
            EXPECT_EQ(d.tdj->isVisibleTo(&d), c.cost);
            EXPECT_EQ(d.tzje->isVisibleTo(&d), c.cost);
            EXPECT_EQ(d.lblScjj->isVisibleTo(&d), c.cost);
            EXPECT_EQ(d.pageControl->isVisibleTo(&d), c.cost);
            // The sale price column has a right of its own and does not follow the cost right.
            EXPECT_EQ(d.cxGrid2->isColumnVisible("g_sj"), c.salePrice);
            EXPECT_EQ(d.ttax->isVisibleTo(&d), c.tax);
            EXPECT_EQ(d.ttaxdj->isVisibleTo(&d), c.tax);
            EXPECT_EQ(d.tdzl->isVisibleTo(&d), c.discount);
            // The quantity stays visible in every case, so a line can be entered without seeing
            // its cost.
            EXPECT_TRUE(d.tsl->isVisibleTo(&d));
            return 0;
        });
    }
}

TEST_F(CgjhSeleTest, BasketRowIsRewritten) {
    exec(
        "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_je, ts_tax, ts_taxdj, ts_taxje, ts_dzl, "
        "ts_note, "
        "a_name) VALUES ('G2', 4, 5, 18, 18, 0, 4, 0, 0.9, '旧', 'li')");
    // The editor finds the row to rewrite by this id, which open() passes on as basketRow.
    const qint64 id = DBO::QueryValue("SELECT id FROM jxc_tempspxf").toLongLong();
    EXPECT_TRUE(open(
        "cgjh_modi", "G2",
        [](TF_Cgjh_Sele& d) {
            // The fields must show the stored figures, 4 * 5 * 0.9 = 18, and not the cost prices
            // of G2.
            EXPECT_DOUBLE_EQ(d.tdj->value(), 4);
            EXPECT_DOUBLE_EQ(d.tsl->value(), 5);
            EXPECT_DOUBLE_EQ(d.tdzl->value(), 0.9);
            EXPECT_DOUBLE_EQ(d.tzje->value(), 18);
            EXPECT_EQ(d.tbz->text(), "旧");
            type(d.tsl, "10");
            return confirm(d);
        },
        "cgjh", id));
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf");
    // Still one row, so the confirm updated it and added none. The old discount is kept: 4 * 10 *
    // 0.9 = 36.
    ASSERT_EQ(r.count(), 1);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_sl"), 10);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 36);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_je"), 36);
    EXPECT_EQ(r.text(0, "g_sn"), "G2");
}

TEST_F(CgjhSeleTest, WorkingLineIsRewrittenFromTheModifyButton) {
    scan("6901");
    scan("6902");
    // Row 0 is G1, the first code scanned; the modify button works on the current row.
    w->cxGrid1->setCurrentRow(0);
    ASSERT_TRUE(w->btnModi->isVisibleTo(w));
    Comm::csSprk = "1";  // received later: nothing received yet
    {
        UiScript ui;
        // The button opens the editor by itself, so the script is set up here and not through
        // open().
        ui.modal(QStringLiteral("F_Cgjh_Sele"), [](QDialog& d) {
            auto& s = static_cast<TF_Cgjh_Sele&>(d);
            EXPECT_EQ(Comm::argMode, "cgjh");
            EXPECT_EQ(s.lblGsn->text(), "G1");
            EXPECT_DOUBLE_EQ(s.tdj->value(), 10);
            type(s.tsl, "4");
            Person(&s).type(s.tbz, QStringLiteral(" 赠品 "));
            return confirm(s);
        });
        w->btnModi->click();
        EXPECT_TRUE(ui.finished());
    }
    // The shared arguments must be empty again, or the next editor would start with the task of
    // this one.
    EXPECT_TRUE(Comm::argMode.isEmpty());
    EXPECT_TRUE(Comm::argGoodsSn.isEmpty());
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_jhsp WHERE g_sn = 'G1'");
    EXPECT_DOUBLE_EQ(r.num(0, "jh_sl"), 4);
    EXPECT_DOUBLE_EQ(r.num(0, "jh_zje"), 40);
    EXPECT_DOUBLE_EQ(r.num(0, "jh_rksl"), 0);
    EXPECT_EQ(r.text(0, "jh_bz"), "赠品");
    // The amount due covers both lines: 4 * 10 for G1 and 5 for the untouched G2.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 45);
    // The same goods must stay selected after the grid has been refreshed.
    EXPECT_EQ(w->cxGrid1->value(w->cxGrid1->currentRow(), "g_sn").toString(), "G1");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE g_sn = 'G2' AND jh_sl = 1"), 1);
}

TEST_F(CgjhSeleTest, PendingLineIsRewrittenAndTheHeaderFollows) {
    auditedReceipt("CJ24030510003", "200002", 10, 0);
    // auditedReceipt() leaves the header at 0, so it is brought in line with its one line here, 2
    // * 10 = 20.
    exec("UPDATE jxc_jhd SET j_yfje = 20, j_sfje = 20, j_jsfs = 0");
    w->pageControl->setCurrentIndex(1);
    // The search fills the list of pending receipts; without it there would be no row to select.
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid3->rowCount(), 1);
    w->cxGrid3->setCurrentRow(0);
    // A different operator makes the change, so the test can see that the line takes over the new
    // name.
    Comm::adminName = QStringLiteral("wang");
    {
        UiScript ui;
        ui.modal(QStringLiteral("F_Cgjh_Sele"), [](QDialog& d) {
            auto& s = static_cast<TF_Cgjh_Sele&>(d);
            EXPECT_EQ(Comm::argMode, "cgjh_modish");
            EXPECT_EQ(Comm::argDocKind, "cgjhsh");
            // Supplier and warehouse come from the receipt being changed, not from the 200001
            // chosen in SetUp().
            EXPECT_EQ(s.seleGhsSn, "200002");
            EXPECT_EQ(s.seleCkSn, "100001");
            EXPECT_DOUBLE_EQ(s.tsl->value(), 2);
            type(s.tsl, "3");
            return confirm(s);
        });
        w->btnShModi->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_EQ(DBO::QueryValue("SELECT a_name FROM jxc_jhsp"), "wang");
    EXPECT_DOUBLE_EQ(num("SELECT jh_zje FROM jxc_jhsp"), 30);
    // The header is recalculated in the same step as the line, 3 * 10 = 30, and the two grids
    // checked below must show the new figures without another search.
    EXPECT_DOUBLE_EQ(num("SELECT j_yfje FROM jxc_jhd"), 30);
    EXPECT_DOUBLE_EQ(w->pendingModel()->value(0, "j_yfje").toDouble(), 30);
    EXPECT_DOUBLE_EQ(w->cxGrid3->value(0, "jh_sl").toDouble(), 3);
}

// "新商品添加(F9)": the goods editor hands back the new goods, then its first line is entered.
TEST_F(CgjhSeleTest, NewGoodsLineLandsUnderAFreshNumberWhenTheShownOneIsTaken) {
    w->FormActivate();
    ASSERT_TRUE(w->btnNew->isVisibleTo(w));
    scan("6902");  // li's earlier line
    // Remembers the number on screen, which the insert below then makes a taken one.
    const QString shown = w->currentDocNo;
    // Another operator starts lines under the same number meanwhile.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_rksl, "
        "jh_qxsl, "
        "jh_dzl, a_name) VALUES (?, 'G2', 5, 1, 5, 5, 0, 5, 0, 1, 0, 1, 'wang')",
        {shown});

    // Leaving the goods editor without goods opens nothing more.
    {
        UiScript ui;
        ui.modal(QStringLiteral("TF_Spxxgl_Add"), [](QDialog&) { return 0; });
        w->btnNew->click();
        EXPECT_TRUE(ui.finished());
    }
    {
        // Two dialogs follow from one click, and the script expects them in this order.
        UiScript ui;
        ui.modal(QStringLiteral("TF_Spxxgl_Add"), [](QDialog&) {
            EXPECT_EQ(Comm::argDocKind, "cgjh");
            EXPECT_TRUE(Comm::argGoodsSn.isEmpty());
            // This is how the goods editor reports its result: the new code in argGoodsSn. In the
            // block above it stays empty, and the line editor does not open.
            Comm::argGoodsSn = QStringLiteral("G1");
            return 1;
        });
        ui.modal(QStringLiteral("F_Cgjh_Sele"), [](QDialog& d) {
            auto& s = static_cast<TF_Cgjh_Sele&>(d);
            EXPECT_EQ(Comm::argMode, "cgjh_new");
            type(s.tsl, "2");
            return confirm(s);
        });
        w->btnNew->click();
        EXPECT_TRUE(ui.finished());
    }
    EXPECT_NE(w->currentDocNo, shown);
    EXPECT_EQ(w->jsn->text(), w->currentDocNo);
    // Both of li's lines, the scanned G2 and the new G1, stand under the fresh number. Moving just
    // the new one would split the receipt in two.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ? AND a_name = 'li'", {w->currentDocNo}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ?", {shown}), 1);  // wang's stays
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_jhsp WHERE g_sn = 'G1'");
    ASSERT_EQ(r.count(), 1);
    EXPECT_DOUBLE_EQ(r.num(0, "jh_sl"), 2);
    // The goods count as received at once here, so jh_rksl equals the quantity; with the "received
    // later" setting it stays 0.
    EXPECT_DOUBLE_EQ(r.num(0, "jh_rksl"), 2);
    EXPECT_DOUBLE_EQ(r.num(0, "jh_zje"), 20);
    EXPECT_EQ(w->cxGrid1->rowCount(), 2);
    // 2 * 10 for the new line and 5 for the earlier one.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 25);
    EXPECT_TRUE(w->btnDele->isVisibleTo(w));
    EXPECT_TRUE(Comm::argGoodsSn.isEmpty());
    EXPECT_TRUE(Comm::argFlag.isEmpty());
}

// A refused insert lands nothing: the fresh number is given back and the lines stay where they were.
TEST_F(CgjhSeleTest, RefusedNewLineLeavesTheNumberAndTheLines) {
    scan("6902");
    const QString shown = w->currentDocNo;
    // Makes the shown number a taken one again, so the confirm has to move to a fresh number
    // before its insert fails.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_rksl, "
        "jh_qxsl, "
        "jh_dzl, a_name) VALUES (?, 'G2', 5, 1, 5, 5, 0, 5, 0, 1, 0, 1, 'wang')",
        {shown});
    const QString tooLong(40, QLatin1Char('9'));  // longer than a goods code may be
    EXPECT_FALSE(open("cgjh_new", tooLong, [](TF_Cgjh_Sele& d) {
        // The error must leave btnOKClick() and is caught here, inside the script. The 0 then
        // closes the editor as Esc does, so open() reports that nothing was written.
        EXPECT_ANY_THROW(d.btnOKClick());
        return 0;
    }));
    // Number, label, table and grid are checked separately, because each of them could keep a
    // trace of the failed move.
    EXPECT_EQ(w->currentDocNo, shown);
    EXPECT_EQ(w->jsn->text(), shown);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp WHERE j_sn = ? AND a_name = 'li'", {shown}), 1);
    // One line of li and one of wang, as before the attempt.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_jhsp"), 2);
    EXPECT_EQ(w->cxGrid1->rowCount(), 1);
}

}  // namespace
