/*
 * Checks a hub window whose buttons open other windows, some behind a right in the role table and
 * some behind the administrator role. The rows come from TF_Xtwh::Rows(); a test registers plain
 * forms as their windows in Openers, activates the hub, then clicks by control name while the
 * scripted ui expects a refusal text or a modal. Openers must be filled before FormActivate, since
 * activation decides which buttons show. Comm::roleSn and the clerk's row in jxc_role carry the
 * permission state from step to step.
 */
#include <QPushButton>

#include "core/database/DBO.h"
#include "core/state/CommRights.h"
#include "core/state/CommState.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "mainwin/Xtwh.h"
#include "masterdata/MasterData.h"
#include "platform/FormBase.h"
#include "tests/kit/KitFixture.h"

namespace {

// Role number of the row SetUp inserts; putting it in Comm::roleSn makes the hub act without
// administrator rights.
const QString kClerk = QStringLiteral("100009");

class XtwhTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // A module column holds one flag character per right, so sixty zeros is a role with
        // nothing granted.
        const QString none(60, QLatin1Char('0'));
        exec(QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) "
                            "VALUES (?, 'clerk', ?, ?, ?, ?, ?, ?, ?)"),
             {kClerk, none, none, none, none, none, none, none});
        Openers::Clear();
    }
    void TearDown() override {
        Openers::Clear();
        KitFixture::TearDown();
    }
    // Every module of the clerk's role all "1" or all "0".
    static void grantAll(bool on) {
        // Whole columns are overwritten, which also wipes a single flag set for an earlier row.
        const QString flags(60, on ? QLatin1Char('1') : QLatin1Char('0'));
        // A column name cannot be a bound parameter, so it goes in through arg while the values
        // stay bound.
        for (const auto& m : Comm::RightsCatalogue())
            exec(QStringLiteral("UPDATE jxc_role SET %1 = ? WHERE r_sn = ?").arg(m.column), {flags, kClerk});
    }
    // Clicks the row; expects the refusal `refusal`, or its window opened when empty.
    void expectClick(TF_Xtwh& hub, const MenuEntry& r, const QString& refusal) {
        // The expected dialog is queued before the click, because it opens and is answered while
        // the click is still running.
        if (refusal.isEmpty())
            ui->modal(QStringLiteral("F_") + r.windowClass.text(),
                      [](QDialog&) { return int(QDialog::Accepted); });
        else
            ui->info(refusal);
        hub.clickControl(r.control);
        EXPECT_TRUE(ui->finished()) << r.control.toStdString() << " " << refusal.toStdString();
    }
};

TEST_F(XtwhTest, EachGateRefusesWithItsOwnTextAndOpensWhenMet) {
    std::vector<std::unique_ptr<FormBase>> windows;
    for (const MenuEntry& r : TF_Xtwh::Rows()) {
        windows.push_back(std::make_unique<FormBase>());
        windows.back()->setObjectName(QStringLiteral("F_") + r.windowClass.text());
        // The raw pointer is captured rather than the vector element, since growing the vector
        // moves its unique_ptrs but not the forms.
        Openers::Register(r.windowClass, [w = windows.back().get()] { return static_cast<QWidget*>(w); });
    }
    TF_Xtwh hub;
    hub.FormActivate();
    const QStringList hidden = {"btnZt", "btnFd", "btnFdData"};  // hidden in the layout even when built
    // The exact refusals of the gated rows, without the main window's second line.
    const QMap<QString, QString> refusals = {
        {"btnBackup", "您没有权限进行备份/恢复数据库！"},
        {"btnReport", "您没有权限进行报表设计！"},
        {"btnLog", "您没有权限进行查看日志！"},
        {"btnJz", "您没有权限进行期初建账！"},
        {"btnTm", "您没有权限进行条码打印！"},
    };
    const QStringList adminRows = {"btnClear", "btnJs", "btnRole"};
    int gated = 0;
    for (const MenuEntry& r : TF_Xtwh::Rows()) {
        SCOPED_TRACE(r.control.toStdString());
        auto* button = hub.findChild<QPushButton*>(r.control);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isHidden(), hidden.contains(r.control));
        if (hidden.contains(r.control)) continue;
        // Each round starts again as the clerk with nothing granted, because the administrator
        // branch leaves its role behind.
        Comm::roleSn = kClerk;
        grantAll(false);
        if (refusals.contains(r.control)) {
            ++gated;
            expectClick(hub, r, refusals.value(r.control));
            // Its own position opens it (the others stay off).
            QString flags(60, QLatin1Char('0'));
            // The number after the colon counts positions from 1, so an entry ending in :3 sets
            // the character at index 2.
            flags[r.rights.first().section(':', 1).toInt() - 1] = QLatin1Char('1');
            exec(QStringLiteral("UPDATE jxc_role SET qtcz = ? WHERE r_sn = ?"), {flags, kClerk});
            expectClick(hub, r, {});
        } else if (adminRows.contains(r.control)) {
            ++gated;
            grantAll(true);  // every right is still not the administrator
            expectClick(hub, r, QStringLiteral("只有系统管理员才能使用此功能！"));
            Comm::roleSn = Comm::kAdminRoleSn;
            expectClick(hub, r, {});
        } else {
            expectClick(hub, r, {});  // 修改密码 and 更换皮肤: no gate at all
        }
    }
    // Five refusals and three administrator rows make 8; a listed button missing from Rows() would
    // lower the count.
    EXPECT_EQ(gated, refusals.size() + adminRows.size());
}

TEST_F(XtwhTest, ButtonsOfUnbuiltWindowsStayHidden) {
    FormBase pwd;
    pwd.setObjectName(QStringLiteral("F_TF_PwdModi"));
    Openers::Register(WindowNames::TF_PwdModi, [&pwd] { return static_cast<QWidget*>(&pwd); });
    TF_Xtwh hub;
    hub.FormActivate();
    for (const MenuEntry& r : TF_Xtwh::Rows())
        EXPECT_EQ(hub.findChild<QPushButton*>(r.control)->isHidden(), r.control != QLatin1String("btnModi"))
            << r.control.toStdString();
    hub.clickControl(QStringLiteral("btnBackup"));  // nothing registered: no prompt, no window
    EXPECT_TRUE(ui->shown().isEmpty());
    // A window registered later shows its button at the next activation.
    Openers::Register(MasterData::Names::TF_Tmdy, [&pwd] { return static_cast<QWidget*>(&pwd); });
    hub.FormActivate();
    EXPECT_FALSE(hub.findChild<QPushButton*>(QStringLiteral("btnTm"))->isHidden());
}

}  // namespace
