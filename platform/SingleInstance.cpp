#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>

SingleInstance::SingleInstance(const QString& name, const QString& folder) {
    QDir().mkpath(folder);
    m_lock = std::make_unique<QLockFile>(folder + QLatin1String("/.") + name + QLatin1String(".lock"));
    m_lock->setStaleLockTime(0);  // never stale by age; a dead owner is still detected
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock() { return m_lock->tryLock(0); }
