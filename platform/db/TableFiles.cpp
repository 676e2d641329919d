#include "platform/db/Table.h"
#include "platform/db/TablePrivate.h"

#include <QFileInfo>
#include <algorithm>

namespace qb {

using namespace qb::db;

void Table::loadFromFile(const QString &path)
{
    cancel();
    // Read into fresh storage; the table changes only when the whole file was good.
    RecordStore loaded;
    int32_t nextId = 1;
    FileStamp stamp;
    TableFile::read(path, d->schema, loaded, nextId, stamp);

    d->store.swap(loaded);
    d->resetRecords();
    d->nextId = nextId;
    d->changeCount = 0;
    d->stamp = stamp;
    d->wholeWriteNeeded = !stamp.isValid();
    d->syncedRenumbers = d->store.renumberCount();
    emit viewReset();
    emit afterScroll();
}

void Table::saveToFile(const QString &path)
{
    post();
    const bool whole = d->wholeWriteNeeded || d->store.renumberCount() != d->syncedRenumbers
                       || !d->stamp.isValid() || d->stamp.path != QFileInfo(path).absoluteFilePath();
    std::optional<FileStamp> written;
    if (!whole) {
        std::vector<Slot> changed(d->unsaved.begin(), d->unsaved.end());
        std::sort(changed.begin(), changed.end());
        try {
            written = TableFile::writeChanges(path, d->schema, d->layout, d->store, d->nextId, d->stamp,
                                              changed, d->deletedRanks);
        } catch (const DbError &) {
            written.reset(); // the transaction was rolled back; write the whole file instead
        }
    }
    if (!written)
        written = TableFile::writeWhole(path, d->schema, d->layout, d->store, d->nextId);

    d->stamp = *written;
    d->wholeWriteNeeded = !written->isValid();
    d->syncedRenumbers = d->store.renumberCount();
    d->unsaved.clear();
    d->deletedRanks.clear();
    d->changeCount = 0;
}

void Table::mergeChangeLog() { d->changeCount = 0; }

bool Table::hasChanges() const { return d->changeCount > 0; }

void Table::emptyTable()
{
    cancel();
    d->changeCount += qint64(d->store.size());
    d->store.clear();
    d->resetRecords();
    d->wholeWriteNeeded = true;
    emit viewReset();
    emit afterScroll();
}

} // namespace qb
