/*
 * Builds a list of named window pictures, each with a function that brings its window into the
 * state to show, and hands the list to TakePictures(). The functions run when they are called, not
 * when the list is built, so the inserts and updates made in the test body are in place before the
 * first window opens. They share one database, the Comm::arg globals and several windows, and
 * later entries use what earlier ones leave behind, so the list order matters.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <memory>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "frontdesk/Posxs_Crk.h"
#include "frontdesk/Posxs_Crk_Add.h"
#include "frontdesk/Posxs_Hy.h"
#include "frontdesk/Posxs_Lsz.h"
#include "frontdesk/Posxs_Ph.h"
#include "frontdesk/Posxs_Sytj.h"
#include "frontdesk/Posxs_Tc.h"
#include "frontdesk/Posxs_Tj.h"
#include "frontdesk/Qtxs.h"
#include "frontdesk/Qtxs_Add.h"
#include "frontdesk/Qtxs_Add2.h"
#include "frontdesk/Qtxs_Fk.h"
#include "frontdesk/Qtxs_Jc.h"
#include "frontdesk/Qtxs_Line.h"
#include "frontdesk/Qtxs_Th.h"
#include "frontdesk/Qtxs_Th_Add.h"
#include "frontdesk/Qtxs_ZpAdd.h"
#include "frontdesk/Qtxs_ZpModi.h"
#include "frontdesk/Qtxs_ZpSele.h"
#include "kit/SqlRowModel.h"
#include "platform/NumberEdit.h"
#include "tests/frontdesk/PosFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The terminal reports on the fixture's sales; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png.
class FrontdeskPicturesTest : public PosFixture {};

TEST_F(FrontdeskPicturesTest, EveryWindowOpens) {
    exec(
        "INSERT INTO jxc_crk (gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name, a_name2) VALUES "
        "('RK24032010001', '2024-03-20 08:00:00', 'r', 200, '', '小李', ''), "
        "('CK24032010001', '2024-03-20', 'c', 50, '', '小李子', 'admin')");
    // This user needs sales of his own: the fixture books its ledger rows to 默认员工, and the update
    // below moves the two rows of XS1, G1 and G3, to 张三.
    exec(
        "INSERT INTO jxc_user (u_sn, u_name, u_tcfs, u_tc, u_zdlr, u_xs, u_jy) VALUES "
        "('100002', '张三', 1, 5, 0, 1, 0)");
    exec("UPDATE jxc_goodslist SET u_name = '张三', gl_cbj = 20, gl_dzl = 1 WHERE gl_djh = 'XS1'");
    // The fixture inserts its two members without these columns, so they are filled here for the
    // member windows.
    exec(
        "UPDATE jxc_hyxx SET hy_status = 1, hy_jrrq = '2023-05-01', hy_tele = '0571-88886666', hy_address = "
        "'杭州市西湖区文三路1号', hy_jf = 320, hy_zje = 1280 WHERE hy_sn IN ('200001', '200002')");
    exec("UPDATE jxc_lsxsd SET pos_xfcs = 0, ls_note = '老顾客' WHERE gl_djh = 'XS3'");
    // Taken once, because the six ranking pictures at the end of the list all show this one
    // window.
    TF_Posxs_Ph* ph = F_Posxs_Ph();
    // The entries that call FormActivate() themselves pass false as the third value, and so do
    // those that only turn a page of a window an earlier entry has opened. A new entry of either
    // kind should follow them.
    std::vector<WindowPicture> pictures = {
        {"TF_Posxs_Lsz", [] { return F_Posxs_Lsz(); }},
        {"TF_Posxs_Tj", [] { return F_Posxs_Tj(); }},
        // Opened on 龙井 over the statistics' period, as "查看明细" opens it.
        {"TF_Posxs_Tjmx",
         [] {
             Comm::argGoodsSn = QStringLiteral("G1");
             // F_Posxs_Tjmx() is called twice and has to give the same window both times, or the
             // period and title set here would not be in the picture. G1 in the global above is
             // the fixture's 龙井, so number and title agree.
             F_Posxs_Tjmx()->setSource(QDate(2024, 3, 1), QDate(2024, 3, 20), QStringLiteral("龙井"));
             return F_Posxs_Tjmx();
         }},
        {"TF_Posxs_Hy", [] { return F_Posxs_Hy(); }},
        {"TF_Posxs_Hy_goods",
         [] {
             F_Posxs_Hy()->pageTabs()->setCurrentIndex(1);
             return F_Posxs_Hy();
         },
         false},
        {"TF_Posxs_Sytj", [] { return F_Posxs_Sytj(); }},
        {"TF_Posxs_Sytj_totals",
         [] {
             F_Posxs_Sytj()->showPage(1);
             return F_Posxs_Sytj();
         },
         false},
        {"TF_Posxs_Crk", [] { return F_Posxs_Crk(); }},
        {"TF_Posxs_Crk_Add",
         [] {
             // The same mark as crk_flag of the CK row inserted at the start of the test; the RK
             // row has r.
             Comm::argDocKind = QStringLiteral("c");
             return F_Posxs_Crk_Add();
         }},
        {"TF_Posxs_Tc", [] { return F_Posxs_Tc(); }},
        {"TF_Qtxs",
         [] {
             TF_Qtxs* w = F_Qtxs();
             w->FormActivate();
             w->tbh->setText(QStringLiteral("VIP01"));
             w->btnQueryClick();
             return w;
         },
         false},
        {"TF_Qtxs_ZpAdd",
         [] {
             // ZP1 does not exist until this entry runs. The ZpSele and ZpModi entries below ask
             // for it by number and need this one to have run first. Its g_kc of 12 agrees with
             // the stock row that follows.
             exec(
                 "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_kc, g_iszp, "
                 "g_zpjf, "
                 "g_zpck, g_jy) VALUES ('ZP1', '保温杯', 'BWB', '个', '350ml', '白', 12, 1, 80, '100001', "
                 "0)");
             exec(
                 "INSERT INTO jxc_kcsp (ck_sn, g_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES "
                 "('100001', 'ZP1', 12, 12, 4, 0)");
             // The member's hy_sn is looked up by card number, so a wrong card number would insert
             // nothing and raise no error. The date comes from the fixed clock, which keeps the
             // picture the same on whatever day the test runs.
             exec(
                 "INSERT INTO jxc_hyzp (hy_sn, g_sn, hz_sl, hz_rq, hz_dhjf, a_name) SELECT hy_sn, 'ZP1', 1, "
                 "?, 80, "
                 "'admin' FROM jxc_hyxx WHERE hy_bh = 'VIP01'",
                 {Comm::Clock::todayText()});
             // argMode carries the warehouse number here but the member number 200001 for
             // TF_Qtxs_Jc, so an entry cannot rely on the value left by another.
             Comm::argMode = QStringLiteral("100001");
             return F_Qtxs_ZpAdd();
         }},
        {"TF_Qtxs_ZpSele",
         [] {
             Comm::argGoodsSn = QStringLiteral("ZP1");
             return F_Qtxs_ZpSele();
         }},
        {"TF_Qtxs_ZpModi",
         [] {
             Comm::argGoodsSn = QStringLiteral("ZP1");
             Comm::argResult = QStringLiteral("2");
             return F_Qtxs_ZpModi();
         }},
        {"TF_Qtxs_gifts",
         [] {
             TF_Qtxs* w = F_Qtxs();
             w->FormActivate();
             w->tbh->setText(QStringLiteral("VIP01"));
             w->btnQueryClick();
             // The page is turned last, after the query has been run for VIP01, the member given a
             // ZP1 row by the TF_Qtxs_ZpAdd entry.
             w->cxPage->setCurrentIndex(1);
             return w;
         },
         false},
        {"TF_Qtxs_Jc",
         [] {
             exec(
                 "INSERT INTO jxc_hycs (hy_sn, g_sn, hc_rq, hc_cs, hc_sycs, hc_sele, hc_je, hc_note, a_name) "
                 "VALUES ('200001', 'G1', '2024-03-01 09:00:00', 10, 2, 1, 100, '洗车十次', 'admin'), "
                 "('200001', 'G2', '2024-03-01 09:00:00', 5, 0, 0, 60, '', 'admin')");
             Comm::argMode = QStringLiteral("200001");
             return F_Qtxs_Jc();
         }},
        {"TF_Qtxs_list",
         [] {
             TF_Qtxs* w = F_Qtxs();
             w->FormActivate();
             // Both fixture members have mobile numbers starting with 139, so the text does not
             // single out one of them as VIP01 does.
             w->tbh->setText(QStringLiteral("139"));
             w->btnHyListClick();
             return w;
         },
         false},
    };
    // The counter's sale of member 200001 with two lines, its picker, line dialogs and payment.
    exec(
        "UPDATE jxc_goods SET g_jy = 0, g_sj = 30, g_jj = 10, g_lsj = 35, color_name = '绿', g_xspl = 3 "
        "WHERE g_sn = "
        "'G1'");
    exec("UPDATE jxc_goods SET g_jy = 0, g_sj = 20, g_jj = 8, g_lsj = 22 WHERE g_sn = 'G2'");
    // PosFixture writes no stock rows and no prices for its goods. The 24 of G1 is the figure
    // handed to TF_Qtxs_Sele further down, so the two must change together.
    exec(
        "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) VALUES ('G1', '100001', 24, 24, 12), "
        "('G2', '100001', 6, 6, 9)");
    exec("UPDATE jxc_posprint SET pp_zjdy = 1, pp_fs = '1'");
    // Each total is price times quantity times rate: 30 * 2 * 0.95 = 57 and 20 * 1 * 0.95 = 19.
    // Together they make the 76 that TF_Qtxs_Fk is given to pay.
    exec(
        "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zhdj, ts_zje, ts_je, a_name, hy_sn, t_zp) "
        "VALUES ('G1', 30, 2, 0.95, 28.5, 57, 57, 'admin', '200001', ''), "
        "('G2', 20, 1, 0.95, 19, 19, 19, 'admin', '200001', '')");
    const QString basket = QStringLiteral("SELECT * FROM jxc_tempspxf");
    // Read before any window opens, so the two lines can be written again for the sale and later
    // for the return.
    const DBO::Rows kept = DBO::OpenSelectSql(basket);
    auto sale = std::make_unique<TF_Qtxs_Add>();
    // Holds its own copy of the rows and only inserts. Lines still in the table would show twice,
    // so it must be called when the basket no longer holds them.
    const auto refill = [kept] {
        for (int r = 0; r < kept.count(); ++r)
            DBO::ExecSqlText(
                "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zhdj, ts_zje, ts_je, a_name, "
                "hy_sn, "
                "t_zp) VALUES (?, ?, ?, ?, ?, ?, ?, 'admin', '200001', '')",
                {kept.text(r, "g_sn"), kept.num(r, "ts_dj"), kept.num(r, "ts_sl"), kept.num(r, "ts_dzl"),
                 kept.num(r, "ts_zhdj"), kept.num(r, "ts_zje"), kept.num(r, "ts_je")});
    };
    pictures.push_back({"TF_Qtxs_Add",
                        [&sale, refill] {
                            sale->setMember(QStringLiteral("200001"), false);
                            sale->FormActivate();
                            // The lines go in after setMember() and FormActivate() and before
                            // refreshBasket(), which has to find them in the table.
                            refill();
                            sale->refreshBasket();
                            sale->comNote->setEditText(QStringLiteral("老顾客"));
                            return sale.get();
                        },
                        false});
    pictures.push_back(
        {"TF_Qtxs_Add2",
         [&sale] {
             TF_Qtxs_Add2* p = F_Qtxs_Add2();
             p->setWindow(sale.get());
             // The same global held c for TF_Posxs_Crk_Add; here it holds a warehouse number, so
             // it must be set before FormActivate().
             Comm::argDocKind = QStringLiteral("100001");
             p->FormActivate();
             // hy_sn is empty, unlike in the sale's own lines: this row belongs to the picker's
             // basket and not yet to the member's sale. It must exist before openBasket().
             DBO::ExecSqlText(
                 "INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_dzl, ts_zje, a_name, hy_sn, "
                 "t_zp) VALUES ('G2', 20, 1, 0.95, 19, 'admin', '', '')");
             p->openBasket();
             return p;
         },
         false});
    // The member's return of the same goods, with its picker over what the member bought at the counter.
    auto back = std::make_unique<TF_Qtxs_Th>();
    pictures.push_back({"TF_Qtxs_Th",
                        [&back, refill] {
                            back->setMember(QStringLiteral("200001"), false);
                            back->FormActivate();
                            refill();
                            back->refreshBasket();
                            // 70 against lines worth 57 + 19 = 76, so the picture shows an amount
                            // that differs from the goods total.
                            back->thjje->setValue(70);
                            back->comNote->setEditText(QStringLiteral("尺寸不合适"));
                            return back.get();
                        },
                        false});
    pictures.push_back({"TF_Qtxs_Th_Add",
                        [&back] {
                            // Of the member's sales XS1, XS3, XS6 and XS7 only XS3 is a qtxs sale
                            // in the fixture. The update turns the others into counter sales too,
                            // and it stays in force for the entries that follow.
                            exec("UPDATE jxc_lsxsd SET ls_zt = 'qtxs' WHERE hy_sn = '200001'");
                            TF_Qtxs_Th_Add* p = F_Qtxs_Th_Add();
                            p->setWindow(back.get());
                            Comm::argDocKind = QStringLiteral("100001");
                            p->FormActivate();
                            p->openBasket();
                            return p;
                        },
                        false});
    pictures.push_back({"TF_Qtxs_Sele", [] {
                            Comm::csLsj = QStringLiteral("1");
                            TF_Qtxs_Sele* d = F_Qtxs_Sele();
                            d->prepare(QStringLiteral("G1"), QStringLiteral("24"), QStringLiteral("200001"),
                                       QStringLiteral("100001"), QStringLiteral("0.95"));
                            return d;
                        }});
    pictures.push_back({"TF_Qtxs_Modi", [] {
                            TF_Qtxs_Modi* d = F_Qtxs_Modi();
                            // The id is looked up when the entry runs, because refill() inserts
                            // the lines anew and their ids are not known beforehand.
                            d->prepare(
                                DBO::QueryInt("SELECT min(id) FROM jxc_tempspxf WHERE hy_sn = '200001'"),
                                QStringLiteral("100001"));
                            return d;
                        }});
    pictures.push_back({"TF_Qtxs_Fk", [] {
                            TF_Qtxs_Fk* f = F_Qtxs_Fk();
                            // 76 is the basket total, and 50 is the hy_zhje the fixture gives
                            // member 200001, so that balance alone does not cover the sale.
                            f->setSale(76, QStringLiteral("50"), QStringLiteral("200001"), true);
                            return f;
                        }});
    const char* pages[] = {"goods", "cashiers", "classes"};
    for (int page = 0; page < 3; ++page) {
        for (int side = 0; side < 2; ++side) {
            const QString name =
                QStringLiteral("TF_Posxs_Ph_%1%2")
                    .arg(QString::fromLatin1(pages[page]), side ? QStringLiteral("_chart") : QString());
            // page and side are copied, since the loop variables are gone by the time the function
            // runs. Page 0 gives TF_Posxs_Ph_goods for side 0 and TF_Posxs_Ph_goods_chart for side
            // 1.
            pictures.push_back({name,
                                [ph, page, side] {
                                    // Only the first of the six activates the window; the other
                                    // five turn its pages and therefore have to come after it.
                                    if (page == 0 && side == 0) ph->FormActivate();
                                    ph->pageTabs()->setCurrentIndex(page);
                                    ph->chartPart(page).inner->setCurrentIndex(side);
                                    return ph;
                                },
                                false});
        }
    }
    // sale and back are captured by reference and stay owned by this function, so TakePictures()
    // must be done with their windows when it returns and must not delete them.
    TakePictures(pictures);
}

}  // namespace
