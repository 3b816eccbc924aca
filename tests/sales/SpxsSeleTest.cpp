/*
 * Tests the line editor behind Sales::OpenSpxsSele: the order of its checks, its questions about
 * stock and price, its arithmetic, its history and quote tabs, and what rights and settings hide.
 * Most tests go through add(), which opens the editor for a new row of the basket table
 * jxc_tempspxf; one opens it from the window's buttons on lines already in jxc_lsxssp. Settings
 * are globals in Comm and are set before the editor opens. A callback plays the user inside the
 * open dialog, and its own nested UiScript answers the messages raised by confirming.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "sales/SalesLines.h"
#include "sales/SpxsSele.h"
#include "tests/sales/SalesLineFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

const QString kAskStock = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
const QString kAskPurchase = QStringLiteral("打折后售价小于进价，继续销售吗?");
const QString kAskCost = QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?");

class SpxsSeleTest : public SalesLineFixture {
protected:
    // Opens the editor for a new basket row as the picker does; `act` plays the user and returns the
    // dialog's result. True when the editor wrote.
    bool add(const QString& goods, const std::function<int(TF_Spxs_Sele&, Person&)>& act) {
        // This script covers the editor itself; callbacks that expect messages build a second one
        // inside, so the two sets of expectations are checked separately.
        UiScript ui;
        ui.modal(QStringLiteral("F_Spxs_Sele"), [&](QDialog& d) {
            Person person(&d);
            return act(static_cast<TF_Spxs_Sele&>(d), person);
        });
        const bool wrote =
            Sales::OpenSpxsSele(*w, QStringLiteral("spxs_add"), goods, QStringLiteral("spxs"), 0);
        EXPECT_TRUE(ui.finished());
        return wrote;
    }
    static int confirm(TF_Spxs_Sele& d, Person& person) {
        // A refused check leaves the dialog open, when its result means nothing yet, so 0 stands
        // for "not confirmed". Once the dialog has closed, its own result is passed on.
        person.press(Qt::Key_F5);
        return d.isVisible() ? 0 : d.result();
    }
    // Newest first, so row 0 is the row just written even when earlier calls have left rows in the
    // basket.
    static DBO::Rows basketRow() { return DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf ORDER BY id DESC"); }
};

TEST_F(SpxsSeleTest, ChecksRunInOrderAndARefusalKeepsWhatWasTyped) {
    // G5: stock 3, sale price 12 above its purchase price 8 and cost 7.
    struct Case {
        const char* name;
        // Value for Comm::csKc: with "0" a quantity above the stock is refused, with "1" it is put
        // to the user as a question.
        const char* kc;
        const char* quantity;
        const char* discount;
        // Scripts the messages expected on confirming, in order; an empty function means the
        // editor must confirm without a word.
        std::function<void(UiScript&)> answers;
        bool written;
    };
    const QString lowest = QStringLiteral("商品的最低折扣为：“0.8”，\r\n\r\n打折率不能低于最低折扣！");
    // The cases sit on the limits: 5 is above the stock of 3 while 3 itself passes, and 0.75 is
    // under the lowest rate of 0.8 while 0.9 is not. Discount 0 is also under 0.8 and would push
    // the price below cost, yet just the rate error is expected, so that check comes first and
    // ends the run. At 0.75 the price is still 9, above 8 and 7, so no price question could
    // interfere.
    const Case cases[] = {
        {"discount 0", "1", "1", "0", [](UiScript& ui) { ui.info(QStringLiteral("打折率错误，重新输入！")); },
         false},
        {"quantity 0", "1", "0", "1",
         [](UiScript& ui) { ui.info(QStringLiteral("数量不能为0，重新输入！")); }, false},
        {"0.75 under 0.8", "1", "1", "0.75", [&](UiScript& ui) { ui.info(lowest); }, false},
        {"above stock without negative stock", "0", "5", "1",
         [](UiScript& ui) { ui.info(QStringLiteral("库存数量小于销售数量，不能出库！")); }, false},
        {"above stock answered no", "1", "5", "1", [](UiScript& ui) { ui.ask(false, kAskStock); }, false},
        {"above stock answered yes", "1", "5", "1", [](UiScript& ui) { ui.ask(true, kAskStock); }, true},
        {"the stock itself", "0", "3", "1", [](UiScript&) {}, true},
        {"a negative quantity", "0", "-1", "0.9", [](UiScript&) {}, true},
    };
    Comm::csZdzk = "0.8";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the basket so that the count after the call, 0 or 1, belongs to this case alone.
        // The last case's row stays for the checks after the loop.
        exec("DELETE FROM jxc_tempspxf");
        Comm::csKc = QString::fromLatin1(c.kc);
        const bool wrote = add("G5", [&](TF_Spxs_Sele& d, Person& person) {
            EXPECT_EQ(d.lblKc->text(), "3");
            person.type("tsl", QString::fromLatin1(c.quantity));
            person.type("tdzl", QString::fromLatin1(c.discount));
            UiScript ui;
            c.answers(ui);
            const int result = confirm(d, person);
            EXPECT_TRUE(ui.finished());
            // After a refusal the editor must not reset its fields: the user corrects the entry
            // instead of typing it again.
            if (!c.written) {
                EXPECT_EQ(person.shown("tdzl"), QString::fromLatin1(c.discount));
                EXPECT_DOUBLE_EQ(d.tsl->value(), QString::fromLatin1(c.quantity).toDouble());
            }
            return result;
        });
        EXPECT_EQ(wrote, c.written);
        EXPECT_EQ(count("SELECT COUNT(*) FROM jxc_tempspxf"), c.written ? 1 : 0);
    }
    // This is the negative quantity case: -1 × 12 × 0.9 = -10.8 for the amounts, and -1 × 7 = -7
    // for the total cost.
    const DBO::Rows r = basketRow();
    EXPECT_DOUBLE_EQ(r.num(0, "ts_sl"), -1);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 0.9);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), -10.8);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_je"), -10.8);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_cbj"), 7);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zcb"), -7);
    EXPECT_EQ(r.text(0, "a_name"), "li");
    EXPECT_EQ(r.text(0, "g_sn"), "G5");
}

TEST_F(SpxsSeleTest, PriceQuestionsCompareWithThePurchasePriceAndTheCost) {
    // G1: purchase price 11, cost 10.00 in this warehouse.
    struct Case {
        const char* price;
        std::function<void(UiScript&)> answers;
        bool written;
    };
    // Both comparisons are strict. 12 is above both limits; 10.5 is under the purchase price of 11
    // only; 10 equals the cost and so raises no cost question; 9.99 is under both, with the
    // purchase question first. A "no" at either question stops the write.
    const Case cases[] = {
        {"12", [](UiScript&) {}, true},
        {"10.5", [](UiScript& ui) { ui.ask(true, kAskPurchase); }, true},
        {"10.5", [](UiScript& ui) { ui.ask(false, kAskPurchase); }, false},
        {"10", [](UiScript& ui) { ui.ask(true, kAskPurchase); }, true},
        {"9.99", [](UiScript& ui) { ui.ask(true, kAskPurchase).ask(false, kAskCost); }, false},
        {"9.99", [](UiScript& ui) { ui.ask(true, kAskPurchase).ask(true, kAskCost); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        const bool wrote = add("G1", [&](TF_Spxs_Sele& d, Person& person) {
            EXPECT_DOUBLE_EQ(d.tcbj->value(), 10);
            person.type("tdj", QString::fromLatin1(c.price));
            UiScript ui;
            c.answers(ui);
            const int result = confirm(d, person);
            EXPECT_TRUE(ui.finished());
            return result;
        });
        EXPECT_EQ(wrote, c.written);
    }
}

TEST_F(SpxsSeleTest, ATypedTotalGivesThePriceOrTheDiscount) {
    // Price 0, quantity 12, total 120: the total is the price of the quantity, nothing taken off.
    Comm::csTax = "13";
    // ASSERT rather than EXPECT, because the checks below read the row this call has to write.
    ASSERT_TRUE(add("G1", [](TF_Spxs_Sele& d, Person& person) {
        person.type("tdj", "0");
        person.type("tsl", "12");
        person.type("tzje", "120");
        // Tab leaves the total field, so the typed total is taken over before the editor is
        // confirmed.
        person.tab();
        UiScript ui;
        // Above the stock of 5; 0 is below the purchase price and the cost.
        ui.ask(true, kAskStock).ask(true, kAskPurchase).ask(true, kAskCost);
        return confirm(d, person);
    }));
    DBO::Rows r = basketRow();
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dj"), 10);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 1);
    // csTax is 13 here, yet the row is expected with tax 0, so the taxed price equals the plain
    // price of 120 / 12 = 10.
    EXPECT_DOUBLE_EQ(r.num(0, "ts_tax"), 0);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_taxdj"), 10);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 120);
    // Twelve pieces at the warehouse cost of 10; that this equals the sale total is a coincidence
    // of the numbers.
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zcb"), 120);

    // With a price the total gives the discount; the discounted price follows as typed.
    Comm::csTax = "0";
    ASSERT_TRUE(add("G1", [](TF_Spxs_Sele& d, Person& person) {
        person.type("tsl", "2");
        person.type("tzje", "27");
        person.tab();
        // The rate is the typed total over the full price: 27 / (2 × 18) = 0.75, and 18 × 0.75 =
        // 13.5 is shown as the discounted price. That is above the purchase price of 11 and the
        // cost of 10, and 2 is within the stock of 5, so no question is scripted.
        EXPECT_DOUBLE_EQ(d.tdzl->value(), 0.75);
        EXPECT_EQ(d.lzhj->text(), "13.5");
        return confirm(d, person);
    }));
    r = basketRow();
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dj"), 18);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 0.75);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 27);
}

TEST_F(SpxsSeleTest, HistoryAndQuotesAreTheMembersWhereTheSettingSays) {
    // Member 200001 has no customer number; its audited and pending sales, another member's sale.
    sale("XS24030110001", "200001", "100001", 1, {"G1"}, 15);
    sale("XS24030210001", "200002", "100001", 1, {"G1"}, 14);
    sale("XS24030310001", "200001", "100001", 0, {"G1"}, 13);
    exec("INSERT INTO jxc_user (u_sn, u_name) VALUES ('300001', '赵六')");
    exec(
        "INSERT INTO jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, kb_note) VALUES "
        "('G1', 16, '200001', '2024-02-01', '300001', ''), ('G1', 17, '200001', '2024-02-20', '300001', "
        "'新价'), "
        "('G1', 19, '200002', '2024-02-21', '300001', '')");
    struct Case {
        const char* activate;
        QStringList history;
    };
    // With csActivate "1" the history holds this member's sales, with "0" those of other members
    // too, newest first. The pending XS24030310001 is missing from both lists, since history takes
    // audited sales.
    for (const Case& c : {Case{"1", {"XS24030110001"}}, Case{"0", {"XS24030210001", "XS24030110001"}}}) {
        SCOPED_TRACE(c.activate);
        Comm::csActivate = QString::fromLatin1(c.activate);
        add("G1", [&](TF_Spxs_Sele& d, Person& person) {
            QStringList history;
            for (int i = 0; i < d.cxGrid1->rowCount(); ++i)
                history << d.cxGrid1->value(i, "gl_djh").toString();
            EXPECT_EQ(history, c.history);
            // The member's quotes, newest first, and their tab in front.
            EXPECT_EQ(d.cxGrid2->rowCount(), 2);
            // Row 0 is the quote of 17 from 20 February and row 1 the older 16; the 19 belongs to
            // another member and is not listed.
            EXPECT_DOUBLE_EQ(d.cxGrid2->value(0, "kb_bj").toDouble(), 17);
            EXPECT_EQ(d.pageControl->currentIndex(), 1);
            // A double click takes a quote's price, a history row's price and quantity.
            emit d.cxGrid2->rowActivated(1);
            EXPECT_DOUBLE_EQ(d.tdj->value(), 16);
            // The last row is XS24030110001 in both cases, at index 0 or 1, so the expected values
            // hold for both: price 15, quantity 2, total 30.
            emit d.cxGrid1->rowActivated(history.size() - 1);
            EXPECT_DOUBLE_EQ(d.tdj->value(), 15);
            EXPECT_DOUBLE_EQ(d.tsl->value(), 2);
            EXPECT_DOUBLE_EQ(d.tzje->value(), 30);
            person.press(Qt::Key_Escape);
            return 0;
        });
    }
    // A member without quotes: the tab is gone.
    Comm::argKhSn = QStringLiteral("200003");
    // The member is taken from Comm::argKhSn, which was changed just above, so the editor has to
    // be opened anew to see it.
    add("G1", [](TF_Spxs_Sele& d, Person&) {
        EXPECT_FALSE(d.pageControl->isTabVisible(1));
        EXPECT_EQ(d.pageControl->currentIndex(), 0);
        return 0;
    });
}

TEST_F(SpxsSeleTest, WindowLinesAreWrittenWhereTheyStand) {
    // A working line of the document being entered: "修改" in the window.
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_dzl, ls_tax, ls_taxdj, "
        "ls_taxje, "
        "ls_cbj, ls_cbj2, ls_zcb, ls_cksl, a_name) VALUES (?, 'G1', 18, 1, 18, 18, 1, 0, 18, 0, 6, 6, 6, 1, "
        "'li')",
        {w->currentDocNo});
    // The line was inserted by SQL behind the window, so the grid has to be loaded before a row
    // can be made current.
    w->openGridViewData(w->currentDocNo);
    w->cxGrid1->setCurrentRow(0);
    for (const char* spck : {"0", "1"}) {
        SCOPED_TRACE(spck);
        Comm::csSpck = QString::fromLatin1(spck);
        UiScript ui;
        ui.modal(QStringLiteral("F_Spxs_Sele"), [](QDialog& dialog) {
            auto& d = static_cast<TF_Spxs_Sele&>(dialog);
            Person person(&d);
            EXPECT_DOUBLE_EQ(d.tcbj->value(), 6);  // the cost first taken
            person.type("tsl", "2");
            person.press(Qt::Key_F5);
            return d.result();
        });
        w->btnModi->click();
        EXPECT_TRUE(ui.finished());
        const DBO::Rows l =
            DBO::OpenSelectSql("SELECT * FROM jxc_lsxssp WHERE gl_djh = ?", {w->currentDocNo});
        // The sale price stays 18, giving 2 × 18 = 36. The total cost is 2 × 6 = 12 because the
        // line keeps the cost it was written with, although G1 now costs 10 in the warehouse.
        EXPECT_DOUBLE_EQ(l.num(0, "ls_sl"), 2);
        EXPECT_DOUBLE_EQ(l.num(0, "ls_zje"), 36);
        EXPECT_DOUBLE_EQ(l.num(0, "ls_zcb"), 12);
        // With csSpck "0" the issued quantity follows the sold one; with "1" it is 0. The
        // std::string makes this compare text, where two char pointers would compare addresses.
        EXPECT_DOUBLE_EQ(l.num(0, "ls_cksl"), spck == std::string("0") ? 2 : 0);
    }

    // A line of another operator's pending sale from the other warehouse: "修改商品" on the pending tab
    // shows the stock there and stamps the operator.
    sale("XS24030410001", "200001", "100002", 0, {"G4"}, 60, QStringLiteral("2024-03-04 10:20:00"));
    exec("UPDATE jxc_lsxssp SET a_name = 'zhao' WHERE gl_djh = 'XS24030410001'");
    w->pageControl->setCurrentIndex(1);
    w->btnSearch2Click();
    w->cxGrid2->locate("gl_djh", "XS24030410001");
    // Loads the lines of the sale just located; until then row 0 of cxGrid3 could belong to
    // another sale.
    w->setShspList();
    w->cxGrid3->setCurrentRow(0);
    UiScript ui;
    ui.modal(QStringLiteral("F_Spxs_Sele"), [](QDialog& dialog) {
        auto& d = static_cast<TF_Spxs_Sele&>(dialog);
        Person person(&d);
        // 4 is the stock in warehouse 100002, where the sale was made. The member, too, comes from
        // the sale.
        EXPECT_EQ(d.lblKc->text(), "4");
        EXPECT_EQ(d.seleKhSn, "200001");
        person.type("tsl", "3");
        person.press(Qt::Key_F5);
        return d.result();
    });
    w->btnShModi->click();
    EXPECT_TRUE(ui.finished());
    const DBO::Rows l = DBO::OpenSelectSql("SELECT * FROM jxc_lsxssp WHERE gl_djh = 'XS24030410001'");
    EXPECT_EQ(l.text(0, "a_name"), "li");
    EXPECT_DOUBLE_EQ(l.num(0, "ls_sl"), 3);
    EXPECT_DOUBLE_EQ(l.num(0, "ls_zje"), 180);
}

TEST_F(SpxsSeleTest, RightsAndSettingsDecideWhatShows) {
    struct Case {
        const char* name;
        bool salePrice, editCost;
        const char* xgdj;
        bool price, total, cost;
    };
    // The sale-price right governs price and total together, and the cost right governs the cost
    // alone. With csXgdj "0" the price stays visible but read-only, and the total goes, because a
    // typed total would change the price or the discount.
    const Case cases[] = {
        {"a clerk without the cost right sees prices", true, false, "1", true, true, false},
        {"without the sale-price right", false, true, "1", false, false, true},
        {"prices fixed by the settings", true, true, "0", true, false, true},
    };
    Comm::csLsj = "1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Comm::canSeeSalePrice = c.salePrice;
        Comm::canEditSaleCost = c.editCost;
        Comm::csXgdj = QString::fromLatin1(c.xgdj);
        add("G1", [&](TF_Spxs_Sele& d, Person&) {
            // isVisibleTo asks whether the field would show within the dialog, so the answer does
            // not depend on the dialog itself being on screen.
            EXPECT_EQ(d.tdj->isVisibleTo(&d), c.price);
            EXPECT_EQ(d.tdj->isReadOnly(), c.xgdj == std::string("0"));
            EXPECT_EQ(d.tzje->isVisibleTo(&d), c.total);
            EXPECT_EQ(d.tcbj->isVisibleTo(&d), c.cost);
            EXPECT_EQ(d.lzhj->isVisibleTo(&d), c.salePrice);
            // The price in tlsj follows csLsj, not the sale-price right, so it shows in all three
            // cases.
            EXPECT_TRUE(d.tlsj->isVisibleTo(&d));
            EXPECT_DOUBLE_EQ(d.tlsj->value(), 20);
            return 0;
        });
    }
}

}  // namespace
