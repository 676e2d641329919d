#include "shell/ClearTablesForm.h"
#include "shell/ImportForm.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QDir>
#include <gtest/gtest.h>

// Not a check: renders the two dialogs for a person to look at. Run with
// --gtest_also_run_disabled_tests; the pictures go to the system's temporary folder.
TEST(MaintenanceDialogs, DISABLED_RenderDialogs)
{
    const QString dir = QDir::tempPath();
    const auto save = [&dir](QWidget &dialog, const char *name) {
        dialog.adjustSize();
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    qb::TImportForm import;
    import.setFolder(QStringLiteral("/usr/share"));
    qbtest::waitUntil([&] { return import.dirModel()->rowCount(import.dirModel()->index(QStringLiteral("/usr"))) > 3; });
    import.tableBox(qb::DataStore::Contacts)->setChecked(true);
    save(import, "dialog-add-data");
    qb::TClearTablesForm clear;
    clear.allBox()->setChecked(true);
    save(clear, "dialog-clear-tables");
}
