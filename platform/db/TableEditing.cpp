/*
 * Implements Table's editing states. insert and append open a pending new record, edit copies the
 * current record's decoded values into d->editValues, and setValue changes those values, starting
 * an edit from Browse. post or cancel ends the state. post encodes the values, adds or replaces
 * the stored record, then finds where the cursor belongs in a view that may have reordered or
 * refiltered, and emits viewReset or recordChanged. remove deletes the current record, or cancels
 * a pending insert instead.
 */
#include "platform/db/Table.h"
#include "platform/db/TablePrivate.h"

namespace qb {

using namespace qb::db;

namespace {
void beginInsert(TablePrivate &d, bool atEnd)
{
    d.ensureCursor();
    // Saved so that cancel() can put the cursor back where it was.
    d.beforeInsertCur = d.cur;
    // The pending row shows at the cursor; once posted, the record joins natural order at the
    // end, after every record loaded or added before it.
    d.insertRow = atEnd || d.cur == NoSlot ? d.rows().size() : d.position();
    d.editValues = d.newRecordValues();
    d.editSlot = NoSlot;
    d.state = TableState::Insert;
    d.bof = d.eof = false;
}
} // namespace

void Table::insert()
{
    // An earlier edit is stored before the new record is opened.
    post();
    beginInsert(*d, false);
    emit stateChanged(TableState::Insert);
    emit viewReset();
    emit afterInsert();
    emit afterScroll();
}

void Table::append()
{
    post();
    beginInsert(*d, true);
    emit stateChanged(TableState::Insert);
    emit viewReset();
    emit afterInsert();
    emit afterScroll();
}

void Table::edit()
{
    if (d->state != TableState::Browse)
        return;
    d->ensureCursor();
    if (d->cur == NoSlot) {
        insert(); // editing an empty view starts a new record
        return;
    }
    d->editSlot = d->cur;
    // Every field is decoded, so setValue can change any one of them and post() can encode the
    // whole record back.
    d->editValues = d->layout.decode(d->store.bytes(d->cur));
    d->state = TableState::Edit;
    emit stateChanged(TableState::Edit);
}

void Table::setValue(int f, const QVariant &v)
{
    const FieldDef &def = field(f);
    // AutoInc fields are refused before any state changes.
    if (def.type == FieldType::AutoInc)
        throw DbError(QStringLiteral("Field %1 cannot be modified").arg(def.name));
    const QVariant normalized = d->layout.normalize(f, v);
    // In Browse state on an empty view, edit() starts an insert, so the value goes into a new
    // record.
    if (d->state == TableState::Browse)
        edit();
    d->editValues[size_t(f)] = normalized;
    emit fieldChanged(f);
}

void Table::setValue(QStringView fieldName, const QVariant &v)
{
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DbError(QStringLiteral("Field %1 not found").arg(fieldName));
    setValue(f, v);
}

void Table::post()
{
    if (d->state == TableState::Browse || d->posting)
        return; // a beforePost handler that posts again changes nothing
    d->posting = true;
    // posting is cleared when a handler throws, so the next post() is not silently skipped.
    try {
        emit beforePost();
    } catch (...) {
        d->posting = false;
        throw;
    }
    d->posting = false;
    if (d->state == TableState::Browse) // a handler cancelled
        return;
    const std::string bytes = d->layout.encode(d->editValues);
    const bool inserting = d->state == TableState::Insert;
    const Slot before = inserting ? NoSlot : d->editSlot;
    // Kept as the fallback row for when the posted record leaves the view.
    size_t oldRow = inserting ? d->insertRow : d->position();
    bool moved = false;
    bool stored = false;
    if (inserting) {
        const Slot s = d->addRecord(bytes);
        d->cur = s;
        stored = true;
    } else if (d->store.isLive(d->editSlot) && bytes != d->store.bytes(d->editSlot)) {
        d->replaceRecord(d->editSlot, bytes);
        stored = true;
    }
    d->state = TableState::Browse;
    d->editValues.clear();
    d->editSlot = NoSlot;

    // The posted record may now sort elsewhere, or fail the filter and leave the view.
    if (d->cur != NoSlot && d->view.contains(d->cur)) {
        d->setCursor(d->cur, d->view.positionOf(d->cur));
        // An edit at row 3 that still sorts to row 3 gives recordChanged(3); if it now sorts to
        // row 5 the view is reset.
        moved = inserting || d->pos != oldRow;
    } else {
        // The record failed the filter: the cursor goes to the row number it occupied, now held by
        // the next record.
        d->moveToRow(oldRow);
        moved = true;
    }
    emit stateChanged(TableState::Browse);
    if (moved)
        emit viewReset();
    else
        emit recordChanged(int(d->pos));
    emit afterPost();
    if (stored)
        emit dataChanged();
    // After an edit the cursor may have left the edited record; an insert always ends on its new
    // record, so it emits no afterScroll here.
    if (!inserting && d->cur != before)
        emit afterScroll();
}

void Table::cancel()
{
    if (d->state == TableState::Browse)
        return;
    const bool inserting = d->state == TableState::Insert;
    d->state = TableState::Browse;
    d->editValues.clear();
    d->editSlot = NoSlot;
    if (inserting) {
        // The cursor returns to the record current before the insert, and its position is
        // recomputed because the view may have changed.
        d->cur = d->beforeInsertCur;
        d->posValid = false;
        d->ensureCursor();
    }
    emit stateChanged(TableState::Browse);
    if (inserting)
        emit viewReset();
    else if (d->cur != NoSlot)
        emit recordChanged(int(d->position()));
    emit afterCancel();
    if (inserting)
        emit afterScroll();
}

void Table::remove()
{
    // A pending insert deletes nothing; it is cancelled and no afterDelete is emitted.
    if (d->state == TableState::Insert) {
        cancel();
        return;
    }
    const bool wasEditing = d->state == TableState::Edit;
    d->ensureCursor();
    if (d->cur == NoSlot)
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Row noted before deletion so the cursor lands on the record that moves up into that row.
    const size_t row = d->position();
    d->state = TableState::Browse;
    d->editValues.clear();
    d->editSlot = NoSlot;
    d->removeRecord(d->cur);
    d->moveToRow(row);
    // Deleting the only record leaves both bof and eof true.
    d->bof = d->eof = d->cur == NoSlot;
    if (wasEditing)
        emit stateChanged(TableState::Browse);
    emit viewReset();
    emit afterDelete();
    emit dataChanged();
    emit afterScroll();
}

} // namespace qb
