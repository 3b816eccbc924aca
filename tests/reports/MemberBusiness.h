#pragma once
// A day of sales to members, entered as the shop enters them, for the windows that sum what members
// bought. On 2024-03-20, operator "li":
//   - salesman 赵业务 sells wholesale on account in the sales window: 2 tea at 50 to member 王小明
//     (200001, card K001), 40 received; 1 tea at 50 to the new member 李四 (200002, card K002), 20
//     received;
//   - the till sells 2 cups at 15 to the walk-in customer without a salesman, paid in cash;
//   - the default staff member takes back 1 tea from 王小明 in the customer-return window, its refund of
//     50 still owed.
// The customer 百货商店 of jxc_khxx shares 王小明's number and carries a stale balance of 500.
#include <QCoreApplication>
#include <QLineEdit>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "sales/Spxs.h"
#include "sales/Xsth.h"
#include "terminal/PosCheckout.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

class MemberBusiness : public DbFixture {
protected:
    static inline const QString kWang = QStringLiteral("200001");
    static inline const QString kLi = QStringLiteral("200002");
    static inline const QString kSaleWang = QStringLiteral("XS24032010001");
    static inline const QString kSaleLi = QStringLiteral("XS24032010002");
    static inline const QString kTill = QStringLiteral("XS24032010003");
    static inline const QString kReturn = QStringLiteral("XT24032010001");

    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        Comm::canSeeCost = Comm::canSeeSalePrice = true;
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(9, 30)));
        Comm::csShdj = "1";  // a saved document is audited at once
        Comm::csXsje = "1";  // the received amount is typed
        Comm::csSpck = "0";
        Comm::csCs001 = "0";
        Comm::csXsjgts = "1";
        Comm::csKp = "0";
        Comm::csSms = "0";
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_jm, u_xs, u_jy) VALUES ('100002', '赵业务', 'ZYW', 1, 0)");
        exec("UPDATE jxc_user SET u_xs = 1");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_pjjj, g_jj, g_sj, g_dzll, g_lsj, "
            "g_kc, g_xspl, g_jy, g_tssp, g_tsjf) VALUES "
            "('G1', '青禾茶', 'QHC', '盒', '6901', 30, 30, 50, 1, 60, 100, 0, 0, 0, 0), "
            "('G2', '白瓷杯', 'BCB', '个', '6902', 5, 5, 15, 1, 20, 100, 0, 0, 0, 0)");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES "
            "('G1', '100001', 100, 100, 30, 0), ('G2', '100001', 100, 100, 5, 0)");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn, hy_status, hy_jf, hy_zjf, "
            "hy_zhje, hy_ye, hy_zje, hy_sj, hy_mobile, hy_dqrq) VALUES "
            "('200001', 'K001', '王小明', 'WXM', '100002', '100001', 1, 0, 0, 0, 0, 0, 0, '13800000001', "
            "''), "
            "('200002', 'K002', '李四', 'LS', '100002', '100001', 1, 0, 0, 0, 0, 0, 0, '13800000002', '')");
        exec(
            "INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_forbid, ck_sn) VALUES "
            "('200001', '百货商店', 'BHSD', 500, 0, '-1')");
        wholesale("WXM", 2, "40");
        wholesale("LS", 1, "20");
        till();
        customerReturn();
    }
    void TearDown() override {
        Comm::argKhSn.clear();
        Comm::Clock::reset();
        DbFixture::TearDown();
    }

private:
    // A sale on account in the sales window: the member picked by its short code, the salesman chosen,
    // the tea scanned `teas` times, the received amount typed.
    static void wholesale(const char* member, int teas, const char* received) {
        TF_Spxs* w = F_Spxs();
        w->FormActivate();
        Person p(w);
        p.type("tkh", QLatin1String(member));
        p.press(Qt::Key_F5);
        p.choose("comUser", QStringLiteral("赵业务"));
        p.click("tSptm");
        for (int i = 0; i < teas; ++i) p.scan(QStringLiteral("6901"));
        QCoreApplication::processEvents();
        p.choose("comJsfs", QStringLiteral("余款记入应收帐"));
        p.type("tsfje", QLatin1String(received));
        p.tab();
        UiScript ui;
        ui.ask(true, kAtOnce);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    // The till's sale: its scanning leaves the working lines, the checkout finishes them.
    static void till() {
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_dhdj, ls_cbj, a_name, "
            "t_zp) "
            "VALUES (?, 'G2', 15, 2, 30, 1, 15, 5, 'li', '')",
            {kTill});
        PosCheckout::Sale s;
        s.saleNo = kTill;
        s.memberSn = QStringLiteral("100001");
        s.ckSn = QStringLiteral("100001");
        s.dueText = QStringLiteral("30.00");
        s.changeText = QStringLiteral("0.00");
        s.tender[PosTender::Cash] = 30;
        PosCheckout::Save(s);
    }

protected:
    // The return of one tea by 王小明, nothing paid back yet, taken by `staff`.
    static void customerReturn(const QString& staff = QStringLiteral("默认员工")) {
        TF_Xsth* w = F_Xsth();
        w->FormActivate();
        w->partyEdit->setText(QStringLiteral("王小明"));
        Comm::argKhSn = kWang;
        exec(
            "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, th_bz, th_je, th_tax, th_taxdj, "
            "th_taxje, th_zje, th_lsj, th_cbj, th_zcb, a_name) VALUES (?, 'G1', 50, 1, 1, '', 50, 0, 50, 0, "
            "50, 60, 30, 30, 'li')",
            {w->currentDocNo});
        w->openGridViewData(w->currentDocNo);
        w->updateBottomJe();
        Person p(w);
        p.choose("comUser", staff);
        p.type("tsfje", QStringLiteral("0"));
        p.tab();
        UiScript ui;
        ui.ask(true, kAtOnceReturn);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }

    static inline const QString kAtOnce = QStringLiteral(
        "单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“销售退货查询”功能中取消审核！");
    static inline const QString kAtOnceReturn = kAtOnce;
};
