/*
 * Fills the database with a small shop whose rows are linked by numbers such as G1, 200001 and
 * XS1, and gives tests helpers to read list windows back. SetUp() runs the base fixture first,
 * then fixes the clock and the rights, then inserts. Where a sale has a header, lines and ledger
 * rows, their amounts agree, so a change to one table has to be carried into the others.
 */
#pragma once
#include <QCoreApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QTableView>

#include "core/state/CommClock.h"
#include "kit/ListWindow.h"
#include "kit/SqlRowModel.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"

// March 2024 at a shop: terminal ("pos"), front-desk ("qtxs") and wholesale ("pf") sales (every tender
// written, unused ones 0, as each channel writes them), the terminal's ledger rows (branch mark "99")
// with a return, and two members and two cashiers whose names contain one another.
class PosFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Now is 10:00, yet XS2 is sold at 21:00 the same day, so a period that ends today must
        // reach to the end of the day to include it.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        Comm::canSeeSalePrice = Comm::canSeeCost = true;
        // 绿茶 and 红茶 hang under 茶叶 through gc_pid 3, and their numbers 2001 and 2002 start with its
        // 20. Choosing 茶叶 should therefore take in G1 and G2 but not G3, which is in class 1000.
        exec(
            "INSERT INTO jxc_goodsclass (gc_name, gc_pid, gc_cid, gc_sn, gc_jm, gc_key) VALUES "
            "('茶叶', 1, 3, '20', 'CY', 3), ('绿茶', 3, 4, '2001', 'LC', 4), ('红茶', 3, 5, '2002', 'HC', "
            "5)");
        // The g_jm of G2 is NULL, not empty. In SQL a comparison or concatenation with NULL gives
        // NULL, so a search that joins this column without care loses the row.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, gc_sn, g_kc) VALUES "
            "('G1', '龙井', 'LJ', '盒', '250克', '2001', 0), ('G2', '滇红', NULL, '袋', '', '2002', 0), "
            "('G3', '茶杯', 'CB', '个', '', '1000', 0)");
        exec(
            "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_jyt) VALUES ('100002', '小李', '100001', "
            "'', 0), "
            "('100003', '小李子', '100001', '', 0)");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hy_zhje) VALUES "
            "('200001', 'VIP01', '张三', 'ZS', '13900000001', '100002', 50), "
            "('200002', 'VIP02', '李四', 'LS', '13900000002', '999999', 0)");
        // The terminal's March sales are XS1 90, XS2 30, XS5 20 and XS6 10, 150 in all; XS7 falls
        // in February. 小李 has 120 of them, and a match on part of the name would wrongly add the
        // 30 of 小李子. XS5 names user 999999 and XS6 warehouse 999999, numbers this fixture gives no
        // row, so an inner join on a number without a row would drop the sale.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, ls_zt, ls_xsrq, ck_sn, u_sn, hy_sn, a_name, ls_yfje, ls_sfje, "
            "pos_xj, pos_czk, pos_sdjf, ls_note, pos_yhk, pos_djq, pos_wxje, pos_zfbje, pos_zlje, pos_mlje) "
            "VALUES "
            "('XS1', 'pos', '2024-03-05 10:00:00', '100001', '100001', '200001', '小李', 90, 90, 40, 50, 9, "
            "'', 0, 0, 0, 0, 0, 0), "
            "('XS2', 'pos', '2024-03-20 21:00:00', '100001', '100001', '100001', '小李子', 30, 30, 30, 0, 0, "
            "'', 0, 0, 0, 0, 0, 0), "
            "('XS3', 'qtxs', '2024-03-06 09:00:00', '100001', '100001', '200001', 'admin', 150, 150, 150, 0, "
            "0, '', 0, 0, 0, 0, 0, 0), "
            "('XS4', 'pf', '2024-03-07', '100001', '100001', '', 'admin', 80, 80, 0, 0, 0, '批发', 0, 0, 0, "
            "0, 0, 0), "
            "('XS5', 'pos', '2024-03-08 11:00:00', '100001', '999999', '200002', '小李', 20, 20, 20, 0, 0, "
            "'', 0, 0, 0, 0, 0, 0), "
            "('XS6', 'pos', '2024-03-09 11:00:00', '999999', '100001', '200001', '小李', 10, 10, 10, 0, 0, "
            "'', 0, 0, 0, 0, 0, 0), "
            "('XS7', 'pos', '2024-02-27 11:00:00', '100001', '100001', '200001', '小李', 60, 60, 60, 0, 0, "
            "'', 0, 0, 0, 0, 0, 0)");
        // The G3 line of XS1 is a gift: it has a price of 5 but a total of 0, and still costs 2,
        // which the ledger shows as a profit of -2. XS4 and XS6 have no lines, so a report built
        // from lines does not see them.
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_cbj, ls_zcb, a_name, "
            "t_zp) "
            "VALUES ('XS1', 'G1', 30, 3, 90, 1, 20, 60, '小李', ''), "
            "('XS1', 'G3', 5, 1, 0, 1, 2, 2, '小李', '(赠品)'), "
            "('XS2', 'G1', 30, 1, 30, 1, 20, 20, '小李子', ''), "
            "('XS3', 'G1', 30, 5, 150, 1, 20, 100, 'admin', ''), "
            "('XS5', 'G2', 20, 1, 20, 1, 10, 10, '小李', ''), "
            "('XS7', 'G2', 20, 3, 60, 1, 10, 30, '小李', '')");
        // The terminal's ledger: G1 sold and partly returned, G2 returned beyond its sales, G3 given away.
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, gl_dj, gl_sl, gl_zje, "
            "gl_lr, "
            "a_name, u_name, ck_sn, ck_name, gl_fdmc, dw_name, gg_name) VALUES "
            "('xs', 'XS1', '2024-03-05', 'G1', '龙井', 'LJ', 30, 3, 90, 30, '小李', '默认员工', '100001', "
            "'主仓库', "
            "'99', '盒', '250克'), "
            "('xs', 'XS1', '2024-03-05', 'G3', '茶杯', 'CB', 0, 1, 0, -2, '小李', '默认员工', '100001', "
            "'主仓库', "
            "'99', '个', ''), "
            "('xs', 'XS2', '2024-03-20', 'G1', '龙井', 'LJ', 30, 1, 30, 10, '小李子', '默认员工', '100001', "
            "'主仓库', '99', '盒', '250克'), "
            "('xt', 'XT1', '2024-03-10', 'G1', '龙井', 'LJ', 30, -1, -30, -10, '小李', '默认员工', '100001', "
            "'主仓库', '99', '盒', '250克'), "
            "('xt', 'XT2', '2024-03-11', 'G2', '滇红', '', 20, -2, -40, -20, '小李', '默认员工', '100001', "
            "'主仓库', '99', '袋', ''), "
            "('xs', 'XS3', '2024-03-06', 'G1', '龙井', 'LJ', 30, 5, 150, 50, 'admin', '默认员工', '100001', "
            "'主仓库', '', '盒', '250克')");
    }

    // A column of a page's rows, read to the end.
    static QStringList column(ListWindow& w, int page, const QString& field) {
        // Rows keep the order of the page, so tests can check sorting as well as content; an empty
        // page gives an empty list.
        QStringList out;
        SqlRowModel* m = w.pageModel(page);
        for (int r = 0; r < m->totalRowCount(); ++r) out << m->text(r, field);
        return out;
    }
    // Returns `field` of the first row whose `keyField` equals `key`. It adds nothing up, so the
    // page must already be grouped by that key.
    static double sum(ListWindow& w, int page, const QString& field, const QString& keyField,
                      const QString& key) {
        SqlRowModel* m = w.pageModel(page);
        for (int r = 0; r < m->totalRowCount(); ++r)
            if (m->text(r, keyField) == key) return m->value(r, field).toDouble();
        // ADD_FAILURE marks the test as failed but lets it go on, which a function returning a
        // value needs, as ASSERT macros work only in void ones. The 0 is just a filler.
        ADD_FAILURE() << "no row " << key.toStdString();
        return 0;
    }
    // The captions of a shown page that its columns cut, and the texts of `field` that its column cuts.
    static QStringList cutTexts(ListWindow& w, int page, const QString& field) {
        return cutTexts(w.pageGrid(page), {field});
    }
    // The captions and the shown cell texts of `fields` that their columns are too narrow to show whole.
    static QStringList cutTexts(DataGrid* g, const QStringList& fields) {
        // Cut captions come first, then cut cells; an empty list means everything checked fits.
        return Person::cutCaptions(g) + Person::cutCells(g, fields);
    }
};
