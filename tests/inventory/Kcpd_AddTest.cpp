#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kcpd.h"
#include "inventory/Kcpd_Add.h"
#include "inventory/Kcpd_Sele.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/GoodsPanel.h"
#include "platform/DataGrid.h"
#include "platform/NumberEdit.h"
#include "tests/inventory/TransferFixture.h"
#include "tests/support/Person.h"
#include "tests/support/PickerRows.h"
#include "tests/support/UiScript.h"

namespace count_picker_test {

const QString kRepeated = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");

// Two more goods in 主仓库: 茶杯 T5, 3 of them at cost 0, and 茶叶 T6, 5 at 3.335.
class Kcpd_AddTest : public TransferFixture {
protected:
    TF_Kcpd* w = nullptr;

    void SetUp() override {
        TransferFixture::SetUp();
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, g_jy, gc_sn) VALUES "
            "('T5', '茶杯', 'CB', '个', 3, 0, ''), ('T6', '茶叶', 'CY', '斤', 5, 0, '')");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES "
            "('T5', '100001', 3, 3, 0, 0), ('T6', '100001', 5, 4, 3.335, 0)");
        w = F_Kcpd();
        w->FormActivate();
    }
    // The counting dialog as a person answers it: the stock shown, the count it starts at (the stock for
    // a new pick), the count typed, F5.
    static void countAs(UiScript& ui, const QString& typed, const QString& shownStock, double startsAt = -1) {
        ui.modal("TF_Kcpd_Sele", [=](QDialog& d) {
            auto& dlg = static_cast<TF_Kcpd_Sele&>(d);
            EXPECT_EQ(dlg.goods->lblKc->text(), shownStock);
            EXPECT_EQ(dlg.tsl->value(), startsAt < 0 ? shownStock.toDouble() : startsAt);
            Person p(&dlg);
            p.type("tsl", typed);
            p.press(Qt::Key_F5);
            return d.result();
        });
    }
    static QStringList lines(const QString& number) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, a_name FROM jxc_kcpdsp "
                           "WHERE gl_djh = ? ORDER BY id"),
            {number});
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(r.text(i, "g_sn"))
                       .arg(r.num(i, "pd_sl"))
                       .arg(r.num(i, "kc_sl"))
                       .arg(r.num(i, "kc_zsl"))
                       .arg(r.num(i, "pd_dj"))
                       .arg(r.num(i, "pd_zje"))
                       .arg(r.text(i, "a_name"));
        return out;
    }
};

// One goods through the counting dialog, then several at once counted as their stock: the goods
// another operator put on the count and the one already picked are passed over with one message, the
// goods of cost 0 goes in like any other. "确定(F5)" finds the number taken by the other operator and
// puts the lines under a fresh one.
TEST_F(Kcpd_AddTest, PicksOneThroughTheDialogAndSeveralCountedAsStockIntoAFreshNumber) {
    const QString first = w->currentDocNo;
    exec(
        "INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, a_name) "
        "VALUES (?, 'T4', 1, 0.5, 0.5, 2, 1, 'zhao')",
        {first});
    UiScript ui;
    ui.modal("TF_Kcpd_Add", [&](QDialog& d) {
        auto& picker = static_cast<TF_Kcpd_Add&>(d);
        Person p(&picker);
        EXPECT_EQ(picker.goodsModel1()->rowCount(), 5);  // 主仓库's goods; 茶壶 is elsewhere
        SelectGoods(picker, {"T1"});
        countAs(ui, "7", "10");
        p.press(Qt::Key_F8);
        SelectGoods(picker, {"T1"});
        ui.info(kRepeated);
        p.press(Qt::Key_F8);
        SelectGoods(picker, {"T4", "T2", "T1", "T5"});
        ui.info(kRepeated);
        p.press(Qt::Key_F8);
        EXPECT_EQ(picker.basketModel()->rowCount(), 3);
        p.press(Qt::Key_F5);
        return d.result();
    });
    w->btnAdd->click();
    EXPECT_TRUE(ui.finished());
    const QString fresh = QStringLiteral("PD24032010002");
    EXPECT_EQ(w->currentDocNo, fresh);
    EXPECT_EQ(lines(fresh),
              QStringList({"T1 7 10 10 4 -12 admin", "T2 5 5 5 6 0 admin", "T5 3 3 3 0 0 admin"}));
    EXPECT_EQ(lines(first), QStringList({"T4 1 0.5 0.5 2 1 zhao"}));
    EXPECT_EQ(w->cxGrid1->rowCount(), 3);
    EXPECT_EQ(w->tpdsl->value(), 15);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);
}

// The amount of a counted difference: rounded half away from zero to the totals' decimals when they
// are kept apart, else stored as computed. A negative count is refused, zero is taken.
TEST_F(Kcpd_AddTest, CountedAmountFollowsTheTotalsDecimals) {
    struct Case {
        const char* zjews;
        const char* typed;
        double amount;
    } cases[] = {{"1", "6", 3.34}, {"0", "6", 3.335}, {"0", "0", 3.335 * -5}};
    Comm::csJews = "2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zjews);
        Comm::csZjews = QString::fromLatin1(c.zjews);
        exec("DELETE FROM jxc_tempspxf");
        UiScript ui;
        ui.modal("TF_Kcpd_Sele", [&](QDialog& d) {
            auto& dlg = static_cast<TF_Kcpd_Sele&>(d);
            Person p(&dlg);
            p.type("tsl", "-1");
            ui.info(QStringLiteral("数量不能为负数！"));
            p.press(Qt::Key_F5);
            EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 0);  // still open, nothing written
            p.type("tsl", QString::fromLatin1(c.typed));
            p.press(Qt::Key_F5);
            return d.result();
        });
        Comm::ArgGuard kind(Comm::argDocKind, QStringLiteral("kcpd"));
        EXPECT_TRUE(Inventory::OpenKcpdSele(*w, QStringLiteral("kcpd_add"), QStringLiteral("T6"), 0));
        EXPECT_TRUE(ui.finished());
        const DBO::Rows r = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_tempspxf"));
        ASSERT_EQ(r.count(), 1);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_zje"), c.amount);
        EXPECT_EQ(r.num(0, "ts_dj"), 5);
        EXPECT_EQ(r.num(0, "ts_je"), 4);
        EXPECT_DOUBLE_EQ(r.num(0, "ts_dzl"), 3.335);
    }
}

// "新增商品" on a pending count: a goods another operator counted there is refused, a new one is
// appended under the pending number and the header's totals follow; "修改商品" changes a line as
// its operator.
TEST_F(Kcpd_AddTest, PendingCountTakesNewGoodsAndRefusesAnotherOperatorsOne) {
    const QString pd = QStringLiteral("PD24031810001");
    exec(
        "INSERT INTO jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_rq, pd_note, pd_status, pd_checker, pd_chkrq, ck_sn, "
        "u_sn, a_name) VALUES (?, 9, 10, '2024-03-18', '', 0, '', '', '100001', '100001', 'zhao')",
        {pd});
    exec(
        "INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, a_name) "
        "VALUES (?, 'T1', 9, 10, 10, 4, -4, 'zhao')",
        {pd});
    w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
    w->btnSearch2Click();
    ASSERT_EQ(w->cxGrid2->rowCount(), 1);
    UiScript ui;
    ui.modal("TF_Kcpd_Add", [&](QDialog& d) {
        auto& picker = static_cast<TF_Kcpd_Add&>(d);
        Person p(&picker);
        SelectGoods(picker, {"T1"});
        ui.info(kRepeated);
        p.press(Qt::Key_F8);
        SelectGoods(picker, {"T2"});
        countAs(ui, "4", "5");
        p.press(Qt::Key_F8);
        p.press(Qt::Key_F5);
        return d.result();
    });
    w->btnShAdd->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(lines(pd), QStringList({"T1 9 10 10 4 -4 zhao", "T2 4 5 5 6 -6 admin"}));
    EXPECT_EQ(num("SELECT pd_sl FROM jxc_kcpd"), 13);
    EXPECT_EQ(num("SELECT kc_sl FROM jxc_kcpd"), 15);

    w->cxGrid3->setCurrentRow(0);
    countAs(ui, "8", "10", 9);
    w->btnShModi->click();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(lines(pd).first(), "T1 8 10 10 4 -8 admin");
    EXPECT_EQ(num("SELECT pd_sl FROM jxc_kcpd"), 12);
}

}  // namespace count_picker_test
