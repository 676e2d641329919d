/*
 * Checks the contact bookmark. After setup, the second contact in folder 1 is bookmarked. Going to
 * it must restore that folder and contact, or show a warning when the contact or folder has been
 * deleted or moved.
 */
#include "ContactsFixture.h"

class Bookmarks : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        writeTwoFolders();
        startContacts();
        addContacts({{"Anna", 1}, {"Bert", 1}, {"Cleo", 2}});
        selectFolder(1);
        table().findNearest(QStringLiteral("Bert"));
        click("ContactsCreateBookmarkButton");
    }

    void expectNotFound()
    {
        // Exactly one box, the warning; going to a missing bookmark also disables the go-to
        // button.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Bookmark not found"));
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
        EXPECT_EQ(boxes.last().icon, QMessageBox::Warning);
        EXPECT_FALSE(isOn("ContactsGotoBookmarkButton"));
    }
};

TEST_F(Bookmarks, GoToReturnsToTheFolderAndTheContact)
{
    EXPECT_TRUE(isOn("ContactsGotoBookmarkButton"));
    EXPECT_TRUE(isOn("MMCGotoBookmarkItem"));
    selectFolder(2);
    item("MMCGotoBookmarkItem")->trigger();
    EXPECT_TRUE(boxes.isEmpty());
    // Going to the bookmark from folder 2 reselects folder 1.
    EXPECT_EQ(form().folders().selectedFolder(), 1);
    EXPECT_EQ(currentName(), QStringLiteral("Bert"));
    EXPECT_EQ(namesInView(), (QStringList{"Anna", "Bert"}));
}

TEST_F(Bookmarks, ADeletedContactIsNotFound)
{
    // Answers the delete confirmation; clearing afterwards leaves only the go-to's own box to
    // count.
    boxes.queueAnswer(QMessageBox::Yes);
    click("ContactsDeleteContactButton");
    boxes.clear();
    click("ContactsGotoBookmarkButton");
    expectNotFound();
}

TEST_F(Bookmarks, AContactMovedToAnotherFolderIsNotFound)
{
    form().folders().moveRecordsTo(2);
    click("ContactsGotoBookmarkButton");
    expectNotFound();
}

TEST_F(Bookmarks, ADeletedFolderIsNotFound)
{
    selectFolder(1);
    boxes.queueAnswer(QMessageBox::Yes);
    click("ContDeleteFolderButton");
    boxes.clear();
    click("ContactsGotoBookmarkButton");
    expectNotFound();
}

TEST_F(Bookmarks, AContactBeingTypedIsPostedAndFound)
{
    click("ContactsNewContactButton");
    QTest::keyClicks(widget("ContactsNameDBEdit"), QStringLiteral("Fresh"));
    // Creating a bookmark posts the unsaved new contact first, so it can be found later.
    click("ContactsCreateBookmarkButton");
    EXPECT_EQ(table().state(), qb::TableState::Browse);
    selectFolder(2);
    click("ContactsGotoBookmarkButton");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(currentName(), QStringLiteral("Fresh"));
}
