#pragma once
// The process-wide state of a program run, grouped by kind: the session (CommSession.h), the system
// settings with their typed views (CommSettings.h), the member settings (CommMemberSettings.h) and
// the inter-window slots (CommArgs.h). Include the group you need; this header gathers them for the
// loader and the reset.
#include "core/state/CommArgs.h"
#include "core/state/CommLoad.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"

namespace Comm {

// Returns every group to its start values (program end, a new login, tests): one assignment each.
void ResetState();
// A group kept outside core (the till's own slots) joins ResetState with its own reset.
void AddStateReset(void (*reset)());

}  // namespace Comm
