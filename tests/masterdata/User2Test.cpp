/*
 * Tests choosing a staff member on behalf of another window. PickStaff opens the picker for a
 * caller code and a staff flag, and after OK it refills the caller's combo with the people who
 * carry that flag and selects the chosen one if he is among them. What the picker lists and what
 * the combo receives follow different rules, which the tests keep apart. The logged-in role and
 * user, held in Comm, decide about narrowing and about the right to add or modify staff.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommState.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/StaffPicker.h"
#include "masterdata/MasterData.h"
#include "masterdata/User2.h"
#include "platform/DataGrid.h"
#include "platform/KeyedCombo.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

// The picker as a document window uses it: through PickStaff, with a stand-in staff combo.
class User2Test : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        // Windows opened by class name are looked up among the openers, so the menu's windows are
        // registered first; entries without a window are skipped.
        for (const MenuEntry& e : MasterData::MenuEntries())
            if (!e.windowClass.isEmpty()) Openers::Register(e.windowClass, e.window);
        // The list in ck_asn ties a warehouse to user numbers: 100002 belongs to user 100002 and
        // 100003 to the administrator.
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_aname, ck_asn, ck_default, ck_pos) VALUES "
            "('100002', '门店仓', '小王,', '100002,', 0, 0), ('100003', '外仓', 'admin,', '100001,', 0, 0)");
        // Each active person has exactly one staff flag. The disabled one has all three, so
        // nothing but u_jy can keep him out of a list.
        exec(
            "INSERT INTO jxc_user (u_sn, u_name, u_jm, u_cg, u_xs, u_kc, u_jy, ck_sn, ck_name) VALUES "
            "('100002', '采购甲', 'CGJ', 1, 0, 0, 0, '100002', '门店仓'), "
            "('100003', '销售乙', 'XSY', 0, 1, 0, 0, '100003', '外仓'), "
            "('100004', '停用丙', 'TYB', 1, 1, 1, 1, '-1', '所有仓库')");
        // The two right strings first differ at the fourth digit, and the last test expects role
        // 100002 to lack the staff right and role 100003 to have it.
        exec(
            "INSERT INTO jxc_role (r_sn, r_name, qtcz) VALUES ('100002', '店员', '1110000'), ('100003', "
            "'组长', '1111')");
    }
    static QStringList items(const QComboBox& c) {
        QStringList out;
        for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
        return out;
    }
    static QStringList listed(TF_User2& d) {
        QStringList out;
        for (int r = 0; r < d.model()->rowCount(); ++r) out << d.model()->text(r, "u_name");
        return out;
    }
    // Opens the picker for `caller` and its staff flag, lets `choose` pick a row, and presses OK.
    bool pick(QComboBox& combo, const QString& caller, const QString& flag,
              std::function<void(TF_User2&)> choose) {
        UiScript ui;
        // The script matched the dialog by its class name, which is what makes the downcast valid.
        ui.modal("TF_User2", [&](QDialog& dlg) {
            auto& d = static_cast<TF_User2&>(dlg);
            choose(d);
            d.btnOKClick();
            return d.result();
        });
        // Blocks until the scripted OK. The result tells whether the picker was confirmed, not
        // whether anyone was selected in the combo.
        const bool opened = PickStaff(&combo, caller, flag);
        EXPECT_TRUE(ui.finished());
        return opened;
    }
};

TEST_F(User2Test, OkRefillsTheCallersComboWithItsAreaAndSelectsTheChosenPerson) {
    // Here selected is the expected combo index, with -1 for no selection. In the stock-taking
    // case the default employee stands alone, because the one other person with u_kc is disabled.
    const struct {
        const char* caller;
        const char* flag;
        const char* chosen;
        QStringList items;
        int selected;
    } cases[] = {
        {"jh", "u_cg", "采购甲", {"默认员工", "采购甲"}, 1},
        {"th", "u_cg", "销售乙", {"默认员工", "采购甲"}, -1},  // not a purchaser: nothing selected
        {"spck", "u_xs", "销售乙", {"默认员工", "销售乙"}, 1},
        {"kcpd", "u_kc", "默认员工", {"默认员工"}, 0},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        // An old entry that must disappear, showing that the combo is cleared and not just added
        // to.
        combo.addItem("旧的");
        ASSERT_TRUE(pick(combo, c.caller, c.flag, [&](TF_User2& d) {
            EXPECT_EQ(Comm::argCaller, c.caller);
            // A failing ASSERT inside the lambda leaves the lambda only; the checks after pick()
            // still run.
            ASSERT_TRUE(d.cxGrid1->locate("u_name", QString::fromUtf8(c.chosen)));
        }));
        EXPECT_EQ(items(combo), c.items) << c.caller;
        EXPECT_EQ(combo.currentIndex(), c.selected) << c.caller;
        if (c.selected >= 0) {
            // A selected entry must also carry a key, as a name alone would not identify the
            // person to the caller.
            EXPECT_EQ(KeyedCombo::currentKey(&combo).isEmpty(), false) << c.caller;
        }
        // The caller code is present while the picker is open and is cleared after it closes.
        EXPECT_TRUE(Comm::argCaller.isEmpty());
    }
    // A caller without a staff flag only closes.
    QComboBox combo;
    combo.addItem("旧的");
    ASSERT_TRUE(pick(combo, "qtxs", "", [](TF_User2&) {}));
    // OK still returns true, but without a flag there is nothing to refill by, so the old entry
    // stays.
    EXPECT_EQ(items(combo), QStringList({"旧的"}));
}

TEST_F(User2Test, TheOwnListsSettingNarrowsThePickerButNotTheRefilledCombo) {
    // The setting takes effect together with an ordinary role and a user tied to warehouse 100002
    // only.
    Comm::csShtc = "1";
    Comm::roleSn = "100002";
    Comm::adminSn = "100002";
    QComboBox combo;
    ASSERT_TRUE(pick(combo, "xs", "u_xs", [](TF_User2& d) {
        // His warehouse 100002 and all warehouses; not 外仓's salesman, not the disabled one.
        EXPECT_EQ(listed(d), QStringList({"默认员工", "采购甲"}));
        // Typed in small letters, it still finds the stored short code CGJ.
        Person(&d).fill(d.tkey, "cgj");  // filters as the user types
        EXPECT_EQ(listed(d), QStringList({"采购甲"}));
    }));
    // The combo is filled by the flag alone, so the salesman of the other warehouse returns. The
    // person chosen is a purchaser and not in it, hence index -1.
    EXPECT_EQ(items(combo), QStringList({"默认员工", "销售乙"}));
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST_F(User2Test, AddAndModifyNeedTheStaffRight) {
    for (const auto& [role, shown] : {std::pair{"100002", false}, std::pair{"100003", true}}) {
        Comm::roleSn = role;
        TF_User2& d = *F_User2();
        // The same dialog serves both roles, so activation has to work out the buttons again from
        // the current roleSn.
        d.FormActivate();
        EXPECT_EQ(!d.btnAdd->isHidden(), shown) << role;
        EXPECT_EQ(!d.btnModi->isHidden(), shown) << role;
        if (!shown) {
            UiScript ui;  // F8 and F9 open nothing
            // Hiding a button does not by itself disable its shortcut, so the keys are tried as
            // well.
            QTest::keyClick(&d, Qt::Key_F8);
            QTest::keyClick(&d, Qt::Key_F9);
        } else {
            UiScript ui;
            // The entry dialog is cancelled; that it opened at all is what finished() confirms.
            ui.modal("TF_User_Add", [](QDialog&) { return int(QDialog::Rejected); });
            QTest::keyClick(&d, Qt::Key_F8);
            EXPECT_TRUE(ui.finished());
        }
    }
}

}  // namespace
