#pragma once
#include <vector>

#include "core/Comm.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/posting/CommPurchasePost.h"
#include "core/posting/CommSales.h"
#include "core/state/CommClock.h"
#include "kit/Openers.h"
#include "kit/report/Report.h"
#include "purchasing/Purchasing.h"
#include "reports/Reports.h"
#include "sales/Sales.h"
#include "tests/support/DbFixture.h"

// March 2024, operator "li": a supplier's three posted documents (a receipt settled by payments and a
// discount, a receipt still owing 10, a return) and a member's sale timed 18:30:05 and customer return.
// Member 100002 "会员甲" shares its number with customer 100002 "客户乙".
class DocQueryFixture : public DbFixture {
protected:
    struct Line {
        const char* goods;
        double price, qty;
    };

    void SetUp() override {
        DbFixture::SetUp();
        Report::installShippedTemplates();
        logIn(QStringLiteral("li"));
        Comm::canSeeCost = Comm::canSeeSalePrice = true;
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        for (auto&& part : {Purchasing::MenuEntries(), Sales::MenuEntries(), Reports::MenuEntries()})
            for (const MenuEntry& e : part)
                if (!e.windowClass.isEmpty() && e.window) Openers::Register(e.windowClass, e.window);
        exec(
            "INSERT INTO jxc_goodsclass (gc_sn, gc_name, gc_key) VALUES ('01', '饮料', 1), ('02', '日用', "
            "2)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gc_sn, g_jj, g_kc, g_jy) VALUES "
            "('G1', '可乐', 'KL', '瓶', '01', 2, 0, 0), ('G2', '纸巾', 'ZJ', '包', '02', 1, 0, 0)");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn) VALUES ('100002', 'K2', '会员甲', "
            "'HYJ', "
            "'100001')");
        exec("INSERT INTO jxc_khxx (kh_sn, kh_name) VALUES ('100002', '客户乙')");
        receipt(kPaid, "2024-03-05", 100, 60, {{"G1", 10, 10}});
        receipt(kOwing, "2024-03-06", 100, 60, {{"G2", 5, 20}});
        exec("UPDATE jxc_jhd SET j_yhje = 10, j_hkje = 30 WHERE j_sn = ?", {kPaid});
        exec("UPDATE jxc_jhd SET j_yhje = 10, j_hkje = 20 WHERE j_sn = ?", {kOwing});
        purchaseReturn(kReturn, "2024-03-07", {{"G1", 10, 2}});
        sale(kSale, "2024-03-10 18:30:05", {{"G1", 15, 3}});
        saleReturn(kSaleReturn, "2024-03-11", {{"G1", 15, 1}});
    }
    void TearDown() override {
        Comm::argReturnOf.clear();
        Comm::argMode.clear();
        Comm::Clock::reset();
        DbFixture::TearDown();
    }

    static void receipt(const QString& no, const char* date, double due, double paid,
                        const std::vector<Line>& lines, const char* supplier = "100001") {
        Comm::Transaction tx;
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, "
            "j_fpno, j_fpje, j_status, j_jsfs, j_kmmc, j_chkrq, j_checker, j_hkje, j_yhje, j_th) VALUES "
            "(?, ?, '100001', ?, ?, ?, '100001', '', 'li', '', '', 0, 1, 1, '现金', ?, 'li', 0, 0, 0)",
            {no, QString::fromLatin1(supplier), QString::fromLatin1(date), due, paid,
             QString::fromLatin1(date)});
        for (const Line& l : lines)
            exec(
                "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
                "jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 1, '', "
                "'li')",
                {no, QString::fromLatin1(l.goods), l.price, l.qty, l.price * l.qty, l.price * l.qty,
                 l.price});
        Comm::PostPurchase(no);
        tx.commit();
    }
    static void purchaseReturn(const QString& no, const char* date, const std::vector<Line>& lines) {
        Comm::Transaction tx;
        double total = 0;
        for (const Line& l : lines) total += l.price * l.qty;
        exec(
            "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name, "
            "th_fpno, th_fpje, th_status, th_jsfs, th_kmmc, th_chkrq, th_checker, th_hkje) VALUES (?, "
            "'100001', "
            "'100001', ?, ?, ?, '100001', '', 'li', '', 0, 1, 1, '现金', ?, 'li', 0)",
            {no, QString::fromLatin1(date), total, total, QString::fromLatin1(date)});
        for (const Line& l : lines)
            exec(
                "INSERT INTO jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, th_tax, th_taxdj, "
                "th_taxje, "
                "th_dzl, th_bz, a_name) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 1, '', 'li')",
                {no, QString::fromLatin1(l.goods), l.price, l.qty, l.price * l.qty, l.price * l.qty,
                 l.price});
        Comm::PostPurchaseReturn(no);
        tx.commit();
    }
    static void sale(const QString& no, const char* time, const std::vector<Line>& lines, int status = 1) {
        Comm::Transaction tx;
        double total = 0;
        for (const Line& l : lines) total += l.price * l.qty;
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, "
            "a_name, gl_djh2, ls_fpno, ls_fpje, ls_status, ls_jsfs, ls_kmmc, pos_czk, ls_chkrq, ls_checker, "
            "ls_hkje, ls_yhje, ls_dhbz, ls_th, ls_zt) VALUES (?, '100002', '100002', '100001', ?, ?, ?, "
            "'100001', "
            "'', 'li', '', '', 0, ?, 0, '现金', 0, ?, 'li', 0, 0, 0, 0, 'pf')",
            {no, QString::fromLatin1(time), total, total, status, QString::fromLatin1(time).left(10)});
        for (const Line& l : lines)
            exec(
                "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, "
                "ls_taxje, "
                "ls_cksl, ls_qxsl, ls_dzl, ls_bz, a_name, ls_lsj, ls_cbj, ls_zcb) VALUES (?, ?, ?, ?, ?, ?, "
                "0, ?, "
                "0, 0, 0, 1, '', 'li', 0, 10, ?)",
                {no, QString::fromLatin1(l.goods), l.price, l.qty, l.price * l.qty, l.price * l.qty, l.price,
                 10 * l.qty});
        if (status == 1) Comm::PostSale(no);
        tx.commit();
    }
    static void saleReturn(const QString& no, const char* date, const std::vector<Line>& lines) {
        Comm::Transaction tx;
        double total = 0;
        for (const Line& l : lines) total += l.price * l.qty;
        exec(
            "INSERT INTO jxc_xsthd (gl_djh, kh_sn, hy_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note, "
            "a_name, th_fpno, th_fpje, th_status, th_jsfs, th_kmmc, pos_czk, th_chkrq, th_checker, th_hkje, "
            "th_zt) VALUES (?, '100002', '100002', '100001', ?, ?, ?, '100001', '', 'li', '', 0, 1, 1, "
            "'现金', "
            "0, ?, 'li', 0, 'pf')",
            {no, QString::fromLatin1(date), -total, -total, QString::fromLatin1(date)});
        for (const Line& l : lines)
            exec(
                "INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_dj, th_sl, th_zje, th_je, th_tax, th_taxdj, "
                "th_taxje, th_dzl, th_bz, a_name, th_cbj, th_zcb) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 1, '', "
                "'li', 10, ?)",
                {no, QString::fromLatin1(l.goods), l.price, l.qty, l.price * l.qty, l.price * l.qty, l.price,
                 10 * l.qty});
        Comm::PostSaleReturn(no);
        tx.commit();
    }

    static inline const QString kPaid = QStringLiteral("CJ24030510001");
    static inline const QString kOwing = QStringLiteral("CJ24030610001");
    static inline const QString kReturn = QStringLiteral("CT24030710001");
    static inline const QString kSale = QStringLiteral("XS24031010001");
    static inline const QString kSaleReturn = QStringLiteral("XT24031110001");
};
