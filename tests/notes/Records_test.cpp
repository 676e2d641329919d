/*
 * Checks creating, editing and deleting notes in the Notes window and which record commands are
 * enabled as the table changes. The tests drive buttons, menu items and keyboard shortcuts and
 * read the results back from the notes table, the status line and the recorded message boxes.
 * DeleteNote is parameterized over the selected rows and the answer given to the confirmation.
 */
#include "NotesFixture.h"

#include "platform/dbui/DBEdit.h"

#include <QApplication>

TEST_F(NotesFixture, NewNoteInAnEmptyFolderOpensTheNoteWithTheFocusInTheSubject)
{
    writeThreeFolders();
    qb::TNotesForm &f = startNotes();
    selectFolder(3);
    // In an empty folder the subject field starts disabled and only New is available.
    ASSERT_FALSE(isOn("NotesSubjectDBEdit"));
    ASSERT_TRUE(isOn("NotesNewNoteButton"));
    click("NotesNewNoteButton");

    // New moves the keyboard focus to the subject field.
    EXPECT_EQ(main->focusWidget(), widget("NotesSubjectDBEdit"));
    EXPECT_TRUE(isOn("NotesSubjectDBEdit"));
    EXPECT_TRUE(f.isMemoToolBarShown());
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    // The note being typed is not a record until it is posted.
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 0 rec."));
    // While the new note is in Insert state, delete, bookmark and the grid's Delete item are all
    // enabled.
    for (const char *name : {"NotesDeleteNoteButton", "MMDeleteNote", "MMNCreateBookmarkItem",
                             "NotesCreateBookmarkButton", "NotesGridDeleteItem"})
        EXPECT_TRUE(isOn(name)) << name;

    QTest::keyClicks(widget("NotesSubjectDBEdit"), QStringLiteral("Groceries"));
    EXPECT_EQ(currentSubject(), QStringLiteral("Groceries"));
    // Leaving the folder posts the note into it.
    selectFolder(0);
    ASSERT_EQ(table().state(), qb::TableState::Browse);
    // After the post the table is positioned on the new subject so its FOLDER can be read; it must
    // be 3, the folder the note was created in.
    table().findNearest(QStringLiteral("Groceries"));
    EXPECT_EQ(table().value(u"FOLDER").toInt(), 3);
}

TEST_F(NotesFixture, TheMenuItemAndCtrlInsertRunNewNoteOnlyWhileItIsEnabled)
{
    writeThreeFolders();
    qb::TNotesForm &f = startNotes();
    // At the root New is off, so Ctrl+Insert leaves the table in Browse.
    QTest::keyClick(f.grid(), Qt::Key_Insert, Qt::ControlModifier);   // root: off
    EXPECT_EQ(table().state(), qb::TableState::Browse);
    selectFolder(1);
    QTest::keyClick(f.grid(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    selectFolder(2);
    item("MMCreateNote")->trigger();
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    EXPECT_EQ(main->focusWidget(), widget("NotesSubjectDBEdit"));
    // Folder 2 holds no posted records, so the note being typed counts as 0.
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 0 rec."));
}

TEST_F(NotesFixture, ASubjectTakesAtMostTwentyCharacters)
{
    writeThreeFolders();
    startNotes();
    selectFolder(1);
    click("NotesNewNoteButton");
    QTest::keyClicks(widget("NotesSubjectDBEdit"), QStringLiteral("A subject far longer than allowed"));
    // The subject is cut to 20 characters: "A subject far longer" is exactly 20, so the rest of
    // the typed text is dropped.
    EXPECT_EQ(currentSubject(), QStringLiteral("A subject far longer"));
    // The edit box shows the same cut text as the field.
    EXPECT_EQ(widget<QLineEdit>("NotesSubjectDBEdit")->text(), QStringLiteral("A subject far longer"));
    table().post();
    EXPECT_EQ(subjectsInView(), QStringList{"A subject far longer"});
}

namespace {

// One delete scenario: the grid rows to select, the answer to queue for the confirmation, and the
// subjects expected to remain in folder 1.
struct DeleteCase {
    const char *what;
    std::vector<int> selectedRows;
    QMessageBox::StandardButton answer;
    QStringList remaining;
};

class DeleteNote : public NotesFixture, public ::testing::WithParamInterface<DeleteCase> {};

} // namespace

TEST_P(DeleteNote, RemovesTheCurrentOrEverySelectedNote)
{
    const DeleteCase &c = GetParam();
    writeThreeFolders();
    startNotes();
    addNotes({{"Alpha", 1}, {"Beta", 1}, {"Gamma", 1}, {"Delta", 1}, {"Other", 2}});
    // Folder 1 is shown in ascending order, so the rows are Alpha, Beta, Delta, Gamma.
    selectFolder(1);              // Alpha, Beta, Delta, Gamma
    selectRows(c.selectedRows);
    // Beta is made current after the selection, so cases with no selection or one selected row can
    // be told apart from those that delete the selection.
    table().moveTo(1);            // Beta is current
    boxes.queueAnswer(c.answer);
    click("NotesDeleteNoteButton");

    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Delete selected note?"));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Question);
    EXPECT_EQ(boxes.last().buttons, QMessageBox::Yes | QMessageBox::No);
    // The status line must match: for example deleting Alpha, Delta and Gamma leaves Beta and
    // "Notes: 1 rec.".
    EXPECT_EQ(subjectsInView(), c.remaining);
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: %1 rec.").arg(c.remaining.size()));
    selectFolder(2);
    // Deleting in folder 1 never touches folder 2.
    EXPECT_EQ(subjectsInView(), QStringList{"Other"});
}

// OneSelectedDeletesCurrent selects Gamma but expects Beta gone: a single selected row is not
// treated as a selection, so the current note is deleted. Test names come from each case's what
// string.
INSTANTIATE_TEST_SUITE_P(
    Notes, DeleteNote,
    ::testing::Values(DeleteCase{"NoKeepsAll", {0, 2}, QMessageBox::No, {"Alpha", "Beta", "Delta", "Gamma"}},
                      DeleteCase{"NothingSelectedDeletesCurrent", {}, QMessageBox::Yes, {"Alpha", "Delta", "Gamma"}},
                      DeleteCase{"OneSelectedDeletesCurrent", {3}, QMessageBox::Yes, {"Alpha", "Delta", "Gamma"}},
                      DeleteCase{"SeveralSelected", {0, 2, 3}, QMessageBox::Yes, {"Beta"}},
                      DeleteCase{"AllSelected", {0, 1, 2, 3}, QMessageBox::Yes, {}}),
    [](const auto &info) { return std::string(info.param.what); });

TEST_F(NotesFixture, DeletingTheLastNoteDisablesTheRecordCommandsAndTheNote)
{
    writeThreeFolders();
    qb::TNotesForm &f = startNotes();
    selectFolder(1);
    click("NotesNewNoteButton");
    QTest::keyClicks(widget("NotesSubjectDBEdit"), QStringLiteral("Solo"));
    table().post();
    click("NotesCreateBookmarkButton");
    ASSERT_TRUE(isOn("NotesGotoBookmarkButton"));
    boxes.queueAnswer(QMessageBox::Yes);
    // The last note is deleted from the main menu with the confirmation answered Yes.
    item("MMDeleteNote")->trigger();

    EXPECT_TRUE(table().isEmpty());
    // With the table empty, every command that needs a record is off, including going to the now
    // dangling bookmark.
    for (const char *name : {"NotesDeleteNoteButton", "NotesGridDeleteItem", "MMDeleteNote", "MMNCreateBookmarkItem",
                             "MMNGotoBookmarkItem", "NotesCreateBookmarkButton", "NotesGotoBookmarkButton",
                             "NotesMoveNoteButton", "MMMoveNoteItem", "NotesSubjectDBEdit"})
        EXPECT_FALSE(isOn(name)) << name;
    EXPECT_FALSE(f.isMemoToolBarShown());
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 0 rec."));
}

TEST_F(NotesFixture, CtrlDeleteAsksOnlyWhileDeleteIsEnabled)
{
    writeThreeFolders();
    qb::TNotesForm &f = startNotes();
    addNotes({{"Alpha", 1}});
    selectFolder(3);
    ASSERT_FALSE(isOn("NotesDeleteNoteButton"));
    // Folder 3 is empty and Delete is off, so Ctrl+Delete must not even ask.
    QTest::keyClick(f.grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(boxes.isEmpty());

    selectFolder(1);
    boxes.queueAnswer(QMessageBox::Yes);
    QTest::keyClick(f.grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.count(), 1);
    // In folder 1 the same keys ask once and remove its only note.
    EXPECT_TRUE(table().isEmpty());
}

TEST_F(NotesFixture, TheListMenuItemsRunNewAndDelete)
{
    writeThreeFolders();
    startNotes();
    addNotes({{"Alpha", 1}, {"Beta", 1}});
    selectFolder(1);
    EXPECT_EQ(item("NotesGridAddItem")->text(), QStringLiteral("&New"));
    EXPECT_EQ(item("NotesGridAddItem")->statusTip(), QStringLiteral("Create new note"));
    EXPECT_EQ(item("NotesGridDeleteItem")->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(item("NotesGridDeleteItem")->statusTip(), QStringLiteral("Delete selected note"));

    table().first();
    boxes.queueAnswer(QMessageBox::Yes);
    // The first note, Alpha, is deleted through the grid's context item.
    item("NotesGridDeleteItem")->trigger();
    EXPECT_EQ(subjectsInView(), QStringList{"Beta"});
    item("NotesGridAddItem")->trigger();
    EXPECT_EQ(table().state(), qb::TableState::Insert);
    // The new note in Insert is not counted: only Beta, 1 record.
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 1 rec."));
}
