/*
 * Exercises the bookmark, move and status-line behaviour of the Notes window on top of
 * NotesFixture. The NotesBookmarks fixture seeds three notes, bookmarks one of them in folder 1
 * and then moves to folder 2, so going to the bookmark always has to change folder. Message boxes
 * go to a recorder, and a Yes default answers every confirmation the tests cause.
 */
#include "NotesFixture.h"

#include "platform/system/MessageBoxRecorder.h"
#include "shell/FolderMoveForm.h"

#include <QDialog>

class NotesBookmarks : public NotesFixture {
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        // Any confirmation raised during setup or a test, such as deleting a note, is answered Yes
        // without a queued answer.
        boxes.setDefaultAnswer(QMessageBox::Yes);
        writeThreeFolders();
        startNotes();
        addNotes({{"alpha", 1}, {"beta", 1}, {"gamma", 2}});
        selectFolder(1);
        // Folder 1 holds alpha and beta in ascending order, so the last record is beta.
        table().last();   // beta
        click("NotesCreateBookmarkButton");
        selectFolder(2);
    }

    // Exactly one box is expected, a warning, and a failed go-to must also disable both go-to
    // commands.
    void expectNotFound()
    {
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Bookmark not found"));
        EXPECT_EQ(boxes.last().icon, QMessageBox::Warning);
        EXPECT_FALSE(isOn("NotesGotoBookmarkButton"));
        EXPECT_FALSE(isOn("MMNGotoBookmarkItem"));
    }
};

TEST_F(NotesBookmarks, GoToReturnsToTheFolderAndTheNote)
{
    EXPECT_TRUE(isOn("NotesGotoBookmarkButton"));
    item("MMNGotoBookmarkItem")->trigger();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(form().folders().selectedFolder(), 1);
    EXPECT_EQ(currentSubject(), QStringLiteral("beta"));
}

TEST_F(NotesBookmarks, ADeletedNoteIsNotFound)
{
    selectFolder(1);
    table().last();
    click("NotesDeleteNoteButton");
    // The delete confirmation is dropped so that expectNotFound counts only the warning.
    boxes.clear();
    click("NotesGotoBookmarkButton");
    expectNotFound();
}

TEST_F(NotesBookmarks, ANoteBeingTypedIsPostedAndFound)
{
    selectFolder(3);
    click("NotesNewNoteButton");
    QTest::keyClicks(widget("NotesSubjectDBEdit"), QStringLiteral("fresh"));
    click("NotesCreateBookmarkButton");
    // Creating a bookmark while a new note is being typed posts it first, so the table is back in
    // Browse.
    EXPECT_EQ(table().state(), qb::TableState::Browse);
    selectFolder(1);
    click("NotesGotoBookmarkButton");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(currentSubject(), QStringLiteral("fresh"));
    EXPECT_EQ(form().folders().selectedFolder(), 3);
}

TEST_F(NotesFixture, StatusLineCountsTheNotesOfTheFolderAfterNewAndDelete)
{
    boxes.setDefaultAnswer(QMessageBox::Yes);
    writeThreeFolders();
    startNotes();
    addNotes({{"one", 1}, {"two", 1}, {"three", 2}});
    selectFolder(1);
    // Folder 1 holds one and two: 2 records.
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 2 rec."));
    click("NotesNewNoteButton");
    // The note being typed is not a record until it is posted.
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 2 rec."));
    QTest::keyClicks(widget("NotesSubjectDBEdit"), QStringLiteral("four"));
    table().post();
    click("NotesDeleteNoteButton");
    // After four is posted (3 in the folder) and a note is deleted, the count is back to 2.
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 2 rec."));
    selectFolder(0);
    // The root counts every note left: one, two and three, so 3.
    EXPECT_EQ(stateLine(), QStringLiteral("Notes: 3 rec."));
}

TEST_F(NotesFixture, MoveTakesTheSelectedNotesToTheChosenFolder)
{
    writeThreeFolders();
    startNotes();
    addNotes({{"a", 1}, {"b", 1}, {"c", 1}});
    selectFolder(1);
    // Rows 0 and 2 are a and c, leaving b in folder 1.
    selectRows({0, 2});
    QString caption;
    // The runner is given the dialog; it picks folder 2 and returns Accepted as the dialog's
    // result, so the move goes ahead without anyone using the dialog.
    form().folders().setMoveDialogRunner([&](qb::TFolderMoveForm &dialog) {
        caption = dialog.windowTitle();
        dialog.selectFolder(2);
        return int(QDialog::Accepted);
    });
    click("NotesMoveNoteButton");
    // A non-empty caption shows the runner was really called with the dialog.
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_EQ(subjectsInView(), QStringList{QStringLiteral("b")});
    selectFolder(2);
    EXPECT_EQ(subjectsInView(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
}
