#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "platform/Prompt.h"

namespace {
Shell::Handler g_shellHandler;
}

namespace Shell {

bool Open(const QUrl& url) {
    // The desktop says nothing about a missing file: the user is told which one.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) {
        Prompt::Info(
            QStringLiteral("文件“%1”不存在，无法打开！").arg(QDir::toNativeSeparators(url.toLocalFile())));
        return false;
    }
    if (g_shellHandler) return g_shellHandler(url);
    return QDesktopServices::openUrl(url);
}

Handler setHandler(Handler handler) {
    Handler old = std::move(g_shellHandler);
    g_shellHandler = std::move(handler);
    return old;
}

}  // namespace Shell
