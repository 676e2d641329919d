/*
 * Batch edits on calendar records named by bookmarks: toggling a flag, setting the priority,
 * deleting finished records and moving events to another day. forEachRow and moveEvents skip a
 * bookmark that cannot be reached. They put each record in edit state unless it is already being
 * edited or inserted. toggleFlag and setPriority post only the record left pending at the end.
 * moveEvents posts each record under a DateGuard, so CalendarRules leaves the new DATE as set.
 */
#include "calendar/EventOperations.h"

#include "calendar/CalendarRules.h"

namespace qb {

namespace {

// Runs `change` on each record in edit state; a record that is already being edited or
// inserted (the current one) is changed as it is.
template <typename Change>
void forEachRow(Table &table, const QList<Bookmark> &rows, Change &&change)
{
    for (const Bookmark &bm : rows) {
        // A current record already in edit or insert state is changed where it is, keeping its
        // pending changes; any other bookmark must be reached first.
        if (!(bm == table.bookmark() && table.isEditing()) && !table.gotoBookmark(bm))
            continue;
        if (!table.isEditing())
            table.edit();
        change();
    }
}

} // namespace

void toggleFlag(Table &table, const QList<Bookmark> &rows, QStringView field)
{
    const int f = table.fieldIndex(field);
    // A null value reads as false, so it toggles to true.
    forEachRow(table, rows, [&] { table.setValue(f, !table.value(f).toBool()); });
    if (table.isEditing())
        table.post();
}

void setPriority(Table &table, const QList<Bookmark> &rows, int priority, bool postInserted)
{
    const int f = table.fieldIndex(u"PRIORITY");
    forEachRow(table, rows, [&] { table.setValue(f, priority); });
    // An inserted record is posted only when postInserted asks for it; otherwise it stays in
    // insert state.
    if (table.state() == TableState::Edit || (postInserted && table.state() == TableState::Insert))
        table.post();
}

int nextPriority(const QVariant &value)
{
    const int current = value.isNull() ? 0 : value.toInt();
    // Cycles 1 to 2 to 3 and back to 1; null, 0 or any other value starts at 1.
    return current == 1 ? 2 : current == 2 ? 3 : 1;
}

int deleteFinished(Table &table)
{
    const bool wasFiltered = table.filtered();
    // The filter is lifted so finished records it hides are deleted too; it is restored at the
    // end.
    table.setFiltered(false);
    const int done = table.fieldIndex(u"DONE");
    QList<Bookmark> finished;
    // Bookmarks are collected first, because deleting while walking positions would shift the
    // later ones.
    for (int pos = 0; pos < table.recordCount(); ++pos)
        if (table.valueAt(pos, done).toBool())
            finished << table.bookmarkAt(pos);
    for (const Bookmark &bm : finished)
        if (table.gotoBookmark(bm))
            table.remove();
    if (table.isEditing())
        table.post();
    table.setFiltered(wasFiltered);
    // Counts the finished records found, including any whose bookmark could not be reached.
    return int(finished.size());
}

void moveEvents(Table &table, const QList<Bookmark> &rows, const QDate &day, CalendarRules &rules)
{
    // Held for the whole loop, so the rule does not replace DATE with the calendar's day when each
    // record posts.
    const CalendarRules::DateGuard guard(rules);
    const int date = table.fieldIndex(u"DATE");
    for (const Bookmark &bm : rows) {
        if (!(bm == table.bookmark() && table.isEditing()) && !table.gotoBookmark(bm))
            continue;
        if (!table.isEditing())
            table.edit();
        table.setValue(date, day);
        // Posted one record at a time, while the guard is still raised.
        table.post();
    }
}

} // namespace qb
