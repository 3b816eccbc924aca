/*
 * Tests how a sale line gets its price, and the two dialogs that add a line to the basket table
 * jxc_tempspxf or rewrite one there. LinePrice is called directly for a table of goods settings
 * and times. For the dialogs, pick() and modify() register a handler with the UiScript and then
 * call showFor, which returns after the handler has typed into the dialog and closed it. The tests
 * read what the dialog recalculates from a typed rate, total or quantity, and then the row it
 * stored.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <functional>

#include "core/state/CommSettings.h"
#include "frontdesk/DeskSale.h"
#include "frontdesk/Qtxs_Line.h"
#include "platform/NumberEdit.h"
#include "tests/frontdesk/DeskFixture.h"

namespace {

class Qtxs_LineTest : public DeskFixture {
protected:
    // The picker's line dialog on G1 for `member` at the level rate `rate`, driven by `act`; true when
    // it added a row.
    bool pick(const QString& member, const QString& rate, UiScript& ui,
              const std::function<void(TF_Qtxs_Sele&, Person&)>& act, const QString& goods = "G1") {
        // The handler runs inside showFor below, so `act` and `ui` are still alive when it uses
        // them by reference.
        ui.modal(QStringLiteral("TF_Qtxs_Sele"), [&](QDialog& d) {
            Person person(&d);
            act(static_cast<TF_Qtxs_Sele&>(d), person);
            // A dialog that is still open after `act` counts as rejected, whatever its result
            // holds.
            return d.isVisible() ? 0 : d.result();
        });
        return F_Qtxs_Sele()->showFor(
            goods, Comm::NumText(num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = ?", {goods})), member,
            QStringLiteral("100001"), rate);
    }
    // The basket row editor on `rowId`, driven by `act`.
    bool modify(qint64 rowId, UiScript& ui, const std::function<void(TF_Qtxs_Modi&, Person&)>& act) {
        ui.modal(QStringLiteral("TF_Qtxs_Modi"), [&](QDialog& d) {
            Person person(&d);
            act(static_cast<TF_Qtxs_Modi&>(d), person);
            return d.isVisible() ? 0 : d.result();
        });
        return F_Qtxs_Modi()->showFor(rowId, QStringLiteral("100001"));
    }
    // The highest id is the row inserted last, so this has to be called right after the insert it
    // is meant for.
    static qint64 lastRowId() { return DBO::QueryInt("SELECT max(id) FROM jxc_tempspxf"); }
};

// The cases fix these rules. A card member gets the member price if it is above 0, otherwise the
// base price of 100, even where a walk-in would get the special price. A walk-in gets the special
// price inside the period, whose last second still counts. Without g_tjsp neither price applies,
// not even the member price.
TEST_F(Qtxs_LineTest, TheMemberPriceTheSpecialPriceAndTheBasePrice) {
    struct Case {
        const char* why;
        const char* member;
        const char* now;  // yyyy-MM-dd HH:mm:ss
        // `special` goes to g_tjsp and `period` to g_tjqx. With period 0 the dates are ignored:
        // the special price of 80 still holds in 2024 although they end in June 2021.
        int special, period;
        double tj, hyj;
        const char* xsdj;  // csXsdj
        bool soldBefore;   // an earlier sale of G1 at 12.5
        double price;
    };
    const Case cases[] = {
        {"walk-in at the period's last second", "100001", "2021-06-30 20:00:00", 1, 1, 80, 70, "0", false,
         80},
        {"walk-in a minute after it", "100001", "2021-06-30 20:01:00", 1, 1, 80, 70, "0", false, 100},
        {"walk-in before it starts", "100001", "2021-06-01 07:59:59", 1, 1, 80, 70, "0", false, 100},
        {"card member inside the period", "200001", "2021-06-15 12:00:00", 1, 1, 80, 70, "0", false, 70},
        {"card member never gets the special price", "200001", "2021-06-15 12:00:00", 1, 1, 80, 0, "0", false,
         100},
        {"walk-in never gets the member price", "100001", "2021-06-15 12:00:00", 1, 0, 0, 70, "0", false,
         100},
        {"a special price without a period", "100001", "2024-03-20 10:00:00", 1, 0, 80, 0, "0", false, 80},
        {"not a special-price goods", "200001", "2021-06-15 12:00:00", 0, 0, 80, 70, "0", false, 100},
        {"last price rule, never sold", "200001", "2024-03-20 10:00:00", 0, 0, 0, 0, "1", false, 100},
        {"last price rule, sold before", "200001", "2024-03-20 10:00:00", 0, 0, 0, 0, "1", true, 12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Earlier sales would decide the price under the last price rule, so every case starts
        // without one.
        exec("DELETE FROM jxc_lsxssp");
        exec("DELETE FROM jxc_lsxsd");
        if (c.soldBefore) {
            // The earlier sale is to 200002 while the price is asked for 200001: the rule does not
            // look for the same member's last price.
            exec("INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ls_status) VALUES ('XS21010110001', '200002', 1)");
            exec(
                "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl) VALUES ('XS21010110001', 'G1', 12.5, "
                "1)");
        }
        exec(
            "UPDATE jxc_goods SET g_tjsp = ?, g_tjqx = ?, g_tj = ?, g_hyj = ?, g_ks = '2021-06-01 08:00:00', "
            "g_js = '2021-06-30 20:00:00' WHERE g_sn = 'G1'",
            {c.special, c.period, c.tj, c.hyj});
        Comm::csXsdj = QLatin1String(c.xsdj);
        // The period is compared with this clock, so the cases do not depend on the day they run.
        Comm::Clock::set(QDateTime::fromString(QLatin1String(c.now), "yyyy-MM-dd HH:mm:ss"));
        EXPECT_DOUBLE_EQ(DeskSale::LinePrice("G1", QLatin1String(c.member)), c.price);
    }
}

TEST_F(Qtxs_LineTest, TheLevelRateAppliesOnTopOfTheMemberPrice) {
    exec("UPDATE jxc_goods SET g_tjsp = 1, g_tjqx = 0, g_hyj = 50 WHERE g_sn = 'G1'");
    UiScript ui;
    ASSERT_TRUE(pick("200001", "0.9", ui, [](TF_Qtxs_Sele& d, Person& p) {
        EXPECT_DOUBLE_EQ(d.tdj->value(), 50);
        EXPECT_DOUBLE_EQ(d.tdzl->value(), 0.9);
        EXPECT_DOUBLE_EQ(d.tzje->value(), 45);
        EXPECT_EQ(d.lzhj->text(), "45.00");
        EXPECT_EQ(d.lblKc->text(), "10");
        p.press(Qt::Key_F5);
    }));
    EXPECT_TRUE(ui.finished());
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf");
    ASSERT_EQ(r.count(), 1);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dj"), 50);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 0.9);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zhdj"), 45);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 45);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_je"), 45);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_taxdj"), 50);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_lsj"), 120);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_cbj"), 30);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zcb"), 30);
    // The row is stored without the member, although one was passed to the dialog.
    EXPECT_EQ(r.text(0, "hy_sn"), "");
    EXPECT_EQ(r.text(0, "a_name"), "admin");
}

TEST_F(Qtxs_LineTest, ATypedTotalGivesTheRateOrTheQuantity) {
    for (bool rateFollows : {true, false}) {
        SCOPED_TRACE(rateFollows ? "box ticked" : "box clear");
        exec("DELETE FROM jxc_tempspxf");
        UiScript ui;
        ASSERT_TRUE(pick("100001", "1", ui, [&](TF_Qtxs_Sele& d, Person& p) {
            // A click toggles the box, so it is made only when the state differs from the one
            // wanted.
            if (d.chkZk->isChecked() != rateFollows) p.click(d.chkZk);
            p.type("tzje", "90");
            EXPECT_DOUBLE_EQ(d.tdzl->value(), rateFollows ? 0.9 : 1);
            EXPECT_DOUBLE_EQ(d.tsl->value(), rateFollows ? 1 : 0.9);
            EXPECT_EQ(d.lzhj->text(), rateFollows ? "90.00" : "100.00");
            p.press(Qt::Key_F5);
        }));
        EXPECT_TRUE(ui.finished());
        const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf");
        EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 90);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), rateFollows ? 0.9 : 1);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_sl"), rateFollows ? 1 : 0.9);
    }
}

TEST_F(Qtxs_LineTest, TheLineDialogsTestsInTheirOrder) {
    const QString stockRefused = QStringLiteral("库存数量小于销售数量，不能出库！");
    const QString stockAsked = QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
    const QString belowPurchase = QStringLiteral("打折后售价小于进价，继续销售吗?");
    const QString belowCost = QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?");
    struct Case {
        const char* why;
        const char* csKc;
        const char* field;
        const char* typed;
        std::function<void(UiScript&)> answers;
        bool added;
    };
    // The price is 100 and the stock 10, so 12 pieces are too many. An empty csKc asks just as "1"
    // does. The price questions also come when the values are equal: rate 0.4 gives 40, the
    // purchase price. Rate 0.3 gives 30, which is the cost as well, so both questions follow, the
    // purchase price first.
    const std::vector<Case> cases = {
        {"rate 0", "1", "tdzl", "0", [](UiScript& ui) { ui.info("打折率错误，重新输入！"); }, false},
        {"above stock without negative stock", "0", "tsl", "12", [&](UiScript& ui) { ui.info(stockRefused); },
         false},
        {"above stock with it, asked", "1", "tsl", "12", [&](UiScript& ui) { ui.enter(stockAsked); }, true},
        {"an empty setting allows it", "", "tsl", "12", [&](UiScript& ui) { ui.esc(stockAsked); }, false},
        {"equal to the purchase price", "1", "tdzl", "0.4", [&](UiScript& ui) { ui.enter(belowPurchase); },
         true},
        {"equal to the cost", "1", "tdzl", "0.3",
         [&](UiScript& ui) { ui.enter(belowPurchase).esc(belowCost); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        exec("DELETE FROM jxc_tempspxf");
        Comm::csKc = QLatin1String(c.csKc);
        UiScript ui;
        const bool added = pick("100001", "1", ui, [&](TF_Qtxs_Sele& d, Person& p) {
            p.type(QLatin1String(c.field), QLatin1String(c.typed));
            // The answers are queued here, after the dialog has opened and before F5 brings up the
            // messages they belong to.
            c.answers(ui);
            p.press(Qt::Key_F5);
            if (d.isVisible()) p.press(Qt::Key_Escape);  // still open after a refusal or a no
        });
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(basketRows(), c.added ? 1 : 0);
    }
}

// With csKc "0" the picker refuses a quantity above the stock, but the editor only asks, and Enter
// saves the row. Three teas at 10 give a total of 30 and, at a cost of 5, a total cost of 15.
TEST_F(Qtxs_LineTest, TheEditorRewritesTheRowAndAsksOnlyAboutStock) {
    Comm::csKc = "0";
    basketRow("", "G2", 10, 1);
    const qint64 id = lastRowId();
    UiScript ui;
    EXPECT_TRUE(modify(id, ui, [&](TF_Qtxs_Modi& d, Person& p) {
        EXPECT_EQ(d.lblKc->text(), "2");
        p.type("tsl", "3");
        ui.enter(QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?"));
        p.press(Qt::Key_F5);
    }));
    EXPECT_TRUE(ui.finished());
    EXPECT_DOUBLE_EQ(num("SELECT ts_sl FROM jxc_tempspxf WHERE id = ?", {id}), 3);
    EXPECT_DOUBLE_EQ(num("SELECT ts_zje FROM jxc_tempspxf WHERE id = ?", {id}), 30);
    EXPECT_DOUBLE_EQ(num("SELECT ts_zcb FROM jxc_tempspxf WHERE id = ?", {id}), 15);

    // Below the cost but above the purchase price: no question.
    exec("UPDATE jxc_kcsp SET kc_cbj = 50 WHERE g_sn = 'G1'");
    basketRow("200001", "G1", 50, 1);
    const qint64 cup = lastRowId();
    UiScript ui2;
    EXPECT_TRUE(modify(cup, ui2, [](TF_Qtxs_Modi& d, Person& p) {
        p.type("tzje", "45");
        EXPECT_DOUBLE_EQ(d.tdzl->value(), 0.9);
        EXPECT_EQ(d.lzhj->text(), "45.00");
        p.press(Qt::Key_F5);
    }));
    EXPECT_TRUE(ui2.finished());
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf WHERE id = ?", {cup});
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 0.9);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 45);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_cbj"), 50);
    EXPECT_EQ(r.text(0, "hy_sn"), "200001");
}

// The rate typed is not the rate stored. 10 x 0.45 = 4.5 is rounded to a total of 5 under these
// settings, and the rate is then worked back from it, 5 / 10 = 0.5, so that price, rate and total
// agree in the row.
TEST_F(Qtxs_LineTest, RoundedTotalsAdjustTheRate) {
    Comm::csZjews = "1";
    Comm::csJews = "0";
    // A quick-add row: no discounted price stored.
    exec(
        "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zje, a_name, hy_sn, t_zp) "
        "VALUES ('G2', 10, 1, 1, 10, 'admin', '200001', '')");
    const qint64 id = lastRowId();
    UiScript ui;
    EXPECT_TRUE(modify(id, ui, [&](TF_Qtxs_Modi& d, Person& p) {
        // The row has no ts_zhdj, so the 10.00 shown has to come from its price of 10 and its rate
        // of 1.
        EXPECT_EQ(d.lzhj->text(), "10.00");
        p.type("tdzl", "0.45");
        ui.enter(QStringLiteral("打折后售价小于进价，继续销售吗?"));
        p.press(Qt::Key_F5);
    }));
    EXPECT_TRUE(ui.finished());
    const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_tempspxf WHERE id = ?", {id});
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), 5);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_je"), 5);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 0.5);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zhdj"), 5);
    EXPECT_DOUBLE_EQ(r.num(0, "ts_zcb"), 5);
}

}  // namespace
