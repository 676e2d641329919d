/*
 * Keeps the record store, its indexes, the current view and any other views in step, and holds a
 * cursor over the view's rows and the bookkeeping saves use. Every edit detaches the slot from all
 * views and indexes before the store changes and attaches it again afterwards, then marks it
 * unsaved and raises the change counters. The cursor is a slot plus a cached row position that
 * ensureCursor recomputes only when it is stale.
 */
#include "platform/db/TablePrivate.h"

namespace qb {

using namespace qb::db;

TablePrivate::TablePrivate(const TableSchema &s)
    : schema(s), layout(s.fields), indexes(schema, layout, store), view(indexes)
{
    if (!schema.defaultIndex.isEmpty())
        view.setCurrentIndex(view.findIndex(schema.defaultIndex));
}

void TablePrivate::ensureCursor()
{
    const std::vector<Slot> &r = rows();
    // The cursor restarts at the first row when asked to, when there is none, or when its slot is
    // no longer in the view.
    if (wantFirst || cur == NoSlot || !view.contains(cur)) {
        if (r.empty()) {
            cur = NoSlot;
            posValid = false;
            bof = eof = true;
        } else {
            setCursor(r.front(), 0);
        }
        wantFirst = false;
        return;
    }
    // pos is only a cache, and positionOf runs just when it is invalid or now points at another
    // slot.
    if (!posValid || pos >= r.size() || r[pos] != cur) {
        pos = view.positionOf(cur);
        posValid = true;
    }
}

size_t TablePrivate::position()
{
    ensureCursor();
    // With no cursor the position is one past the last row.
    return cur == NoSlot ? rows().size() : pos;
}

void TablePrivate::moveToRow(size_t p)
{
    const std::vector<Slot> &r = rows();
    if (r.empty()) {
        cur = NoSlot;
        posValid = false;
        wantFirst = false;
        bof = eof = true;
        return;
    }
    // Clamped to the last row: p = 10 with 4 rows gives row 3.
    p = std::min(p, r.size() - 1);
    setCursor(r[p], p);
}

int TablePrivate::rowCount() { return int(rows().size()) + (state == TableState::Insert ? 1 : 0); }

bool TablePrivate::isPendingRow(int position)
{
    return state == TableState::Insert && position == int(insertRow);
}

Slot TablePrivate::slotAtRow(int position)
{
    if (position < 0)
        return NoSlot;
    size_t p = size_t(position);
    // The pending insert row sits at insertRow, and rows after it shift by one. With insertRow 2,
    // position 2 gives NoSlot and position 3 gives rows()[2].
    if (state == TableState::Insert) {
        if (p == insertRow)
            return NoSlot;
        if (p > insertRow)
            --p;
    }
    const std::vector<Slot> &r = rows();
    return p < r.size() ? r[p] : NoSlot;
}

Slot TablePrivate::addRecord(const std::string &bytes)
{
    const Slot s = store.append(bytes);
    indexes.attach(s);
    view.attach(s);
    for (RecordView *other : otherViews)
        other->attach(s);
    unsaved.insert(s);
    ++changeCount;
    ++modCount;
    posValid = false;
    return s;
}

void TablePrivate::replaceRecord(Slot s, const std::string &bytes)
{
    // Detached while the store still holds the old bytes, so the indexes can find the old entry.
    view.detach(s);
    for (RecordView *other : otherViews)
        other->detach(s);
    indexes.detach(s);
    store.replace(s, bytes);
    indexes.attach(s);
    view.attach(s);
    for (RecordView *other : otherViews)
        other->attach(s);
    unsaved.insert(s);
    ++changeCount;
    ++modCount;
    posValid = false;
}

void TablePrivate::removeRecord(Slot s)
{
    view.detach(s);
    for (RecordView *other : otherViews)
        other->detach(s);
    indexes.detach(s);
    // The rank is taken before remove so an in-place save can delete that row from the file.
    deletedRanks.push_back(store.rank(s));
    store.remove(s);
    unsaved.erase(s);
    ++changeCount;
    ++modCount;
    posValid = false;
}

void TablePrivate::resetRecords()
{
    indexes.reset();
    view.reset();
    for (RecordView *other : otherViews)
        other->reset();
    cur = NoSlot;
    posValid = false;
    wantFirst = true;
    bof = eof = true;
    unsaved.clear();
    deletedRanks.clear();
}

std::vector<QVariant> TablePrivate::newRecordValues()
{
    std::vector<QVariant> values(size_t(layout.fieldCount()));
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const FieldDef &f = schema.fields[i];
        if (f.type == FieldType::AutoInc)
            values[size_t(i)] = nextId++;
        else if (f.defaultValue.isValid())
            values[size_t(i)] = layout.normalize(i, f.defaultValue);
    }
    return values;
}

Bookmark TablePrivate::bookmarkOf(Slot s) const
{
    if (s == NoSlot)
        return {};
    // The generation fills the high 32 bits and slot + 1 the low ones: generation 3 with slot 0
    // gives (3 << 32) | 1.
    return Bookmark((qint64(store.generation()) << 32) | qint64(s + 1));
}

Slot TablePrivate::slotOf(const Bookmark &bm) const
{
    // A bookmark from an earlier store generation, or one whose slot is no longer live, resolves
    // to NoSlot.
    if (bm.isNull() || uint32_t(quint64(bm.id()) >> 32) != store.generation())
        return NoSlot;
    const Slot s = Slot((quint64(bm.id()) & 0xffffffffu) - 1);
    return store.isLive(s) ? s : NoSlot;
}

} // namespace qb
