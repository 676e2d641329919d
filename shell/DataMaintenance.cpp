#include "shell/DataMaintenance.h"

#include "data/TableClearing.h"
#include "platform/dbui/DataSource.h"
#include "platform/system/MessageBox.h"
#include "shell/ClearTablesForm.h"
#include "shell/FolderTreeBinding.h"
#include "shell/ImportForm.h"
#include "shell/MainForm.h"
#include "shell/ModuleWindow.h"

#include <QProgressDialog>
#include <algorithm>
#include <memory>
#include <vector>

namespace qb {

namespace {

// Returns the first module window's tree whose description names table `id`. It returns null when
// no window shows that table, and addFolder then adds nothing.
FolderTreeBinding *folderTreeOf(const TMainForm &main, DataStore::TableId id)
{
    for (ModuleWindow *window : main.moduleWindows())
        if (window && window->folderTree() && window->folderTree()->description().table == id)
            return window->folderTree();
    return nullptr;
}

// The controls bound to a table are switched off while its records come in: a grid that
// re-reads itself on each of 100,000 posts turns seconds into minutes.
struct CopyHold {
    // One pause for each enabled data source on the table; all of them end when the hold is
    // destroyed.
    std::vector<std::unique_ptr<DataSourcePause>> pauses;
    // The hold from the setCopyHold callback. It lives exactly as long as the pauses.
    TableImport::Hold outer;
};

} // namespace

DataMaintenance::DataMaintenance(TMainForm &main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("DataMaintenance"));
}

void DataMaintenance::addFolder(DataStore::TableId id)
{
    if (FolderTreeBinding *folders = folderTreeOf(m_main, id))
        folders->selectFolder(folders->newFolder(TableImport::folderCaption()));
}

TableImport::Hold DataMaintenance::holdWhileCopying(DataStore::TableId id)
{
    // The CopyHold lives in a shared_ptr, so its outer hold and its pauses end together when the
    // last copy is released.
    auto hold = std::make_shared<CopyHold>();
    if (m_copyHold)
        hold->outer = m_copyHold(id);
    Table *table = &m_main.dataStore().table(id);
    // Disabled sources are skipped because there is nothing of theirs to pause.
    for (DataSource *source : m_main.findChildren<DataSource *>())
        if (source->table() == table && source->isEnabled())
            hold->pauses.push_back(std::make_unique<DataSourcePause>(*source));
    return hold;
}

void DataMaintenance::addData()
{
    TImportForm form(&m_main);
    // Cancel returns before anything is saved or imported.
    if (runDialog(form, m_runImport) != QDialog::Accepted)
        return;

    // The folder files show what the trees hold before the new folders come; a failure here
    // leaves the files as they were and stops nothing.
    for (ModuleWindow *window : m_main.moduleWindows())
        if (window && window->folderTree())
            window->folderTree()->save();

    const QString sourceFolder = form.folder();
    const QList<DataStore::TableId> tables = form.chosenTables();
    // With no folder or no tables chosen, only the folder trees have been saved.
    if (sourceFolder.isEmpty() || tables.isEmpty())
        return;

    QProgressDialog progress(&m_main);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowTitle(QStringLiteral("Add data"));
    progress.setWindowModality(Qt::WindowModal);
    // Imports shorter than half a second finish without the dialog ever appearing.
    progress.setMinimumDuration(500);
    // Auto reset and auto close are off, so reaching the maximum on one table neither resets nor
    // hides the dialog before the next table; it is closed explicitly at the end.
    progress.setAutoReset(false);
    progress.setAutoClose(false);

    TableImport::Hooks hooks;
    hooks.addFolder = [this](DataStore::TableId id) { addFolder(id); };
    hooks.holdWhileCopying = [this](DataStore::TableId id) { return holdWhileCopying(id); };
    hooks.progress = [this, &progress](DataStore::TableId id, qint64 done, qint64 total) {
        progress.setLabelText(QStringLiteral("%1: %2 of %3 records").arg(DataStore::displayName(id)).arg(done).arg(total));
        // An empty table with total 0 gets maximum 1 and value 0, so the bar shows 0 of 1 instead
        // of the busy indicator that a 0 to 0 range gives.
        progress.setMaximum(int(std::max<qint64>(total, 1)));
        progress.setValue(int(done));
        if (m_observeProgress)
            m_observeProgress(progress);
        // False after Cancel tells the import to stop; it then reports the table as cancelled.
        return !progress.wasCanceled();
    };
    TableImport import(m_main.dataStore(), std::move(hooks));
    // Tables are imported in FileOrder, not in the order they were ticked in the dialog.
    for (DataStore::TableId id : DataStore::FileOrder) {
        if (!tables.contains(id))
            continue;
        const TableImportResult result = import.importTable(id, sourceFolder);
        // A cancelled table stops all the tables after it. An error only shows its message box,
        // and the loop goes on with the next table.
        if (result.cancelled)
            break;
        if (!result.error.isEmpty())
            messageBox(QStringLiteral("Quillbook"), result.error, QMessageBox::Critical, QMessageBox::Ok, &m_main);
    }
    progress.close();
}

void DataMaintenance::clearTables()
{
    TClearTablesForm form(&m_main);
    if (runDialog(form, m_runClear) != QDialog::Accepted)
        return;
    // The callback runs for each table as it is cleared.
    const TableClearingResult result =
        qb::clearTables(m_main.dataStore(), m_main.installDir(), form.chosenTables(), [this](DataStore::TableId id) {
            // The quick schedule program reloads what it shows from these two.
            if (id == DataStore::ToDo || id == DataStore::Schedule)
                m_main.postUpdateNotification();
        });
    // Only the single failure in the result is reported, prefixed with the table's display name.
    if (result.failure)
        showErrorBox(QStringLiteral("%1: %2").arg(DataStore::displayName(result.failure->table), result.failure->error),
                     &m_main);
}

} // namespace qb
