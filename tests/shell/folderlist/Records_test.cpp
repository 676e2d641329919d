/*
 * Tests record commands in each folder-list window. It covers New with the focus and enabling it
 * brings, and which folder a posted record lands in. It checks that Ctrl+Insert and Ctrl+Delete
 * act only while their command is enabled. It also covers deleting the current or the selected
 * records after a question, moving records through the Move dialog, and the state line that counts
 * the folder's posted records. WindowCase holds what differs between windows, such as field names,
 * question texts and whether emptying a folder locks the editors at once.
 */
#include "FolderListFixture.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

// New, delete and move of records, and the state line that counts them.

namespace {

class FolderListRecords : public FolderListTest {};

} // namespace

TEST_P(FolderListRecords, NewInAnEmptyFolderOpensTheEditorsWithTheFocusInTheKeyField)
{
    writeThreeFolders();
    startWindow();
    selectFolder(3);
    // In an empty folder the key editor starts disabled, while New is enabled.
    ASSERT_FALSE(isOn(w.keyEditor));
    ASSERT_TRUE(isOn(w.newButton));
    click(w.newButton);

    // New puts the focus in the key editor so typing can start at once.
    EXPECT_EQ(main->focusWidget(), widget(w.keyEditor));
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    for (const char *name : w.editors)
        EXPECT_TRUE(isOn(name)) << name;
    for (const char *name : w.editingBars)
        EXPECT_TRUE(isShown(name)) << name;
    // During Insert the delete and bookmark commands turn on even though the folder has no posted
    // record yet.
    for (const char *name : {w.deleteButton, w.deleteMenuItem, w.gridDeleteItem, w.createBookmarkButton,
                             w.createBookmarkMenuItem})
        EXPECT_TRUE(isOn(name)) << name;
    for (const char *name : w.recordOnlyCommands)
        EXPECT_TRUE(isOn(name)) << name;
    // The record being typed is not a record until it is posted.
    EXPECT_EQ(stateLine(), countLine(0));
    EXPECT_EQ(table().recordCount(), 0);

    QTest::keyClicks(widget(w.keyEditor), QStringLiteral("Groceries"));
    EXPECT_EQ(currentKey(), QStringLiteral("Groceries"));
    // Leaving the folder posts the record into it.
    selectFolder(0);
    // Selecting the root posted the pending record, so the table is back in Browse and the record
    // carries folder 3, Empty, where it was typed.
    ASSERT_EQ(table().state(), qb::TableState::Browse);
    table().findNearest(QStringLiteral("Groceries"));
    EXPECT_EQ(currentKey(), QStringLiteral("Groceries"));
    EXPECT_EQ(table().value(u"FOLDER").toInt(), 3);
}

TEST_P(FolderListRecords, APostedRecordGoesIntoTheSelectedFolderButNotUnderTheRoot)
{
    writeThreeFolders();
    startWindow();
    // Loose gets no FOLDER value, because the Record default of -1 skips setting the field.
    addRecords({{"Kept", 1}, {"Loose"}});

    // Typed while Work is selected: the new record lands in Work.
    selectFolder(2);
    click(w.newButton);
    QTest::keyClicks(widget(w.keyEditor), QStringLiteral("Newcomer"));
    selectFolder(0);              // selecting posts the pending record
    ASSERT_EQ(table().state(), qb::TableState::Browse);
    table().findNearest(QStringLiteral("Newcomer"));
    EXPECT_EQ(currentKey(), QStringLiteral("Newcomer"));
    EXPECT_EQ(table().value(u"FOLDER").toInt(), 2);

    // Edited with the root selected: the folders stay as they were.
    for (const char *key : {"Kept", "Loose"}) {
        table().findNearest(QString::fromLatin1(key));
        table().edit();
        table().setValue(w.otherField, QStringLiteral("Edited"));
        table().post();
    }
    table().findNearest(QStringLiteral("Kept"));
    EXPECT_EQ(table().value(u"FOLDER").toInt(), 1);
    table().findNearest(QStringLiteral("Loose"));
    EXPECT_TRUE(table().value(u"FOLDER").isNull());
    EXPECT_EQ(table().value(w.otherField).toString(), QStringLiteral("Edited"));
}

TEST_P(FolderListRecords, CtrlInsertAndTheMenuItemRunNewOnlyWhileItIsEnabled)
{
    writeThreeFolders();
    startWindow();
    // With the root selected New is disabled, so both the shortcut and the menu item leave the
    // table in Browse.
    QTest::keyClick(grid(), Qt::Key_Insert, Qt::ControlModifier);   // root: off
    EXPECT_EQ(table().state(), qb::TableState::Browse);
    item(w.newMenuItem)->trigger();
    EXPECT_EQ(table().state(), qb::TableState::Browse);

    selectFolder(1);
    QTest::keyClick(grid(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    EXPECT_EQ(main->focusWidget(), widget(w.keyEditor));
    // Cancelling drops the insert, so the menu item is tried from Browse in the next folder.
    table().cancel();
    selectFolder(2);
    item(w.newMenuItem)->trigger();
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    EXPECT_EQ(main->focusWidget(), widget(w.keyEditor));
    // Work has no posted record, so the count stays 0 while the new one is typed.
    EXPECT_EQ(stateLine(), countLine(0));
}

TEST_P(FolderListRecords, CtrlDeleteAsksOnlyWhileDeleteIsEnabled)
{
    writeThreeFolders();
    startWindow();
    addRecords({{"Alpha", 1}});
    selectFolder(3);              // empty folder: Delete is off
    ASSERT_FALSE(isOn(w.deleteButton));
    // Delete is disabled, so Ctrl+Delete shows no question at all.
    QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(boxes.isEmpty());

    selectFolder(1);
    // No keeps the record; the second Ctrl+Delete is answered Yes and deletes it, giving two boxes
    // in total.
    boxes.queueAnswer(QMessageBox::No);
    QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QString::fromLatin1(w.deleteRecordQuestion));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Question);
    EXPECT_EQ(table().recordCount(), 1);

    boxes.queueAnswer(QMessageBox::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_TRUE(table().isEmpty());
}

TEST_P(FolderListRecords, TheListMenuItemsRunNewAndDelete)
{
    writeThreeFolders();
    startWindow();
    addRecords({{"Alpha", 1}, {"Beta", 1}});
    selectFolder(1);
    EXPECT_EQ(item(w.gridAddItem)->text(), QStringLiteral("&New"));
    EXPECT_EQ(item(w.gridAddItem)->statusTip(), QString::fromLatin1(w.gridAddHint));
    EXPECT_EQ(item(w.gridDeleteItem)->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(item(w.gridDeleteItem)->statusTip(), QString::fromLatin1(w.gridDeleteHint));

    // first() makes Alpha current, so the list's Delete removes Alpha and leaves Beta. The state
    // line then shows 1 while the new record is typed.
    table().first();
    boxes.queueAnswer(QMessageBox::Yes);
    item(w.gridDeleteItem)->trigger();
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(keysInView(), QStringList{u"Beta"_s});
    item(w.gridAddItem)->trigger();
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    EXPECT_EQ(main->focusWidget(), widget(w.keyEditor));
    EXPECT_EQ(stateLine(), countLine(1));
}

TEST_P(FolderListRecords, TheStateLineCountsTheRecordsOfTheFolderAfterNewAndDelete)
{
    // Every question is answered Yes, so the Delete below needs no queued answer.
    boxes.setDefaultAnswer(QMessageBox::Yes);
    writeThreeFolders();
    startWindow();
    addRecords({{"one", 1}, {"two", 1}, {"three", 2}});
    selectFolder(1);
    EXPECT_EQ(stateLine(), countLine(2));
    click(w.newButton);
    // The record being typed is not a record until it is posted.
    EXPECT_EQ(stateLine(), countLine(2));
    QTest::keyClicks(widget(w.keyEditor), QStringLiteral("four"));
    // Posting "four" brings Home to three records, and deleting the current one brings it back to
    // two. The root then counts the three posted records that remain in the table.
    table().post();
    click(w.deleteButton);
    EXPECT_EQ(stateLine(), countLine(2));
    selectFolder(0);
    EXPECT_EQ(stateLine(), countLine(3));
}

TEST_P(FolderListRecords, DeletingTheLastRecordDisablesTheRecordCommands)
{
    writeThreeFolders();
    startWindow();
    addRecords({{"Solo", 1}});
    selectFolder(1);
    // The bookmark is created so that the go-to commands are on as well before the last record
    // goes.
    click(w.createBookmarkButton);
    const std::vector<const char *> recordCommands{w.deleteButton,         w.deleteMenuItem,
                                                   w.gridDeleteItem,       w.createBookmarkButton,
                                                   w.createBookmarkMenuItem, w.gotoBookmarkButton,
                                                   w.gotoBookmarkMenuItem};
    for (const char *name : recordCommands)
        ASSERT_TRUE(isOn(name)) << name;
    for (const char *name : {w.moveButton, w.moveMenuItem})
        ASSERT_TRUE(isOn(name)) << name;
    for (const char *name : w.editors)
        ASSERT_TRUE(isOn(name)) << name;
    boxes.queueAnswer(QMessageBox::Yes);
    // Deleting Solo through the main menu empties Home; every record command must go off at once
    // in every window.
    item(w.deleteMenuItem)->trigger();

    EXPECT_TRUE(table().isEmpty());
    for (const char *name : recordCommands)
        EXPECT_FALSE(isOn(name)) << name;
    for (const char *name : w.recordOnlyCommands)
        EXPECT_FALSE(isOn(name)) << name;
    // Some windows lock their editors and Move at once; the others leave them to the next folder
    // selection.
    const bool locked = w.emptiedLocksEditing;
    for (const char *name : {w.moveButton, w.moveMenuItem})
        EXPECT_EQ(isOn(name), !locked) << name;
    for (const char *name : w.editors)
        EXPECT_EQ(isOn(name), !locked) << name;
    for (const char *name : w.editingBars)
        EXPECT_EQ(isShown(name), !locked) << name;
    EXPECT_EQ(stateLine(), countLine(0));

    // The next selection settles them in every window.
    selectFolder(2);
    selectFolder(1);
    // After Home is selected again, Move and the editors are off whatever emptiedLocksEditing
    // says.
    for (const char *name : {w.moveButton, w.moveMenuItem})
        EXPECT_FALSE(isOn(name)) << name;
    for (const char *name : w.editors)
        EXPECT_FALSE(isOn(name)) << name;
}

TEST_P(FolderListRecords, ARecordTypedAndDeletedAgainLeavesTheRecordCommandsOff)
{
    writeThreeFolders();
    startWindow();
    selectFolder(1);
    click(w.newButton);
    QTest::keyClicks(widget(w.keyEditor), QStringLiteral("Solo"));
    // Posting before the bookmark gives Home one record, Solo, so this path ends like the one
    // where the record came from addRecords.
    table().post();
    click(w.createBookmarkButton);
    ASSERT_TRUE(isOn(w.gotoBookmarkButton));
    boxes.queueAnswer(QMessageBox::Yes);
    click(w.deleteButton);

    EXPECT_TRUE(table().isEmpty());
    for (const char *name : {w.deleteButton, w.deleteMenuItem, w.gridDeleteItem, w.createBookmarkButton,
                             w.createBookmarkMenuItem, w.gotoBookmarkButton, w.gotoBookmarkMenuItem,
                             w.moveButton, w.moveMenuItem})
        EXPECT_FALSE(isOn(name)) << name;
    for (const char *name : w.recordOnlyCommands)
        EXPECT_FALSE(isOn(name)) << name;
    // New opened the editors; only some windows close them again here.
    for (const char *name : w.editors)
        EXPECT_EQ(isOn(name), !w.emptiedLocksEditing) << name;
    for (const char *name : w.editingBars)
        EXPECT_EQ(isShown(name), !w.emptiedLocksEditing) << name;
    EXPECT_EQ(stateLine(), countLine(0));
}

INSTANTIATE_TEST_SUITE_P(Window, FolderListRecords, ::testing::ValuesIn(folderListWindows()), WindowName());

namespace {

// what names the case in test output through PrintTo. selectedRows are view positions, answer
// replies to the question, and remaining lists Home's keys afterwards in ascending order.
struct DeleteCase {
    const char *what;
    std::vector<int> selectedRows;
    QMessageBox::StandardButton answer;
    QStringList remaining;
};

inline void PrintTo(const DeleteCase &c, std::ostream *os) { *os << c.what; }

// Rows index the sorted list Alpha, Beta, Delta, Gamma, with Beta current. A single selected row
// is ignored in favour of the current record: in OtherSelectedDeletesCurrent, Gamma is selected
// but Beta goes. Two or more selected rows are deleted exactly: in SeveralSelected only Beta is
// left.
const DeleteCase deletions[] = {
    {"NoKeepsAll", {0, 2}, QMessageBox::No, {u"Alpha"_s, u"Beta"_s, u"Delta"_s, u"Gamma"_s}},
    {"NothingSelectedDeletesCurrent", {}, QMessageBox::Yes, {u"Alpha"_s, u"Delta"_s, u"Gamma"_s}},
    {"CurrentSelectedDeletesIt", {1}, QMessageBox::Yes, {u"Alpha"_s, u"Delta"_s, u"Gamma"_s}},
    {"OtherSelectedDeletesCurrent", {3}, QMessageBox::Yes, {u"Alpha"_s, u"Delta"_s, u"Gamma"_s}},
    {"SeveralSelected", {0, 2, 3}, QMessageBox::Yes, {u"Beta"_s}},
    {"AllSelected", {0, 1, 2, 3}, QMessageBox::Yes, {}},
};

class FolderListDelete : public FolderListCaseTest<DeleteCase> {};

} // namespace

TEST_P(FolderListDelete, RemovesTheCurrentOrEverySelectedRecord)
{
    const DeleteCase &c = testCase();
    writeThreeFolders();
    startWindow();
    addRecords({{"Alpha", 1}, {"Beta", 1}, {"Gamma", 1}, {"Delta", 1}, {"Other", 2}});
    selectFolder(1);              // Alpha, Beta, Delta, Gamma
    selectRows(c.selectedRows);
    table().moveTo(1);            // Beta is current
    boxes.queueAnswer(c.answer);
    click(w.deleteButton);

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QString::fromLatin1(w.deleteRecordQuestion));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Question);
    EXPECT_EQ(boxes.last().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(keysInView(), c.remaining);
    // The state line follows the remaining count, down to 0 when every row was selected.
    EXPECT_EQ(stateLine(), countLine(c.remaining.size()));
    // Work's record must survive every case, so a delete never reaches outside the selected
    // folder.
    selectFolder(2);
    EXPECT_EQ(keysInView(), QStringList{u"Other"_s});
}

INSTANTIATE_TEST_SUITE_P(Window, FolderListDelete,
                         ::testing::Combine(::testing::ValuesIn(folderListWindows()), ::testing::ValuesIn(deletions)),
                         WindowName());

namespace {

class FolderListMove : public FolderListTest {};

} // namespace

TEST_P(FolderListMove, TakesTheSelectedRecordsToTheChosenFolder)
{
    writeThreeFolders();
    startWindow();
    addRecords({{"Anna", 1}, {"Bert", 1}, {"Cleo", 1}, {"Stays", 1}, {"Wilma", 2}});
    selectFolder(1);
    // Rows 0 to 2 are Anna, Bert and Cleo in ascending order; Stays is left behind in Home.
    selectRows({0, 1, 2});
    MoveDialogAnswer answer(2);
    click(w.moveButton);

    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.caption, QString::fromLatin1(w.moveCaption));
    // The dialog lists every folder, including the root and Home itself.
    EXPECT_EQ(answer.offered, (QStringList{u"All"_s, u"Home"_s, u"Work"_s, u"Empty"_s}));
    EXPECT_EQ(keysInView(), QStringList{u"Stays"_s});
    EXPECT_EQ(selectedFolder(), 1);
    selectFolder(2);
    EXPECT_EQ(keysInView(), (QStringList{u"Anna"_s, u"Bert"_s, u"Cleo"_s, u"Wilma"_s}));
}

TEST_P(FolderListMove, TheDialogOffersFoldersMadeSinceTheStart)
{
    writeThreeFolders();
    startWindow();
    addRecords({{"Anna", 1}, {"Bert", 1}});
    // The folder made after the start becomes folder 4, and the dialog must offer it.
    click(w.newFolderButton);
    selectFolder(1);
    // findNearest makes Bert current with nothing selected in the list.
    table().findNearest(QStringLiteral("Bert"));
    MoveDialogAnswer answer(4);
    item(w.moveMenuItem)->trigger();

    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.offered, (QStringList{u"All"_s, u"Home"_s, u"Work"_s, u"Empty"_s, u"New folder"_s}));
    // Nothing selected in the list: the current record moves.
    EXPECT_EQ(keysInView(), QStringList{u"Anna"_s});
    selectFolder(4);
    EXPECT_EQ(keysInView(), QStringList{u"Bert"_s});
}

INSTANTIATE_TEST_SUITE_P(Window, FolderListMove, ::testing::ValuesIn(folderListWindows()), WindowName());
