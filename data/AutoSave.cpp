/*
 * Schedules and runs background saves. Each table's dataChanged, and each noteChange call,
 * restarts a single-shot timer whose timeout runs a pass. A pass writes changed folder files
 * directly, asks every table that needs saving to prepare a TableSave, and runs those on a
 * one-thread pool. finishPass, reached through the watcher's finished signal, hands each result
 * back to its table, reports problems and decides whether another pass follows. Only one pass is
 * in flight at a time; changes and flush requests that arrive meanwhile are remembered for the
 * next pass. After stop(), flush saves at once.
 */
#include "data/AutoSave.h"

#include "data/FolderFile.h"
#include "platform/db/TableSave.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace qb {

AutoSave::AutoSave(DataStore &store, const QString &installDir, QObject *parent)
    : QObject(parent), m_store(store), m_installDir(installDir)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &AutoSave::runPass);
    connect(&m_watcher, &QFutureWatcher<void>::finished, this, &AutoSave::finishPass);
    // One writer: passes follow each other, and the files of one pass are written in turn.
    m_pool.setMaxThreadCount(1);
    m_clock.start();
    for (DataStore::TableId id : DataStore::FileOrder)
        connect(&m_store.table(id), &Table::dataChanged, this, &AutoSave::noteChange);
}

AutoSave::~AutoSave() { stop(); }

void AutoSave::addFolderFile(const QString &path, std::function<QByteArray()> text)
{
    const QByteArray now = text();
    // The current text counts as written, so a pass writes the file only once its text differs.
    m_folderFiles.push_back({path, std::move(text), now});
}

void AutoSave::setDelays(int quietMs, int maxMs)
{
    m_quietMs = quietMs;
    m_maxMs = maxMs;
}

void AutoSave::noteChange()
{
    if (m_stopped)
        return;
    if (m_inFlight) {
        m_changedDuringPass = true; // a new pass is planned when this one ends
        return;
    }
    const qint64 now = m_clock.elapsed();
    if (!m_firstChangeAt)
        m_firstChangeAt = now;
    // Each change is due after the quiet delay, capped by the max delay from the batch's first
    // change. With 700/1500, changes at 0 and 1000 ms give due = min(1700, 1500) = 1500, so the
    // timer fires in 500 ms.
    const qint64 due = std::min(now + m_quietMs, *m_firstChangeAt + m_maxMs);
    m_timer.start(int(std::max<qint64>(0, due - now)));
}

void AutoSave::flush(std::function<void(const QStringList &problems)> done)
{
    if (m_stopped) {
        QStringList problems;
        for (const DataStore::SaveFailure &f : m_store.saveAll(m_installDir))
            problems << QStringLiteral("%1: %2").arg(DataStore::displayName(f.table), f.error);
        // done is still called from the event loop, as it would be before stop().
        QTimer::singleShot(0, this, [done = std::move(done), problems] { done(problems); });
        return;
    }
    m_flushWaiters.push_back(std::move(done));
    // A pass in progress may have started before the latest change; the next one follows it.
    if (!m_inFlight) {
        m_timer.stop();
        m_timer.start(0);
    }
}

void AutoSave::runPass()
{
    if (m_stopped || m_inFlight)
        return;
    // The next change after this point starts a new max-delay window.
    m_firstChangeAt.reset();
    const QList<DataStore::TableId> wholeFileDue = std::exchange(m_wholeFileDue, {});
    auto pass = std::make_unique<Pass>();
    pass->waiters = std::exchange(m_flushWaiters, {});

    for (FolderFile &f : m_folderFiles) {
        const QByteArray text = f.text();
        // Unchanged text is skipped. On a failure, written keeps the old text, so a later pass
        // tries again.
        if (text == f.written)
            continue;
        QString error;
        if (saveFolderFileText(f.path, text, &error)) {
            f.written = text;
            pass->wroteSomething = true;
        } else {
            pass->problems << QStringLiteral("%1: %2").arg(f.path, error);
        }
    }
    for (DataStore::TableId id : DataStore::FileOrder) {
        Table &t = m_store.table(id);
        if (t.needsSave())
            pass->tables.emplace_back(id, t.prepareSave(DataStore::filePath(m_installDir, id), wholeFileDue.contains(id)));
    }
    // Nothing goes to the worker; finishPass runs at once and reports the folder-file results.
    if (pass->tables.empty()) {
        m_inFlight = std::move(pass);
        finishPass();
        return;
    }
    std::vector<std::shared_ptr<TableSave>> saves;
    for (const auto &entry : pass->tables)
        saves.push_back(entry.second);
    // saves is copied into the task, so the TableSave objects stay alive on the worker while the
    // pass still holds them.
    pass->future = QtConcurrent::run(&m_pool, [saves] {
        for (const std::shared_ptr<TableSave> &save : saves)
            save->run();
    });
    m_inFlight = std::move(pass);
    m_watcher.setFuture(m_inFlight->future);
}

void AutoSave::finishPass()
{
    if (!m_inFlight)
        return;
    const std::unique_ptr<Pass> pass = std::move(m_inFlight);
    // The wait matters when stop() calls this before the worker has finished; from the watcher's
    // signal it returns at once.
    pass->future.waitForFinished();
    bool rewriteWhole = false;
    for (const auto &[id, save] : pass->tables) {
        // Each table takes its save result back on this thread, in file order.
        m_store.table(id).finishSave(*save);
        switch (save->outcome()) {
        case TableSave::Outcome::Written: pass->wroteSomething = true; break;
        case TableSave::Outcome::NeedsWholeFile:
            rewriteWhole = true;
            m_wholeFileDue << id;
            break;
        case TableSave::Outcome::Failed:
        case TableSave::Outcome::Pending:
            pass->problems << QStringLiteral("%1: %2").arg(DataStore::displayName(id), save->error());
            break;
        }
    }
    if (pass->wroteSomething)
        emit saved();
    // A table that must be written whole is not on disk yet: its waiters wait for that pass.
    if (rewriteWhole && !m_stopped)
        m_flushWaiters.insert(m_flushWaiters.begin(), pass->waiters.begin(), pass->waiters.end());
    else
        for (const auto &done : pass->waiters)
            done(pass->problems);
    // failed is sent once per failing stretch. Only a pass with no problems and no pending
    // whole-file rewrite clears m_failing.
    if (!pass->problems.isEmpty()) {
        if (!m_failing) {
            m_failing = true;
            emit failed(pass->problems);
        }
    } else if (!rewriteWhole) {
        m_failing = false;
    }
    if (m_stopped)
        return;
    // A file that changed under us is written whole at once; a failure waits for the next change.
    if (rewriteWhole) {
        m_timer.start(0);
    } else if (!m_flushWaiters.empty()) {
        m_changedDuringPass = false;
        m_timer.start(0);
    } else if (m_changedDuringPass) {
        m_changedDuringPass = false;
        // Changes noted while writing now get a normally delayed pass.
        noteChange();
    }
}

void AutoSave::stop()
{
    m_stopped = true;
    m_timer.stop();
    // Takes back any in-flight pass. A later finished signal finds nothing in flight and returns.
    finishPass();
}

} // namespace qb
