/*
 * Seeds a small, fully known stock picture for tests that read stock levels and movements. Headers
 * and lines are inserted directly and nothing is posted, so the stock figures do not follow from
 * the documents: for A1 the main warehouse has 5, although 10 came in and 3 went out there.
 */
#pragma once
#include "core/state/CommClock.h"
#include "tests/kit/KitFixture.h"

// March 2024 with two warehouses: 水杯 has 5 in the first and −2 in the second (3 in all, minimum 4),
// 茶盘 −1 with minimum 0, 茶壶 0 with minimum 0, a disabled 托盘 0 with minimum 5; 水杯's audited
// movements of every kind, a pending receipt and one of February.
class InventoryFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        Comm::canSeeCost = true;
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100002', '二号仓', '')");
        // A1's total of 3 has to match its stock rows below, 5 and −2. A3 has no stock row while
        // A4 has one with 0, so both forms of empty stock occur.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_kc, g_zdkc, g_jy, g_scjj, "
            "g_sccs) "
            "VALUES ('A1', '水杯', 'SB', '个', '大', 3, 4, 0, 2.5, '甲厂'), "
            "('A2', '茶盘', 'CP', '个', '', -1, 0, 0, 8, ''), ('A3', '茶壶', 'CH', '把', '', 0, 0, 0, 20, "
            "''), "
            "('A4', '托盘', 'TP', '个', '', 0, 5, 1, 3, '')");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl) VALUES ('A1', '100001', 5), ('A1', '100002', -2), "
            "('A2', '100001', -1), ('A4', '100001', 0)");
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, u_sn, a_name, j_status) VALUES "
            "('CJ1', '100001', '100001', '2024-03-20', '100001', 'admin', 1), "
            "('CJ2', '100001', '100001', '2024-03-19', '100001', 'admin', 0), "
            "('CJ3', '100001', '100002', '2024-02-20', '100001', 'admin', 1)");
        // Every movement of A1 has its own quantity, so a wrong total shows which document slipped
        // in, such as the pending 7 or February's 9.
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl) VALUES ('CJ1', 'A1', 10), ('CJ2', 'A1', 7), "
            "('CJ3', 'A1', 9)");
        exec(
            "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, u_sn, a_name, th_status) VALUES "
            "('CT1', '100001', '100002', '2024-03-05', '100001', 'admin', 1)");
        exec("INSERT INTO jxc_thsp (gl_djh, g_sn, th_sl) VALUES ('CT1', 'A1', 2)");
        // This sale carries a time on the first day of the month, which tests the lower edge of a
        // period.
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, u_sn, a_name, ls_status) VALUES "
            "('XS1', '100001', '100001', '2024-03-01 09:00:00', '100001', 'admin', 1)");
        exec("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl) VALUES ('XS1', 'A1', 3)");
        exec(
            "INSERT INTO jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, u_sn, a_name, th_status) VALUES "
            "('XT1', '100001', '100002', '2024-03-10', '100001', 'admin', 1)");
        exec("INSERT INTO jxc_xsthsp (gl_djh, g_sn, th_sl) VALUES ('XT1', 'A1', 1)");
    }
};
