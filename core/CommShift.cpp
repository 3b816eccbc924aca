/*
 * Starts a cashier shift by inserting its row with the current time and the operator's name.
 */
#include "core/CommShift.h"

#include "core/CommArgs.h"
#include "core/CommClock.h"
#include "core/CommSession.h"
#include "core/DBO.h"

namespace Comm {

// ---- Shift ----

void OpenShift() {
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_jbgl2 (jb_begintime, a_name, jb_xjje, jb_czkje, jb_yhkje, "
                       "jb_djqje, jb_xfje, jb_xjxf, jb_yhkxf, jb_djqxf) "
                       "VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0)"),
        {Clock::nowText(), adminName});
    // Reached only once the insert has returned, so an exception leaves the flag as it was.
    tmpFlag2 = false;
}

}  // namespace Comm
