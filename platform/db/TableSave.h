#pragma once

#include "platform/db/FieldDef.h"
#include "platform/db/RecordLayout.h"
#include "platform/db/RecordStore.h"
#include "platform/db/TableFile.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace qb {

// One save of a table, taken apart so that the file can be written away from the table's
// thread: Table::prepareSave() notes what must be written (no record is copied: the store keeps
// the records readable meanwhile), run() writes it on any thread, Table::finishSave() takes the
// outcome back. Edits go on in between; they are written by the next save.
class TableSave {
public:
    enum class Outcome {
        Pending,
        Written,
        NeedsWholeFile,  // the file changed under us, or the update failed: write it whole
        Failed,
    };

    TableSave(const TableSave &) = delete;
    TableSave &operator=(const TableSave &) = delete;

    // Writes the file; never throws. Runs once: a second call, or one racing with wait(), does
    // nothing.
    void run();
    // Blocks until the write has ended; runs it here when no thread has started it.
    void wait();
    bool isDone() const { return m_state.load() == Done; }

    Outcome outcome() const { return m_outcome; }
    const QString &error() const { return m_error; }
    const QString &path() const { return m_path; }
    bool writesWholeFile() const { return m_whole; }
    // After NeedsWholeFile: whether the file itself changed (else only this update failed).
    bool fileChanged() const { return m_fileChanged; }

private:
    friend class Table;
    TableSave(const TableSchema &schema, const db::RecordLayout &layout) : m_schema(schema), m_layout(layout) {}
    void write();

    enum State { Prepared, Running, Done };
    std::atomic<int> m_state{Prepared};
    std::mutex m_mutex;
    std::condition_variable m_doneSignal;

    // What to write (filled by the table).
    const TableSchema m_schema;
    const db::RecordLayout m_layout;
    QString m_path;
    int32_t m_nextId = 1;
    db::FileStamp m_stamp;
    bool m_whole = false;
    std::vector<db::SavedRecord> m_records;  // all of them (whole file) or the changed ones
    std::vector<int64_t> m_deletedRanks;
    // Bookkeeping the table gets back when the write fails.
    std::vector<db::Slot> m_changedSlots;
    uint32_t m_storeGeneration = 0;
    uint64_t m_renumbers = 0;
    qint64 m_modCount = 0;

    Outcome m_outcome = Outcome::Pending;
    QString m_error;
    std::optional<db::FileStamp> m_written;
    bool m_fileChanged = false;
};

} // namespace qb
