#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/CommArgs.h"
#include "core/CommClock.h"
#include "mainwin/Admin.h"
#include "mainwin/Admin_Add.h"
#include "mainwin/Admin_Modi.h"
#include "mainwin/Backup.h"
#include "mainwin/Backup2.h"
#include "mainwin/Role.h"
#include "mainwin/Role_Add.h"
#include "mainwin/ViewLog.h"
#include "mainwin/Xtcs.h"
#include "mainwin/Xtwh.h"
#include "kit/Openers.h"
#include "kit/PwdModi.h"
#include "kit/Skin.h"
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

TEST_F(MainwinPicturesTest, EveryWindowOpens) {
    exec("INSERT INTO jxc_role (r_sn, r_name) VALUES ('100002', '收银员'), ('100003', '仓库管理员')");
    exec("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd, a_zreoje, a_pos, a_jy, a_jyt) VALUES "
         "('100002', '张三', '100002', '', 0.5, 1, 0, 0), ('100003', '李四', '100003', '', 0, 0, 1, 1)");
    const char* notes[] = {"登录系统", "增加操作员：张三", "修改操作员：李四", "作废采购进货单：JH2024050100012"};
    exec("INSERT INTO jxc_backup (back_path, back_auto, back_sj, back_days, back_exit) VALUES (?, 1, 2, 7, 1)",
         {QStringLiteral("/home/shop/备份")});
    for (int i = 0; i < 12; ++i)
        exec("INSERT INTO jxc_log (log_time, a_name, log_note) VALUES (?, ?, ?)",
             {QStringLiteral("%1 09:%2:00").arg(Comm::Clock::todayText()).arg(i, 2, 10, QLatin1Char('0')),
              i % 2 ? QStringLiteral("张三") : QStringLiteral("admin"), QString::fromUtf8(notes[i % 4])});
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
    };
    // The hub shows the buttons of the windows built so far.
    Openers::Register(QStringLiteral("TF_PwdModi"), [] { return static_cast<QWidget*>(F_PwdModi()); });
    Openers::Register(QStringLiteral("TF_ViewLog"), [] { return static_cast<QWidget*>(F_ViewLog()); });
    Openers::Register(QStringLiteral("TF_Role"), [] { return static_cast<QWidget*>(F_Role()); });
    Openers::Register(QStringLiteral("TF_Backup"), [] { return static_cast<QWidget*>(F_Backup()); });
    Openers::Register(QStringLiteral("TF_Skin"), [] { return static_cast<QWidget*>(F_Skin()); });
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        QString why;
        EXPECT_TRUE(OpenForPicture(*w, name, &why)) << name.toStdString() << ": " << why.toStdString();
    }
    Openers::Clear();
}

}  // namespace
