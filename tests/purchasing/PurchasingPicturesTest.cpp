/*
 * Brings the purchasing windows into presentable states and hands them to TakePictures. A table
 * pairs a picture name with a function that prepares data, tab and arguments where needed and
 * returns the widget to show. The rows are not independent: they share one database, the same
 * window objects and the Comm globals, so later rows build on documents, tabs and settings left by
 * earlier ones. Moving, removing or inserting a row can therefore change the pictures after it.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/posting/CommFulfilment.h"
#include "kit/ClassPanel.h"
#include "kit/GoodsClassTree.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "purchasing/Cgjh.h"
#include "purchasing/CgjhSele.h"
#include "purchasing/Cgjh_Add.h"
#include "purchasing/Cgjh_Check.h"
#include "purchasing/Cgrk.h"
#include "purchasing/Cgrk_Add.h"
#include "purchasing/Cgth.h"
#include "purchasing/CgthSele.h"
#include "purchasing/Cgth_Add.h"
#include "purchasing/Cgth_Check.h"
#include "purchasing/Cgth_Zdth_Search.h"
#include "purchasing/Cgth_Zdth_Search_GhsSele.h"
#include "purchasing/ModiDateJh.h"
#include "tests/support/DbFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The purchasing windows on a few rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
class PurchasingPicturesTest : public DbFixture {};

TEST_F(PurchasingPicturesTest, EveryWindowOpens) {
    logIn();
    // These are set before the first window is obtained and stay on for the rows; csSprk is also
    // the switch that shows the goods receipt in the menu.
    Comm::canSeeCost = true;
    Comm::csYsdh = QStringLiteral("1");
    Comm::csKp = QStringLiteral("1");
    Comm::csHs = QStringLiteral("1");
    Comm::csJhzk = QStringLiteral("1");
    Comm::csSprk = QStringLiteral("1");
    Comm::csXjyh = QStringLiteral("1");
    // Later rows depend on these figures: 6901 and 6902 are the codes scanned, and 88 and 12.5 are
    // the prices behind the amounts written out in the SQL below.
    DBO::ExecSqlText(QStringLiteral(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sptm, g_pjjj, g_kc, "
        "g_cgpl, g_jy) "
        "VALUES ('10010001', '青禾龙井茶礼盒装', 'QHLJ', '盒', '250克', '绿', '6901', 88, 0, 0, 0), "
        "('10010002', '白瓷茶杯', 'BCCB', '个', '大号', '白', '6902', 12.5, 0, 0, 0)"));
    TF_Cgjh* w = F_Cgjh();
    TF_Cgth* r = F_Cgth();
    // This dialog lives in the test body and is captured by reference, so it has to stay in scope
    // until TakePictures returns.
    TF_Cgth_Check returnCheck(r);
    const std::vector<WindowPicture> pictures = {
        // The return window with two lines, then its pending tab and the audit confirmation.
        {"TF_Cgth",
         [r] {
             r->FormActivate();
             // The lines go in under the number the window holds after activation. They bypass the
             // window, so grid and totals are refreshed by hand; the total is 176 + 12.5 = 188.5.
             DBO::ExecSqlText(
                 QStringLiteral(
                     "INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_bz, th_je, th_tax, "
                     "th_taxdj, th_taxje, th_zje, a_name) VALUES (?, '10010001', 88, 2, 1, '', 176, 0, "
                     "88, 0, 176, 'admin'), (?, '10010002', 12.5, 1, 1, '', 12.5, 0, 12.5, 0, 12.5, "
                     "'admin')"),
                 {r->currentDocNo, r->currentDocNo});
             r->openGridViewData(r->currentDocNo);
             r->updateBottomJe();
             // Keeps the activation that comes with showing the window from undoing the state just
             // built; rows that need this set it again.
             r->skipActivation = QStringLiteral("1");
             return r;
         }},
        {"TF_Cgth_pending",
         [r] {
             // The head takes the number of the lines stored by the row before, which makes them a
             // pending document. A return counts negative, hence −(176 + 12.5) = −188.5.
             DBO::ExecSqlText(
                 QStringLiteral(
                     "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_hkje, u_sn, "
                     "th_note, th_status, th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpno, th_fpje, a_name, "
                     "th_qk) VALUES (?, '100001', '100001', '2024-03-05', -188.5, -188.5, 0, '100001', "
                     "'破损退回', 0, '', '', 1, '现金', '', 0, 'admin', 0)"),
                 {r->currentDocNo});
             r->pageControl->setCurrentIndex(1);
             r->show();
             r->btnSearch2Click();
             r->skipActivation = QStringLiteral("1");
             return r;
         }},
        {"TF_Cgth_Check",
         [r, &returnCheck] {
             returnCheck.setSource(r);
             return &returnCheck;
         }},
        {"TF_Cgjh_empty", [w] { return w; }},
        // Three scans on the entry tab.
        {"TF_Cgjh",
         [w] {
             w->FormActivate();
             for (const char* code : {"6901", "6901", "6902"}) {
                 // Setting the text by code sends no key press, so the handler is called directly.
                 // Scanning 6901 twice and 6902 once comes to 2 × 88 + 12.5 = 188.5, the amount
                 // the pending receipt carries below.
                 w->tSptm->setText(QString::fromLatin1(code));
                 w->tSptmKeyDown();
             }
             w->flushLines();
             return w;
         }},
        // The supplier panel opened by the "…" beside the supplier field.
        {"TF_Cgjh_party",
         [w] {
             w->show();
             w->btnSeleGhs->click();
             w->skipActivation = QStringLiteral("1");  // keep the panel open
             return w;
         }},
        // The pending tab with a saved receipt.
        {"TF_Cgjh_pending",
         [w] {
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, "
                                "j_note, a_name, j_sn2, "
                                "j_status, j_jsfs, j_kmmc, j_yhje) VALUES ('CJ24030510007', '100001', "
                                "'100001', '2024-03-05', "
                                "188.5, 150, '100001', '三月补货', 'admin', 'S-001', 0, 1, '现金', 0)"));
             // Without a WHERE this takes over whatever lines the table holds, at this point those
             // of the scans. The goods receipt row, which adds other purchase lines, must
             // therefore come later.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET j_sn = 'CJ24030510007'"));
             w->pageControl->setCurrentIndex(1);
             w->show();
             w->btnSearch2Click();
             w->skipActivation = QStringLiteral("1");  // keep the pending tab in front
             return w;
         }},
        {"TF_Cgjh_Check",
         [w] {
             F_Cgjh_Check()->setSource(w);
             return F_Cgjh_Check();
         }},
        // The goods picker over the entry tab, with two goods picked.
        {"TF_Cgjh_Add",
         [w] {
             w->pageControl->setCurrentIndex(0);
             Comm::argDocKind = QStringLiteral("cgjh");
             TF_Cgjh_Add* picker = F_Cgjh_Add();
             picker->setWindow(w);
             // Price and stock are filled in before FormActivate, so that the picker opens on
             // goods with figures instead of the zero stock inserted at the start.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_jj = g_pjjj, g_kc = 24"));
             picker->FormActivate();
             // Basket lines carry their operator, hence admin in a_name. The second one shows a
             // discount: 12.5 × 6 × 0.9 = 67.5.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, a_name, ts_dj, ts_sl, ts_tax, ts_taxdj, "
                                "ts_dzl, ts_je, ts_zje, "
                                "ts_taxje) VALUES ('10010001', 'admin', 88, 2, 0, 88, 1, 176, 176, 0), "
                                "('10010002', 'admin', 12.5, 6, 0, 12.5, 0.9, 67.5, 67.5, 0)"));
             picker->openBasket();
             return picker;
         },
         false},
        // Its class tab, on the default class chosen at the opening, which holds the goods.
        {"TF_Cgjh_Add_class",
         [] {
             TF_Cgjh_Add* picker = F_Cgjh_Add();
             // The goods get their class before the page is turned to the class tab; the check on
             // goodsModel2 keeps an empty list from passing as a good picture.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET gc_sn = '1000'"));
             picker->cxPage->setCurrentIndex(1);
             EXPECT_GT(picker->goodsModel2()->rowCount(), 0);
             return picker;
         },
         false},
        {"TF_ModiDateJh",
         [w] {
             // The picker is shared between rows, so it is put back on its first tab. argSource
             // gets the value the purchase window passes when its own button opens this dialog.
             F_Cgjh_Add()->cxPage->setCurrentIndex(0);
             F_ModiDateJh()->setSource(w);
             Comm::argSource = QStringLiteral("cgjh");
             return F_ModiDateJh();
         }},
        // The line editor on the entry tab's first line, with its purchase history and two quotes.
        {"TF_Cgjh_Sele",
         [w] {
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_ghsbj (g_sn, gb_bj, ghs_sn, gb_bjrq, u_sn, gb_note) VALUES "
                                "('10010001', 86, '100001', '2024-02-20', '100001', '含运费'), "
                                "('10010001', 84.5, '100001', '2024-03-01', '100001', '')"));
             // Status 1 makes the saved receipt an audited one, so that it can serve as purchase
             // history.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhd SET j_status = 1"));
             w->pageControl->setCurrentIndex(0);
             w->FormActivate();
             Comm::argGhsSn = QStringLiteral("100001");
             F_Cgjh_Sele()->setSource(w);
             Comm::argMode = QStringLiteral("cgjh_add");
             Comm::argGoodsSn = QStringLiteral("10010001");
             Comm::argDocKind = QStringLiteral("cgjh");
             return F_Cgjh_Sele();
         }},
        {"TF_Cgth_Add",
         [r] {
             Comm::csCt = QStringLiteral("0");
             Comm::csKc = QStringLiteral("1");
             r->pageControl->setCurrentIndex(0);
             F_Cgth_Add()->setWindow(r);
             // This row does not activate the picker itself, so supplier and document kind must be
             // in place before it is returned for showing.
             Comm::argGhsSn = QStringLiteral("100001");
             Comm::argDocKind = QStringLiteral("cgth");
             return F_Cgth_Add();
         }},
        {"TF_Cgth_Sele",
         [r] {
             r->pageControl->setCurrentIndex(0);
             F_Cgth_Sele()->setSource(r);
             Comm::argGhsSn = QStringLiteral("100001");
             // Mode and kind have to be written anew, because the purchase rows left cgjh values
             // in the same globals.
             Comm::argMode = QStringLiteral("cgth_add");
             Comm::argGoodsSn = QStringLiteral("10010001");
             Comm::argDocKind = QStringLiteral("cgth");
             return F_Cgth_Sele();
         }},
        // The query filter, then with its class panel dropped, and its supplier picker.
        {"TF_Cgth_Zdth_Search", [] { return F_Cgth_Zdth_Search(); }},
        {"TF_Cgth_Zdth_Search_class",
         [] {
             TF_Cgth_Zdth_Search* f = F_Cgth_Zdth_Search();
             f->FormActivate();
             f->show();
             f->classPanel->drop();
             return f;
         },
         false},
        {"TF_Cgth_Zdth_Search_GhsSele", [] { return F_Cgth_Zdth_Search_GhsSele(); }},
        // The goods receipt: an audited purchase of both goods, 2 of 6 teas received.
        {"TF_Cgrk",
         [] {
             // The head's 578 is 6 × 88 + 4 × 12.5. With jh_rksl 2 for the tea, 4 teas and 4 cups
             // remain to be received.
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, "
                 "j_status, "
                 "j_jsfs, j_kmmc, j_checker, j_chkrq, j_crk) VALUES ('CJ24030110001', '100001', '100001', "
                 "'2024-03-01', 578, 578, '100001', '春茶到货', 'admin', 1, 1, '现金', 'admin', "
                 "'2024-03-01', 0)"));
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_taxdj, jh_rksl, "
                                "jh_qxsl, jh_dzl, a_name) "
                                "VALUES ('CJ24030110001', '10010001', 88, 6, 528, 88, 2, 0, 1, 'admin'), "
                                "('CJ24030110001', '10010002', 12.5, 4, 50, 12.5, 0, 0, 1, 'admin')"));
             // The inserts leave id2 out, and the line editor in the last row looks its source
             // line up by it.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhsp SET id2 = id"));
             TF_Cgrk* g = F_Cgrk();
             g->FormActivate();
             g->sourceTab->enter();
             // The purchase is of 1 March, so the range must begin before it to find it.
             // btn_Zdrk4Click works on the grid's current row, which is why row 0 is chosen first.
             g->sourceTab->from()->setDate(QDate(2024, 1, 1));
             g->sourceTab->search();
             g->sourceTab->grid(0)->setCurrentRow(0);
             g->btn_Zdrk4Click();
             g->skipActivation = QStringLiteral("1");
             return g;
         }},
        {"TF_Cgrk_source",
         [] {
             TF_Cgrk* g = F_Cgrk();
             g->pageControl->setCurrentWidget(g->sourceTab);
             g->sourceTab->from()->setDate(QDate(2024, 1, 1));
             g->sourceTab->search();
             g->skipActivation = QStringLiteral("1");
             return g;
         }},
        {"TF_Cgrk_query",
         [] {
             TF_Cgrk* g = F_Cgrk();
             // rk_zsl 8 is the 4 teas and 4 cups still open in the TF_Cgrk row, and the head takes
             // the number that window holds.
             DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_rkd (gl_djh, rk_rq, rk_zsl, ck_sn, ghs_sn, "
                                             "u_sn, rk_note, a_name, rk_status, "
                                             "rk_checker, rk_chkrq) VALUES (?, '2024-03-05', 8, '100001', "
                                             "'100001', '100001', '春茶到货', "
                                             "'admin', 0, '', '')"),
                              {g->currentDocNo});
             // Auditing through the program instead of inserting status 1 also posts to the
             // purchase, which is why the TF_Cgrk_Add row has to set j_crk and jh_rksl back.
             Comm::AuditFulfilment(Comm::GoodsReceiptKind(), g->currentDocNo);
             g->pageControl->setCurrentWidget(g->queryTab);
             g->queryTab->from()->setDate(QDate(2024, 1, 1));
             g->queryTab->search();
             g->skipActivation = QStringLiteral("1");
             return g;
         }},
        {"TF_Cgrk_query_lines",
         [] {
             // The goods views show the goods filter beside the warehouse box.
             TF_Cgrk* g = F_Cgrk();
             g->pageControl->setCurrentWidget(g->queryTab);
             g->queryTab->from()->setDate(QDate(2024, 1, 1));
             // The view is chosen before the search, so that the search fills it.
             g->queryTab->showView(2);
             g->queryTab->search();
             g->skipActivation = QStringLiteral("1");
             return g;
         }},
        {"TF_Cgrk_Add",
         [] {
             TF_Cgrk* g = F_Cgrk();
             // The receipt before the goods receipt above: 2 of 6 teas in, the cups still out.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_jhd SET j_crk = 0 WHERE j_sn = 'CJ24030110001'"));
             // Otherwise the posting of the audit would leave nothing open for the picker to
             // offer.
             DBO::ExecSqlText(
                 QStringLiteral("UPDATE jxc_jhsp SET jh_rksl = CASE g_sn WHEN '10010001' THEN 2 "
                                "ELSE 0 END WHERE j_sn = 'CJ24030110001'"));
             g->FormActivate();
             g->pageControl->setCurrentIndex(0);
             Comm::argDocKind = QStringLiteral("cgjh");
             F_Cgrk_Add()->setWindow(g);
             return F_Cgrk_Add();
         }},
        {"TF_Cgrk_Sele",
         [] {
             TF_Cgrk* g = F_Cgrk();
             Comm::argDocKind = QStringLiteral("cgjh");
             // The source line is passed by its id2 and not by goods number, since the same goods
             // can stand on several purchase lines.
             F_Cgrk_Sele()->setSource(
                 g, QStringLiteral("cgjh_add"),
                 DBO::QueryValue(QStringLiteral("SELECT id2 FROM jxc_jhsp WHERE g_sn = '10010002'")), 0);
             return F_Cgrk_Sele();
         }},
    };
    // The functions above run only from here, so building the table has no effect on the database.
    TakePictures(pictures);
}

}  // namespace
