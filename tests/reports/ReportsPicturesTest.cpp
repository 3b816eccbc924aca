#include <gtest/gtest.h>

#include "core/CommArgs.h"
#include "core/CommClock.h"
#include "reports/Bbsj.h"
#include "reports/Djcx.h"
#include "reports/ReportDesigner.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The report windows on the fixture's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
class ReportsPicturesTest : public ReportsFixture {
protected:
    void TearDown() override {
        Comm::Clock::reset();
        ReportsFixture::TearDown();
    }
};

TEST_F(ReportsPicturesTest, EveryWindowOpens) {
    Comm::ArgGuard args(Comm::argExtra, QStringLiteral("cgjh.fr3"));
    TakePictures({
        {"TF_Bbsj", [] { return F_Bbsj(); }},
        {"TF_ReportDesigner", [] { return F_ReportDesigner(); }},
        {"TF_Djcx",
         [] {
             // The month of the fixture's receipts.
             Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
             return F_Djcx();
         }},
    });
}

}  // namespace
