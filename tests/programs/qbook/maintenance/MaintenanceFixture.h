#pragma once

#include "programs/qbook/fixture/QbookFixture.h"

#include "calendar/CalendarForm.h"
#include "calendar/CalendarRules.h"
#include "data/FolderTree.h"
#include "data/InstallationFolder.h"
#include "shell/ClearTablesForm.h"
#include "shell/DataMaintenance.h"
#include "shell/FolderTreeBinding.h"
#include "shell/ImportForm.h"
#include "shell/ModuleWindow.h"

#include <QCheckBox>

// The whole program with another installation beside it whose tables a test fills and saves,
// and the Add data and Clear tables dialogs answered by the test.
class MaintenanceFixture : public QbookFixture {
protected:
    void SetUp() override
    {
        QbookFixture::SetUp();
        otherDir = qbtest::makeScratchDir(QStringLiteral("other"));
        ASSERT_TRUE(qb::prepareInstallationFolder(otherDir).ok);
        other.loadAll(otherDir);
    }

    QString otherData() const { return otherDir + QStringLiteral("/Data"); }
    void saveOther() { ASSERT_TRUE(other.saveAll(otherDir).isEmpty()); }

    qb::DataMaintenance &maintenance() const
    {
        auto *m = main->findChild<qb::DataMaintenance *>();
        EXPECT_TRUE(m);
        return *m;
    }

    // Chooses `folder` and the tables (none: "Add all") in the Add data dialog, which the File
    // menu's item opens, and presses OK.
    void addData(const QString &folder, QList<qb::DataStore::TableId> tables = {})
    {
        maintenance().setImportDialogRunner([folder, tables](qb::TImportForm &form) {
            form.setFolder(folder);
            if (tables.isEmpty())
                form.allBox()->setChecked(true);
            for (qb::DataStore::TableId id : tables)
                form.tableBox(id)->setChecked(true);
            return int(QDialog::Accepted);
        });
        action("MMImportItem")->trigger();
    }

    void clearTables(QList<qb::DataStore::TableId> tables, bool all = false)
    {
        maintenance().setClearDialogRunner([tables, all](qb::TClearTablesForm &form) {
            form.allBox()->setChecked(all);
            for (qb::DataStore::TableId id : tables)
                form.tableBox(id)->setChecked(true);
            return int(QDialog::Accepted);
        });
        action("MMClearItem")->trigger();
    }

    qb::FolderTreeBinding &folders(qb::DataStore::TableId id) const
    {
        for (qb::ModuleWindow *w : main->moduleWindows())
            if (w->folderTree() && w->folderTree()->description().table == id)
                return *w->folderTree();
        ADD_FAILURE() << "no folder tree";
        std::abort();
    }

    void addContact(qb::Table &t, const QString &name)
    {
        t.append();
        t.setValue(u"NAME", name);
        t.post();
    }

    QString otherDir;
    qb::DataStore other;
};
