#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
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
// The path with every symbolic link of its existing part resolved; the part not yet made is kept. A
// dangling link resolves to nothing, so it is refused too.
QString resolved(const QString& cleanPath) {
    QString existing = cleanPath;
    QString rest;
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0) return cleanPath;
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}
}  // namespace

namespace AppPaths {

bool init(const QStringList& args) {
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--home")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) return false;
            setHome(args[i + 1]);
            return true;
        }
    }
    const QString env = qEnvironmentVariable("VELMORA_HOME");
    setHome(env.isEmpty() ? executableFolder() : env);
    return true;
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
    // A symbolic link inside the folder must not lead out of it (the folder itself may be a link).
    if (!resolved(joined).startsWith(resolved(base) + QLatin1Char('/'))) return {};
    return joined;
}

int installShipped(const QString& shipped, const QString& folder) {
    const QDir source(shipped);
    const QDir target(folder.isEmpty() ? home() : path(folder));
    if (!target.exists() && !QDir().mkpath(target.path())) return 0;
    int copied = 0;
    for (const QString& name : source.entryList(QDir::Files)) {
        const QString to = target.filePath(name);
        if (QFile::exists(to) || !QFile::copy(source.filePath(name), to)) continue;
        // Files copied from the program's resources arrive read-only; the shop edits them.
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ReadOther);
        ++copied;
    }
    return copied;
}

}  // namespace AppPaths
