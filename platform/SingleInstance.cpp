#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {
// A lock file is written within moments of its creation; one still unreadable after this long was cut
// short (a power cut) and has no owner.
constexpr qint64 kUnreadableAfterMs = 10000;
}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : m_fileName(folder + QLatin1String("/.") + name + QLatin1String(".lock")) {
    QDir().mkpath(folder);
    m_lock = std::make_unique<QLockFile>(m_fileName);
    m_lock->setStaleLockTime(0);  // never stale by age; a dead owner is still detected
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::fileName() const { return m_fileName; }

SingleInstance::Result SingleInstance::tryLock() {
    // QLockFile never takes over a file whose owner it cannot read: the program would never start again.
    qint64 pid = 0;
    QString host, app;
    const QFileInfo info(m_fileName);
    if (info.exists() && !m_lock->getLockInfo(&pid, &host, &app) &&
        info.lastModified().msecsTo(QDateTime::currentDateTime()) > kUnreadableAfterMs)
        QFile::remove(m_fileName);

    if (m_lock->tryLock(0)) return Result::Taken;
    if (m_lock->error() != QLockFile::LockFailedError) return Result::Unwritable;
    // A lock left by a run that ended cannot be taken over in a folder nobody may write: that is no
    // second copy, and ending silently would leave the user guessing.
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) != 0)
        return Result::Unwritable;
    return Result::HeldByAnother;
}
