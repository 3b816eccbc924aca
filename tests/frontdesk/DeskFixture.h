#pragma once
#include <QDialog>
#include <QTableView>

#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "core/state/CommPassword.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/GoodsPicker.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

// A counter on 20 March 2024: a gold card (level rate 0.9, balance 50), a card with a password
// (balance 100), the walk-in member; a cup at 100 (cost 30, purchase price 40) with 10 in stock and a tea
// at 20.5 with 2 in stock, in the main warehouse.
class DeskFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        Comm::canSeeSalePrice = Comm::canSeeCost = true;
        Comm::csXsjgts = "0";  // a payment difference spread over the lines, as a new database says
        exec(
            "INSERT INTO jxc_hyfl (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx) VALUES ('100003', '金卡', 0.9, "
            "0, 0)");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, "
            "hy_dqrq, "
            "hy_mm, hy_jf, hy_zhje, hy_zje) VALUES "
            "('200001', 'VIP01', '张三', 'ZS', '13900000001', '100003', '100001', 1, '', '', 0, 50, 0), "
            "('200002', 'VIP02', '李四', 'LS', '13900000002', '100001', '100001', 1, '', ?, 0, 100, 0)",
            {Comm::HashPassword(QStringLiteral("8888"))});
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, gc_sn, g_jy, g_sj, "
            "g_jj, "
            "g_pjjj, g_lsj, g_kc, g_xspl, g_tjsp, g_tjqx, g_tj, g_hyj) VALUES "
            "('G1', '茶杯', 'CB', '个', '大号', '白', '1000', 0, 100, 40, 30, 120, 10, 5, 0, 0, 0, 0), "
            "('G2', '红茶', 'HC', '袋', '', '', '1000', 0, 20.5, 5, 5, 25, 2, 9, 0, 0, 0, 0)");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES "
            "('G1', '100001', 10, 10, 30, 0), ('G2', '100001', 2, 2, 5, 0)");
    }

    // A basket row of the sale to `member` (picked and confirmed).
    static void basketRow(const QString& member, const QString& goods, double price, double qty,
                          double rate = 1) {
        const double total = price * qty * rate;
        exec(
            "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zhdj, ts_zje, ts_je, ts_tax, ts_taxdj, "
            "ts_taxje, ts_lsj, ts_cbj, ts_zcb, a_name, hy_sn, t_zp) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, "
            "30, ?, "
            "'admin', ?, '')",
            {goods, price, qty, rate, price * rate, total, total, price, 30 * qty, member});
    }
    static int basketRows() { return count("SELECT count(*) FROM jxc_tempspxf WHERE a_name = 'admin'"); }
    // The counter pickers' few basket columns fill the panel's grid, none cut below its caption.
    static void expectBasketFillsItsGrid(GoodsPicker& d) {
        QTableView* v = d.cxGrid3->view();
        int total = 0;
        for (const DataGrid::ShownColumn& c : d.cxGrid3->shownColumns())
            total += v->columnWidth(d.basketModel()->fieldIndex(c.field));
        EXPECT_EQ(total, v->viewport()->width());
        EXPECT_EQ(Person::cutCaptions(d.cxGrid3), QStringList());
    }
};
