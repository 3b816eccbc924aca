/*
 * Follows a supplier from the picker into the return query's filter. Suppliers are inserted with
 * SQL, the filter window is activated, and a scripted user searches and chooses in the picker that
 * a button opens. The chosen name is then checked in the filter's text box and, after F5, in
 * criteria().
 */
#include <gtest/gtest.h>

#include "core/state/CommArgs.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "purchasing/Cgth_Zdth_Search.h"
#include "purchasing/Cgth_Zdth_Search_GhsSele.h"
#include "purchasing/Purchasing.h"
#include "tests/purchasing/PurchaseFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class Cgth_Zdth_SearchTest : public PurchaseFixture {};

// "13" is found in each of the five columns the picker searches, and the picked supplier's name, not
// its number, goes to the filter's supplier text.
TEST_F(Cgth_Zdth_SearchTest, SupplierPickerFindsTheTextInEveryColumnAndWritesTheName) {
    // Two rows must stay out of the result: 200006 has 13 only in ghs_lxr, and 200007 matches by
    // name but has ghs_forbid 1.
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address, ghs_forbid) VALUES "
        "('200013', '甲', 'J', '', '', '', 0), ('200002', '乙13', 'Y', '', '', '', 0), "
        "('200003', '丙', 'B13', '', '', '', 0), ('200004', '丁', 'D', '', '13900', '', 0), "
        "('200005', '戊', 'W', '', '', '路13号', 0), ('200006', '己', 'J2', '13', '', '', 0), "
        "('200007', '庚13', 'G', '', '', '', 1)");
    TF_Cgth_Zdth_Search* f = F_Cgth_Zdth_Search();
    EXPECT_EQ(Purchasing::QueryFilter(), f);
    f->FormActivate();
    UiScript ui;
    ui.modal("TF_Cgth_Zdth_Search_GhsSele", [](QDialog& d) {
        Person p(&d);
        p.type("tkey", "13");
        TF_Cgth_Zdth_Search_GhsSele* picker = F_Cgth_Zdth_Search_GhsSele();
        QStringList found;
        for (int r = 0; r < picker->grid->rowCount(); ++r) found << picker->model()->text(r, "ghs_sn");
        EXPECT_EQ(found, (QStringList{"200013", "200002", "200003", "200004", "200005"}));
        // Rows count from 0, so row 1 is 200002, whose name 乙13 is expected in tghs.
        p.clickCell("cxGrid1", 1, "ghs_name");
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person(f).click("btnGhs");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(Person(f).shown("tghs"), "乙13");
    Person(f).press(Qt::Key_F5);
    EXPECT_EQ(Comm::argContext, "1");
    EXPECT_EQ(f->criteria().party, "乙13");
}

}  // namespace
