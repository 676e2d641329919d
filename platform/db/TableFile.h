#pragma once

#include "platform/db/FieldDef.h"
#include "platform/db/RecordLayout.h"
#include "platform/db/RecordStore.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qb::db {

// Identifies one state of a table file: a table may write only its changes into a file when the
// file is still exactly the one it last read or wrote.
struct FileStamp {
    QString path;               // absolute
    int64_t generation = 0;     // random, renewed by every write
    int64_t size = -1;
    int64_t mtimeNs = 0;
    uint64_t inode = 0;

    bool isValid() const { return !path.isEmpty(); }
};

// One record as a save writes it: the packed bytes of RecordStore and its rank. The bytes must
// stay readable until the write returns (RecordStore::pin).
struct SavedRecord {
    const char *packed;
    int64_t rank;
};

// The table file: one SQLite database holding the field definitions (qb_fields), the counter and
// the generation (qb_meta) and the records (one typed column per field, in schema order, keyed by
// the record's rank in natural order). PRAGMA application_id marks the file as ours and
// PRAGMA user_version is the format version.
class TableFile {
public:
    static constexpr int32_t ApplicationId = 0x51424B54; // "QBKT"
    static constexpr int FormatVersion = 1;

    // Reads every record into `into` (which must be empty). Raises DbError naming the file.
    static void read(const QString &path, const TableSchema &schema, RecordStore &into, int32_t &nextId, FileStamp &stamp);

    // Writes the whole table to a temporary file beside `path`, syncs it and renames it over
    // `path`: the previous file stays whole on any failure. Raises DbError.
    // `records` are in natural order. A value the reader would refuse (a date outside the years
    // 1 to 9999) raises DbError and writes nothing. Safe to call from any thread.
    static FileStamp writeWhole(const QString &path, const TableSchema &schema, const RecordLayout &layout,
                                const std::vector<SavedRecord> &records, int32_t nextId);

    // Writes only `changed` records and removes `deletedRanks` in one transaction, when the file
    // at `path` is still the one `stamp` describes and no reader holds it for long. Returns
    // nothing (and leaves the file as it was) when that is not so.
    static std::optional<FileStamp> writeChanges(const QString &path, const TableSchema &schema,
                                                 const RecordLayout &layout, int32_t nextId,
                                                 const FileStamp &stamp,
                                                 const std::vector<SavedRecord> &changed,
                                                 const std::vector<int64_t> &deletedRanks);

    // Records of the whole file in natural order, as a save writes them.
    static std::vector<SavedRecord> allRecords(const RecordStore &store);

    // Called after every record written; a test makes it throw or end the process to stand for a
    // failure in the middle of a save.
    static void setRowWrittenHook(std::function<void()> hook);
    // Called at each step of making a write final (committed, synced, renamed); a test ends the
    // process there to stand for a crash at that moment.
    static void setCommitStepHook(std::function<void(const char *step)> hook);
};

} // namespace qb::db
