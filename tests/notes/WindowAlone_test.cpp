#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "notes/NotesForm.h"
#include "notes/NotesModule.h"
#include "platform/system/MessageBoxRecorder.h"
#include "shell/CommandSet.h"
#include "shell/FolderTreeBinding.h"
#include "shell/StandaloneModule.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QTest>
#include <gtest/gtest.h>

// A module window runs on its context alone: no main window, no menus, no other module.
TEST(NotesWindowAlone, RunsOnAContextWithoutTheMainWindow)
{
    const QString installDir = qbtest::makeScratchDir(QStringLiteral("install"));
    ASSERT_TRUE(qb::prepareInstallationFolder(installDir).ok);
    qb::ScopedMessageBoxRecorder boxes;
    qb::StandaloneModule alone(qb::notesModule(), installDir);
    qb::DataStore &data = alone.data();
    qb::StandaloneModuleHost &host = alone.host();

    auto *window = qobject_cast<qb::TNotesForm *>(&alone.window());
    ASSERT_TRUE(window);
    EXPECT_EQ(host.addedWindow(), window);
    EXPECT_EQ(host.mdiArea()->subWindowList().size(), 1);
    // Without a main menu only the commands that are nothing but menu items lack a control.
    ASSERT_EQ(window->commandSets().size(), 1);
    EXPECT_EQ(window->commandSets().constFirst()->problems(),
              (QStringList{QStringLiteral("TNotesForm: SortAscendingItem has no control"),
                           QStringLiteral("TNotesForm: SortDescendingItem has no control"),
                           QStringLiteral("TNotesForm: GotoBookmarkItem has no control")}));

    // A new folder, a note in it, and the state line reaches the frame.
    const int folder = window->folders().newFolder(QStringLiteral("Home"));
    window->folders().selectFolder(folder);
    auto *newNote = window->findChild<QAbstractButton *>(QStringLiteral("NotesNewNoteButton"));
    ASSERT_TRUE(newNote);
    ASSERT_TRUE(newNote->isEnabled());
    QTest::mouseClick(newNote, Qt::LeftButton);
    data.notesTable().setValue(u"SUBJECT", QStringLiteral("Alone"));
    data.notesTable().post();
    EXPECT_EQ(data.notesTable().value(u"FOLDER").toInt(), folder);
    window->bringForward();
    EXPECT_EQ(host.stateLine(), QStringLiteral("Notes: 1 rec."));
}
