/*
 * Opens the administration windows on prepared data and takes a picture of each. The test writes
 * rows to the tables first, then builds a table of names and factories for TakePictures, so a
 * window is constructed after its data exists. Small subclasses extend FormActivate to switch to
 * another tab or panel. Windows that work on a row chosen elsewhere get that row inside their
 * factory.
 */
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>

#include "admin/Admin.h"
#include "admin/Admin_Add.h"
#include "admin/Admin_Modi.h"
#include "admin/Backup.h"
#include "admin/Backup2.h"
#include "admin/Fdsz.h"
#include "admin/Nzjs.h"
#include "admin/Role.h"
#include "admin/Role_Add.h"
#include "admin/Sjql.h"
#include "admin/Sjtx.h"
#include "admin/Sjtxgl_Add.h"
#include "admin/Sjtxgl_Modi.h"
#include "admin/ViewLog.h"
#include "admin/Xtcs.h"
#include "admin/Ztgl.h"
#include "admin/Ztgl_Add.h"
#include "admin/Ztgl_BackUp.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The administration windows on a few rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png.
// A new window of this folder gets its picture by a row in the table below.
class AdminPicturesTest : public KitFixture {};

// The settings window showing another of its tabs, so every tab gets its picture.
class XtcsOnTab : public TF_Xtcs {
public:
    // The index counts from zero, so the picture named tab2 passes 1 and tab3 passes 2.
    explicit XtcsOnTab(int tab) : m_tab(tab) {}
    void FormActivate() override {
        // The base activation runs first, so a page it selects cannot replace the one asked for.
        TF_Xtcs::FormActivate();
        cxPage->setCurrentIndex(m_tab);
    }

private:
    int m_tab;
};

// The reminders on their low-stock and member pages.
class SjtxOnPage : public TF_Sjtx {
public:
    // True picks cxTab1, the member page, and false picks cxTab3, the low-stock page; the tab
    // numbers do not follow the order of the pictures.
    explicit SjtxOnPage(bool members) : m_members(members) {}
    void FormActivate() override {
        TF_Sjtx::FormActivate();
        cxPage->setCurrentWidget(m_members ? cxTab1 : cxTab3);
    }

private:
    bool m_members;
};

// The cleanup window on its second panel.
class SjqlSecondPanel : public TF_Sjql {
public:
    void FormActivate() override {
        TF_Sjql::FormActivate();
        // Ticked before btnOkClick, because the second panel is reached through the window's own
        // confirm step and not by switching panels directly.
        rSele11->setChecked(true);
        btnOkClick();
    }
};

TEST_F(AdminPicturesTest, EveryWindowOpens) {
    exec("INSERT INTO jxc_role (r_sn, r_name) VALUES ('100002', '收银员'), ('100003', '仓库管理员')");
    // The two operators differ in their flag columns, so the list has both values of a_pos, a_jy
    // and a_jyt to show.
    exec(
        "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje, a_pos, a_jy, a_jyt) VALUES "
        "('100002', '张三', '100002', '', 0.5, 1, 0, 0), ('100003', '李四', '100003', '', 0, 0, 1, 1)");
    const char* notes[] = {"登录系统", "增加操作员：张三", "修改操作员：李四",
                           "作废采购进货单：JH2024050100012"};
    exec(
        "INSERT INTO jxc_backup (back_path, back_auto, back_sj, back_days, back_exit) VALUES (?, 1, 2, 7, 1)",
        {QStringLiteral("/home/shop/备份")});
    // Twelve rows run from 09:00:00 to 09:11:00 today. The index i % 4 uses each note three times,
    // and even rows belong to admin.
    for (int i = 0; i < 12; ++i)
        exec("INSERT INTO jxc_log (log_time, a_name, log_note) VALUES (?, ?, ?)",
             {QStringLiteral("%1 09:%2:00").arg(Comm::Clock::todayText()).arg(i, 2, 10, QLatin1Char('0')),
              i % 2 ? QStringLiteral("张三") : QStringLiteral("admin"), QString::fromUtf8(notes[i % 4])});
    // Reminders: goods, low stock and an open member balance on the picture's day.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, g_kc, g_zdkc, g_jy, dw_name, gg_name, color_name, "
        "g_sccs) VALUES "
        "('A01', '碧螺春绿茶', 'BLC', 2, 10, 0, '盒', '250g', '', '洞庭茶厂'), "
        "('A02', '铁观音', 'TGY', 1, 5, 0, '袋', '500g', '', '安溪茶厂'), "
        "('A03', '紫砂茶壶', 'ZSCH', 0, 2, 0, '把', '中号', '紫色', '宜兴陶瓷')");
    // The tx_sj text goes with tx_fs: 2 at program start, 1 on a date, 4 on a day of the month.
    // The date is bound to today so that this reminder falls on the day of the picture.
    exec(
        "INSERT INTO jxc_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) VALUES "
        "('A01', '-1', 2, '程序启动时', '检查保质期，临期商品放到前排', '2024-03-01', 'admin', 0), "
        "('A02', '100002', 1, ?, '联系供货商补货', '2024-03-02', 'admin', 0), "
        "('A03', '-1', 4, '每月05日', '盘点紫砂茶壶', '2024-03-03', 'admin', 0)",
        {Comm::Clock::todayText()});
    // The member's hy_sn is the value that k_ghskh of the next insert repeats, so the two rows
    // belong together.
    exec(
        "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_mobile, hy_status) VALUES "
        "('200001', 'VIP001', '王小明', '13800000001', 1)");
    exec(
        "INSERT INTO jxc_ysyfk (k_ghskh, k_rq, k_ljje, k_type, gl_djh, k_fkfs, k_djtxt, k_note) VALUES "
        "('200001', '2024-03-01 10:12:00', 356.5, 'kh', 'XS2024030100001', '挂账', '批发销售', '月底结清')");
    exec("INSERT INTO jxc_fd (fd_sn, fd_name, fd_dcrq) VALUES ('08', '东门店', '2024-02-28')");
    exec(
        "INSERT INTO jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) VALUES "
        "('2024-01-05', '2023-12-31', '采购进货单', 12, 340, 15820.5), "
        "('2024-01-05', '2023-12-31', '商品销售单', 56, 298, 21466.8), "
        "('2024-01-05', '2023-12-31', '库存盘点单', 3, 120, 118.5)");
    // A named local, so it lives until TakePictures has finished. 100002 is the number that the
    // rows above give to a role and to an operator.
    Comm::ArgGuard args{{Comm::argExtra, QStringLiteral("100002")}, {Comm::argMode, QStringLiteral("modi")}};
    // Factories, not windows: nothing is constructed while the table is built, so prepareRegistry
    // below still runs ahead of the first window.
    const std::vector<WindowPicture> pictures = {
        {"TF_Admin", [] { return Owned(new TF_Admin); }},
        {"TF_Admin_Add", [] { return Owned(new TF_Admin_Add); }},
        {"TF_Admin_Modi", [] { return Owned(new TF_Admin_Modi); }},
        {"TF_ViewLog", [] { return Owned(new TF_ViewLog); }},
        {"TF_Role", [] { return Owned(new TF_Role); }},
        {"TF_Role_Add", [] { return Owned(new TF_Role_Add); }},
        {"TF_Xtcs", [] { return Owned(new TF_Xtcs); }},
        {"TF_Xtcs_tab2", [] { return Owned(new XtcsOnTab(1)); }},
        {"TF_Xtcs_tab3", [] { return Owned(new XtcsOnTab(2)); }},
        {"TF_Backup", [] { return Owned(new TF_Backup); }},
        {"TF_Backup2", [] { return Owned(new TF_Backup2); }},
        {"TF_Sjtx", [] { return Owned(new TF_Sjtx); }},
        {"TF_Sjtx_stock", [] { return Owned(new SjtxOnPage(false)); }},
        {"TF_Sjtx_members", [] { return Owned(new SjtxOnPage(true)); }},
        {"TF_Sjtxgl_Add", [] { return Owned(new TF_Sjtxgl_Add); }},
        {"TF_Sjtxgl_Modi",
         [] {
             auto* w = static_cast<TF_Sjtxgl_Modi*>(Owned(new TF_Sjtxgl_Modi));
             // Filled before the window is handed over, as no list is there to pass a chosen row.
             // The 3 goes with a weekly text, a kind the jxc_tx rows above do not have.
             w->row = {
                 1, QStringLiteral("A01"),       QStringLiteral("碧螺春绿茶"), QStringLiteral("检查保质期"),
                 3, QStringLiteral("每周1,3,5"), QStringLiteral("全体人员")};
             return static_cast<QWidget*>(w);
         }},
        {"TF_Nzjs", [] { return Owned(new TF_Nzjs); }},
        {"TF_Fdsz", [] { return Owned(new TF_Fdsz); }},
        {"TF_FdExport", [] { return Owned(new TF_FdExport); }},
        {"TF_Sjql", [] { return Owned(new TF_Sjql); }},
        {"TF_Sjql_panel2", [] { return Owned(new SjqlSecondPanel); }},
        {"TF_Ztgl", [] { return Owned(new TF_Ztgl); }},
        {"TF_Ztgl_Add", [] { return Owned(new TF_Ztgl_Add); }},
        {"TF_Ztgl_BackUp",
         [] {
             auto* w = static_cast<TF_Ztgl_BackUp*>(Owned(new TF_Ztgl_BackUp));
             w->row.name = QStringLiteral("Velmora用品进销存");
             w->row.note = QStringLiteral("本店");
             return static_cast<QWidget*>(w);
         }},
        {"TF_Ztgl_Restore",
         [] {
             auto* w = static_cast<TF_Ztgl_Restore*>(Owned(new TF_Ztgl_Restore));
             w->row.name = QStringLiteral("Velmora用品进销存");
             w->row.note = QStringLiteral("本店");
             return static_cast<QWidget*>(w);
         }},
        {"TF_Ztgl_Modi",
         [] {
             auto* w = static_cast<TF_Ztgl_Modi*>(Owned(new TF_Ztgl_Modi));
             w->row = {2,
                       QStringLiteral("100002"),
                       QStringLiteral("东门分店"),
                       QStringLiteral("二店的帐"),
                       QStringLiteral("jxc_100002.db"),
                       false,
                       false};
             return static_cast<QWidget*>(w);
         }},
    };
    prepareRegistry();
    // The test body has no expectation of its own, so it passes or fails by what happens while
    // TakePictures works through the table.
    TakePictures(pictures);
}

}  // namespace
