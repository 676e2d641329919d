#include "data/TableClearing.h"

#include "platform/db/DbError.h"

namespace qb {

TableClearingResult clearTables(DataStore &store, const QString &installDir, const QList<DataStore::TableId> &ids,
                                const std::function<void(DataStore::TableId)> &written)
{
    TableClearingResult result;
    for (DataStore::TableId id : DataStore::FileOrder) {
        if (!ids.contains(id))
            continue;
        Table &t = store.table(id);
        try {
            t.post();
        } catch (const DbError &) {
            // The record goes with the rest of the table anyway.
            t.cancel();
        }
        t.emptyTable();
        try {
            store.save(id, installDir);
        } catch (const DbError &e) {
            // The emptied table stays in memory; the next save writes it.
            result.failure = DataStore::SaveFailure{id, e.message()};
            return result;
        }
        result.cleared.append(id);
        if (written)
            written(id);
    }
    return result;
}

} // namespace qb
