#pragma once

#include <QString>

namespace qb {

// A lock by name ("QBK_MUTEX"...) that keeps a program to one running copy per user. It is a
// lock file held with flock(), so the kernel frees it when the holder dies, however it dies.
//
// The file lies in a folder that only this user can change, so that nobody else can take the
// name first and keep us from starting: $XDG_RUNTIME_DIR when it is such a folder, else
// $XDG_STATE_HOME/Quillbook/locks ($XDG_STATE_HOME defaults to ~/.local/state), made with mode
// 0700. Anything in the way there that is not ours (another user's folder, a link, a file) is
// moved aside and replaced, and a folder of ours that others may write to is closed, so neither
// can another user block us nor can two of our copies end up with locks in different places.
// Only when no private folder can be had at all (the state folder cannot be written) is the lock
// unavailable; then the caller must not start, as a second copy would not see the first, and
// errorString() says why.
class NamedMutex
{
public:
    // Tries to take the lock at once; isHeld() tells whether it was taken.
    explicit NamedMutex(const QString &name);
    ~NamedMutex();
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    bool isHeld() const { return m_fd >= 0; }
    // Empty when the lock could be tried (held, or held by another copy); otherwise why no
    // private place for it could be had.
    const QString &errorString() const { return m_error; }
    void release();

    // The folder the lock files go into now (it may not exist yet).
    static QString lockFolder();
    // The file that stands for `name`; any name maps to one plain file name in the folder.
    static QString lockFilePath(const QString &name);

private:
    int m_fd = -1;
    QString m_error;
};

} // namespace qb
