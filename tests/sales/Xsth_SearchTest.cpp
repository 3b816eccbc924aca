#include <gtest/gtest.h>

#include <QDateEdit>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/ClassPanel.h"
#include "kit/GoodsClassTree.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "sales/Sales.h"
#include "sales/Xsth_Search.h"
#include "sales/Xsth_Search_KhSele.h"
#include "tests/sales/SalesFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class Xsth_SearchTest : public SalesFixture {};

// The customer picker lists the members the documents name (found by card or mobile too), not the
// customers of jxc_khxx, even one sharing a member's number; it copies the member's name and has no
// editor. A class chosen, then Esc: the query gets nothing.
TEST_F(Xsth_SearchTest, CustomerPickerClassAndEsc) {
    exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid) VALUES ('200001', '西湖茶楼', 'XHCL', 0)");
    TF_Xsth_Search* f = F_Xsth_Search();
    EXPECT_EQ(Sales::QueryFilter(), f);
    f->FormActivate();
    EXPECT_EQ(f->tdate1->date(), QDate(2024, 2, 1));
    UiScript ui;
    ui.modal("TF_Xsth_Search_KhSele", [](QDialog& d) {
        Person p(&d);
        TF_Xsth_Search_KhSele* picker = F_Xsth_Search_KhSele();
        EXPECT_EQ(picker->grid->rowCount(), 2);  // the walk-in customer and 张三
        EXPECT_FALSE(picker->btnModi->isVisibleTo(picker));
        for (const char* typed : {"13800138000", "K001", "ZS"}) {
            p.type("tkey", QString::fromLatin1(typed));
            EXPECT_EQ(picker->grid->rowCount(), 1) << typed;
        }
        p.type("tkey", "XHCL");
        EXPECT_EQ(picker->grid->rowCount(), 0);
        p.type("tkey", "K001");
        p.press(Qt::Key_F9);  // nothing to edit
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person p(f);
    p.click("btnGhs");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(p.shown("tkh"), "张三");

    p.click("tsplb");
    f->classPanel->tree()->findClass("默认类别");
    p.click("btnOk2");
    EXPECT_EQ(Comm::argGoodsSn, "1000");
    p.press(Qt::Key_Escape);
    EXPECT_TRUE(Comm::argContext.isEmpty());
}

}  // namespace
