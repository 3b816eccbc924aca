#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <functional>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kcdb.h"
#include "inventory/Kcdb_Add.h"
#include "inventory/Kcdb_Sele.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/inventory/TransferFixture.h"
#include "tests/support/Person.h"
#include "tests/support/PickerRows.h"
#include "tests/support/UiScript.h"

namespace transfer_picker_test {

// Two more goods in 主仓库: 茶杯 T5 out of stock, 茶叶 T6 with 3.
class Kcdb_AddTest : public TransferFixture {
protected:
    TF_Kcdb* w = nullptr;

    void SetUp() override {
        TransferFixture::SetUp();
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_jj, g_sj, g_pjjj, g_kc, g_jy, "
            "gc_sn) "
            "VALUES ('T5', '茶杯', 'CB', '个', '6905', 1, 2, 1, 0, 0, ''), "
            "('T6', '茶叶', 'CY', '斤', '6906', 50, 90, 50, 3, 0, '')");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES "
            "('T5', '100001', 0, 0, 1, 0), ('T6', '100001', 3, 3, 55, 0)");
        w = F_Kcdb();
        w->FormActivate();
    }
};

// Five goods picked at once, the second below one piece: the one question is answered "否", which
// skips it and every later goods without stock; the rest go in at the default quantity typed, 茶盘
// with its sale price 0, which is listed and copied like any other.
TEST_F(Kcdb_AddTest, BatchAsksOnceSkipsGoodsWithoutStockAndKeepsSalePriceZero) {
    Comm::csKc = "1";
    Comm::csDbdj = "1";
    UiScript ui;
    ui.modal("TF_Kcdb_Add", [&](QDialog& d) {
        auto& picker = static_cast<TF_Kcdb_Add&>(d);
        Person p(&picker);
        EXPECT_EQ(picker.goodsModel1()->rowCount(), 5);  // the source's goods; 茶壶 is not there
        p.type("tsl", "2");
        p.tab();
        SelectGoods(picker, {"T1", "T4", "T2", "T5", "T6"});
        ui.esc(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?"));
        p.click("btnSele");
        EXPECT_EQ(picker.basketModel()->rowCount(), 3);
        EXPECT_EQ(picker.cxGrid3->footerText(QStringLiteral("g_name")), "商品数:3");
        p.press(Qt::Key_F5);
        return d.result();
    });
    w->btnAdd->click();
    EXPECT_TRUE(ui.finished());
    const DBO::Rows l =
        DBO::OpenSelectSql("SELECT g_sn, db_sl, db_dj, db_sj, db_zje FROM jxc_dbsp ORDER BY id");
    ASSERT_EQ(l.count(), 3);
    const QStringList goods{l.text(0, "g_sn"), l.text(1, "g_sn"), l.text(2, "g_sn")};
    EXPECT_EQ(QStringList(goods).join(','), "T1,T2,T6");
    // Under the sale-price basis the amount follows the sale price; db_dj keeps the cost.
    EXPECT_EQ(l.num(0, "db_dj"), 4);
    EXPECT_EQ(l.num(0, "db_zje"), 16);
    EXPECT_EQ(l.num(1, "db_sj"), 0);
    EXPECT_EQ(l.num(1, "db_zje"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
    EXPECT_FALSE(w->comCk->isEnabled());  // the source stays while there are lines
}

// The editor tests the typed quantity against the source's current stock: refused without negative
// stock, asked with it; under the purchase-price basis a new pick is priced at g_jj, and editing a
// pending line makes the editing operator its owner.
TEST_F(Kcdb_AddTest, EditorTestsTheSourcesStockAndPricesByTheBasis) {
    Comm::csDbdj = "2";
    exec(
        "INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name) VALUES (?, 'T6', 1, 50, "
        "90, 50, "
        "'admin')",
        {w->currentDocNo});
    w->openGridViewData(w->currentDocNo);
    w->cxGrid1->setCurrentRow(0);
    UiScript ui;
    // The editor on the entry line: the quantity typed, F5, then the question `then` queues.
    const auto edit = [&](const char* qty, const std::function<void()>& then) {
        ui.modal("TF_Kcdb_Sele", [&, qty](QDialog& d) {
            auto& e = static_cast<TF_Kcdb_Sele&>(d);
            Person p(&e);
            EXPECT_EQ(p.shown("lblKc"), "3");
            EXPECT_EQ(p.focus(), e.tsl);
            p.type("tsl", QString::fromLatin1(qty));
            p.press(Qt::Key_F5);
            return d.result();
        });
        then();
        w->btnModi->click();
    };
    edit("4", [&] { ui.info(QStringLiteral("调拨数量不能大于库存数量，重新输入！")); });
    EXPECT_EQ(num("SELECT db_sl FROM jxc_dbsp"), 1);
    Comm::csKc = "1";
    edit("4", [&] { ui.enter(QStringLiteral("调拨数量不能大于库存数量，调拨后将产生负库存，继续调拨吗?")); });
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(num("SELECT db_sl FROM jxc_dbsp"), 4);
    EXPECT_EQ(num("SELECT db_zje FROM jxc_dbsp"), 200);

    // A new pick from the picker: g_jj, not the average cost.
    ui.modal("TF_Kcdb_Add", [&](QDialog& d) {
        auto& picker = static_cast<TF_Kcdb_Add&>(d);
        Person p(&picker);
        EXPECT_TRUE(p.clickCell("cxGrid1", picker.goodsModel1()->findRow("g_sn", "T1"), "g_sn"));
        ui.modal("TF_Kcdb_Sele", [&](QDialog& e) {
            Person pe(&e);
            EXPECT_EQ(static_cast<TF_Kcdb_Sele&>(e).tgpjjj->value(), 3);
            pe.press(Qt::Key_F5);
            return e.result();
        });
        p.click("btnSele");
        EXPECT_EQ(picker.basketModel()->rowCount(), 1);
        p.press(Qt::Key_F5);
        return d.result();
    });
    w->btnAdd->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(num("SELECT db_dj FROM jxc_dbsp WHERE g_sn = 'T1'"), 3);

    // Another operator's line of a pending transfer becomes the editing operator's.
    exec(
        "INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, u_sn) VALUES ('DB24031910001', "
        "'100001', '100002', '2024-03-19', 0, '100001')");
    exec(
        "INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name) VALUES ('DB24031910001', "
        "'T6', 1, 50, 90, 50, 'li')");
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    ui.modal("TF_Kcdb_Sele", [&](QDialog& d) {
        Person p(&d);
        p.type("tsl", "2");
        p.press(Qt::Key_F5);
        return d.result();
    });
    Person person(w);
    EXPECT_TRUE(person.clickCell("cxGrid3", 0, "g_sn"));
    person.click("btnShModi");
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(text("SELECT a_name FROM jxc_dbsp WHERE gl_djh = 'DB24031910001'"), "admin");
    EXPECT_EQ(num("SELECT db_sl FROM jxc_dbsp WHERE gl_djh = 'DB24031910001'"), 2);
}

}  // namespace transfer_picker_test
