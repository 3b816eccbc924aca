#include <gtest/gtest.h>

#include "core/CommArgs.h"
#include "reports/Bbsj.h"
#include "reports/ReportDesigner.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/support/WindowPictures.h"

namespace {

// The report windows on the fixture's rows; with VELMORA_SHOTS=DIR each leaves DIR/<name>.png. A new
// window of this folder gets its picture by a row in the table below.
class ReportsPicturesTest : public ReportsFixture {};

TEST_F(ReportsPicturesTest, EveryWindowOpens) {
    Comm::ArgGuard args(Comm::argExtra, QStringLiteral("cgjh.fr3"));
    TakePictures({
        {"TF_Bbsj", [] { return F_Bbsj(); }},
        {"TF_ReportDesigner", [] { return F_ReportDesigner(); }},
    });
}

}  // namespace
