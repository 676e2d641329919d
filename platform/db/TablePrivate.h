#pragma once

#include "platform/db/FilterExpression.h"
#include "platform/db/RecordIndexes.h"
#include "platform/db/RecordLayout.h"
#include "platform/db/RecordStore.h"
#include "platform/db/RecordView.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/db/TableSave.h"

#include <QHash>
#include <memory>
#include <unordered_set>
#include <vector>

namespace qb {

// The state behind a Table: records, view, cursor, the pending edit and what is not yet saved.
class TablePrivate {
public:
    explicit TablePrivate(const TableSchema &s);

    TableSchema schema;
    db::RecordLayout layout;
    db::RecordStore store;
    db::RecordIndexes indexes;   // shared by the table's own view and every TableView
    db::RecordView view;
    // The views of other readers (TableView): kept up to date with every change of a record.
    std::vector<db::RecordView *> otherViews;
    QHash<int, QString> validChars;

    // Filter as given by the program.
    QString filterText;
    db::FilterExpression filter;
    bool filtered = true;

    // Cursor: the current record and its cached position in the view.
    db::Slot cur = db::NoSlot;
    bool wantFirst = true;       // the cursor goes to the first row when next needed
    size_t pos = 0;
    bool posValid = false;
    bool bof = true;
    bool eof = true;

    // Pending edit or insert.
    TableState state = TableState::Browse;
    std::vector<QVariant> editValues;
    db::Slot editSlot = db::NoSlot;     // the record being edited
    size_t insertRow = 0;               // where the pending insert shows in the view
    db::Slot beforeInsertCur = db::NoSlot;
    bool posting = false;               // inside beforePost

    int32_t nextId = 1;

    // Change tracking: the change log (hasChanges) and what the file lacks (incremental save).
    qint64 changeCount = 0;
    qint64 modCount = 0;                 // every change; never reset
    qint64 savedModCount = 0;            // modCount that the file holds
    std::shared_ptr<TableSave> inFlight; // a save prepared and not yet finished
    std::unordered_set<db::Slot> unsaved;
    std::vector<int64_t> deletedRanks;
    bool wholeWriteNeeded = true;
    uint64_t syncedRenumbers = 0;
    db::FileStamp stamp;

    // --- cursor helpers ---
    const std::vector<db::Slot> &rows() { return view.rows(); }
    void ensureCursor();
    size_t position();                   // of cur; rows().size() when there is none
    void setCursor(db::Slot s, size_t p) { cur = s, pos = p, posValid = s != db::NoSlot, wantFirst = false; }
    void moveToRow(size_t p);            // p clamped into the view
    int rowCount();                      // view rows plus a pending insert
    bool isPendingRow(int position);
    db::Slot slotAtRow(int position);    // NoSlot for the pending row or out of range
    void invalidateView() { posValid = false; }

    // --- record maintenance ---
    db::Slot addRecord(const std::string &bytes);
    void replaceRecord(db::Slot s, const std::string &bytes);
    void removeRecord(db::Slot s);
    void resetRecords();                  // after the store was replaced or emptied

    std::vector<QVariant> newRecordValues();
    Bookmark bookmarkOf(db::Slot s) const;
    db::Slot slotOf(const Bookmark &bm) const;  // NoSlot when gone
    static Bookmark makeBookmark(qint64 id) { return Bookmark(id); }
};

} // namespace qb
