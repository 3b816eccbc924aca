/*
 * Keeps the program's exit request in plain globals and passes it to a replaceable handler or to
 * Qt's event loop.
 */
#include "platform/ProgramExit.h"

#include <QCoreApplication>

namespace {
ProgramExit::Handler g_exitHandler;
bool g_exitRequested = false;
int g_exitCode = 0;
}  // namespace

namespace ProgramExit {

void terminate(int code) {
    // Recorded before the hand-over, because QCoreApplication::exit has no effect while no event
    // loop runs.
    g_exitRequested = true;
    g_exitCode = code;
    if (g_exitHandler) {
        g_exitHandler(code);
        return;
    }
    QCoreApplication::exit(code);
}

bool requested() { return g_exitRequested; }
int requestedCode() { return g_exitCode; }

Handler setHandler(Handler handler) {
    Handler old = std::move(g_exitHandler);
    g_exitHandler = std::move(handler);
    return old;
}

void reset() {
    g_exitRequested = false;
    g_exitCode = 0;
}

}  // namespace ProgramExit
