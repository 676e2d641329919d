#pragma once

#include "data/TableImport.h"
#include "shell/DialogRunner.h"

#include <QObject>
#include <functional>

class QProgressDialog;

namespace qb {

class TClearTablesForm;
class TImportForm;
class TMainForm;

// The File menu's "Add data" and "Clear tables" of the main window: their dialogs, the
// progress of a long import, the new folders of imported contacts and notes, the messages and
// the update notice. A child of the main window.
class DataMaintenance : public QObject {
    Q_OBJECT

public:
    explicit DataMaintenance(TMainForm &main);

    // What the program holds while a table's records come in (the calendar's date guard).
    void setCopyHold(std::function<TableImport::Hold(DataStore::TableId)> hold) { m_copyHold = std::move(hold); }
    void setImportDialogRunner(DialogRunner<TImportForm> runner) { m_runImport = std::move(runner); }
    void setClearDialogRunner(DialogRunner<TClearTablesForm> runner) { m_runClear = std::move(runner); }
    // Sees the progress dialog at every step of an import (tests press its Cancel).
    void setProgressObserver(std::function<void(QProgressDialog &)> observer) { m_observeProgress = std::move(observer); }

    void addData();
    void clearTables();

private:
    void addFolder(DataStore::TableId id);
    TableImport::Hold holdWhileCopying(DataStore::TableId id);

    TMainForm &m_main;
    std::function<TableImport::Hold(DataStore::TableId)> m_copyHold;
    DialogRunner<TImportForm> m_runImport;
    DialogRunner<TClearTablesForm> m_runClear;
    std::function<void(QProgressDialog &)> m_observeProgress;
};

} // namespace qb
