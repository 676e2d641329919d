#pragma once

#include <QString>

namespace qb {

// A machine-wide lock by name ("QBK_MUTEX"...) that keeps a program to one running copy.
// It is a lock file in $XDG_RUNTIME_DIR (else the temporary folder) held with flock(), so
// the kernel frees it when the holder dies, however it dies.
class NamedMutex
{
public:
    // Tries to take the lock at once; isHeld() tells whether it was taken.
    explicit NamedMutex(const QString &name);
    ~NamedMutex();
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    void release();

    // The file that stands for `name`; any name maps to one plain file name in the folder.
    static QString lockFilePath(const QString &name);

private:
    int m_fd = -1;
};

} // namespace qb
