#include <QFile>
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
#include "core/CommArgs.h"
#include "core/CommClock.h"
#include "kit/Openers.h"
#include "kit/dialogs/PwdModi.h"
#include "kit/dialogs/Skin.h"
#include "mainwin/Guide.h"
#include "mainwin/Rjbz.h"
#include "mainwin/Xtwh.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The administration windows on a few rows; with VELMORA_SHOTS=DIR each leaves DIR/<class>.png.
class MainwinPicturesTest : public KitFixture {};

// The settings window showing another of its tabs, so every tab gets its picture.
class XtcsOnTab : public TF_Xtcs {
public:
    explicit XtcsOnTab(int tab) : m_tab(tab) {}
    void FormActivate() override {
        TF_Xtcs::FormActivate();
        cxPage->setCurrentIndex(m_tab);
    }

private:
    int m_tab;
};

// The reminders on their low-stock and member pages.
class SjtxOnPage : public TF_Sjtx {
public:
    explicit SjtxOnPage(bool members) : m_members(members) {}
    void FormActivate() override {
        TF_Sjtx::FormActivate();
        cxPage->setCurrentWidget(m_members ? cxTab1 : cxTab3);
    }

private:
    bool m_members;
};

// The guide at a later step, and the cleanup window on its second panel.
class GuideAtStep : public TF_Guide {
public:
    explicit GuideAtStep(int step) : m_step(step) {}
    void FormActivate() override {
        TF_Guide::FormActivate();
        showStep(m_step);
        if (m_step == 2) setCompanyVaue();
    }

private:
    int m_step;
};

class SjqlSecondPanel : public TF_Sjql {
public:
    void FormActivate() override {
        TF_Sjql::FormActivate();
        rSele11->setChecked(true);
        btnOkClick();
    }
};

TEST_F(MainwinPicturesTest, EveryWindowOpens) {
    exec("INSERT INTO jxc_role (r_sn, r_name) VALUES ('100002', '收银员'), ('100003', '仓库管理员')");
    exec(
        "INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje, a_pos, a_jy, a_jyt) VALUES "
        "('100002', '张三', '100002', '', 0.5, 1, 0, 0), ('100003', '李四', '100003', '', 0, 0, 1, 1)");
    const char* notes[] = {"登录系统", "增加操作员：张三", "修改操作员：李四",
                           "作废采购进货单：JH2024050100012"};
    exec(
        "INSERT INTO jxc_backup (back_path, back_auto, back_sj, back_days, back_exit) VALUES (?, 1, 2, 7, 1)",
        {QStringLiteral("/home/shop/备份")});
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
    exec(
        "INSERT INTO jxc_tx (g_sn, tx_dx, tx_fs, tx_sj, tx_note, tx_tjsj, a_name, tx_lb) VALUES "
        "('A01', '-1', 2, '程序启动时', '检查保质期，临期商品放到前排', '2024-03-01', 'admin', 0), "
        "('A02', '100002', 1, ?, '联系供货商补货', '2024-03-02', 'admin', 0), "
        "('A03', '-1', 4, '每月05日', '盘点紫砂茶壶', '2024-03-03', 'admin', 0)",
        {Comm::Clock::todayText()});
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
        "('2024-01-05', '2023-12-31', '商品销售单', 56, 298, 21466.8)");
    QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/readme.htm"),
                home() + QStringLiteral("/readme.htm"));
    Comm::ArgGuard args{{Comm::argExtra, QStringLiteral("100002")}, {Comm::argMode, QStringLiteral("modi")}};
    const std::vector<std::pair<QString, std::function<QWidget*()>>> windows = {
        {"TF_Admin", [] { return new TF_Admin; }},
        {"TF_Admin_Add", [] { return new TF_Admin_Add; }},
        {"TF_Admin_Modi", [] { return new TF_Admin_Modi; }},
        {"TF_ViewLog", [] { return new TF_ViewLog; }},
        {"TF_Role", [] { return new TF_Role; }},
        {"TF_Role_Add", [] { return new TF_Role_Add; }},
        {"TF_Xtwh", [] { return new TF_Xtwh; }},
        {"TF_Xtcs", [] { return new TF_Xtcs; }},
        {"TF_Xtcs_tab2", [] { return new XtcsOnTab(1); }},
        {"TF_Xtcs_tab3", [] { return new XtcsOnTab(2); }},
        {"TF_Backup", [] { return new TF_Backup; }},
        {"TF_Backup2", [] { return new TF_Backup2; }},
        {"TF_Rjbz", [] { return new TF_Rjbz; }},
        {"TF_Sjtx", [] { return new TF_Sjtx; }},
        {"TF_Sjtx_stock", [] { return new SjtxOnPage(false); }},
        {"TF_Sjtx_members", [] { return new SjtxOnPage(true); }},
        {"TF_Sjtxgl_Add", [] { return new TF_Sjtxgl_Add; }},
        {"TF_Sjtxgl_Modi",
         [] {
             auto* w = new TF_Sjtxgl_Modi;
             w->row = {
                 1, QStringLiteral("A01"),       QStringLiteral("碧螺春绿茶"), QStringLiteral("检查保质期"),
                 3, QStringLiteral("每周1,3,5"), QStringLiteral("全体人员")};
             return static_cast<QWidget*>(w);
         }},
        {"TF_Nzjs", [] { return new TF_Nzjs; }},
        {"TF_Fdsz", [] { return new TF_Fdsz; }},
        {"TF_FdExport", [] { return new TF_FdExport; }},
        {"TF_Sjql", [] { return new TF_Sjql; }},
        {"TF_Sjql_panel2", [] { return new SjqlSecondPanel; }},
        {"TF_Guide", [] { return new TF_Guide; }},
        {"TF_Ztgl", [] { return new TF_Ztgl; }},
        {"TF_Ztgl_Add", [] { return new TF_Ztgl_Add; }},
        {"TF_Ztgl_BackUp",
         [] {
             auto* w = new TF_Ztgl_BackUp;
             w->row.name = QStringLiteral("Velmora用品进销存");
             w->row.note = QStringLiteral("本店");
             return static_cast<QWidget*>(w);
         }},
        {"TF_Guide_step2", [] { return new GuideAtStep(2); }},
        {"TF_Guide_step3", [] { return new GuideAtStep(3); }},
        {"TF_Guide_step4", [] { return new GuideAtStep(4); }},
        {"TF_Guide_step5", [] { return new GuideAtStep(5); }},
    };
    // The hub shows the buttons of the windows built so far.
    Openers::Register(QStringLiteral("TF_PwdModi"), [] { return static_cast<QWidget*>(F_PwdModi()); });
    Openers::Register(QStringLiteral("TF_ViewLog"), [] { return static_cast<QWidget*>(F_ViewLog()); });
    Openers::Register(QStringLiteral("TF_Role"), [] { return static_cast<QWidget*>(F_Role()); });
    Openers::Register(QStringLiteral("TF_Backup"), [] { return static_cast<QWidget*>(F_Backup()); });
    prepareRegistry();
    Openers::Register(QStringLiteral("TF_Sjql"), [] { return static_cast<QWidget*>(F_Sjql()); });
    Openers::Register(QStringLiteral("TF_Nzjs"), [] { return static_cast<QWidget*>(F_Nzjs()); });
    // The guide's set-up buttons of the windows built so far.
    for (const char* cls : {"TF_Admin", "TF_Ckgl", "TF_User", "TF_Spxxgl", "TF_Xtcs", "TF_Cgjh"})
        Openers::Register(QString::fromLatin1(cls), [] { return static_cast<QWidget*>(nullptr); });
    Openers::Register(QStringLiteral("TF_Skin"), [] { return static_cast<QWidget*>(F_Skin()); });
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        QString why;
        EXPECT_TRUE(OpenForPicture(*w, name, &why)) << name.toStdString() << ": " << why.toStdString();
    }
    Openers::Clear();
}

}  // namespace
