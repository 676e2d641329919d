/*
 * Loads a table from a file and saves it either in place, writing only changed records and
 * removing deleted ranks, or as a whole new file, while tracking which file state the table last
 * matched. A save runs in three steps: prepareSave takes the pending slots and ranks, pins the
 * store and stores the save in inFlight, run writes, and finishSave unpins and either adopts the
 * written stamp or hands the pending work back. At most one save is in flight, and every entry
 * that replaces or clears the store waits for it first.
 */
#include "platform/db/Table.h"
#include "platform/db/TablePrivate.h"

#include <QFileInfo>
#include <algorithm>

namespace qb {

using namespace qb::db;

void Table::loadFromFile(const QString &path)
{
    cancel();
    // The store is swapped below, so no save may still be reading its pinned records.
    waitForSave();
    // Read into fresh storage; the table changes only when the whole file was good.
    RecordStore loaded;
    int32_t nextId = 1;
    FileStamp stamp;
    TableFile::read(path, d->schema, loaded, nextId, stamp);

    d->store.swap(loaded);
    d->resetRecords();
    d->nextId = nextId;
    d->changeCount = 0;
    d->savedModCount = ++d->modCount;
    d->stamp = stamp;
    // A stamp with an empty path matches no file, so the next save must write the whole file.
    d->wholeWriteNeeded = !stamp.isValid();
    // Ranks in the file are valid only while the store's renumber count equals this value. A later
    // renumbering makes prepareSave choose a whole write.
    d->syncedRenumbers = d->store.renumberCount();
    emit viewReset();
    emit afterScroll();
    emit dataChanged();
}

std::shared_ptr<TableSave> Table::prepareSave(const QString &path, bool wholeFile)
{
    waitForSave();
    const QString full = QFileInfo(path).absoluteFilePath();
    auto save = std::shared_ptr<TableSave>(new TableSave(d->schema, d->layout));
    save->m_path = full;
    save->m_nextId = d->nextId;
    save->m_stamp = d->stamp;
    // Saving to another path than the stamp's also forces a whole write. For example, after
    // loading a.qb, saving to b.qb writes b.qb whole.
    save->m_whole = wholeFile || d->wholeWriteNeeded || d->store.renumberCount() != d->syncedRenumbers || !d->stamp.isValid()
                    || d->stamp.path != full;
    save->m_changedSlots.assign(d->unsaved.begin(), d->unsaved.end());
    std::sort(save->m_changedSlots.begin(), save->m_changedSlots.end());
    // A whole write needs no list of deletions, but a failed one hands it back.
    save->m_deletedRanks = d->deletedRanks;
    if (save->m_whole) {
        save->m_records = TableFile::allRecords(d->store);
    } else {
        save->m_records.reserve(save->m_changedSlots.size());
        for (Slot s : save->m_changedSlots)
            save->m_records.push_back({d->store.rawRecord(s), d->store.rank(s)});
    }
    save->m_storeGeneration = d->store.generation();
    save->m_renumbers = d->store.renumberCount();
    save->m_modCount = d->modCount;
    // Edits made while the save runs collect afresh. finishSave merges the taken ones back if the
    // write fails.
    d->unsaved.clear();
    d->deletedRanks.clear();
    // SavedRecord holds pointers into the store, and the pin keeps them readable until finishSave
    // unpins.
    d->store.pin();
    d->inFlight = save;
    return save;
}

void Table::finishSave(TableSave &save)
{
    // A later waitForSave on a save that saveToFile already finished ends here.
    if (d->inFlight.get() != &save)
        return; // finished already
    // Moving the pointer empties inFlight, while keep holds the save alive for the rest of this
    // call.
    const std::shared_ptr<TableSave> keep = std::move(d->inFlight);
    save.wait();
    d->store.unpin();
    // A different generation means the slots and ranks the save captured no longer describe the
    // current store.
    const bool sameStore = save.m_storeGeneration == d->store.generation();
    if (save.outcome() == TableSave::Outcome::Written) {
        if (sameStore) {
            d->stamp = *save.m_written;
            d->wholeWriteNeeded = !save.m_written->isValid();
            d->syncedRenumbers = save.m_renumbers;
        }
        // The max stops an older save from lowering a newer mark.
        d->savedModCount = std::max(d->savedModCount, save.m_modCount);
        return;
    }
    // Not written: what the save held goes back to be written next time.
    if (!sameStore) {
        // The returned slots cannot be mapped onto the new store, so only a whole write is left.
        d->wholeWriteNeeded = true;
        return;
    }
    for (Slot s : save.m_changedSlots) {
        // Slots removed since then are not requeued, because their ranks are already in
        // deletedRanks.
        if (d->store.isLive(s))
            d->unsaved.insert(s);
    }
    d->deletedRanks.insert(d->deletedRanks.begin(), save.m_deletedRanks.begin(), save.m_deletedRanks.end());
    if (save.outcome() == TableSave::Outcome::NeedsWholeFile && save.fileChanged())
        d->wholeWriteNeeded = true;
}

void Table::waitForSave()
{
    if (const std::shared_ptr<TableSave> save = d->inFlight)
        finishSave(*save);
}

bool Table::isSaving() const { return d->inFlight != nullptr; }

bool Table::needsSave() const { return d->modCount != d->savedModCount; }

void Table::saveToFile(const QString &path)
{
    post();
    // An update in place that cannot be made is followed by a write of the whole file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second attempt forces a whole write. Failed throws at once, and two NeedsWholeFile
        // outcomes end in the generic error below.
        const std::shared_ptr<TableSave> save = prepareSave(path, attempt > 0);
        save->run();
        finishSave(*save);
        if (save->outcome() == TableSave::Outcome::Written) {
            d->changeCount = 0;
            return;
        }
        if (save->outcome() == TableSave::Outcome::Failed)
            throw DbError(save->error());
    }
    throw DbError(QStringLiteral("Cannot save file %1").arg(QFileInfo(path).absoluteFilePath()));
}

void Table::saveCopyToFile(const QString &path) const
{
    // Writes from the current store without touching the stamp, the pending lists or the pin, so
    // the table's own save state is unchanged.
    TableFile::writeWhole(path, d->schema, d->layout, TableFile::allRecords(d->store), d->nextId);
}

void Table::mergeChangeLog() { d->changeCount = 0; }

bool Table::hasChanges() const { return d->changeCount > 0; }

void Table::emptyTable()
{
    cancel();
    waitForSave();
    // Adds one per record cleared: 50 records add 50.
    d->changeCount += qint64(d->store.size());
    ++d->modCount;
    d->store.clear();
    d->resetRecords();
    // Clearing records no deleted ranks, so only a whole write can drop them from the file.
    d->wholeWriteNeeded = true;
    emit viewReset();
    emit afterScroll();
    emit dataChanged();
}

} // namespace qb
