#pragma once
// The cashier shift row.
#include <QString>

namespace Comm {

// ---- Shift ----
// Appends one jxc_jbgl2 row for adminName starting now with zero amounts; clears tmpFlag2.
void OpenShift();

}  // namespace Comm
