/*
 * Checks how PickStaff hands a caller name, a combo box and a flag to a picker window found
 * through Openers. The values travel through shared state, Comm::argCaller and the statics of
 * StaffPicker, which must be filled while the picker is open and empty again afterwards.
 * Registrations are shared too, so TearDown clears them and the case without a picker really
 * starts with none.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>

#include "core/state/CommArgs.h"
#include "kit/Openers.h"
#include "kit/WindowNames.h"
#include "kit/doc/StaffPicker.h"
#include "tests/support/UiScript.h"

namespace {

class StaffPickerTest : public ::testing::Test {
protected:
    void TearDown() override { Openers::Clear(); }
};

// The picker lives in a folder the document windows do not link: they only reach it by name.
TEST_F(StaffPickerTest, WithoutThePickerNothingOpens) {
    UiScript ui;  // any dialog would fail the test
    QComboBox combo;
    EXPECT_FALSE(PickStaff(&combo, QStringLiteral("jh"), QStringLiteral("u_cg")));
    EXPECT_TRUE(Comm::argCaller.isEmpty());
}

TEST_F(StaffPickerTest, ThePickerSeesTheCallerAndItsComboOnlyWhileOpen) {
    QDialog picker;
    picker.setObjectName(QStringLiteral("F_User2"));
    Openers::Register(WindowNames::TF_User2, [&picker] { return static_cast<QWidget*>(&picker); });
    QComboBox combo;
    UiScript ui;
    ui.modal(QStringLiteral("F_User2"), [&](QDialog&) {
        EXPECT_EQ(Comm::argCaller, QStringLiteral("kcpd"));
        EXPECT_EQ(StaffPicker::Target(), &combo);
        EXPECT_EQ(StaffPicker::Flag(), QStringLiteral("u_kc"));
        StaffPicker::Target()->addItem(QStringLiteral("张三"));
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(PickStaff(&combo, QStringLiteral("kcpd"), QStringLiteral("u_kc")));
    EXPECT_TRUE(ui.finished());
    // The item was added through Target(), so finding it here proves the picker worked on the
    // caller's own combo.
    EXPECT_EQ(combo.itemText(0), QStringLiteral("张三"));
    EXPECT_TRUE(Comm::argCaller.isEmpty());
    EXPECT_EQ(StaffPicker::Target(), nullptr);
    EXPECT_TRUE(StaffPicker::Flag().isEmpty());
}

}  // namespace
