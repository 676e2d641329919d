/*
 * Carries out one prepared save. run() claims the write by moving the state from Prepared to
 * Running, so only the first caller writes; wait() makes the same claim and otherwise sleeps until
 * Done. write() picks the whole-file or changes-only path and turns every result or exception into
 * an Outcome.
 */
#include "platform/db/TableSave.h"

#include "platform/db/DbError.h"

namespace qb {

using namespace qb::db;

void TableSave::run()
{
    int expected = Prepared;
    if (!m_state.compare_exchange_strong(expected, Running))
        return;
    write();
    {
        std::lock_guard lock(m_mutex);
        // Done is stored under the mutex so that a waiter which has just found the state not Done
        // cannot miss the notify that follows.
        m_state.store(Done);
    }
    m_doneSignal.notify_all();
}

void TableSave::wait()
{
    run(); // nobody started it: write here
    std::unique_lock lock(m_mutex);
    m_doneSignal.wait(lock, [this] { return m_state.load() == Done; });
}

void TableSave::write()
{
    try {
        if (m_whole) {
            m_written = TableFile::writeWhole(m_path, m_schema, m_layout, m_records, m_nextId);
            m_outcome = Outcome::Written;
            return;
        }
        m_written = TableFile::writeChanges(m_path, m_schema, m_layout, m_nextId, m_stamp, m_records, m_deletedRanks);
        // No stamp from writeChanges means the update was refused, so fileChanged is set to tell
        // this apart from an update that threw.
        m_outcome = m_written ? Outcome::Written : Outcome::NeedsWholeFile;
        m_fileChanged = !m_written;
    } catch (const DbError &e) {
        // An update in place that failed was rolled back: the whole file may still be written.
        m_outcome = m_whole ? Outcome::Failed : Outcome::NeedsWholeFile;
        m_error = e.message();
    } catch (const std::exception &e) {
        m_outcome = Outcome::Failed;
        m_error = QString::fromLocal8Bit(e.what());
    }
}

} // namespace qb
