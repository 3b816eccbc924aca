#include "platform/ProgramExit.h"

#include <QCoreApplication>

namespace {
ProgramExit::Handler g_handler;
bool g_requested = false;
int g_code = 0;
}  // namespace

namespace ProgramExit {

void terminate(int code) {
    g_requested = true;
    g_code = code;
    if (g_handler) {
        g_handler(code);
        return;
    }
    QCoreApplication::exit(code);
}

bool requested() { return g_requested; }
int requestedCode() { return g_code; }

Handler setHandler(Handler handler) {
    Handler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}

void reset() {
    g_requested = false;
    g_code = 0;
}

}  // namespace ProgramExit
