#pragma once

#include "data/DataStore.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace qb {

// What became of one table's import.
struct TableImportResult {
    DataStore::TableId table = DataStore::Contacts;
    qint64 imported = 0;        // records posted into the table
    QString error;              // the message to show; empty when nothing went wrong
    bool cancelled = false;     // the user stopped it; the records posted so far stay
};

// "Add data": appends the records of another installation's table files to the tables. Each
// source file is read into a data set of its own (opened read-only, never written); every
// record goes through the table's own insert and post rules like a record typed by the user.
class TableImport {
public:
    // Something held while one table's records are copied (a date guard, paused views).
    using Hold = std::shared_ptr<void>;
    struct Hooks {
        // Contacts and notes: makes and selects the folder the imported records are filed in.
        // Runs before the source file is opened.
        std::function<void(DataStore::TableId)> addFolder;
        std::function<Hold(DataStore::TableId)> holdWhileCopying;
        // Records done of the table's total; returning false cancels the import.
        std::function<bool(DataStore::TableId, qint64 done, qint64 total)> progress;
    };

    static constexpr qint64 ProgressStep = 500;

    explicit TableImport(DataStore &store, Hooks hooks = {});

    // Imports one table from `sourceFolder` + its file name.
    TableImportResult importTable(DataStore::TableId id, const QString &sourceFolder);
    // Imports the tables in file order; a table that fails does not stop the others, a
    // cancel stops them all.
    QList<TableImportResult> importTables(const QList<DataStore::TableId> &ids, const QString &sourceFolder);

    // "Contacts: unable to open data file", ...
    static QString openFailureMessage(DataStore::TableId id);
    static QString sourcePath(const QString &sourceFolder, DataStore::TableId id);
    // The caption of the folder imported contacts and notes go into.
    static QString folderCaption() { return QStringLiteral("Новая папка"); }

private:
    DataStore &m_store;
    Hooks m_hooks;
};

} // namespace qb
