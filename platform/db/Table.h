#pragma once

#include "platform/db/DbError.h"
#include "platform/db/FieldDef.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace qb {

enum class TableState { Browse, Edit, Insert };

// Names one record across index and filter changes. A default-constructed bookmark names nothing.
class Bookmark {
public:
    Bookmark() = default;
    bool isNull() const { return m_id == 0; }
    qint64 id() const { return m_id; }
    bool operator==(const Bookmark &) const = default;

private:
    friend class Table;
    friend class TablePrivate;
    friend class TableView;
class TableSave;
    explicit Bookmark(qint64 id) : m_id(id) {}
    qint64 m_id = 0;               // the record's internal identity, never reused within a table
};

enum class BookmarkStatus { Visible, Hidden, Gone };

class TablePrivate;
class TableSave;

// An in-memory table backed by one file: records, a cursor, named indexes, one filter, the
// browse/edit/insert states and synchronous events. Single-threaded, like the windows using it.
//
// Order of the view: the current index when one is selected, otherwise natural order (the loaded
// records in file order, then new records in the order they were added). Records that fail
// an active filter are not part of the view: they are not counted, shown or navigated to.
class Table : public QObject {
    Q_OBJECT

public:
    explicit Table(const TableSchema &schema, QObject *parent = nullptr);
    ~Table() override;

    // --- schema ---
    const TableSchema &schema() const;
    int fieldCount() const;
    int fieldIndex(QStringView name) const;             // case-insensitive; -1 when unknown
    const FieldDef &field(int index) const;
    // Characters an editor bound to the field accepts from the keyboard (empty: any).
    void setValidChars(int field, const QString &chars);
    QString validChars(int field) const;

    // --- files ---
    // Replaces every record with the file's. Raises DbError ("Cannot open file <path>" for a
    // missing file; a message naming the file for a damaged or foreign one); on failure the
    // table is unchanged. A pending edit or insert is cancelled first.
    void loadFromFile(const QString &path);
    // Posts a pending edit or insert, folds pending changes in and writes the table. Atomic: on
    // failure the previous file stays whole and DbError is raised; the records in memory are
    // unchanged either way. When the file is the one this table last read or wrote and nobody
    // changed it since, only the changed records are written into it.
    void saveToFile(const QString &path);
    // A save in two halves, so that the file can be written on another thread: prepareSave()
    // notes what must be written (quick: no record is copied), TableSave::run() writes it on any
    // thread, finishSave() takes the outcome back here. A record still being edited is neither
    // posted nor written. One save at a time: prepareSave() first finishes an earlier one.
    // `wholeFile` writes the whole file even where an update in place would do (after an
    // update that failed).
    std::shared_ptr<TableSave> prepareSave(const QString &path, bool wholeFile = false);
    // Waits for the write if it has not ended. After a failure the changes it held are kept for
    // the next save.
    void finishSave(TableSave &save);
    // Finishes a save prepared earlier, waiting for its write.
    void waitForSave();
    bool isSaving() const;
    // Posted changes (or an emptying) that the file does not hold yet.
    bool needsSave() const;
    // Writes every record, whole, to another file (a recovery copy); the table's own file and
    // what it still has to write there are left as they are. Raises DbError.
    void saveCopyToFile(const QString &path) const;
    // Folds pending changes into the data (what a save does first); no file is touched.
    void mergeChangeLog();
    bool hasChanges() const;                            // posts or deletes since the last save or merge
    // Removes every record (the counter keeps counting).
    void emptyTable();

    // --- state ---
    TableState state() const;
    bool isEditing() const { return state() != TableState::Browse; }

    // --- cursor (positions are 0-based within the view) ---
    // Records in the view: those that pass the filter. A record being inserted is not one yet.
    int recordCount() const;
    // Rows a view of the table shows: the records, plus the record being inserted, which has a
    // row of its own at recNo() until it is posted or cancelled.
    int viewRowCount() const;
    // No row at all: nothing to show, edit or delete.
    bool isEmpty() const { return viewRowCount() == 0; }
    int recNo() const;                                  // -1 when the view is empty
    bool bof() const;                                   // a move went before the first record
    bool eof() const;                                   // a move went past the last record
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int position);                          // false when out of range
    Bookmark bookmark() const;                          // of the current record
    BookmarkStatus bookmarkStatus(const Bookmark &bm) const;
    bool gotoBookmark(const Bookmark &bm);              // false (cursor kept) unless Visible
    // Moves to the first record whose key in the current index is >= key, or the last record.
    void findNearest(const QVariant &key);

    // --- index ---
    QStringList indexNames() const;
    void setIndexName(const QString &name);             // "" selects natural order
    QString indexName() const;

    // --- filter ---
    // Forms understood: FIELD=number and FIELD='text' ('' inside the quotes stands for one
    // quote). A Date field's literal is "dd/mm/yyyy" with the locale's date separator.
    void setFilter(const QString &expression);          // raises DbError for other forms
    QString filter() const;
    void setFiltered(bool on);
    bool filtered() const;
    static QString dateLiteral(const QDate &date);      // "05.03.2000" under a "." locale

    // --- editing ---
    // A new record gets its ID at once (a cancelled insert uses one up).
    void insert();                                      // new record shown at the current position
    void append();                                      // new record at the end
    void edit();                                        // current record into edit state
    void post();                                        // no-op in browse state
    void cancel();
    void remove();                                      // the current record
    QVariant value(int field) const;                    // of the current (or edited) record
    QVariant value(QStringView fieldName) const;
    bool isNull(int field) const;
    QString text(int field) const;                      // text form for labels and grids
    // In browse state setValue() puts the current record into edit state first.
    void setValue(int field, const QVariant &value);
    void setValue(QStringView fieldName, const QVariant &value);

    // --- random access for views (grids) ---
    QVariant valueAt(int position, int field) const;
    QString textAt(int position, int field) const;
    Bookmark bookmarkAt(int position) const;

private:
    friend class TableView;

signals:
    void beforePost();              // handlers may still call setValue()
    void afterPost();
    void afterInsert();
    void afterScroll();             // the current record changed
    void afterCancel();
    void afterDelete();
    void stateChanged(qb::TableState state);
    void fieldChanged(int field);   // a value of the edited record was set
    void viewReset();               // load, filter, index or order changed: re-read everything
    void recordChanged(int position); // a record of the view changed in place
    void dataChanged();             // the stored records changed: posted, deleted, loaded, emptied

private:
    std::unique_ptr<TablePrivate> d;
};

} // namespace qb
