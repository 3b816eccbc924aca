#include <QPointer>

#include "kit/Kept.h"
#include "platform/FormBase.h"
#include "tests/support/DbFixture.h"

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
