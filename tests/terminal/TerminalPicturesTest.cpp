/*
 * Seeds one small shop and walks the till's windows through it, one table row per picture. Goods,
 * members, an open sale and a finished sale go into the database first; TakePictures() then gets a
 * name and a function for each row that prepares its window and returns it. Rows share the
 * database, the main window and Comm's argument fields, and several build on what an earlier row
 * left behind, so their order matters. The false at the end of a row goes with windows already
 * activated by till() or by a row's own FormActivate().
 */
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "terminal/Dhzp.h"
#include "terminal/PosKey.h"
#include "terminal/PosMainForm.h"
#include "terminal/Posxs_Ck.h"
#include "terminal/Posxs_Dyxp.h"
#include "terminal/Posxs_Fk.h"
#include "terminal/Posxs_Hb.h"
#include "terminal/Posxs_Jg.h"
#include "terminal/Posxs_Kx.h"
#include "terminal/Posxs_Login.h"
#include "terminal/Posxs_Rk.h"
#include "terminal/Posxs_Syymx.h"
#include "terminal/Posxs_Th.h"
#include "terminal/Posxs_Thje.h"
#include "tests/support/WindowPictures.h"
#include "tests/terminal/TerminalFixture.h"

namespace {

// The till's windows on a small sale; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new window
// of the till gets its picture by a row in the table below.
class TerminalPicturesTest : public TerminalFixture {};

TEST_F(TerminalPicturesTest, EveryWindowOpens) {
    addGoods();
    // Both goods have 茶 in their names, which gives the filter in the goods picture two
    // candidates.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name, color_name, g_sccs, g_sj) VALUES "
        "('100002', '玻璃茶杯', '个', '350毫升', '透明', '东城玻璃厂', 6)");
    exec("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) VALUES ('100002', '100001', 40, 40, 3)");
    exec("UPDATE jxc_company SET c_jc = '东城店'");
    // Both mobile numbers begin with 139, the text typed for the member picture; card 8801 is used
    // again by TF_Dhzp.
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_tele, hy_mobile, hy_address, hl_sn, hh_sn, "
        "hy_status) "
        "VALUES ('100011', '8801', '张三', '010-6651234', '13900001111', '东城区花园路12号', '100001', "
        "'100001', 1), "
        "('100012', '8802', '李四', '', '13900002222', '东城区花园路15号', '100001', '100001', 1)");
    // The window comes first because the sale lines below are filed under its currentSaleNo.
    TF_PosMainForm* w = till();
    addLine(w, 2, 12.5);
    // A gift keeps its price of 6 but has a line amount of 0, so the open sale comes to 2 x 12.5 =
    // 25.
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_dhdj, a_name, t_zp) "
        "VALUES (?, '100002', 6, 1, 0, 1, 0, 'admin', '(赠品)')",
        {w->currentSaleNo});
    // The lines went straight into the table behind the window's back, so its totals have to be
    // refreshed by hand.
    w->updateBottomHjje();
    // An earlier sale of the day for the reprint and the cashier's detail.
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_dhdj, a_name, t_zp) "
        "VALUES ('XS24032000001', '100001', 12.5, 3, 37.5, 1, 12.5, 'admin', '')");
    // Header for the line above, 3 x 12.5 = 37.5, timed before the fixture's clock of 10:00 on the
    // same day. The return windows further down use this sale too.
    exec(
        "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, a_name, ls_zt, ls_status) "
        "VALUES ('XS24032000001', '100001', '100001', '2024-03-20 09:12:30', 37.5, 37.5, 'admin', 'pos', 1)");
    TakePictures({
        {"TF_PosMainForm", [w] { return w; }, false},
        {"TF_PosMainForm_goods",
         [w] {
             w->setFilterGoods(QStringLiteral("茶"));
             return w;
         },
         false},
        {"TF_PosMainForm_line",
         [w] {
             // Clears away the goods list left open by the previous row; the member row likewise
             // closes what posYxsp() opened.
             w->RzPanel_Goods->hide();
             w->posYxsp(QStringLiteral("2"));
             return w;
         },
         false},
        {"TF_PosMainForm_member",
         [w] {
             w->closeYxsp();
             w->hy_bh->setText(QStringLiteral("139"));
             w->getHyGrid();
             return w;
         },
         false},
        {"TF_PosKey", [] { return F_PosKey(); }},
        {"TF_Dhzp",
         [] {
             // Done here and not in the seed data, so the main window's pictures are taken before
             // goods 100002 gets these gift values. The addGoods() below belongs to the dialog,
             // not to the fixture.
             exec("UPDATE jxc_goods SET g_iszp = 1, g_zpjf = 10 WHERE g_sn = '100002'");
             TF_Dhzp* d = F_Dhzp();
             d->FormActivate();
             d->thybh->setText(QStringLiteral("8801"));
             d->tzpbh->setText(QStringLiteral("100002"));
             d->addGoods();
             return d;
         },
         false},
        {"TF_Posxs_Kx", [] { return F_Posxs_Kx(); }},
        {"TF_Posxs_Login",
         [] {
             // The title is set through one call and the window returned by another, which relies
             // on F_Posxs_Login() giving the same instance both times.
             F_Posxs_Login()->setWindowTitle(QStringLiteral("入款-柜长授权"));
             return F_Posxs_Login();
         }},
        {"TF_Posxs_Rk", [] { return F_Posxs_Rk(); }},
        {"TF_Posxs_Ck", [] { return F_Posxs_Ck(); }},
        {"TF_Posxs_Fk",
         [w] {
             // This window takes its input from Comm's shared fields, with argMode carrying the
             // sale number, so they are filled before it is fetched.
             Comm::argMode = w->currentSaleNo;
             Comm::argCaller = QStringLiteral("100001");
             Comm::argDocKind = QStringLiteral("50");
             Comm::argExtra = QStringLiteral("1");
             return F_Posxs_Fk();
         }},
        {"TF_Posxs_Dyxp", [] { return F_Posxs_Dyxp(); }},
        {"TF_Posxs_Syymx", [] { return F_Posxs_Syymx(); }},
        {"TF_Posxs_Th",
         [] {
             TF_Posxs_Th* th = F_Posxs_Th();
             th->FormActivate();
             th->txsdh->setText(QStringLiteral("XS24032000001"));
             th->setPosxsd();
             return th;
         },
         false},
        {"TF_Posxs_Th_quantity",
         [] {
             // Continues from the row above: the sale must already be loaded in this same window.
             F_Posxs_Th()->btnSlClick();
             return F_Posxs_Th();
         },
         false},
        {"TF_Posxs_Thje",
         [] {
             // Refunds the whole of the earlier sale, 37.5.
             F_Posxs_Thje()->setRefund(37.5, 37.5);
             return F_Posxs_Thje();
         }},
        {"TF_Posxs_Hb",
         [] {
             exec(
                 "INSERT INTO jxc_crk (gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name, a_name2) VALUES "
                 "('RK24032010001', '2024-03-20 08:30:00', 'r', 200, '', 'admin', '')");
             // A start of 08:00 puts both the 08:30 entry and the 09:12:30 sale inside the shift.
             F_Posxs_Hb()->setShiftStart(QStringLiteral("2024-03-20 08:00:00"));
             return F_Posxs_Hb();
         }},
        {"TF_Posxs_Hb_history",
         [] {
             // A closed shift of the day before that balances: 1630.5 + 200 + 300 = 2130.5, equal
             // to the counted jb_sjje. It is inserted before FormActivate() so that it is there
             // when the window loads.
             exec(
                 "INSERT INTO jxc_poshb (jb_begintime, jb_endtime, a_name, jb_xjje, jb_xsje, jb_rkje, "
                 "jb_xfje, "
                 "jb_yjje, jb_sjje, jb_note) VALUES ('2024-03-19 08:00:00', '2024-03-19 20:00:00', 'admin', "
                 "1280.5, 1630.5, 200, 300, 2130.5, 2130.5, '')");
             TF_Posxs_Hb* d = F_Posxs_Hb();
             d->FormActivate();
             d->cxPage->setCurrentIndex(1);
             return d;
         },
         false},
        {"TF_Posxs_Jg",
         [] {
             // A sale with nothing paid yet, kept in the jxc_posxsd tables apart from the finished
             // one. Its 31 is the sum of the two lines below, 25 + 6.
             exec(
                 "INSERT INTO jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_yfje, pos_sfje, pos_note, a_name) "
                 "VALUES "
                 "('XS24032000002', '100011', '2024-03-20', 31, 0, 'gd', 'admin')");
             exec(
                 "INSERT INTO jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, t_zp, a_name) "
                 "VALUES "
                 "('XS24032000002', '100001', 12.5, 2, 25, 1, '', 'admin'), "
                 "('XS24032000002', '100002', 6, 1, 6, 1, '', 'admin')");
             return F_Posxs_Jg();
         }},
    });
}

}  // namespace
