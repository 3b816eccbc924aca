/*
 * Opens the stock windows one after another on prepared rows and hands each to TakePictures under
 * the name its picture gets. SetUp adds to the fixture's data, then a table pairs each name with a
 * function that brings one window or dialog into the wanted state and returns it. Documents are
 * written straight into the tables under the number the window holds, and the window is then
 * reloaded or switched to a tab. The table's order matters: a pending row saves the header for
 * lines written by the row before it, and the query row then turns that document into an audited
 * one.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>

#include "core/database/DBO.h"
#include "core/posting/CommLossPost.h"
#include "core/state/CommArgs.h"
#include "inventory/Bsby.h"
#include "inventory/Bsby_Add.h"
#include "inventory/Bsby_Cx.h"
#include "inventory/Bsby_Sele.h"
#include "inventory/Cfkb.h"
#include "inventory/Cfkb_Add.h"
#include "inventory/Cfkb_Cx.h"
#include "inventory/Cfkb_Sele.h"
#include "inventory/Kcbj.h"
#include "inventory/Kcbj_Modi.h"
#include "inventory/Kccx.h"
#include "inventory/Kccx_Cx.h"
#include "inventory/Kccx_Hd.h"
#include "inventory/Kccx_Jj.h"
#include "inventory/Kccx_Js.h"
#include "inventory/Kccx_Tb.h"
#include "inventory/Kcdb.h"
#include "inventory/Kcdb_Add.h"
#include "inventory/Kcdb_Cx.h"
#include "inventory/Kcdb_Sele.h"
#include "inventory/Kcpd.h"
#include "inventory/Kcpd_Add.h"
#include "inventory/Kcpd_Import.h"
#include "inventory/Kcpd_Sele.h"
#include "inventory/Qcjz.h"
#include "inventory/Qcjz_Add.h"
#include "inventory/Qcjz_Dele.h"
#include "inventory/Qcjz_Pl.h"
#include "kit/doc/AuditedQueryTab.h"
#include "platform/DataGrid.h"
#include "tests/inventory/InventoryFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The stock windows on the fixture's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
// 茶盘, the alarm's first row, gets a receipt and two sales, so its movement grid shows rows.
class InventoryPicturesTest : public InventoryFixture {
protected:
    // The base SetUp must run first, because the statements after it extend its rows: the UPDATEs
    // work on goods and stock that already exist, and the new lines hang on its documents.
    void SetUp() override {
        InventoryFixture::SetUp();
        // CJ1 and XS1 are documents of the fixture, so they need just a line for A2 here. XS2 is
        // new and needs its header as well.
        exec("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl) VALUES ('CJ1', 'A2', 4)");
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, a_name, ls_status) VALUES "
            "('XS2', '100001', '100001', '2024-03-12 15:30:00', '100001', 'admin', 1)");
        // One line on each of two sales, 2 and 3 pieces, gives A2 two separate movements rather
        // than one summed row.
        exec("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl) VALUES ('XS1', 'A2', 2), ('XS2', 'A2', 3)");
        // Purchase prices and stock costs, so the pickers' price columns are not blank.
        exec("UPDATE jxc_goods SET g_jj = g_scjj");
        // The subquery looks up the price by goods number for each stock row, so a goods stocked
        // in several warehouses gets the same cost in each of them.
        exec("UPDATE jxc_kcsp SET kc_cbj = (SELECT g_scjj FROM jxc_goods g WHERE g.g_sn = jxc_kcsp.g_sn)");
        // Both stock quantities now agree, for example 5 and 5 for A1 and -1 and -1 for A2 in
        // warehouse 100001. The count lines written further down carry these same figures.
        exec("UPDATE jxc_kcsp SET kc_zsl = kc_sl, kc_xssl = 1");
        // Stock cards that disagree with the stock, for the history and the stock check.
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_kdrq, g_sn, g_name, ck_sn, ck_name, gl_sl, gl_dj, gl_je, "
            "gl_kc, "
            "gl_kczje, gl_pjjj) VALUES ('cj', '2024-03-02', 'A1', '水杯', '100001', '主仓库', 4, 2.5, 10, 4, "
            "10, 2.5), "
            "('cj', '2024-03-03', 'A2', '茶盘', '100001', '主仓库', 2, 8, 16, 2, 16, 8)");
    }
};

// Each table row is a picture name, a function that returns the prepared window, and in some rows
// a closing false. The rows with false activate the window themselves and then move it to another
// tab or page. The windows are shared through their F_ functions, so what one row leaves in a
// window or in the database is there for the rows after it.
TEST_F(InventoryPicturesTest, EveryWindowOpens) {
    TakePictures({
        // A loss with two lines, then its pending tab with an overflow beside it, and the query tab.
        {"TF_Bsby",
         [] {
             // FormActivate comes before the insert because the lines must carry the number that
             // currentDocNo holds afterwards. The number is passed twice, once for each
             // placeholder. The amounts are quantity times price: 2 x 2.5 = 5 and 1 x 8 = 8.
             TF_Bsby* w = F_Bsby();
             w->FormActivate();
             DBO::ExecSqlText(
                 QStringLiteral(
                     "INSERT INTO jxc_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, bs_note, a_name) VALUES "
                     "(?, 'A1', 2, 2.5, 5, '破损', 'admin'), (?, 'A2', 1, 8, 8, '', 'admin')"),
                 {w->currentDocNo, w->currentDocNo});
             // The lines went in by SQL behind the window's back, so the grid has to be read again
             // under the same number before it can show them.
             w->openGridViewData(w->currentDocNo);
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Bsby_pending",
         [] {
             TF_Bsby* w = F_Bsby();
             // This saves the header for the number the window still holds, so the two lines from
             // the row before become a complete pending loss. Status 0 with an empty checker marks
             // it as not yet audited.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status, bs_checker, "
                                "bs_chkrq, u_sn, bs_note, a_name) VALUES (?, '100001', '2024-03-20', 0, "
                                "'', '', '100001', '过期报废', 'admin')"),
                 {w->currentDocNo});
             // The overflow lives in its own pair of tables and is not the window's current
             // document, so it gets a fixed number that its header and its line must share.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_byd (gl_djh, ck_sn, by_byrq, by_status, by_checker, "
                                "by_chkrq, u_sn, by_note, "
                                "a_name) VALUES ('BY24032010001', '100001', '2024-03-20', 0, '', '', "
                                "'100001', '盘盈', 'admin')"));
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_bysp (gl_djh, g_sn, by_sl, by_dj, by_zje, by_note, "
                                "a_name) VALUES ('BY24032010001', 'A3', 1, 20, 20, '', 'admin')"));
             // The tab is found by its role rather than by a fixed index, so this row does not
             // depend on the order of the tabs.
             w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
             w->show();
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Bsby_query",
         [] {
             TF_Bsby* w = F_Bsby();
             // The loss goes through the posting function instead of a plain status UPDATE, which
             // is how the transfer and the count reach their query tabs below. It needs the header
             // and lines saved by the two rows before.
             Comm::AuditLossOverflow(w->currentDocNo);
             w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
             w->show();
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Bsby_Add",
         [] {
             F_Bsby()->FormActivate();
             F_Bsby_Add()->setWindow(F_Bsby());
             return F_Bsby_Add();
         }},
        {"TF_Bsby_Sele",
         [] {
             // This picker gets its whole request as one BsbyLine value. The pickers of the other
             // documents are given theirs through the shared Comm arguments instead.
             BsbyLine line;
             line.mode = QStringLiteral("bsby_add");
             line.goodsSn = QStringLiteral("A1");
             line.ckSn = QStringLiteral("100001");
             F_Bsby_Sele()->line = line;
             return F_Bsby_Sele();
         }},
        {"TF_Bsby_Cx", [] { return F_Bsby_Cx(); }},
        {"TF_Cfkb", [] { return F_Cfkb(); }},
        {"TF_Cfkb_Add",
         [] {
             F_Cfkb_Add()->setWindow(F_Cfkb());
             return F_Cfkb_Add();
         }},
        {"TF_Cfkb_Add2",
         [] {
             F_Cfkb_Add2()->setWindow(F_Cfkb());
             return F_Cfkb_Add2();
         }},
        {"TF_Cfkb_Sele",
         [] {
             // The Comm arguments are global and keep their values from row to row, so a row sets
             // the mode and goods it needs before the dialog opens.
             Comm::argMode = QStringLiteral("cfkb_add");
             Comm::argGoodsSn = QStringLiteral("A1");
             F_Cfkb_Sele()->lineDate = F_Cfkb()->lineDate(true);
             return F_Cfkb_Sele();
         }},
        {"TF_Cfkb_Sele2",
         [] {
             Comm::argMode = QStringLiteral("cfkb_add");
             Comm::argGoodsSn = QStringLiteral("A1");
             // The second picker differs from the first in two ways: it is told its warehouse
             // directly, and its line date is asked for with false instead of true.
             F_Cfkb_Sele2()->pickerCkSn = QStringLiteral("100001");
             F_Cfkb_Sele2()->lineDate = F_Cfkb()->lineDate(false);
             return F_Cfkb_Sele2();
         }},
        {"TF_Cfkb_Cx", [] { return F_Cfkb_Cx(); }},
        {"TF_Kcbj", [] { return F_Kcbj(); }},
        {"TF_Kcbj_Modi",
         [] {
             // The dialog learns its goods from this argument, not from the selected row of the
             // alarm list, so it can be opened here without choosing a row first.
             Comm::argGoodsSn = QStringLiteral("A1");
             return F_Kcbj_Modi();
         }},
        // The transfer with two lines, then its pending and query tabs on saved transfers.
        {"TF_Kcdb",
         [] {
             TF_Kcdb* w = F_Kcdb();
             w->FormActivate();
             // The line total db_zje follows db_dj and not db_sj: 2 x 2.5 = 5 and 1 x 8 = 8.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, "
                                "a_name) VALUES (?, 'A1', 2, 2.5, 6, 5, 'admin'), "
                                "(?, 'A2', 1, 8, 12, 8, 'admin')"),
                 {w->currentDocNo, w->currentDocNo});
             w->openGridViewData(w->currentDocNo);
             w->showLineButtons();
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Kcdb_pending",
         [] {
             TF_Kcdb* w = F_Kcdb();
             // The transfer goes from warehouse 100001 to 100002 and takes over the two lines
             // written under the same number by the row before.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, "
                                "u_sn, db_note, a_name) VALUES (?, '100001', '100002', '2024-03-20', "
                                "0, '100001', '门店补货', 'admin')"),
                 {w->currentDocNo});
             w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
             w->show();
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Kcdb_query",
         [] {
             TF_Kcdb* w = F_Kcdb();
             // Without a WHERE this marks all saved transfers as audited, whichever number the
             // window holds by now. It changes headers alone and runs no posting, so the stock
             // figures stay as they were.
             DBO::ExecSqlText(
                 QStringLiteral("UPDATE jxc_kcdbd SET db_status = 1, db_checker = 'admin', "
                                "db_chkrq = '2024-03-20'"));
             w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
             w->show();
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Kcdb_Add",
         [] {
             F_Kcdb()->FormActivate();
             F_Kcdb_Add()->setWindow(F_Kcdb());
             return F_Kcdb_Add();
         }},
        {"TF_Kcdb_Sele",
         [] {
             TF_Kcdb* w = F_Kcdb();
             // The picker needs both its source window and the Comm arguments, and the document
             // kind tells it that it works for a transfer.
             F_Kcdb_Sele()->setSource(w);
             Comm::argMode = QStringLiteral("kcdb_add");
             Comm::argGoodsSn = QStringLiteral("A1");
             Comm::argDocKind = QStringLiteral("kcdb");
             return F_Kcdb_Sele();
         }},
        {"TF_Kcdb_Cx", [] { return F_Kcdb_Cx(); }},
        {"TF_Kccx", [] { return F_Kccx(); }},
        {"TF_Kccx_history",
         [] {
             TF_Kccx* w = F_Kccx();
             w->FormActivate();
             // The tab is chosen after FormActivate because that call puts the window back on its
             // first tab. Index 1 is the stock history and index 2, in the next row, the goods
             // list.
             w->pageControl->setCurrentIndex(1);
             return w;
         },
         false},
        {"TF_Kccx_goods",
         [] {
             TF_Kccx* w = F_Kccx();
             w->FormActivate();
             w->pageControl->setCurrentIndex(2);
             return w;
         },
         false},
        {"TF_Kccx_Cx", [] { return F_Kccx_Cx(); }},
        {"TF_kccx_Hd", [] { return F_kccx_Hd(); }},
        {"TF_Kccx_Tb",
         [] {
             // The list window is activated here before its Q_GhsDjFk is handed on, so this row
             // does not rely on the TF_kccx_Hd row having run.
             F_kccx_Hd()->FormActivate();
             F_Kccx_Tb()->setList(F_kccx_Hd()->Q_GhsDjFk);
             return F_Kccx_Tb();
         }},
        {"TF_Kccx_Js", [] { return F_Kccx_Js(); }},
        {"TF_Kccx_Jj",
         [] {
             F_Kccx_Jj()->setGoods(QStringLiteral("A1"), QStringLiteral("水杯"), QStringLiteral("主仓库"),
                                   QStringLiteral("100001"), 2.5);
             return F_Kccx_Jj();
         }},
        // The count with two counted goods, then its pending and query tabs on saved counts.
        {"TF_Kcpd",
         [] {
             TF_Kcpd* w = F_Kcpd();
             w->FormActivate();
             // The amount of a count line is the difference times the price: A1 gives (4 - 5) x
             // 2.5 = -2.5 and A2 gives (2 - (-1)) x 8 = 24. A negative book stock therefore
             // enlarges the surplus.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, "
                                "a_name) VALUES (?, 'A1', 4, 5, 5, 2.5, -2.5, 'admin'), "
                                "(?, 'A2', 2, -1, -1, 8, 24, 'admin')"),
                 {w->currentDocNo, w->currentDocNo});
             w->openGridViewData(w->currentDocNo);
             // The total is refreshed after the reload, since it has to cover the lines just read.
             w->updateBottomJe();
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Kcpd_pending",
         [] {
             TF_Kcpd* w = F_Kcpd();
             // The header repeats the sums of its lines: 4 + 2 = 6 counted and 5 + (-1) = 4 in
             // stock. Change the lines above and these two figures must change with them.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_rq, pd_note, pd_status, "
                                "pd_checker, pd_chkrq, ck_sn, u_sn, a_name) VALUES (?, 6, 4, '2024-03-20', "
                                "'月末盘点', 0, '', '', '100001', '100001', 'admin')"),
                 {w->currentDocNo});
             w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
             w->show();
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Kcpd_query",
         [] {
             TF_Kcpd* w = F_Kcpd();
             // As with the transfers, this touches the headers alone and covers all saved counts,
             // so no stock is corrected by it.
             DBO::ExecSqlText(QStringLiteral(
                 "UPDATE jxc_kcpd SET pd_status = 1, pd_checker = 'admin', pd_chkrq = '2024-03-20'"));
             w->pageControl->setCurrentIndex(w->tabOf(TabRole::Query));
             w->show();
             w->skipActivation = QStringLiteral("1");
             return w;
         }},
        {"TF_Kcpd_Add",
         [] {
             F_Kcpd()->FormActivate();
             F_Kcpd_Add()->setWindow(F_Kcpd());
             Comm::argDocKind = QStringLiteral("kcpd");
             return F_Kcpd_Add();
         }},
        {"TF_Kcpd_Sele",
         [] {
             F_Kcpd_Sele()->window = F_Kcpd();
             Comm::argMode = QStringLiteral("kcpd_add");
             Comm::argGoodsSn = QStringLiteral("A1");
             Comm::argDocKind = QStringLiteral("kcpd");
             return F_Kcpd_Sele();
         }},
        {"TF_Kcpd_Import",
         [] {
             F_Kcpd()->FormActivate();
             F_Kcpd_Import()->setWindow(F_Kcpd());
             return F_Kcpd_Import();
         }},
        // The preview of a reading with a good and a refused row.
        {"TF_Kcpd_Import_preview",
         [] {
             TF_Kcpd_Import* w = F_Kcpd_Import();
             w->FormActivate();
             // These rows stand in for the result of reading a file. The first is importable with
             // '0' in ghs_sn, the second is refused with '2' and carries its reason in ts_note.
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_tempspxf (g_sn, ts_sl, ts_dj, ts_zje, ts_je, ts_dzl, ts_note, ghs_sn, "
                 "a_name, "
                 "t_zp) VALUES ('A1', 4, 2.5, 5, 5, 1, '可顺利导入', '0', 'admin', 'pdimport'), "
                 "('A3', 2, 0, 0, 0, 1, '当前仓库中不存在该商品', '2', 'admin', 'pdimport')"));
             // No file was read, so the button is enabled by hand and its handler called directly
             // to reach the preview.
             w->btnNext->setEnabled(true);
             w->btnNextClick();
             return w;
         },
         false},
        {"TF_Qcjz", [] { return F_Qcjz(); }},
        {"TF_Qcjz_class",
         [] {
             TF_Qcjz* w = F_Qcjz();
             w->FormActivate();
             w->pageControl->setCurrentIndex(1);
             return w;
         },
         false},
        {"TF_Qcjz_Add",
         [] {
             TF_Qcjz_Add* w = F_Qcjz_Add();
             // The dialog is filled through its setters, as no row was picked in the opening stock
             // window. A3 keeps the price of 20 that the overflow line above uses.
             w->btnFlag = QStringLiteral("1");
             w->setGoods(QStringLiteral("A3"), QStringLiteral("茶壶"), QStringLiteral("把"),
                         QStringLiteral("100001"), QStringLiteral("主仓库"));
             w->setFigures(0, 20);
             return w;
         }},
        {"TF_Qcjz_Pl",
         [] {
             // The goods come through the shared argument while the warehouse is passed by a
             // setter, so both are needed before the dialog is returned.
             Comm::argGoodsSn = QStringLiteral("A3");
             F_Qcjz_Pl()->setWarehouse(QStringLiteral("100001"), QStringLiteral("主仓库"));
             return F_Qcjz_Pl();
         }},
        {"TF_Qcjz_Dele",
         [] {
             // The dialog takes one warehouse and a list of number and name pairs; two goods make
             // the picture show a list.
             F_Qcjz_Dele()->setRows(QStringLiteral("100001"),
                                    {{QStringLiteral("A1"), QStringLiteral("水杯")},
                                     {QStringLiteral("A2"), QStringLiteral("茶盘")}});
             return F_Qcjz_Dele();
         }},
    });
    // The alarm window still stands on its first row, A2, whose movements are the receipt CJ1 and
    // the sales XS1 and XS2. This checks that the rows added in SetUp really reached the grid,
    // which a picture alone would not prove.
    EXPECT_EQ(F_Kcbj()->cxGrid2->rowCount(), 3);
}

}  // namespace
