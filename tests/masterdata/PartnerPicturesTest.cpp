/*
 * Fills the test database with suppliers, a customer, a purchase and a contact note, then opens
 * the supplier and customer windows in turn and expects each to open. The rows come first because
 * the windows are meant to be pictured with data in them. Which record an edit window works on
 * travels through the shared Comm::argExtra: the first supplier's number for the windows in the
 * table, the customer's number for TF_Khgl_Modi afterwards.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "core/CommArgs.h"
#include "core/CommClock.h"
#include "masterdata/GhsZhgl.h"
#include "masterdata/Ghsgl.h"
#include "masterdata/Ghsgl_Add.h"
#include "masterdata/Ghsgl_Jm.h"
#include "masterdata/Ghsgl_Modi.h"
#include "masterdata/Ghsgl_Search.h"
#include "masterdata/Ghsgl_Type.h"
#include "masterdata/Ghslx_Add.h"
#include "masterdata/Ghslx_Modi.h"
#include "masterdata/Khgl.h"
#include "masterdata/Khgl_Add.h"
#include "masterdata/Khgl_Modi.h"
#include "masterdata/Khgl_Search.h"
#include "masterdata/Khgl_Type.h"
#include "masterdata/PartnerOps.h"
#include "masterdata/Zone.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The supplier and customer windows on a few rows; with VELMORA_SHOTS=DIR each leaves DIR/<class>.png.
class PartnerPicturesTest : public KitFixture {};

TEST_F(PartnerPicturesTest, EveryWindowOpens) {
    Comm::canSeeCost = true;
    // These two users must exist before the rows below that name them: the customer lists both as
    // salesmen, and the purchase and the contact note use 100002.
    exec("INSERT INTO jxc_user (u_sn, u_name, u_jy) VALUES ('100002', '王采购', 0), ('100003', '李销售', 0)");
    Partners::SupplierInput s;
    const char* suppliers[][5] = {{"华联食品批发部", "张经理", "13800001111", "省会地区", "和平路18号"},
                                  {"宏达日化有限公司", "刘红", "0571-8888666", "地市区域", "工业园区三号楼"},
                                  {"顺发粮油", "陈东", "13912345678", "其他区域", "粮油市场B区12号"}};
    QString first;
    for (const auto& row : suppliers) {
        s.name = QString::fromUtf8(row[0]);
        s.contact = QString::fromUtf8(row[1]);
        s.tele = QString::fromUtf8(row[2]);
        s.zone = QString::fromUtf8(row[3]);
        s.address = QString::fromUtf8(row[4]);
        s.type = QStringLiteral("A级供货商");
        s.opening = 1250;
        const QString sn = Partners::AddSupplier(s);
        // Keeps the number of the first supplier; later turns of the loop find it filled and leave
        // it alone.
        if (first.isEmpty()) first = sn;
    }
    Partners::CustomerInput c;
    c.name = QStringLiteral("城东超市");
    c.contact = QStringLiteral("赵六");
    c.type = QStringLiteral("一级");
    c.zone = QStringLiteral("省会地区");
    // Names and numbers are parallel lists in the same order, with a comma after the last entry
    // too.
    c.salesmanNames = QStringLiteral("王采购,李销售,");
    c.salesmanNumbers = QStringLiteral("100002,100003,");
    const QString customer = Partners::AddCustomer(c);
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gc_sn) VALUES ('10010001', '可口可乐330ml', '罐', "
        "'1001')");
    exec(
        "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_yfje, j_sfje, j_status) VALUES "
        "('CJ30011010001', '100001', '100001', '100002', 480, 300, 1)");
    // Joined to the header above by j_sn. The figures agree: jh_sl 240 times jh_dj 2 gives 480,
    // which is also j_yfje in the header.
    exec(
        "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_tax, jh_taxdj, jh_taxje) VALUES "
        "('CJ30011010001', '10010001', 2, 240, 480, 480, 0, 2, 0)");
    exec(
        "INSERT INTO jxc_ghslx (lx_rq, lx_note, u_sn, ghs_sn) VALUES ('2030-01-10', '约定下周二送货', "
        "'100002', "
        "'100001')");

    Comm::ArgGuard args(Comm::argExtra, first);
    F_Ghsgl_Jm()->setSupplier(QStringLiteral("华联食品批发部"), QStringLiteral("HLSPPFB"));
    F_Ghslx_Modi()->setContact(DBO::QueryValue("SELECT max(id) FROM jxc_ghslx"));
    // The F_ functions are called again here, so what setSupplier and setContact prepared above
    // shows up if they hand back the same window.
    const std::pair<QWidget*, QString> windows[] = {
        {F_Ghsgl(), "TF_Ghsgl"},
        {F_Ghsgl_Add(), "TF_Ghsgl_Add"},
        {F_Ghsgl_Modi(), "TF_Ghsgl_Modi"},
        {F_Ghsgl_Search(), "TF_Ghsgl_Search"},
        {F_Ghsgl_Jm(), "TF_Ghsgl_Jm"},
        {F_Ghsgl_Type(), "TF_Ghsgl_Type"},
        {F_Khgl(), "TF_Khgl"},
        {F_Khgl_Add(), "TF_Khgl_Add"},
        {F_Khgl_Search(), "TF_Khgl_Search"},
        {F_Khgl_Type(), "TF_Khgl_Type"},
        {F_Zone(), "TF_Zone"},
        {F_GhsZhgl(), "TF_GhsZhgl"},
        {F_Ghslx_Add(), "TF_Ghslx_Add"},
        {F_Ghslx_Modi(), "TF_Ghslx_Modi"},
    };
    for (const auto& [win, name] : windows) {
        QString why;
        // An expectation rather than an assertion, so one window that fails to open does not keep
        // the rest from being tried.
        EXPECT_TRUE(OpenForPicture(*win, name, &why)) << name.toStdString() << ": " << why.toStdString();
    }
    // TF_Khgl_Modi stays out of the table because it needs the customer's number where the others
    // ran with a supplier's.
    Comm::ArgGuard onCustomer(Comm::argExtra, customer);
    QString why;
    EXPECT_TRUE(OpenForPicture(*F_Khgl_Modi(), "TF_Khgl_Modi", &why)) << why.toStdString();
}

}  // namespace
