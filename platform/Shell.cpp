#include "platform/Shell.h"

#include <QDesktopServices>

namespace {
Shell::Handler g_shellHandler;
}

namespace Shell {

bool Open(const QUrl& url) {
    if (g_shellHandler) return g_shellHandler(url);
    return QDesktopServices::openUrl(url);
}

Handler setHandler(Handler handler) {
    Handler old = std::move(g_shellHandler);
    g_shellHandler = std::move(handler);
    return old;
}

}  // namespace Shell
