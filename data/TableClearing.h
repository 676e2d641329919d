#pragma once

#include "data/DataStore.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace qb {

// What "Clear tables" did: the tables emptied and written, and the one whose file could not
// be written (the tables after it were left alone).
struct TableClearingResult {
    QList<DataStore::TableId> cleared;
    std::optional<DataStore::SaveFailure> failure;
};

// Empties the chosen tables in file order and writes each, empty, to its file at once.
// `written` is called after each table's file was written.
TableClearingResult clearTables(DataStore &store, const QString &installDir, const QList<DataStore::TableId> &ids,
                                const std::function<void(DataStore::TableId)> &written = {});

} // namespace qb
