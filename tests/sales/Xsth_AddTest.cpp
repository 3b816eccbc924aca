/*
 * Drives the goods picker of the customer return window, from the click on btnAdd to the rows left
 * in jxc_xsthsp. SetUp fixes the settings, writes the sales the picker may draw on, opens the
 * window and picks a member. Each test then scripts the dialog before the click that opens it. The
 * tests share the window w and the Comm settings, so a test that needs another value of csXt sets
 * it before it opens the picker.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "sales/Xsth.h"
#include "sales/XsthSele.h"
#include "sales/Xsth_Add.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Person.h"
#include "tests/support/PickerRows.h"
#include "tests/support/UiScript.h"

namespace customer_return_picker_test {

class XsthAddTest : public SalesFixture {
protected:
    TF_Xsth* w = nullptr;

    // The base fixture runs first because the inserts need its database. The settings are in place
    // before the window opens.
    void SetUp() override {
        SalesFixture::SetUp();
        Comm::csHcj = "0";
        Comm::csTmzdsc = "0";
        Comm::csXt = "1";
        Comm::csTax = "13";  // a direct add takes no tax all the same
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn, ck_default, ck_pos) VALUES ('100002', '二号仓', "
            "'', 0, 0)");
        // The member bought G1 here and G2 in the second warehouse; G3 only on a pending sale here.
        sale("XS24030110001", "100001", 1, "G1");
        sale("XS24030110002", "100002", 1, "G2");
        sale("XS24030110003", "100001", 0, "G3");
        w = F_Xsth();
        w->FormActivate();
        pickMember(w);
    }
    // Writes a sale header and one goods line of quantity 1 at price 1. Status 1 stands for an
    // audited sale and 0 for a pending one; the header amounts stay 0.
    static void sale(const char* sn, const char* warehouse, int status, const char* goods) {
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_status, ls_th) "
            "VALUES "
            "(?, '200001', ?, '2024-03-01', 0, 0, ?, 0)",
            {QString::fromLatin1(sn), QString::fromLatin1(warehouse), status});
        exec("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje) VALUES (?, ?, 1, 1, 1)",
             {QString::fromLatin1(sn), QString::fromLatin1(goods)});
    }
    // The handler is registered before the click, because the click opens a modal dialog and the
    // body has to run inside it. The cast relies on the dialog's name matching its type.
    void pick(const std::function<int(TF_Xsth_Add&)>& body) {
        UiScript ui;
        ui.modal("TF_Xsth_Add", [&](QDialog& d) { return body(static_cast<TF_Xsth_Add&>(d)); });
        w->btnAdd->click();
        EXPECT_TRUE(ui.finished());
    }
};

TEST_F(XsthAddTest, ListsFollowTheSoldGoodsSetting) {
    struct Case {
        const char* xt;
        QStringList goods;
    };
    // With "1" only G1 passes: G2 was sold from warehouse 100002 and the sale of G3 has status 0.
    // With "0" or "False" the sales no longer count, so G4, which was never sold, is listed too.
    const Case cases[] = {
        {"1", {"G1=100"}},                            // audited, this member, this warehouse
        {"0", {"G1=100", "G2=100", "G3=0", "G4=0"}},  // every goods in use with its total stock
        {"False", {"G1=100", "G2=100", "G3=0", "G4=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xt);
        // The window stays open across the cases, so the new value has to take effect at the next
        // opening of the picker.
        Comm::csXt = QString::fromLatin1(c.xt);
        pick([&](TF_Xsth_Add& d) {
            EXPECT_EQ(d.windowTitle(), "增加商品(销售退货)");
            EXPECT_EQ(ListedGoods(d, "kc_sl"), c.goods);
            return 0;
        });
    }
}

TEST_F(XsthAddTest, ThreeGoodsGoInAtOneEachAndATakenNumberGivesANewOne) {
    // G3 and G4 are listed only when the sold goods setting is off.
    Comm::csXt = "0";
    pick([&](TF_Xsth_Add& d) {
        SelectGoods(d, {"G1", "G3", "G4"});
        d.btnSeleClick();  // no question of any kind
        EXPECT_EQ(d.basketModel()->rowCount(), 3);
        // Another operator's line took the shown number meanwhile.
        exec(
            "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, a_name) VALUES (?, 'G2', 1, 1, 1, "
            "'wang')",
            {w->currentDocNo});
        // The number is taken after the basket was filled and before this call, so the clash can
        // only be met while saving.
        d.btnOKClick();
        return 1;
    });
    EXPECT_EQ(w->currentDocNo, "XT24030510002");
    EXPECT_EQ(w->jsn->text(), "XT24030510002");
    // Sorting by g_sn puts the rows in the order G1, G3, G4, which the prices below follow by
    // index.
    const DBO::Rows l = DBO::OpenSelectSql(
        "SELECT g_sn, a_name, th_dj, th_sl, th_tax, th_taxdj, th_zje, th_zhje, th_cbj, th_zcb, th_lsj "
        "FROM jxc_xsthsp WHERE gl_djh = 'XT24030510002' ORDER BY g_sn");
    ASSERT_EQ(l.count(), 3);
    const double prices[] = {10, 5, 8};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(l.text(r, "a_name"), "li");
        EXPECT_DOUBLE_EQ(l.num(r, "th_sl"), 1);
        // No tax is taken although SetUp set csTax to "13", so the price with tax equals the plain
        // price.
        EXPECT_DOUBLE_EQ(l.num(r, "th_tax"), 0);
        EXPECT_DOUBLE_EQ(l.num(r, "th_dj"), prices[r]);
        EXPECT_DOUBLE_EQ(l.num(r, "th_taxdj"), prices[r]);
        EXPECT_DOUBLE_EQ(l.num(r, "th_zhje"), prices[r]);
    }
    EXPECT_DOUBLE_EQ(l.num(0, "th_cbj"), 6);  // G1 at its cost in the warehouse
    EXPECT_DOUBLE_EQ(l.num(0, "th_lsj"), 12);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
    // One of each goods: 10 + 5 + 8 = 23.
    EXPECT_DOUBLE_EQ(w->tyfje->value(), 23);
    EXPECT_FALSE(w->partyEdit->isEnabled());
}

// SetUp has picked a member, so the field is blanked first. The click on the note field moves the
// focus away and ends the entry before btnAdd is tried.
TEST_F(XsthAddTest, AWarehouseAndAMemberAreNeededFirst) {
    {
        Person p(w);
        p.type(w->partyEdit, QStringLiteral(" "));
        if (w->partyPicker->isVisible()) p.press(Qt::Key_Escape);  // the lookup panel typing opened
        p.click(w->tnote);
    }
    UiScript ui;
    ui.info("请选择客户！");
    w->btnAdd->click();
    EXPECT_TRUE(ui.finished());
}

}  // namespace customer_return_picker_test
