/*
 * Tests the line editor of the purchase return, opened from a working line and from a line of a
 * pending return. Each test starts with five G1 in stock and one working line of 1 at price 10.
 * The modify() helper opens the editor through the window's own button and lets a callback act as
 * the user while the dialog is up; the stored line is then read back. The settings in Comm decide
 * whether a quantity above the stock is refused or asked about, and whether the paid amount
 * follows the lines.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "purchasing/Cgth.h"
#include "purchasing/CgthSele.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace return_editor_test {

class CgthSeleTest : public PurchaseFixture {
protected:
    TF_Cgth* w = nullptr;

    void SetUp() override {
        PurchaseFixture::SetUp();
        Comm::csHs = "1";
        Comm::csJhzk = "1";
        // "0" refuses a return above the stock and "1" asks first. The cases below switch between
        // the two.
        Comm::csKc = "0";
        Comm::csCgje = "0";
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_pjjj, g_scjj, g_jj, g_kc, g_cgpl, "
            "g_jy) VALUES ('G1', '青禾茶', 'QHC', '盒', '6901', 10, 12, 11, 5, 0, 0)");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_forbid) VALUES "
            "('200001', '青禾批发', 'QHPF', 0, 0)");
        // This row supplies the 5 that the editor shows as stock and tests the typed quantity
        // against.
        exec(
            "INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) VALUES (5, 10, 5, 0, 'G1', "
            "'100001')");
        w = F_Cgth();
        w->FormActivate();
        Comm::argGhsSn = QStringLiteral("200001");
        // The line is inserted behind the window's back, so the grid is loaded again afterwards.
        exec(
            "INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_bz, th_je, th_tax, th_taxdj, "
            "th_taxje, th_zje, a_name) VALUES (?, 'G1', 10, 1, 1, '', 10, 0, 10, 0, 10, 'li')",
            {w->currentDocNo});
        w->openGridViewData(w->currentDocNo);
    }
    // "修改" on the working line; `act` plays the user inside the editor.
    void modify(const std::function<void(TF_Cgth_Sele&)>& act) {
        // The script must be in place before the click, because the click does not return until
        // the editor closes. The dialog's own result is passed on, so a refused F5 counts as not
        // accepted.
        UiScript ui;
        ui.modal(QStringLiteral("F_Cgth_Sele"), [&](QDialog& d) {
            act(static_cast<TF_Cgth_Sele&>(d));
            return d.result();
        });
        w->cxGrid1->setCurrentRow(0);
        w->btnModi->click();
        EXPECT_TRUE(ui.finished());
    }
    // Quantity, price, taxed price, total with tax, net amount, tax and note in one string. It
    // reads the first row without a filter and so relies on there being a single return line.
    static QString lineFigures() {
        const DBO::Rows r =
            DBO::OpenSelectSql("SELECT th_sl, th_dj, th_taxdj, th_zje, th_je, th_taxje, th_bz FROM jxc_thsp");
        QStringList out;
        for (const char* f : {"th_sl", "th_dj", "th_taxdj", "th_zje", "th_je", "th_taxje"})
            out << QString::number(r.num(0, f));
        return out.join(' ') + ' ' + r.text(0, "th_bz");
    }
};

TEST_F(CgthSeleTest, QuantityIsTestedAgainstTheWarehouseStock) {
    struct Case {
        const char* trace;
        const char* csKc;
        const char* typed;
        QString refusal;    // shown, the editor stays open
        int askAnswer;      // -1: nothing asked; 0 no; 1 yes
        const char* saved;  // the quantity stored afterwards
    };
    const QString asked = QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?");
    // The cases share one line, and a refused or declined entry leaves the quantity of the case
    // before: 5, 5, 5, then 6 after the "yes", and 6 to the end.
    const Case cases[] = {
        {"all of the stock", "0", "5", {}, -1, "5"},
        {"above, refused", "0", "5.5", "库存数量小于退货数量，不能退货！", -1, "5"},
        {"above, asked no", "1", "6", {}, 0, "5"},
        {"above, asked yes", "1", "6", {}, 1, "6"},
        {"zero", "0", "0", "数量不能为0或负数！", -1, "6"},
        {"negative", "0", "-2", "数量不能为0或负数！", -1, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        Comm::csKc = QString::fromLatin1(c.csKc);
        modify([&](TF_Cgth_Sele& d) {
            // The stock shown stays 5 throughout, since a working line takes nothing out of the
            // warehouse.
            EXPECT_EQ(d.lblKc->text(), "5");
            Person p(&d);
            p.type("tsl", QString::fromLatin1(c.typed));
            UiScript ui;
            if (!c.refusal.isEmpty()) ui.info(c.refusal);
            if (c.askAnswer >= 0) ui.ask(c.askAnswer == 1, asked);
            p.press(Qt::Key_F5);
            EXPECT_TRUE(ui.finished());
            // A refusal or a "no" writes nothing and leaves the editor open. Escape then has to
            // close it, or the modal call would not come back.
            const bool written = c.refusal.isEmpty() && c.askAnswer != 0;
            EXPECT_EQ(d.isVisible(), !written);
            if (!written) p.press(Qt::Key_Escape);
        });
        EXPECT_EQ(value("SELECT th_sl FROM jxc_thsp"), c.saved);
    }
}

TEST_F(CgthSeleTest, TypedFiguresGiveTheLineAndHistoryTakesPriceAndQuantity) {
    modify([](TF_Cgth_Sele& d) {
        EXPECT_EQ(d.windowTitle(), "商品信息(采购退货)");
        Person p(&d);
        p.type("tsl", "2");
        p.type("tdj", "10");
        p.type("ttax", "13");
        // Leaving the field makes the editor work out the taxed price: 10 plus 13 % is 11.3.
        p.tab();
        EXPECT_NEAR(d.ttaxdj->value(), 11.3, 1e-9);
        p.type("tdzl", "0.9");
        p.type("tbz", "破损");
        p.press(Qt::Key_F5);
    });
    // With the discount of 0.9 the net amount is 2 x 10 x 0.9 = 18, the total 2 x 11.3 x 0.9 =
    // 20.34 and the tax their difference, 2.34.
    EXPECT_EQ(lineFigures(), "2 10 11.3 20.34 18 2.34 破损");

    // An audited receipt from the supplier: a double click takes its price and quantity, no tax;
    // the history stays the front tab though a quote exists.
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_status, a_name) VALUES "
        "('CJ24030110001', '200001', '100001', '2024-03-01', 0, 0, 1, 'li')");
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_rksl, "
        "jh_qxsl, jh_dzl, a_name) VALUES ('CJ24030110001', 'G1', 8, 3, 24, 24, 0, 8, 0, 3, 0, 1, 'li')");
    exec(
        "INSERT INTO jxc_ghsbj (g_sn, ghs_sn, gb_bj, gb_bjrq, u_sn, gb_note) VALUES ('G1', '200001', 7, "
        "'2024-03-02', '100001', '')");
    modify([](TF_Cgth_Sele& d) {
        EXPECT_EQ(d.pageControl->currentIndex(), 0);
        ASSERT_EQ(d.cxGrid1->rowCount(), 1);
        emit d.cxGrid1->rowActivated(0);
        EXPECT_DOUBLE_EQ(d.tdj->value(), 8);
        EXPECT_DOUBLE_EQ(d.tsl->value(), 3);
        EXPECT_DOUBLE_EQ(d.ttax->value(), 0);
        Person p(&d);
        p.press(Qt::Key_F5);
    });
    // Only price, quantity and tax come from the history. The discount and the note of the first
    // edit remain, so the amount is 3 x 8 x 0.9 = 21.6.
    EXPECT_EQ(lineFigures(), "3 8 8 21.6 21.6 0 破损");
}

TEST_F(CgthSeleTest, PendingLineIsStampedAndTheHeaderTotalsFollow) {
    {
        UiScript ui;
        ui.ask(true, w->kind().askStaysPending);
        w->btnOKClick();
    }
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid3->rowCount(), 1);
    w->cxGrid3->setCurrentRow(0);
    // The line was entered under another name, so the new one in a_name proves that the edit
    // stamped it.
    Comm::adminName = QStringLiteral("wang");
    UiScript ui;
    ui.modal(QStringLiteral("F_Cgth_Sele"), [](QDialog& d) {
        // The editor learns through these globals that it is working on a pending line. They are
        // checked while it is open and must be back to the window's own values after it closes.
        EXPECT_EQ(Comm::argMode, "cgth_modish");
        EXPECT_EQ(Comm::argDocKind, "cgthsh");
        Person p(&d);
        p.type("tsl", "3");
        p.press(Qt::Key_F5);
        return d.result();
    });
    w->btnShModi->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(value("SELECT a_name FROM jxc_thsp"), "wang");
    // The changed line gives 3 x 10 = 30, stored negated. The paid amount follows because csCgje
    // is "0".
    EXPECT_EQ(num("SELECT th_yfje FROM jxc_thd"), -30);
    EXPECT_EQ(num("SELECT th_sfje FROM jxc_thd"), -30);
    EXPECT_EQ(Comm::argDocKind, "cgth");
    EXPECT_TRUE(Comm::argMode.isEmpty());
}

}  // namespace return_editor_test
