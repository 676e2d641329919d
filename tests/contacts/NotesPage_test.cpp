/*
 * Types a note on the first contact's Notes page and checks three things: moving to the next
 * record stores the note, the second contact shows an empty note, and Undo is off there.
 */
#include "ContactsFixture.h"

#include "platform/richtext/DBRichEdit.h"
#include "platform/richtext/Rtf.h"

#include <QTextDocument>

TEST_F(ContactsFixture, TheNotesPageEditsTheContactsNotes)
{
    writeTwoFolders();
    startContacts();
    addContacts({{"Anna", 1}, {"Bert", 1}});
    selectFolder(1);
    widget<QTabWidget>("ContactsPage")->setCurrentIndex(3);
    EXPECT_EQ(currentPage(), QStringLiteral("Notes"));
    auto *editor = widget<qb::DBRichEdit>("ContactsNotesDBMemo");
    ASSERT_TRUE(editor->isEnabled());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("met at the fair"));
    EXPECT_TRUE(table().isEditing());
    EXPECT_TRUE(isOn("ContactsNotesUndoButton"));
    table().next();   // moving posts

    table().first();
    EXPECT_EQ(currentName(), QStringLiteral("Anna"));
    QTextDocument stored;
    // The NOTES bytes are read back with loadFormattedOrPlain and compared as plain text, so the
    // check holds whichever of the two forms was stored.
    qb::rtf::loadFormattedOrPlain(table().value(u"NOTES").toByteArray(), stored);
    EXPECT_EQ(stored.toPlainText(), QStringLiteral("met at the fair"));
    table().next();
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_FALSE(isOn("ContactsNotesUndoButton"));
}
