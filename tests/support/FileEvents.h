#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qbtest {

// What the kernel reports about the entries of one folder (inotify), for tests that must see
// how a file was written: replaced by a rename, opened for writing, left untouched. The kernel
// queues the events as the calls happen, so take() after the code under test has returned sees
// all of them; nothing is waited for.
class FileEvents
{
public:
    struct Event {
        quint32 mask = 0;   // IN_MOVED_TO, IN_CLOSE_WRITE...
        QString name;       // the entry inside the folder
    };

    explicit FileEvents(const QString &folder);
    ~FileEvents();
    FileEvents(const FileEvents &) = delete;
    FileEvents &operator=(const FileEvents &) = delete;

    bool isWatching() const { return m_watch >= 0; }
    // The events since the last call.
    QList<Event> take();
    // How many of the events since the last call have any bit of `mask` for the entry `name`.
    int count(quint32 mask, const QString &name);

private:
    int m_fd = -1;
    int m_watch = -1;
};

} // namespace qbtest
