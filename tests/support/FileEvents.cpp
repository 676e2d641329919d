/*
 * Watches one folder through an inotify descriptor that the constructor opens non-blocking and the
 * destructor closes. take() drains every queued event into a list. count() filters what take()
 * returns, so each call to either one consumes the events it looks at.
 */
#include "FileEvents.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <unistd.h>

namespace qbtest {

FileEvents::FileEvents(const QString &folder)
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0)
        m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_ALL_EVENTS);
}

FileEvents::~FileEvents()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QList<FileEvents::Event> FileEvents::take()
{
    QList<Event> events;
    if (m_watch < 0)
        return events;
    // Large enough for many events per read, and aligned so the records can be read in place.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;   // EAGAIN: the queue is empty
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
            events.append({e->mask, e->len ? QFile::decodeName(e->name) : QString()});
            // Each record is the fixed header plus len bytes of padded name, so the next record
            // starts right after it.
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    return events;
}

int FileEvents::count(quint32 mask, const QString &name)
{
    int n = 0;
    for (const Event &e : take())
        n += (e.mask & mask) != 0 && e.name == name;
    return n;
}

} // namespace qbtest
