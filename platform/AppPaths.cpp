#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>

namespace {
QString g_home;

QString executableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return QDir::currentPath();
    return QFileInfo(QString::fromStdString(exe.string())).absolutePath();
}
}  // namespace

namespace AppPaths {

void init(const QStringList& args) {
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--home")) {
            setHome(args[i + 1]);
            return;
        }
    }
    const QString env = qEnvironmentVariable("VELMORA_HOME");
    setHome(env.isEmpty() ? executableFolder() : env);
}

void setHome(const QString& dir) {
    QDir().mkpath(dir);
    g_home = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

QString home() {
    if (g_home.isEmpty()) setHome(executableFolder());
    return g_home;
}

QString path(const QString& relative) { return home() + QLatin1Char('/') + relative; }

QString inside(const QString& folder, const QString& name) {
    const QString base = QDir::cleanPath(path(folder));
    if (name.isEmpty() || QDir::isAbsolutePath(name)) return {};
    const QString joined = QDir::cleanPath(base + QLatin1Char('/') + name);
    if (!joined.startsWith(base + QLatin1Char('/'))) return {};
    return joined;
}

}  // namespace AppPaths
