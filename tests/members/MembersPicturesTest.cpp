/*
 * Seeds a small set of member data and opens the member windows one after another through a table
 * that pairs a picture name with a function preparing the window. The functions share one database
 * and the same window objects, so later rows build on goods, settings and pages left by earlier
 * ones; moving or removing a row can empty or break those after it. The rows marked false are the
 * ones whose function activates the window itself or moves it to a certain page or state, while
 * the others at most set which record to show.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSession.h"
#include "kit/dialogs/Hycs_Add.h"
#include "kit/doc/QuickPicker.h"
#include "members/Hyfl_Modi.h"
#include "members/Hygl.h"
#include "members/Hygl_Gjcx.h"
#include "members/Hygl_Hk.h"
#include "members/Hygl_Import.h"
#include "members/Hygl_Je.h"
#include "members/Hygl_Jf.h"
#include "members/Hygl_Mobile.h"
#include "members/Hygl_Modi.h"
#include "members/Hygl_Pwd.h"
#include "members/Hygl_Zz.h"
#include "members/Hygl_Zz2.h"
#include "members/Hyksz.h"
#include "members/Hyksz_Add.h"
#include "members/Hyksz_Modi.h"
#include "members/Hyksz_ZpAdd.h"
#include "members/Hyksz_ZpModi.h"
#include "members/Hyxf_Jc.h"
#include "members/Hyxf_pl.h"
#include "members/Hyyh_Modi.h"
#include "members/Hyzs.h"
#include "members/Hyzs_Sele.h"
#include "members/Pfzw.h"
#include "members/Sms.h"
#include "members/Sms_Cs.h"
#include "platform/DataGrid.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The member windows on a few rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new window
// of this folder gets its picture by a row in the table below.
class MembersPicturesTest : public KitFixture {};

// The seed rows before the table serve several windows; data needed from one point on is inserted
// inside the function of the row that needs it first.
TEST_F(MembersPicturesTest, EveryWindowOpens) {
    // The clock stands in the same month as the seeded dates, so windows that show the current
    // month find the rows.
    Comm::Clock::set(QDateTime(QDate(2030, 1, 10), QTime(9, 0)));
    // The two members differ in status, points and balance so that the lists show both cases.
    // 100003 names 100002 in hy_fsn, which gives the tree page a parent with a child.
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, hy_jf, "
        "hy_zjf, "
        "hy_zhje, hy_zje, hy_jrrq, hy_sex, hy_fsn) VALUES "
        "('100002', 'C001', '张三', 'ZS', '13800000001', '100002', '100001', 1, 120, 120, 50, 300, "
        "'2030-01-01', "
        "'男', ''), ('100003', 'C002', '李四', 'LS', '13900000002', '100002', '100001', 0, 30, 30, 0, 80, "
        "'2030-01-05', '女', '100002')");
    exec(
        "INSERT INTO jxc_hyxf (gl_djh, hy_sn, xf_rq, xf_je, xf_yhje, xf_zt, xf_xj) VALUES "
        "('XF1', '100002', '2030-01-05 09:00:00', 100, 10, '储值卡续费', 100)");
    // Mode 100002 is the record that the TF_Hyyh_Modi row opens for editing.
    exec(
        "INSERT INTO jxc_hyyh (hh_sn, hh_name, hh_zl, hh_yh1, hh_yh2, hh_yh3, hh_zlname, hh_note) VALUES "
        "('100002', '消费返现卡', 1, 1, 100, 5, '消费金额转现金', '累计消费 100 元，转换现金 5 元')");
    // This stays the single gift rule of the test: the TF_Hyzs_Sele row at the end looks up its id
    // without a condition.
    exec(
        "INSERT INTO jxc_hyczzs (hs_sn, hs_zsfs, hs_txt, hs_myje, hs_czje, hs_zsje, hs_note) VALUES "
        "('100001', 1, '充值后按月赠送', 10, 200, 30, "
        "'充值200元赠送30元，按月赠送，每月10日自动到账：10元')");
    TF_Hygl* w = F_Hygl();
    // The inserts and window calls inside the lambdas do not run here but when a picture's
    // function is called.
    const std::vector<WindowPicture> pictures = {
        {"TF_Hygl", [w] { return w; }},
        {"TF_Hygl_topups",
         [w] {
             // Activated first, then switched to the page, so the picture shows the page chosen
             // here and not the one the window opens on.
             w->FormActivate();
             w->pageControl->setCurrentIndex(2);
             return w;
         },
         false},
        {"TF_Hygl_tree",
         [w] {
             w->FormActivate();
             w->pageControl->setCurrentIndex(3);
             return w;
         },
         false},
        {"TF_Hygl_Gjcx", [] { return F_Hygl_Gjcx(); }},
        {"TF_Hygl_Modi",
         [] {
             // The serial is written to the window object before it is handed back, and both calls
             // of F_Hygl_Modi() have to yield the same object for that to work. The rows below
             // with hySn, goodsSn or editing follow the same pattern.
             F_Hygl_Modi()->hySn = QStringLiteral("100003");
             return F_Hygl_Modi();
         }},
        {"TF_Hygl_Zz",
         [] {
             F_Hygl_Zz()->hySn = QStringLiteral("100002");
             return F_Hygl_Zz();
         }},
        {"TF_Hygl_Zz2",
         [] {
             F_Hygl_Zz2()->hySn = QStringLiteral("100002");
             return F_Hygl_Zz2();
         }},
        {"TF_Hygl_Zz2_pick",
         [] {
             F_Hygl_Zz2()->FormActivate();
             // The query button brings up the picker, which is what this second picture of the
             // window is for.
             F_Hygl_Zz2()->btnQueryClick();
             return F_Hygl_Zz2();
         },
         false},
        {"TF_Hygl_Hk",
         [] {
             F_Hygl_Hk()->hySn = QStringLiteral("100002");
             return F_Hygl_Hk();
         }},
        {"TF_Hygl_Pwd",
         [] {
             F_Hygl_Pwd()->hySn = QStringLiteral("100002");
             return F_Hygl_Pwd();
         }},
        {"TF_Hygl_Jf",
         [] {
             F_Hygl_Jf()->hySn = QStringLiteral("100002");
             return F_Hygl_Jf();
         }},
        {"TF_Hygl_Je",
         [] {
             F_Hygl_Je()->hySn = QStringLiteral("100002");
             return F_Hygl_Je();
         }},
        {"TF_Hygl_Mobile", [] { return F_Hygl_Mobile(); }},
        {"TF_Hyxf_Jc",
         [] {
             // The goods S01 are inserted once, here; the scratch line of the next row refers to
             // them as well.
             exec(
                 "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_jy) VALUES ('S01', '精致洗车', "
                 "'JZXC', "
                 "'次', 0)");
             // The card line is in place before the window is returned, so the list has something
             // to show when it opens.
             exec(
                 "INSERT INTO jxc_hycs (hy_sn, g_sn, hc_rq, hc_cs, hc_je, hc_note, a_name) VALUES ('100002', "
                 "'S01', '2030-01-02 10:00:00', 8, 200, '年卡', 'admin')");
             F_Hyxf_Jc()->hySn = QStringLiteral("100002");
             return F_Hyxf_Jc();
         }},
        {"TF_Hyxf_Jc_new",
         [] {
             // Activation comes before the insert below, so the scratch line is added to a window
             // that is already set up.
             F_Hyxf_Jc()->FormActivate();
             F_Hyxf_Jc()->pageControl->setCurrentIndex(1);
             exec(
                 "INSERT INTO jxc_hycstmp (g_sn, hc_rq, hc_cs, hc_je, hc_note, hc_sycs, a_name) VALUES "
                 "('S01', "
                 "'2030-01-10 09:00:00', 10, 250, '', 0, 'admin')");
             F_Hyxf_Jc()->btnAdd->setFocus();
             // The line was inserted behind the window's back, so the scratch rows must be loaded
             // again to appear in the grid.
             CountCardScratch::Load(F_Hyxf_Jc()->Q_Hycstmp);
             return F_Hyxf_Jc();
         },
         false},
        {"TF_Hyksz", [] { return F_Hyksz(); }},
        {"TF_Hyksz_points",
         [] {
             // G1 is an ordinary article and G2 already has the special points and gift columns
             // set. The Add dialogs further down therefore open on G1 and the Modi dialogs on G2.
             exec(
                 "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name, color_name, g_jy, g_kc, g_tssp, "
                 "g_tsjf, "
                 "g_iszp, g_zpjf, g_zpck) VALUES ('G1', '可乐', '瓶', '500ml', '红', 0, 12, 0, 0, 0, 0, ''), "
                 "('G2', '雪碧', '瓶', '500ml', '绿', 0, 8, 1, 2, 1, 50, '100001')");
             // A gift handed to member 100002: one G2 for 50 points, the same 50 that G2 carries
             // in g_zpjf.
             exec(
                 "INSERT INTO jxc_hyzp (hy_sn, g_sn, hz_sl, hz_rq, hz_dhjf, a_name) VALUES "
                 "('100002', 'G2', 1, '2030-01-08', 50, 'admin')");
             // Activated after the inserts above, so that the goods and the gift are there when
             // the window loads.
             F_Hyksz()->FormActivate();
             F_Hyksz()->cxPage->setCurrentIndex(1);
             return F_Hyksz();
         },
         false},
        {"TF_Hyksz_gifts",
         [] {
             // No activation here: the page relies on the points row having activated the window
             // and inserted the goods.
             F_Hyksz()->cxPage->setCurrentIndex(2);
             return F_Hyksz();
         },
         false},
        {"TF_Hyksz_query",
         [] {
             F_Hyksz()->FormActivate();
             F_Hyksz()->cxPage->setCurrentIndex(3);
             return F_Hyksz();
         },
         false},
        {"TF_Hyksz_Add",
         [] {
             // G1 comes from the insert in the points row, so this row can't stand before it.
             F_Hyksz_Add()->goodsSn = QStringLiteral("G1");
             return F_Hyksz_Add();
         }},
        {"TF_Hyksz_Modi",
         [] {
             F_Hyksz_Modi()->goodsSn = QStringLiteral("G2");
             return F_Hyksz_Modi();
         }},
        {"TF_Hyksz_ZpAdd",
         [] {
             F_Hyksz_ZpAdd()->goodsSn = QStringLiteral("G1");
             return F_Hyksz_ZpAdd();
         }},
        {"TF_Hyksz_ZpModi",
         [] {
             F_Hyksz_ZpModi()->goodsSn = QStringLiteral("G2");
             return F_Hyksz_ZpModi();
         }},
        {"TF_Hyfl_Add", [] { return F_Hyfl_Add(); }},
        {"TF_Hyfl_Modi",
         [] {
             // Level 100002 is not inserted by this test; it is part of the data the fixture
             // starts with.
             F_Hyfl_Modi()->editing = QStringLiteral("100002");
             return F_Hyfl_Modi();
         }},
        {"TF_Hyyh_Add", [] { return F_Hyyh_Add(); }},
        {"TF_Hyyh_Modi",
         [] {
             F_Hyyh_Modi()->editing = QStringLiteral("100002");
             return F_Hyyh_Modi();
         }},
        {"TF_Hyzs", [] { return F_Hyzs(); }},
        {"TF_Hyxf_pl", [] { return F_Hyxf_pl(); }},
        // One member ticked beside an unticked one.
        {"TF_Hyxf_pl_ticked",
         [] {
             F_Hyxf_pl()->FormActivate();
             // The row is ticked by a direct call, without the mouse click the batch tests use,
             // after activation has filled the grid.
             F_Hyxf_pl()->toggleRow(0);
             return F_Hyxf_pl();
         },
         false},
        {"TF_Sms_Cs", [] { return F_Sms_Cs(); }},
        {"TF_Sms",
         [] {
             // The account goes both into the settings table and into the Comm variables, before
             // the window is activated.
             exec("INSERT INTO jxc_smscs (sms_sign, sms_user, sms_pwd) VALUES ('小店', 'shop01', 'pw')");
             Comm::smsUser = QStringLiteral("shop01");
             Comm::smsPwd = QStringLiteral("pw");
             F_Sms()->FormActivate();
             F_Sms()->btnAddClick();
             // Takes the first member of the picker as recipient, as if chosen by hand.
             F_Sms()->takePicked({0});
             // The picker panel is hidden so that it does not cover the message page; the next row
             // opens it again for its own picture.
             F_Sms()->pnlHy->hide();
             return F_Sms();
         },
         false},
        {"TF_Sms_pick",
         [] {
             F_Sms()->btnAddClick();
             return F_Sms();
         },
         false},
        {"TF_Sms_log",
         [] {
             // A message sent earlier is put straight into the log, so the log page has a row and
             // nothing has to be sent.
             exec(
                 "INSERT INTO jxc_smshy (gl_djh, hy_sn, hy_mobile, sms_rq, sms_note, a_name) VALUES "
                 "('SM30011010001', '100002', '13800000001', '2030-01-10 09:00:00', "
                 "'尊敬的张三您好：您已成功充值100，您的储值卡当前余额为150。【小店】', 'admin')");
             // Activated again, because the log row was inserted after the window was first
             // filled.
             F_Sms()->FormActivate();
             F_Sms()->pageControl->setCurrentIndex(1);
             return F_Sms();
         },
         false},
        {"TF_Pfzw",
         [] {
             // A sale of the member in the month, in its documents and the goods ledger.
             exec("INSERT INTO jxc_goods (g_sn, g_name, dw_name, g_kc) VALUES ('C1', '杯子', '个', 0)");
             // The head of the sale; XS1 links it to the goods line and the ledger row below, and
             // the three must keep the same number.
             exec(
                 "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, ck_sn, ls_xsrq, ls_status) VALUES "
                 "('XS1', '100002', '100001', '2030-01-05 10:00:00', 1)");
             exec(
                 "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, a_name) VALUES "
                 "('XS1', 'C1', 10, 1, 3, 30, 'admin')");
             // The ledger repeats the sale with the flag 'xs' and holds the member's serial in
             // ghs_sn. The figures agree with the document: 3 pieces at 10 with a discount rate of
             // 1 make 30.
             exec(
                 "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, dw_name, gl_dj, gl_dzl, "
                 "gl_sl, gl_zje, ghs_sn, ck_sn) VALUES ('xs', 'XS1', '2030-01-05', 'C1', '杯子', '个', 10, "
                 "1, 3, "
                 "30, '100002', '100001')");
             F_Pfzw()->FormActivate();
             F_Pfzw()->pageGrid(0)->setCurrentRow(1);
             return F_Pfzw();
         },
         false},
        {"TF_Pfzw_journal",
         [] {
             // The journal and ranking pages use the sale inserted in the TF_Pfzw row and the
             // window activated there.
             F_Pfzw()->showPage(1);
             return F_Pfzw();
         },
         false},
        {"TF_Pfzw_ranking",
         [] {
             F_Pfzw()->showPage(3);
             return F_Pfzw();
         },
         false},
        {"TF_Hygl_Import", [] { return F_Hygl_Import(); }},
        {"TF_Hyzs_Sele",
         [] {
             // The mode is a global that the dialog reads, so it is set before the window is
             // returned. This row is the last, so the value left behind reaches no other picture.
             Comm::argMode = QStringLiteral("modi");
             F_Hyzs_Sele()->editing =
                 DBO::QueryValue(QStringLiteral("SELECT id FROM jxc_hyczzs")).toLongLong();
             return F_Hyzs_Sele();
         }},
    };
    // The rows have to be taken in table order, since later ones count on the inserts and window
    // states of earlier ones.
    TakePictures(pictures);
}

}  // namespace
