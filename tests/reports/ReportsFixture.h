/*
 * Gives the report tests a database, installed templates, a logged-in operator and a small set of
 * purchases to start from. SetUp() extends DbFixture and must run before a derived fixture adds or
 * changes rows; TearDown() undoes the shared Comm state before the database goes.
 */
#pragma once
#include "core/state/CommState.h"
#include "kit/Openers.h"
#include "kit/report/Report.h"
#include "reports/Reports.h"
#include "tests/support/DbFixture.h"

// The shipped templates in report/, the administrator logged in, this folder's windows opened by
// name, and two purchase receipts (the later one is the newest of its kind).
class ReportsFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Report::installShippedTemplates();
        logIn();
        Comm::canSeeCost = true;
        for (const MenuEntry& e : Reports::MenuEntries()) Openers::Register(e.windowClass, e.window);
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('200001', '总仓')");
        exec("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name) VALUES ('100009', '绿野茶业有限公司')");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, dw_name) VALUES ('10000001', '西湖龙井', '盒'), "
            "('10000002', '安吉白茶', '罐')");
        // Header sums equal the lines entered below: 180 * 5 = 900 and 35 * 3 = 105.
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, a_name, j_status) VALUES "
            "('CJ24030110001', '100009', '200001', '2024-03-01', 900, 900, 'admin', 1), "
            "('CJ24030210001', '100009', '200001', '2024-03-02', 105, 105, 'admin', 1)");
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, a_name) VALUES "
            "('CJ24030110001', '10000001', 180, 5, 900, 900, 'admin'), "
            "('CJ24030210001', '10000002', 35, 3, 105, 105, 'admin')");
    }
    // Flags such as canSeeCost are global to the process and would otherwise carry over into the
    // next test.
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }
};
