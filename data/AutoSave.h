#pragma once

#include "data/DataStore.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qb {

class TableSave;

// Keeps the files up to date while the program runs: a table or folder file whose contents
// changed is written shortly after the change, so posted work survives a crash or a kill.
// Tables are written on a worker thread (the window only notes what to write); folder files,
// a few hundred bytes, are written here. A record still being edited is not posted for it.
class AutoSave : public QObject {
    Q_OBJECT

public:
    // A pass starts this long after the last change, and never later than MaxDelay after the
    // first change it writes.
    static constexpr int QuietDelayMs = 700;
    static constexpr int MaxDelayMs = 1500;

    AutoSave(DataStore &store, const QString &installDir, QObject *parent = nullptr);
    ~AutoSave() override;   // waits for a write in progress

    // A folder file kept up to date; `text` gives what the file should hold now. What it gives
    // at this call counts as written already.
    void addFolderFile(const QString &path, std::function<QByteArray()> text);

    void setDelays(int quietMs, int maxMs);

    // Waits for a pass in progress and takes its outcome back; no new pass starts afterwards.
    // The shutdown save follows it.
    void stop();
    bool isBusy() const { return m_inFlight != nullptr; }
    // Writes every change now (after a pass in progress) and calls `done` from the event loop
    // with the problems of that write; none means everything posted so far is on disk. After
    // stop() the write is done at once, here.
    void flush(std::function<void(const QStringList &problems)> done);
    // Changes are waiting for a pass.
    bool isScheduled() const { return m_timer.isActive(); }

public slots:
    // Something changed: a pass is due soon.
    void noteChange();

signals:
    // A pass wrote at least one file (the other programs may re-read them).
    void saved();
    // A pass could not write everything; sent for the first failing pass only, until a pass
    // writes everything again. Each problem names the table or folder file and the reason.
    void failed(const QStringList &problems);

private:
    struct FolderFile {
        QString path;
        std::function<QByteArray()> text;
        QByteArray written;
    };
    struct Pass {
        std::vector<std::pair<DataStore::TableId, std::shared_ptr<TableSave>>> tables;
        QStringList problems;
        bool wroteSomething = false;
        std::vector<std::function<void(const QStringList &)>> waiters;
        QFuture<void> future;
    };

    void runPass();
    void finishPass();

    DataStore &m_store;
    QString m_installDir;
    std::vector<FolderFile> m_folderFiles;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::optional<qint64> m_firstChangeAt;
    int m_quietMs = QuietDelayMs;
    int m_maxMs = MaxDelayMs;
    QThreadPool m_pool;
    std::unique_ptr<Pass> m_inFlight;
    QFutureWatcher<void> m_watcher;
    bool m_changedDuringPass = false;
    QList<DataStore::TableId> m_wholeFileDue;  // an update in place failed: write these whole
    bool m_failing = false;
    bool m_stopped = false;
    std::vector<std::function<void(const QStringList &)>> m_flushWaiters;
};

} // namespace qb
