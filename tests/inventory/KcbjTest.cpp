#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kcbj.h"
#include "inventory/Kcbj_Modi.h"
#include "kit/PeriodMenu.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "tests/inventory/InventoryFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

class KcbjTest : public InventoryFixture {
protected:
    static QStringList listed(const DataGrid* grid, const char* field) {
        QStringList out;
        for (int r = 0; r < grid->totalRowCount(); ++r)
            out << grid->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
};

TEST_F(KcbjTest, GoodsBelowTheirMinimumInAllWarehousesOrInOne) {
    TF_Kcbj* w = F_Kcbj();
    w->FormActivate();
    Person p(w);
    struct Case {
        const char* warehouse;
        QStringList goods;
        QStringList stock;
    };
    // A minimum of 0 alarms only below 0; 水杯 is short in all (3) and in the second (−2), not in the
    // first (5); a disabled goods shows only in one warehouse's view.
    const Case cases[] = {
        {"所有仓库", {"A2", "A1"}, {"-1", "3"}},
        {"主仓库", {"A2", "A4"}, {"-1", "0"}},
        {"二号仓", {"A1"}, {"-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warehouse);
        p.choose("comCk", QString::fromUtf8(c.warehouse));
        EXPECT_EQ(listed(w->cxGrid1, "g_sn"), c.goods);
        EXPECT_EQ(listed(w->cxGrid1, "kc"), c.stock);
    }
    // A key that no number, name or initials hold empties both lists.
    p.type("tkey", "QZ");
    p.press(Qt::Key_F2);
    EXPECT_EQ(w->cxGrid1->totalRowCount(), 0);
    EXPECT_EQ(w->cxGrid2->totalRowCount(), 0);
    EXPECT_EQ(w->lblGoods->text(), "");
    p.type("tkey", "sb");
    p.press(Qt::Key_F2);
    EXPECT_EQ(listed(w->cxGrid1, "g_sn"), QStringList{"A1"});
    // An operator bound to no warehouse has no "所有仓库" and sees nothing.
    Comm::csCgyh = QStringLiteral("1");
    Comm::roleSn = QStringLiteral("100002");
    Comm::adminSn = QStringLiteral("100009");
    w->FormActivate();
    EXPECT_EQ(w->comCk->count(), 0);
    EXPECT_EQ(w->cxGrid1->totalRowCount(), 0);
}

TEST_F(KcbjTest, MovementsOfTheChosenGoodsByKindNotByDate) {
    TF_Kcbj* w = F_Kcbj();
    w->FormActivate();
    EXPECT_EQ(w->lblGoods->text(), "茶盘");
    EXPECT_EQ(w->cxGrid2->totalRowCount(), 0);
    w->cxGrid1->setCurrentRow(1);
    EXPECT_EQ(w->lblGoods->text(), "水杯");
    // The receipt of the 20th comes before the sale of the 1st; the pending receipt never shows.
    EXPECT_EQ(listed(w->cxGrid2, "djh"), (QStringList{"CJ1", "CT1", "XS1", "XT1"}));
    EXPECT_EQ(listed(w->cxGrid2, "dnote"), (QStringList{"进货入库", "退货出库", "销售出库", "退货入库"}));
    EXPECT_EQ(listed(w->cxGrid2, "rksl"), (QStringList{"10", "0", "0", "1"}));
    EXPECT_EQ(listed(w->cxGrid2, "ghskh"), (QStringList{"普通供货商", "普通供货商", "普通客户", "普通客户"}));
    w->btnPeriod->choose(Period::Preset::AllTime);
    EXPECT_EQ(listed(w->cxGrid2, "djh"), (QStringList{"CJ3", "CJ1", "CT1", "XS1", "XT1"}));
    // One warehouse's view lists that warehouse's documents only.
    Person(w).choose("comCk", "二号仓");
    EXPECT_EQ(listed(w->cxGrid2, "djh"), (QStringList{"CJ3", "CT1", "XT1"}));
}

TEST_F(KcbjTest, MinimumChangesOnlyInTheAllWarehousesViewAndWithTheRight) {
    TF_Kcbj* w = F_Kcbj();
    w->FormActivate();
    w->cxGrid1->setCurrentRow(1);
    // Any dialog the steps below do not expect fails the test instead of waiting.
    UiScript ui;
    ui.modal("TF_Kcbj_Modi", [](QDialog& d) {
        Person m(&d);
        EXPECT_EQ(m.shown("lblName"), "水杯");
        EXPECT_EQ(m.shown("lblZdkc"), "4");
        EXPECT_EQ(m.shown("tzdkc"), "1");
        m.type("tzdkc", "123456");
        m.press(Qt::Key_F5);
        return d.result();
    });
    Person(w).click("btnModi");
    EXPECT_TRUE(ui.finished());
    // Five figures at most, a whole number.
    EXPECT_EQ(text("SELECT g_zdkc FROM jxc_goods WHERE g_sn = 'A1'"), "12345");
    EXPECT_EQ(listed(w->cxGrid1, "g_zdkc"), (QStringList{"0", "12345"}));
    // In one warehouse's view the button does nothing (no dialog opens).
    Person(w).choose("comCk", "二号仓");
    Person(w).click("btnModi");
    // Without the stock-alarm right the change is refused and nothing written.
    exec("INSERT INTO jxc_role (r_sn, r_name, kcgl) VALUES ('100002', '库管', '11101111111111111')");
    Comm::roleSn = QStringLiteral("100002");
    Person(w).choose("comCk", "所有仓库");
    ui.modal("TF_Kcbj_Modi", [&](QDialog& d) {
        Person m(&d);
        m.type("tzdkc", "2");
        ui.enter(QStringLiteral("您没有权限进行库存报警！"));
        m.press(Qt::Key_F5);
        return d.result();
    });
    Person(w).click("btnModi");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(text("SELECT g_zdkc FROM jxc_goods WHERE g_sn = 'A2'"), "0");
}

}  // namespace
