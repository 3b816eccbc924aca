/*
 * Seeds a month of purchases for the purchase statistics tests and gives them helpers to read
 * results and answer filter dialogs. SetUp() builds on the rows of ReportsFixture and enters the
 * audited documents twice, through row() into the ledger and through head() into the header
 * tables, so the amounts on both sides have to agree. CJ9 exists as a header only, with status 0.
 * The clock is fixed for the whole test and released in TearDown().
 */
#pragma once
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "platform/DataGrid.h"
#include "reports/Spcgtj.h"
#include "reports/Ywycgtj.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

// March 2024: 张三 bought 西湖龙井 from two suppliers and 安吉白茶 from one, and returned one 西湖龙井 to
// 青山茶行 cheaper than any receipt; 李四's receipt waits for its audit.
class PurchaseStatsTest : public ReportsFixture {
protected:
    void SetUp() override {
        ReportsFixture::SetUp();
        // Stands after the last seeded document (5 March) but in the same month, so a period
        // derived from the clock does not depend on the day the test runs.
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('100010', '青山茶行', "
            "'QSCH', 0)");
        // Supplier 100009 comes from ReportsFixture with a number and name only, hence an update
        // where 100010 is inserted.
        exec("UPDATE jxc_ghsxx SET ghs_jm = 'LYCY', ghs_forbid = 0 WHERE ghs_sn = '100009'");
        exec(
            "INSERT INTO jxc_goodsclass (gc_sn, gc_name, gc_key) VALUES ('01', '绿茶', 1), ('02', '白茶', "
            "2)");
        exec("UPDATE jxc_goods SET gc_sn = '01', g_jy = 0 WHERE g_sn = '10000001'");
        exec("UPDATE jxc_goods SET gc_sn = '02', g_jy = 0 WHERE g_sn = '10000002'");
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_cg, u_xs, u_jy) VALUES ('200001', '张三', 1, 1, 0), "
            "('200002', '李四', 1, 1, 0)");
        // Clears the receipt headers entered by ReportsFixture, so sums over this table rest on
        // the head() calls below alone.
        exec("DELETE FROM jxc_jhd");
        row("cj", "CJ1", "2024-03-01", "10000001", "100009", 180, 5, "张三");
        row("cj", "CJ2", "2024-03-02", "10000001", "100010", 170, 2, "张三");
        row("cj", "CJ3", "2024-03-03", "10000002", "100009", 35, 3, "张三");
        // A return carries a negative quantity: 160 * -1 gives -160, the same amount its header
        // gets below.
        row("ct", "CT1", "2024-03-04", "10000001", "100010", 160, -1, "张三");
        // Due amounts repeat price times quantity of the ledger rows: 180 * 5 = 900, 170 * 2 =
        // 340, 35 * 3 = 105.
        head("jxc_jhd", "j", "j_sn", "j_jhrq", "CJ1", "2024-03-01", "100009", "200001", 900, 1);
        head("jxc_jhd", "j", "j_sn", "j_jhrq", "CJ2", "2024-03-02", "100010", "200001", 340, 1);
        head("jxc_jhd", "j", "j_sn", "j_jhrq", "CJ3", "2024-03-03", "100009", "200001", 105, 1);
        head("jxc_jhd", "j", "j_sn", "j_jhrq", "CJ9", "2024-03-05", "100009", "200002", 50, 0);
        head("jxc_thd", "th", "gl_djh", "th_thrq", "CT1", "2024-03-04", "100010", "200001", -160, 1);
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje) VALUES ('CJ1', '10000001', 180, "
            "5, "
            "900, 900)");
    }
    void TearDown() override {
        Comm::Clock::reset();
        ReportsFixture::TearDown();
    }

    // Names and unit are selected from the master tables, so goods and supplier must exist
    // beforehand; with an unknown number the SELECT yields nothing and no row is inserted. The
    // handler is stored by name here, while head() takes the staff number.
    static void row(const char* flag, const char* no, const char* day, const char* goods,
                    const char* supplier, double price, double qty, const char* handler) {
        exec(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gl_dj, gl_sl, "
            "gl_je, gl_zje, gl_taxje, u_name, ck_sn, ck_name, ghs_sn, ghs_name) SELECT ?, ?, ?, g.g_sn, "
            "g.g_name, "
            "'', g.dw_name, ?, ?, ?, ?, 0, ?, '200001', '总仓', s.ghs_sn, s.ghs_name FROM jxc_goods g, "
            "jxc_ghsxx s "
            "WHERE g.g_sn = ? AND s.ghs_sn = ?",
            {flag, no, day, price, qty, price * qty, price * qty, QString::fromUtf8(handler), goods,
             supplier});
    }
    // The prefix p builds the column names, so "th" writes th_yfje and th_status. The due amount
    // is bound twice, which makes every document fully settled.
    static void head(const char* table, const char* p, const char* numberField, const char* dayField,
                     const char* no, const char* day, const char* supplier, const char* staff, double due,
                     int status) {
        exec(QStringLiteral("INSERT INTO %1 (%2, %3, ghs_sn, ck_sn, u_sn, %4_yfje, %4_sfje, %4_note, a_name, "
                            "%4_status) VALUES (?, ?, ?, '200001', ?, ?, ?, '', 'admin', ?)")
                 .arg(table, numberField, dayField, p),
             {no, day, supplier, staff, due, due, status});
    }
    static QStringList column(SqlRowModel* m, const QString& field) {
        QStringList out;
        for (int r = 0; r < m->totalRowCount(); ++r) out << m->text(r, field);
        return out;
    }
    // "高级查找"/"查找" answered with a supplier text (picked from the list when `pick`) and a kind.
    static void filterWith(Person& p, const QString& button, const QString& supplier, bool pick,
                           const QString& kind) {
        UiScript ui;
        // Queued before the click, because the dialog is answered while p.click() is still
        // running.
        ui.modal({}, [&](QDialog& d) {
            Person q(&d);
            if (!supplier.isEmpty()) q.type("tGhs", supplier);
            // F5 takes the supplier the list stands on; Esc leaves the typed text alone.
            if (!supplier.isEmpty()) q.press(pick ? Qt::Key_F5 : Qt::Key_Escape);
            q.choose("comDj", kind);
            // This F5 confirms the filter itself; with pick set, the one before it only closed the
            // supplier list.
            q.press(Qt::Key_F5);
            return int(QDialog::Accepted);
        });
        p.click(button);
        EXPECT_TRUE(ui.finished());
    }
};
