/*
 * Checks the rich-text body of a note: that a typed body is stored as RTF in the NOTE field and
 * comes back with its formatting after a restart, that the root folder shows a body but does not
 * let it be edited, and that the clipboard drives the Paste commands of both note panels. Each
 * test starts the whole program through NotesFixture.
 */
#include "NotesFixture.h"

#include "platform/richtext/DBRichEdit.h"
#include "platform/richtext/Rtf.h"
#include "shell/RichNotePanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

// The note body: the rich-text panel of the Notes window on NOTE.

TEST_F(NotesFixture, ATypedBodyIsStoredAsRichTextAndSurvivesARestart)
{
    writeThreeFolders();
    startNotes();
    selectFolder(3);
    click("NotesNewNoteButton");
    QTest::keyClicks(widget("NotesSubjectDBEdit"), QStringLiteral("Groceries"));
    // Folder 3 is empty, but the new note puts the table in Insert, so the editor must be enabled.
    auto *editor = widget<qb::DBRichEdit>("NotesNoteDBMemo");
    ASSERT_TRUE(editor->isEnabled());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("milk"));
    click("NotesNoteCenterAlign");
    table().post();
    // Posting writes the body to NOTE as RTF bytes, not as plain text.
    EXPECT_TRUE(qb::rtf::looksLikeRtf(table().value(u"NOTE").toByteArray()));

    main->close();
    // Closing and destroying the main window and then starting again makes the body be read back
    // from storage.
    main.reset();
    startNotes();
    selectFolder(3);
    ASSERT_EQ(currentSubject(), QStringLiteral("Groceries"));
    editor = widget<qb::DBRichEdit>("NotesNoteDBMemo");
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("milk"));
    // Only the horizontal bits are compared, so a vertical flag stored with the alignment does not
    // break the check.
    EXPECT_EQ(editor->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(NotesFixture, TheRootShowsNotesReadOnlyAndHidesTheirToolBar)
{
    writeThreeFolders();
    startNotes();
    addNotes({{"shown", 1, "body text"}});
    selectFolder(1);
    // A real folder shows both the note tool bar and the ruler.
    EXPECT_TRUE(form().isMemoToolBarShown());
    EXPECT_TRUE(isOn("NotesRuler"));
    EXPECT_EQ(widget<qb::DBRichEdit>("NotesNoteDBMemo")->toPlainText(), QStringLiteral("body text"));
    selectFolder(0);
    EXPECT_FALSE(form().isMemoToolBarShown());
    EXPECT_FALSE(isOn("NotesNoteDBMemo"));
    EXPECT_FALSE(isOn("NotesRuler"));
    // At the root the editor and ruler are off but the body is still shown.
    EXPECT_EQ(widget<qb::DBRichEdit>("NotesNoteDBMemo")->toPlainText(), QStringLiteral("body text"));
}

TEST_F(NotesFixture, TheClipboardWatchDrivesPasteInBothNotePanels)
{
    startNotes();
    // The buttons' own state: the Contacts page holding one of them is disabled without contacts.
    const auto ownState = [this](const char *name) {
        // An action reports its own enabled state; for a widget, WA_ForceDisabled is set only when
        // that widget itself was disabled, so a disabled parent page does not count.
        if (QAction *a = main->findChild<QAction *>(QString::fromLatin1(name)))
            return a->isEnabled();
        return !widget(name)->testAttribute(Qt::WA_ForceDisabled);
    };
    QGuiApplication::clipboard()->clear();
    // Events are processed so the clipboard change reaches the watcher before the states are read.
    QCoreApplication::processEvents();
    for (const char *name : {"NotesNotePasteButton", "NotesNotePasteItem", "ContactsNotesPasteButton", "ContactsNotesPasteItem"})
        EXPECT_FALSE(ownState(name)) << name;
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QCoreApplication::processEvents();
    for (const char *name : {"NotesNotePasteButton", "NotesNotePasteItem", "ContactsNotesPasteButton", "ContactsNotesPasteItem"})
        EXPECT_TRUE(ownState(name)) << name;
}
