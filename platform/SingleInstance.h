#pragma once
#include <QString>
#include <memory>

class QLockFile;

// One running copy per program and home. A lock file (not a shared-memory mutex) so that a crashed
// run does not block the next one: the lock of a dead process is taken over.
class SingleInstance {
public:
    enum class Result { Taken, HeldByAnother, Unwritable };

    SingleInstance(const QString& name, const QString& folder);
    ~SingleInstance();
    Result tryLock();
    QString fileName() const;

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_fileName;
};
