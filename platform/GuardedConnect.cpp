/*
 * Passes exceptions caught in guarded slots to the application's handler.
 */
#include "platform/GuardedConnect.h"

#include "platform/Application.h"

namespace Guarded {

void report(const std::exception& e) { Application::handleException(e); }

}  // namespace Guarded
