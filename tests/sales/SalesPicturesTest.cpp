/*
 * Fills a test database with a small shop and brings the sales, customer return, collection and
 * goods issue windows, with their dialogs, one after another into a state worth a picture. The
 * test first sets the global settings and the common rows, then builds a table that pairs a
 * picture name with a function which prepares a window and returns it, and finally hands the table
 * to TakePictures. The functions share the database, the Comm arguments and the windows
 * themselves. Later functions build on rows and window states that earlier ones left, so the order
 * of the table matters.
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
#include "kit/SqlRowModel.h"
#include "kit/doc/AuditedQueryTab.h"
#include "sales/Spck.h"
#include "sales/Spck_Add.h"
#include "sales/Spxs.h"
#include "sales/Spxs_Check.h"
#include "sales/Xsth.h"
#include "sales/XsthSele.h"
#include "sales/Xsth_Add.h"
#include "sales/Xsth_Check.h"
#include "sales/Xsth_Search.h"
#include "sales/Xsth_Search_KhSele.h"
#include "sales/Yskgl_Sk.h"
#include "tests/support/DbFixture.h"
#include "tests/support/UiScript.h"
#include "tests/support/WindowPictures.h"

namespace {

// The sales windows on a few rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new window of
// this folder gets its picture by a row in the table below.
class SalesPicturesTest : public DbFixture {};

// Makes no assertion of its own: what is checked about a window beyond its preparation rests with
// TakePictures.
TEST_F(SalesPicturesTest, EveryWindowOpens) {
    logIn();
    // The rights and settings are global and are set before the first window is fetched, so the
    // windows meet them from the start.
    Comm::canSeeCost = true;
    Comm::canSeeSalePrice = true;
    Comm::csYsdh = QStringLiteral("1");
    Comm::csKp = QStringLiteral("1");
    Comm::csHs = QStringLiteral("1");
    Comm::csJhzk = QStringLiteral("1");
    Comm::csLsj = QStringLiteral("1");
    Comm::csSpck = QStringLiteral("1");
    Comm::csXjyh = QStringLiteral("1");
    Comm::csKc = QStringLiteral("1");
    Comm::csPossk = QStringLiteral("1");
    Comm::csXsje = QStringLiteral("0");
    Comm::csXt = QStringLiteral("0");
    // The barcodes 6901 and 6902 are the ones scanned on the entry tab below, and the second goods
    // carries the 0.9 discount that the return and basket lines repeat.
    DBO::ExecSqlText(QStringLiteral(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sptm, g_pjjj, g_sj, "
        "g_dzll, "
        "g_lsj, g_kc, g_cgpl, g_xspl, g_jy) VALUES "
        "('10010001', '青禾龙井茶礼盒装', 'QHLJ', '盒', '250克', '绿', '6901', 88, 128, 1, 158, 20, 0, 0, "
        "0), "
        "('10010002', '白瓷茶杯', 'BCCB', '个', '大号', '白', '6902', 12.5, 20, 0.9, 25, 40, 0, 0, 0)"));
    // Quantities and costs repeat those of the goods rows: 20 at 88 and 40 at 12.5. The quantities
    // also have to cover the whole issue taken over further down.
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) VALUES (20, 88, "
                       "20, 0, '10010001', "
                       "'100001'), (40, 12.5, 40, 0, '10010002', '100001')"));
    // Member 200001 owns the sales, return and quote of the first windows; 200002 is kept for the
    // sale that the goods issue takes over.
    DBO::ExecSqlText(QStringLiteral(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn, hy_status, hy_jf, hy_zjf, "
        "hy_zhje, "
        "hy_ye, hy_zje, hy_sj, hy_mobile, hy_dqrq) VALUES ('200001', 'K0001', '张三', 'ZS', '100002', "
        "'100001', 1, "
        "120, 120, 300, 0, 1680, 0, '13800138000', ''), ('200002', 'K0002', '李四茶庄', 'LSCZ', '100002', "
        "'100001', 1, 0, 0, 0, 0, 0, 0, '', '')"));
    // The functions capture these pointers by value, so the rows of one window work on the same
    // instance and find the tab, lines and document number the row before left.
    TF_Spxs* w = F_Spxs();
    TF_Xsth* r = F_Xsth();
    TF_Xsth_Check* rc = new TF_Xsth_Check(r);
    // Building the table runs none of the functions. A row that inserts data must stay above the
    // rows that use it, and a new row has to allow for the state left by those before it.
    const std::vector<WindowPicture> pictures = {
        {"TF_Spxs_empty", [w] { return w; }},
        // Three scans on the entry tab.
        {"TF_Spxs",
         [w] {
             w->FormActivate();
             // Sets the field and calls its key handler directly, so no real key events or focus
             // are needed. The first code comes twice, the second once.
             for (const char* code : {"6901", "6901", "6902"}) {
                 w->tSptm->setText(QString::fromLatin1(code));
                 w->tSptmKeyDown();
             }
             w->flushLines();
             return w;
         }},
        // The member panel opened by the "…" beside the customer field.
        {"TF_Spxs_party",
         [w] {
             w->show();
             w->btnSeleGhs->click();
             w->skipActivation = QStringLiteral("1");  // keep the panel open
             return w;
         }},
        // The pending tab with a saved sale.
        {"TF_Spxs_pending",
         [w] {
             // Status 0 makes the sale pending. The amounts are literals, not worked out from the
             // scanned lines: 292 due and 250 paid leave 42 open.
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, "
                 "u_sn, "
                 "ls_note, a_name, gl_djh2, ls_status, ls_jsfs, ls_kmmc, ls_crk, ls_zt, ls_dhbz) VALUES "
                 "('XS24030510007', "
                 "'200001', '200001', '100001', '2024-03-05', 292, 250, 0, '100001', '三月批发', 'admin', "
                 "'S-001', 0, 1, '现金', 0, 'pf', 0)"));
             // Moves the scanned lines to the saved sale. There is no WHERE because the table
             // holds no other sale's lines yet; run after the rows that insert further sales, it
             // would take their lines too.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_lsxssp SET gl_djh = 'XS24030510007'"));
             w->pageControl->setCurrentIndex(1);
             w->show();
             w->btnSearch2Click();
             // Set after show(), so it acts on the next showing and not on the one above.
             w->skipActivation = QStringLiteral("1");  // keep the pending tab in front
             return w;
         }},
        {"TF_Spxs_Check",
         [w] {
             F_Spxs_Check()->setSource(w);
             return F_Spxs_Check();
         }},
        // The customer return with two lines a member brought back.
        {"TF_Xsth",
         [r] {
             r->FormActivate();
             // Filed under the window's working number, so the entry tab takes them as its own.
             // Amounts are price times quantity times discount: 128 × 2 × 1 = 256 and 20 × 3 × 0.9
             // = 54, with costs 88 × 2 = 176 and 12.5 × 3 = 37.5.
             DBO::ExecSqlText(
                 QStringLiteral(
                     "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_je, th_tax, "
                     "th_taxdj, th_taxje, th_zje, th_lsj, th_cbj, th_zcb, th_bz, a_name) VALUES "
                     "(?, '10010001', 128, 2, 1, 256, 0, 128, 0, 256, 158, 88, 176, '包装破损', ?), "
                     "(?, '10010002', 20, 3, 0.9, 54, 0, 20, 0, 54, 25, 12.5, 37.5, '', ?)"),
                 {r->currentDocNo, Comm::adminName, r->currentDocNo, Comm::adminName});
             // The lines came in by SQL, past the window, so the grid and the totals have to be
             // refreshed by hand.
             r->openGridViewData(r->currentDocNo);
             r->updateBottomJe();
             r->skipActivation = QStringLiteral("1");  // showing keeps the totals
             return r;
         }},
        // Its pending tab with the return saved.
        {"TF_Xsth_pending",
         [r] {
             // A return carries negative amounts: the two lines of 256 and 54 give -310, of which
             // -300 is settled.
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_xsthd (gl_djh, kh_sn, hy_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, "
                 "th_note, a_name, th_status, th_jsfs, th_kmmc, th_zt) VALUES ('XT24030510001', '200001', "
                 "'200001', '100001', '2024-03-05', -310, -300, '100001', '退回破损', 'admin', 0, 1, "
                 "'现金', 'pf')"));
             // Without a WHERE this moves the two lines above from the working number to the saved
             // return.
             DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xsthsp SET gl_djh = 'XT24030510001'"));
             r->pageControl->setCurrentIndex(1);
             r->show();
             r->btnSearch2Click();
             r->skipActivation = QStringLiteral("1");  // keep the pending tab in front
             return r;
         }},
        {"TF_Xsth_Check",
         [r, rc] {
             rc->setSource(r);
             return rc;
         }},
        // The return picker over the entry tab, with two goods picked.
        {"TF_Xsth_Add",
         [r] {
             // The row for the pending tab left the window on page 1.
             r->pageControl->setCurrentIndex(0);
             Comm::argDocKind = QStringLiteral("xsth");
             TF_Xsth_Add* picker = F_Xsth_Add();
             picker->setWindow(r);
             picker->FormActivate();
             // The basket is kept per operator in a_name, so the rows must bear the name of the
             // one logged in. openBasket() then loads them: 128 × 1 = 128 and 20 × 2 × 0.9 = 36.
             DBO::ExecSqlText(
                 QStringLiteral(
                     "INSERT INTO jxc_tempspxf (g_sn, a_name, ts_dj, ts_sl, ts_tax, ts_taxdj, ts_dzl, "
                     "ts_je, ts_zje, ts_taxje) VALUES ('10010001', ?, 128, 1, 0, 128, 1, 128, 128, 0), "
                     "('10010002', ?, 20, 2, 0, 20, 0.9, 36, 36, 0)"),
                 {Comm::adminName, Comm::adminName});
             picker->openBasket();
             return picker;
         },
         false},
        // The return line editor on a working line, over the member's purchases of the goods and its quotes.
        {"TF_Xsth_Sele",
         [r] {
             // An audited sale (status 1) of 4 × 128 = 512. The collection window below uses it as
             // well.
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, ls_hkje, "
                 "u_sn, ls_note, a_name, ls_status, ls_jsfs, ls_kmmc, ls_zt) VALUES ('XS24030110003', "
                 "'200001', '200001', '100001', '2024-03-01', 512, 400, 50, '100001', '', 'admin', 1, 1, "
                 "'现金', 'pf')"));
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_dzl, ls_zje, ls_je, ls_tax, "
                 "ls_taxdj, ls_taxje, a_name) VALUES ('XS24030110003', '10010001', 128, 4, 1, 512, 512, 0, "
                 "128, 0, 'admin')"));
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_khbj (g_sn, kb_bj, kh_sn, kb_bjrq, u_sn, kb_note) VALUES ('10010001', 120, "
                 "'200001', '2024-02-20', '100001', '老客户价')"));
             // Must be the member of the sale and the quote above, or the editor would have no
             // history to show.
             Comm::argKhSn = QStringLiteral("200001");
             UiScript ui;
             // showFor() opens the editor modally; the handler answers at once with 0 so that the
             // call returns. The script has to live across that call and ends with this function,
             // before the picture is taken.
             ui.modal(QStringLiteral("F_Xsth_Sele"), [](QDialog&) { return 0; });
             F_Xsth_Sele()->showFor(*r, QStringLiteral("xsth_add"), QStringLiteral("10010001"),
                                    QStringLiteral("xsth"), 0);
             return F_Xsth_Sele();
         },
         false},
        // Collecting on the audited sale: receivable 512, received 400, collected 50.
        {"TF_Yskgl_Sk",
         [] {
             // Despite its name the argument carries a sale number here. Of that sale 512 - 400 -
             // 50 = 62 is still to be collected.
             Comm::argGoodsSn = QStringLiteral("XS24030110003");
             return F_Yskgl_Sk();
         }},
        // The query filter and its picker of the members the documents name.
        {"TF_Xsth_Search", [] { return F_Xsth_Search(); }},
        {"TF_Xsth_Search_KhSele", [] { return F_Xsth_Search_KhSele(); }},
        // The goods issue taking over a member's sale with 2 of 6 issued, then its other tabs.
        {"TF_Spck",
         [] {
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, "
                 "ls_note, "
                 "a_name, ls_status, ls_jsfs, ls_kmmc, ls_crk, ls_checker, ls_chkrq, ls_zt) VALUES "
                 "('XS24030210005', '200002', '200002', '100001', '2024-03-02', 908, 500, '100001', "
                 "'明早送到茶庄', 'admin', 1, 1, '现金', 0, 'admin', '2024-03-02', 'pf')"));
             // Leaves 6 - 2 = 4 and 7 - 0 = 7 to issue, and 768 + 140 makes the 908 of the header.
             DBO::ExecSqlText(QStringLiteral(
                 "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_cksl, ls_qxsl, ls_dzl, ls_zje, "
                 "ls_je, "
                 "ls_tax, ls_taxdj, ls_taxje, ls_cbj, a_name) VALUES ('XS24030210005', '10010001', 128, 6, "
                 "2, 0, "
                 "1, 768, 768, 0, 128, 0, 88, 'admin'), ('XS24030210005', '10010002', 20, 7, 0, 0, 1, 140, "
                 "140, 0, 20, 0, 12.5, 'admin')"));
             // Issue lines point to their sales line through id2, which the inserts above leave
             // unset.
             DBO::ExecSqlText(
                 QStringLiteral("UPDATE jxc_lsxssp SET id2 = id WHERE gl_djh = 'XS24030210005'"));
             TF_Spck* g = F_Spck();
             g->FormActivate();
             g->sourceTab->enter();
             // The start date must not lie after 2024-03-02, the date of the sale, or the search
             // would not list it.
             g->sourceTab->from()->setDate(QDate(2024, 1, 1));
             g->sourceTab->search();
             // Found by number, since the list can hold other audited sales and its order is not
             // fixed here.
             g->sourceTab->grid(0)->setCurrentRow(
                 g->sourceTab->model(0)->findRow(QStringLiteral("gl_djh"), QStringLiteral("XS24030210005")));
             // Takes over the current row. The stock of 20 and 40 covers the rests of 4 and 7, so
             // no shortage question comes up that would need an answer.
             g->btn_Zdrk4Click();
             g->skipActivation = QStringLiteral("1");
             return g;
         }},
        {"TF_Spck_source",
         [] {
             TF_Spck* g = F_Spck();
             g->pageControl->setCurrentWidget(g->sourceTab);
             g->sourceTab->from()->setDate(QDate(2024, 1, 1));
             g->sourceTab->search();
             g->skipActivation = QStringLiteral("1");
             return g;
         }},
        {"TF_Spck_query",
         [] {
             TF_Spck* g = F_Spck();
             // The header for the lines taken over in the TF_Spck row, under the same working
             // number; 11 is their total, 4 + 7.
             DBO::ExecSqlText(
                 QStringLiteral("INSERT INTO jxc_ckd (gl_djh, ck_rq, ck_zsl, ck_sn, kh_sn, u_sn, "
                                "ck_note, a_name, ck_status, ck_checker, ck_chkrq) VALUES (?, "
                                "'2024-03-05', 11, '100001', '', '100001', '明早送到茶庄', "
                                "'admin', 0, '', '')"),
                 {g->currentDocNo});
             // The query tab lists audited issues, so the pending header is audited before the
             // search.
             Comm::AuditFulfilment(Comm::GoodsIssueKind(), g->currentDocNo);
             g->pageControl->setCurrentWidget(g->queryTab);
             g->queryTab->from()->setDate(QDate(2024, 1, 1));
             g->queryTab->search();
             g->skipActivation = QStringLiteral("1");
             return g;
         }},
        {"TF_Spck_Add",
         [] {
             TF_Spck* g = F_Spck();
             // The audit above completed the sale. Clearing ls_crk and setting the issued quantity
             // back opens it again, so that the picker has its lines to offer.
             DBO::ExecSqlText(
                 QStringLiteral("UPDATE jxc_lsxsd SET ls_crk = 0 WHERE gl_djh = 'XS24030210005'"));
             // Applies to both lines, so the rests are now 6 - 2 = 4 and 7 - 2 = 5.
             DBO::ExecSqlText(
                 QStringLiteral("UPDATE jxc_lsxssp SET ls_cksl = 2 WHERE gl_djh = 'XS24030210005'"));
             g->FormActivate();
             g->pageControl->setCurrentIndex(0);
             Comm::argDocKind = QStringLiteral("spck");
             F_Spck_Add()->setWindow(g);
             return F_Spck_Add();
         }},
        {"TF_Spck_Sele",
         [] {
             TF_Spck* g = F_Spck();
             Comm::argDocKind = QStringLiteral("spck");
             // The id is given by the database, so it is looked up by sale and goods. This relies
             // on id2 having been filled in the TF_Spck row.
             F_Spck_Sele()->setSource(
                 g, QStringLiteral("spck_add"),
                 DBO::QueryValue(QStringLiteral(
                     "SELECT id2 FROM jxc_lsxssp WHERE gl_djh = 'XS24030210005' AND g_sn = '10010001'")),
                 0);
             return F_Spck_Sele();
         }},
    };
    // Only here do the functions run, and with them their inserts and updates.
    TakePictures(pictures);
}

}  // namespace
