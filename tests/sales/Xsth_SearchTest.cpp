#include <gtest/gtest.h>

#include <QDateEdit>

#include "core/CommArgs.h"
#include "kit/ClassPanel.h"
#include "kit/GoodsClassTree.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "masterdata/MasterData.h"
#include "platform/DataGrid.h"
#include "sales/Sales.h"
#include "sales/Xsth_Search.h"
#include "sales/Xsth_Search_KhSele.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class Xsth_SearchTest : public SalesFixture {};

// The customer picker also finds the contact; it copies the name; its F9 edits the customer under the
// cursor and reads the list again. A class chosen, then Esc: the query gets nothing.
TEST_F(Xsth_SearchTest, CustomerPickerClassAndEsc) {
    exec(
        "INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_forbid) VALUES "
        "('200001', '西湖茶楼', 'XHCL', '王明', '', '', 0), ('200002', '西湖茶楼二店', 'XHCL2', '', '', '', "
        "0)");
    TF_Xsth_Search* f = F_Xsth_Search();
    EXPECT_EQ(Sales::QueryFilter(), f);
    f->FormActivate();
    EXPECT_EQ(f->tdate1->date(), QDate(2024, 2, 1));
    QDialog editor;
    editor.setObjectName("TF_Khgl_Modi");
    Openers::Register(MasterData::Names::TF_Khgl_Modi, [&editor] { return &editor; });
    UiScript ui;
    ui.modal("TF_Xsth_Search_KhSele", [](QDialog& d) {
        Person p(&d);
        p.type("tkey", "王明");
        TF_Xsth_Search_KhSele* picker = F_Xsth_Search_KhSele();
        EXPECT_EQ(picker->grid->rowCount(), 1);
        p.press(Qt::Key_F9);
        // Renamed in the editor: the list read again no longer holds the contact's row.
        EXPECT_EQ(picker->grid->rowCount(), 0);
        p.type("tkey", "西湖");
        p.press(Qt::Key_F5);
        return d.result();
    });
    ui.modal("TF_Khgl_Modi", [this](QDialog&) {
        EXPECT_EQ(Comm::argExtra, "200001");
        exec("UPDATE jxc_khxx SET kh_lxr = '' WHERE kh_sn = '200001'");
        return 1;
    });
    Person p(f);
    p.click("btnGhs");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(p.shown("tkh"), "西湖茶楼");

    p.click("tsplb");
    f->classPanel->tree()->findClass("默认类别");
    p.click("btnOk2");
    EXPECT_EQ(Comm::argGoodsSn, "1000");
    p.press(Qt::Key_Escape);
    EXPECT_TRUE(Comm::argContext.isEmpty());
}

}  // namespace
