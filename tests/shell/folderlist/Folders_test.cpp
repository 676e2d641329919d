/*
 * Tests folder commands in each folder-list window: New from the button, the tree menu and the
 * main menu, and Delete with its confirmation. It checks that the tree menu enables Delete only
 * for a folder, and that deleting a folder removes its records while the other folders keep theirs
 * across a restart. Folders are numbered in the order of the folder file, with the root as 0.
 */
#include "FolderListFixture.h"

#include <QMenu>
#include <QMessageBox>

using namespace Qt::StringLiterals;

// Folder commands run from the window: its buttons, its tree's menu and the main menu.

namespace {

class FolderListFolders : public FolderListTest {};

} // namespace

TEST_P(FolderListFolders, NewFolderAppendsAFolderToTheRootAndKeepsTheSelection)
{
    writeThreeFolders();
    startWindow();
    selectFolder(2);
    click(w.newFolderButton);
    // Three ways to run New: button, tree menu item and main menu item. Each appends a "New
    // folder" at the end of the root, and Work stays selected.
    item(w.treeNewItem)->trigger();
    item(w.newFolderMenuItem)->trigger();
    EXPECT_EQ(folderCaptions(),
              (QStringList{u"All"_s, u"Home"_s, u"Work"_s, u"Empty"_s, u"New folder"_s, u"New folder"_s, u"New folder"_s}));
    EXPECT_EQ(selectedFolder(), 2);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_P(FolderListFolders, TheMenuItemsRunTheWindowsFolderCommands)
{
    writeThreeFolders();
    startWindow();
    item(w.newFolderMenuItem)->trigger();
    EXPECT_EQ(folderCaptions(), (QStringList{u"All"_s, u"Home"_s, u"Work"_s, u"Empty"_s, u"New folder"_s}));

    addRecords({{"Anna", 1}});
    selectFolder(1);
    // The answer object is created before the command because the Move dialog blocks in its own
    // event loop until it is answered. Moving Anna to the new folder 4 leaves Home empty.
    MoveDialogAnswer answer(4);
    item(w.moveMenuItem)->trigger();
    EXPECT_TRUE(answer.accepted);
    EXPECT_TRUE(table().isEmpty());

    selectFolder(4);
    ASSERT_EQ(keysInView(), QStringList{u"Anna"_s});
    // Folder 4 holds a record, so the question is the window's deleteFolderQuestion. Yes removes
    // the folder and Anna with it, so even the root lists nothing afterwards.
    boxes.queueAnswer(QMessageBox::Yes);
    item(w.deleteFolderMenuItem)->trigger();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QString::fromLatin1(w.deleteFolderQuestion));
    EXPECT_EQ(folderCaptions(), (QStringList{u"All"_s, u"Home"_s, u"Work"_s, u"Empty"_s}));
    selectFolder(0);
    EXPECT_TRUE(table().isEmpty());
}

TEST_P(FolderListFolders, AnEmptyFolderIsDeletedAfterItsOwnQuestion)
{
    writeThreeFolders();
    startWindow();
    addRecords({{"Anna", 1}});
    selectFolder(3);
    // For an empty folder the question has this fixed text, and answering No keeps the folder.
    boxes.queueAnswer(QMessageBox::No);
    click(w.deleteFolderButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Delete selected folder?"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Question);
    EXPECT_EQ(boxes.last().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(folderCaptions(), (QStringList{u"All"_s, u"Home"_s, u"Work"_s, u"Empty"_s}));

    boxes.queueAnswer(QMessageBox::Yes);
    // Yes through the tree menu deletes Empty, and Anna in Home is untouched.
    item(w.treeDeleteItem)->trigger();
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(folderCaptions(), (QStringList{u"All"_s, u"Home"_s, u"Work"_s}));
    selectFolder(1);
    EXPECT_EQ(keysInView(), QStringList{u"Anna"_s});
}

TEST_P(FolderListFolders, TheTreeMenuNamesTheFolderCommandsAndNeverDeletesTheRoot)
{
    writeThreeFolders();
    startWindow();
    addRecords({{"Anna", 1}});
    EXPECT_EQ(item(w.treeNewItem)->text(), QStringLiteral("&New"));
    EXPECT_EQ(item(w.treeNewItem)->statusTip(), QStringLiteral("Create new folder"));
    EXPECT_EQ(item(w.treeDeleteItem)->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(item(w.treeDeleteItem)->statusTip(), QStringLiteral("Delete selected folder"));

    selectFolder(0);
    // aboutToShow is emitted by hand, as opening the menu would, so the menu updates its items for
    // the root before Delete is triggered. Nothing is then asked and nothing is removed.
    emit widget<QMenu>(w.treeMenu)->aboutToShow();
    item(w.treeDeleteItem)->trigger();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(folderCaptions(), (QStringList{u"All"_s, u"Home"_s, u"Work"_s, u"Empty"_s}));
    EXPECT_EQ(table().recordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Window, FolderListFolders, ::testing::ValuesIn(folderListWindows()), WindowName());

namespace {

class FolderListTreeMenuOpening : public FolderListTest {};

} // namespace

TEST_P(FolderListTreeMenuOpening, OffersDeleteOnlyForAFolder)
{
    writeThreeFolders();
    startWindow();
    auto *treeMenu = widget<QMenu>(w.treeMenu);
    for (const auto &[folder, deletable] : {std::pair{2, true}, std::pair{0, false}, std::pair{3, true}}) {
        SCOPED_TRACE(folder);
        selectFolder(folder);
        // Opposite states first, so opening the menu has to set them.
        item(w.treeDeleteItem)->setEnabled(!deletable);
        item(w.deleteFolderMenuItem)->setEnabled(!deletable);
        emit treeMenu->aboutToShow();
        EXPECT_EQ(isOn(w.treeDeleteItem), deletable);
        EXPECT_EQ(isOn(w.deleteFolderMenuItem), deletable);
    }
}

// Only the windows picked by their treeMenuSetsDelete flag run this suite.
INSTANTIATE_TEST_SUITE_P(Window, FolderListTreeMenuOpening,
                         ::testing::ValuesIn(folderListWindowsWith(&WindowCase::treeMenuSetsDelete)), WindowName());

namespace {

struct AnswerCase {
    const char *what;
    QMessageBox::StandardButton answer;
};

// PrintTo lets gtest print "Yes" or "No" as the parameter name instead of the case's raw bytes.
inline void PrintTo(const AnswerCase &c, std::ostream *os) { *os << c.what; }

const AnswerCase answers[] = {{"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}};

class FolderListDeleteFolder : public FolderListCaseTest<AnswerCase> {};

} // namespace

TEST_P(FolderListDeleteFolder, TakesItsRecordsAlongAndLeavesLaterFoldersTheirs)
{
    // Both answers run the same steps; yes picks which folders and counts are expected after the
    // restart.
    const bool yes = testCase().answer == QMessageBox::Yes;
    writeFolderFile("All\r\n\tFamily\r\n\tWork\r\n\tClub\r\n");
    startWindow();
    addRecords({{"F1", 1}, {"F2", 1}, {"F3", 1}, {"F4", 1}, {"F5", 1}, {"W1", 2}, {"C1", 3}, {"C2", 3}});
    selectFolder(1);
    boxes.queueAnswer(testCase().answer);
    click(w.deleteFolderButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QString::fromLatin1(w.deleteFolderQuestion));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Question);

    // Restarting saves and reloads folders and records, so the checks read what was stored, not
    // only what the window held.
    restart();
    const QStringList folders = yes ? QStringList{u"All"_s, u"Work"_s, u"Club"_s} : QStringList{u"All"_s, u"Family"_s, u"Work"_s, u"Club"_s};
    EXPECT_EQ(folderCaptions(), folders);
    // Yes removes Family's five records, leaving W1, C1 and C2 of the eight.
    EXPECT_EQ(table().recordCount(), yes ? 3 : 8);
    // Folder numbers are taken as positions in the reloaded caption list, and they differ between
    // the answers: Club is 2 after Yes and 3 after No.
    selectFolder(folders.indexOf(QStringLiteral("Club")));
    EXPECT_EQ(keysInView(), (QStringList{u"C1"_s, u"C2"_s}));
    selectFolder(folders.indexOf(QStringLiteral("Work")));
    EXPECT_EQ(keysInView(), QStringList{u"W1"_s});
}

INSTANTIATE_TEST_SUITE_P(Window, FolderListDeleteFolder,
                         ::testing::Combine(::testing::ValuesIn(folderListWindows()), ::testing::ValuesIn(answers)),
                         WindowName());
