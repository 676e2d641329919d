/*
 * Checks prepareInstallationFolder, which creates the Attach folder and the six empty table files
 * in a folder and reports which table files it created and which it kept. An existing table file
 * is never overwritten. A path that is a plain file yields a failed report naming it. The qbkinit
 * program does the same for the folder named on its command line and exits with code 2 and a usage
 * line when given none.
 */
#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using qb::DataStore;

TEST(InstallationFolder, CreatesDataAttachAndSixEmptyTables)
{
    // A new scratch folder with no table files yet.
    const QString dir = qbtest::makeScratchDir(QStringLiteral("fresh"));
    const qb::InstallationReport report = qb::prepareInstallationFolder(dir);
    ASSERT_TRUE(report.ok) << report.error.toStdString();
    // Every table file is new here, so the created list holds one path per table.
    EXPECT_EQ(report.created.size(), DataStore::TableCount);
    EXPECT_TRUE(QDir(dir + QStringLiteral("/Attach")).exists());

    DataStore store;
    store.loadAll(dir);
    for (DataStore::TableId id : DataStore::FileOrder)
        EXPECT_EQ(store.table(id).recordCount(), 0) << id;

    // The counter starts at 1.
    store.contactsTable().append();
    store.contactsTable().post();
    EXPECT_EQ(store.contactsTable().value(u"ID").toInt(), 1);
}

TEST(InstallationFolder, NeverOverwritesAnExistingTable)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("used"));
    ASSERT_TRUE(qb::prepareInstallationFolder(dir).ok);
    {
        DataStore store;
        store.loadAll(dir);
        store.notesTable().append();
        store.notesTable().setValue(u"SUBJECT", QStringLiteral("keep me"));
        store.notesTable().post();
        // Saved inside the block so this store is gone before the folder is prepared again.
        store.save(DataStore::Notes, dir);
    }
    // Only the mail file is removed, so it is the only one that must be recreated.
    ASSERT_TRUE(QFile::remove(DataStore::filePath(dir, DataStore::Mail)));

    const qb::InstallationReport again = qb::prepareInstallationFolder(dir);
    ASSERT_TRUE(again.ok);
    // Only the mail path is reported as created; the other five files are listed as kept.
    EXPECT_EQ(again.created, QStringList{DataStore::filePath(dir, DataStore::Mail)});
    EXPECT_EQ(again.kept.size(), DataStore::TableCount - 1);

    DataStore store;
    store.loadAll(dir);
    ASSERT_EQ(store.notesTable().recordCount(), 1);
    // The saved note is still there, so the existing notes file was not replaced.
    EXPECT_EQ(store.notesTable().value(u"SUBJECT").toString(), QStringLiteral("keep me"));
}

TEST(InstallationFolder, FailsClearlyWhenTheFolderCannotBeMade)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("blocked"));
    QFile plain(dir + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The path given is a regular file, so the folder cannot be made there.
    const qb::InstallationReport report = qb::prepareInstallationFolder(plain.fileName());
    EXPECT_FALSE(report.ok);
    EXPECT_TRUE(report.error.contains(QStringLiteral("not-a-folder"))) << report.error.toStdString();
}

TEST(QbkinitProgram, PreparesTheFolderNamedOnItsCommandLine)
{
    // The program is expected in the same binary folder as the tests.
    const QString program = qbtest::binaryDir() + QStringLiteral("/qbkinit");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    // A subfolder that does not exist yet, which the program has to create.
    const QString dir = qbtest::makeScratchDir(QStringLiteral("cli")) + QStringLiteral("/Quillbook");

    QProcess run;
    run.start(program, {dir});
    // Waits at most 30000 ms for the program to finish.
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(DataStore::filePath(dir, DataStore::Mail)));

    QProcess usage;
    usage.start(program, {});
    ASSERT_TRUE(usage.waitForFinished(30000));
    // With no arguments the program exits with code 2 and prints its usage on standard error.
    EXPECT_EQ(usage.exitCode(), 2);
    EXPECT_TRUE(usage.readAllStandardError().contains("usage: qbkinit FOLDER"));
}
