#pragma once
// Files that hold the shop's data or secrets (backups, safety copies, exported data, the installation
// file) are readable by their owner only from their first byte: while a guard lives, every file this
// process creates, and every file a program it starts creates, gets no rights for group or others.
// The program runs on one thread, so the process-wide mask cannot leak into unrelated work.
#include <sys/stat.h>

class OwnerOnlyFiles {
public:
    OwnerOnlyFiles() : m_old(::umask(077)) {}
    ~OwnerOnlyFiles() { ::umask(m_old); }
    OwnerOnlyFiles(const OwnerOnlyFiles&) = delete;
    OwnerOnlyFiles& operator=(const OwnerOnlyFiles&) = delete;

private:
    mode_t m_old;
};
