/*
 * Drives the line editor of the customer return window as a person would, then reads the stored
 * figures back from the database. Setup writes one working line of G1 straight into jxc_xsthsp;
 * edit() queues a handler for the modal editor, clicks the button that opens it and checks that
 * the handler ran. The first test edits the line before the return is saved, the second edits it
 * on the pending tab.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "sales/Xsth.h"
#include "sales/XsthSele.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace customer_return_editor_test {

class XsthSeleTest : public SalesFixture {
protected:
    TF_Xsth* w = nullptr;

    void SetUp() override {
        SalesFixture::SetUp();
        Comm::csHs = "1";
        Comm::csXgdj = "1";
        w = F_Xsth();
        w->FormActivate();
        pickMember(w);
        // Inserted behind the window's back, so the grid has to be reloaded, and row 0 made
        // current, before the editor can be opened on it.
        exec(
            "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_bz, th_je, th_tax, th_taxdj, "
            "th_taxje, th_zje, th_lsj, th_cbj, th_zcb, a_name) VALUES (?, 'G1', 10, 1, 1, '', 10, 0, 10, 0, "
            "10, "
            "12, 6, 6, 'li')",
            {w->currentDocNo});
        w->openGridViewData(w->currentDocNo);
        w->cxGrid1->setCurrentRow(0);
    }
    // "修改" on the working line; `act` plays the person in the editor.
    void edit(QPushButton* button, const std::function<void(TF_Xsth_Sele&)>& act) {
        // The handler is queued before the click, because the click opens the modal editor and
        // does not come back until that is closed.
        UiScript ui;
        ui.modal("F_Xsth_Sele", [&](QDialog& d) {
            auto& e = static_cast<TF_Xsth_Sele&>(d);
            act(e);
            return e.result();
        });
        button->click();
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(XsthSeleTest, OnlyAZeroQuantityIsRefusedAndTheConfirmRoundsPricesFirst) {
    edit(w->btnModi, [](TF_Xsth_Sele& e) {
        EXPECT_EQ(e.windowTitle(), "商品信息(销售退货)");
        Person p(&e);
        p.type("tsl", "0");
        // A nested script answers the message raised inside the editor; the refusal must leave the
        // editor open for the next quantity.
        UiScript ui;
        ui.info("数量不能为0！");
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
        EXPECT_TRUE(e.isVisible() || e.result() == 0);
        p.type("tsl", "3");
        p.type("tdj", "9.99");
        p.type("ttax", "13");
        p.press(Qt::Key_F5);
    });
    const DBO::Rows l = DBO::OpenSelectSql("SELECT * FROM jxc_xsthsp");
    ASSERT_EQ(l.count(), 1);
    EXPECT_DOUBLE_EQ(l.num(0, "th_sl"), 3);
    EXPECT_DOUBLE_EQ(l.num(0, "th_dj"), 9.99);
    EXPECT_DOUBLE_EQ(l.num(0, "th_taxdj"), 11.29);  // 11.2887 rounded before the amounts
    // 3 × 11.29 = 33.87 with tax and 3 × 9.99 = 29.97 without; the tax is the difference, 3.90.
    EXPECT_DOUBLE_EQ(l.num(0, "th_zje"), 33.87);
    EXPECT_DOUBLE_EQ(l.num(0, "th_je"), 29.97);
    EXPECT_NEAR(l.num(0, "th_taxje"), 3.90, 1e-9);
    EXPECT_DOUBLE_EQ(l.num(0, "th_cbj"), 6);  // the cost at the return's date
    EXPECT_DOUBLE_EQ(l.num(0, "th_zcb"), 18);

    // A negative quantity is taken as typed.
    w->cxGrid1->setCurrentRow(0);
    edit(w->btnModi, [](TF_Xsth_Sele& e) {
        Person p(&e);
        p.type("tsl", "-2");
        p.press(Qt::Key_F5);
    });
    EXPECT_DOUBLE_EQ(num("SELECT th_sl FROM jxc_xsthsp"), -2);
}

TEST_F(XsthSeleTest, APendingLineEditedTakesTheOperatorAndRewritesTheTotals) {
    {
        UiScript ui;
        ui.ask(true);
        w->btnOKClick();
        EXPECT_TRUE(ui.finished());
    }
    // Another operator now owns the saved line, so the "li" found later can come only from the
    // edit.
    exec("UPDATE jxc_xsthsp SET a_name = 'wang'");
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid3->rowCount(), 1);
    ASSERT_TRUE(w->btnShModi->isEnabled());
    w->cxGrid3->setCurrentRow(0);
    edit(w->btnShModi, [](TF_Xsth_Sele& e) {
        EXPECT_EQ(e.seleCkSn, "100001");
        Person p(&e);
        p.type("tsl", "4");
        p.press(Qt::Key_F5);
    });
    EXPECT_EQ(value("SELECT a_name FROM jxc_xsthsp"), "li");
    EXPECT_DOUBLE_EQ(num("SELECT th_sl FROM jxc_xsthsp"), 4);
    // 4 × 10 = 40, stored negated in the header.
    EXPECT_DOUBLE_EQ(num("SELECT th_yfje FROM jxc_xsthd"), -40);
}

}  // namespace customer_return_editor_test
