#include <QDialog>
#include <QPointer>

#include "kit/Kept.h"
#include "kit/MenuEntry.h"
#include "platform/FormBase.h"
#include "tests/support/DbFixture.h"
#include "tests/support/UiScript.h"

namespace {

class TF_KeptProbe : public FormBase {};
class TF_OtherProbe : public FormBase {};

class KeptTest : public StateFixture {};

TEST_F(KeptTest, OneWindowPerClassUntilTheRegistryIsReset) {
    TF_KeptProbe* first = Kept<TF_KeptProbe>::get();
    EXPECT_EQ(Kept<TF_KeptProbe>::get(), first);
    EXPECT_NE(static_cast<QWidget*>(Kept<TF_OtherProbe>::get()), static_cast<QWidget*>(first));
    EXPECT_EQ(KeptRegistry::count(), 2);

    QPointer<TF_KeptProbe> watched = first;
    KeptRegistry::destroyAll();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(Kept<TF_KeptProbe>::existing(), nullptr);
    EXPECT_EQ(KeptRegistry::count(), 0);

    // A window closed by other means is made again on the next use.
    delete Kept<TF_OtherProbe>::get();
    EXPECT_NE(Kept<TF_OtherProbe>::get(), nullptr);
    EXPECT_EQ(KeptRegistry::count(), 1);
}

// The fixture resets the registry between tests: this one starts without the windows above.
TEST_F(KeptTest, ATestStartsWithoutAnotherTestsWindows) {
    EXPECT_EQ(Kept<TF_KeptProbe>::existing(), nullptr);
    EXPECT_EQ(KeptRegistry::count(), 0);
}

}  // namespace

namespace face_window_test {

class TF_FaceProbe : public FormBase {};
inline constexpr WindowName kProbe{"TF_FaceProbe"};
inline constexpr WindowName kAbsent{"TF_Absent"};

class FaceWindowTest : public StateFixture {};

// A folder reaches another folder's window through that folder's menu rows alone, shown modally with
// its activation and nothing of its row's slots.
TEST_F(FaceWindowTest, TheNamedRowsWindowShowsModally) {
    QString caller = QStringLiteral("kept");
    MenuEntry row = MenuRow(
        "4", "btn_Probe", "探针", "tjgl:1", kProbe,
        [] { return static_cast<QWidget*>(Kept<TF_FaceProbe>::get()); }, "");
    row.args = {{&caller, QStringLiteral("set")}};
    const std::vector<MenuEntry> rows{row};
    EXPECT_EQ(FaceWindow(rows, kProbe), Kept<TF_FaceProbe>::get());
    EXPECT_EQ(FaceWindow(rows, kAbsent), nullptr);
    UiScript ui;
    int shown = 0;
    Kept<TF_FaceProbe>::get()->setObjectName(QStringLiteral("TF_FaceProbe"));
    ui.modal(QStringLiteral("TF_FaceProbe"), [&shown](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(ShowFaceWindow(rows, kProbe));
    EXPECT_FALSE(ShowFaceWindow(rows, kAbsent));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(caller, "kept");
}

}  // namespace face_window_test
