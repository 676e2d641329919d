/*
 * Tests bookmarks in each folder-list window. A bookmark keeps the current record together with
 * the selected folder, and going to it selects both again. A bookmark that was never set gives a
 * warning and turns both go-to commands off, as does one whose record was deleted or moved or
 * whose folder was deleted. Every test starts with Home holding alpha and beta and Work holding
 * gamma.
 */
#include "FolderListFixture.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

// A bookmark: a record and the folder selected when it was set.

namespace {

class FolderListBookmarks : public FolderListTest {
protected:
    void SetUp() override
    {
        FolderListTest::SetUp();
        writeThreeFolders();
        startWindow();
        addRecords({{"alpha", 1}, {"beta", 1}, {"gamma", 2}});
    }

    // Sets the bookmark on beta in Home, then selects Work, so that going to the bookmark has to
    // change the folder as well as the record.
    void bookmarkBeta()
    {
        selectFolder(1);
        table().findNearest(QStringLiteral("beta"));
        click(w.createBookmarkButton);
        selectFolder(2);
    }

    // Exactly one warning box is expected, and both the go-to button and the go-to menu item must
    // be disabled after it.
    void expectNotFound()
    {
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Bookmark not found"));
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
        EXPECT_EQ(boxes.last().icon, QMessageBox::Warning);
        EXPECT_FALSE(isOn(w.gotoBookmarkButton));
        EXPECT_FALSE(isOn(w.gotoBookmarkMenuItem));
    }
};

} // namespace

TEST_P(FolderListBookmarks, GoToReturnsToTheFolderAndTheRecord)
{
    EXPECT_FALSE(isOn(w.gotoBookmarkButton));
    bookmarkBeta();
    EXPECT_TRUE(isOn(w.gotoBookmarkButton));
    EXPECT_TRUE(isOn(w.gotoBookmarkMenuItem));
    item(w.gotoBookmarkMenuItem)->trigger();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(selectedFolder(), 1);
    EXPECT_EQ(currentKey(), QStringLiteral("beta"));
    EXPECT_EQ(keysInView(), (QStringList{u"alpha"_s, u"beta"_s}));
    EXPECT_EQ(stateLine(), countLine(2));
}

TEST_P(FolderListBookmarks, NoBookmarkSetIsNotFound)
{
    selectFolder(1);
    // The go-to menu item is enabled even before any bookmark exists; triggering it is what
    // reports the failure, and Home stays selected.
    ASSERT_TRUE(isOn(w.gotoBookmarkMenuItem));
    item(w.gotoBookmarkMenuItem)->trigger();
    expectNotFound();
    EXPECT_EQ(selectedFolder(), 1);
}

TEST_P(FolderListBookmarks, ADeletedRecordIsNotFound)
{
    bookmarkBeta();
    selectFolder(1);
    table().findNearest(QStringLiteral("beta"));
    // The queued Yes answers the delete confirmation, and clear drops that box so that
    // expectNotFound counts only the warning.
    boxes.queueAnswer(QMessageBox::Yes);
    click(w.deleteButton);
    boxes.clear();
    click(w.gotoBookmarkButton);
    expectNotFound();
}

TEST_P(FolderListBookmarks, ARecordMovedToAnotherFolderIsNotFound)
{
    bookmarkBeta();
    selectFolder(1);
    table().findNearest(QStringLiteral("beta"));
    MoveDialogAnswer answer(2);
    click(w.moveButton);
    ASSERT_TRUE(answer.accepted);
    click(w.gotoBookmarkButton);
    expectNotFound();
}

TEST_P(FolderListBookmarks, ADeletedFolderIsNotFound)
{
    bookmarkBeta();
    selectFolder(1);
    boxes.queueAnswer(QMessageBox::Yes);
    click(w.deleteFolderButton);
    boxes.clear();
    click(w.gotoBookmarkButton);
    expectNotFound();
}

TEST_P(FolderListBookmarks, ARecordBeingTypedIsPostedAndFound)
{
    selectFolder(3);
    click(w.newButton);
    QTest::keyClicks(widget(w.keyEditor), QStringLiteral("fresh"));
    click(w.createBookmarkButton);
    // Creating a bookmark while a new record is in Insert state posts that record first. The table
    // is then back in Browse, and the bookmark names a posted record in Empty, folder 3.
    EXPECT_EQ(table().state(), qb::TableState::Browse);
    selectFolder(1);
    click(w.gotoBookmarkButton);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(currentKey(), QStringLiteral("fresh"));
    EXPECT_EQ(selectedFolder(), 3);
}

INSTANTIATE_TEST_SUITE_P(Window, FolderListBookmarks, ::testing::ValuesIn(folderListWindows()), WindowName());
