#pragma once

#include "platform/db/RecordStore.h"
#include "platform/db/Table.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace qb {

namespace db {
class RecordView;
}

// A read-only view of a table's stored records with an index, a filter and a position of its
// own. Reading through it never moves the table's cursor and never posts the record being
// edited, which the view does not show until it is posted. Any number of views may look at one
// table (a find-as-you-type list, the calendar's day lists, a tray program's list); each is kept
// up to date with every change of a record. The table must outlive its views.
class TableView : public QObject {
    Q_OBJECT

public:
    explicit TableView(Table &table, QObject *parent = nullptr);
    ~TableView() override;

    Table &table() const { return *m_table; }

    // --- order and filter, as on the table ---
    QStringList indexNames() const { return m_table->indexNames(); }
    void setIndexName(const QString &name);             // "" selects natural order
    QString indexName() const;
    void setFilter(const QString &expression);          // raises DbError for other forms
    QString filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

    // --- records (positions are 0-based within the view) ---
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    QVariant valueAt(int position, int field) const;
    QVariant valueAt(int position, QStringView fieldName) const;
    QString textAt(int position, int field) const;
    // Names the record for the table too (Table::gotoBookmark).
    Bookmark bookmarkAt(int position) const;
    int positionOf(const Bookmark &bookmark) const;     // -1 when the view does not show it
    // The first record whose key in the current index is >= key, or the last; -1 when empty.
    // Raises DbError without a current index.
    int findNearest(const QVariant &key) const;

    // --- the view's own position; it stays on its record while others are added or deleted ---
    int position() const;                               // -1 when empty
    bool setPosition(int position);                     // false when out of range

signals:
    // The stored records changed, or the view's order or filter: positions may have moved.
    void changed();

private:
    db::Slot slotAt(int position) const;
    int fieldOf(QStringView name) const;

    QPointer<Table> m_table;
    std::unique_ptr<db::RecordView> m_view;
    QString m_filterText;
    bool m_filtered = true;
    mutable db::Slot m_current;
};

} // namespace qb
