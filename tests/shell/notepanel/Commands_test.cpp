/*
 * Tests the commands of one rich note panel through NotePanelFixture, on the Notes window's
 * variant. Each test gets a new fixture: a window, a notes table with two records, and the panel
 * bound to NOTE. Where a command opens a modal dialog, the answer is queued with a zero-delay
 * timer before the click, because the click blocks until the dialog closes. Checks go through the
 * editor's document, the enabled and checked state of the toolbar buttons and menu items, the
 * table's state and stored NOTE, the clipboard, and recorded message boxes and shell opens.
 */
#include "NotePanelFixture.h"

#include "platform/richtext/Rtf.h"
#include "platform/system/Shell.h"
#include "shell/CurrentPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

// The commands of one panel, on the Notes window's variant unless a test says otherwise.

namespace {

// Each test gets its own fixture, so table contents, dialogs and buttons do not carry over between
// tests.
class NotePanelCommands : public ::testing::Test {
protected:
    NotePanelFixture f{qb::notesNotePanel()};

    // Puts a bold word "Bold" in front of the note.
    void typeBoldWord()
    {
        // The cursor starts in the first record's note, so the document becomes "Bold plain first"
        // with only the first word bold.
        QTextCursor cursor = f.editor()->textCursor();
        cursor.movePosition(QTextCursor::Start);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("Bold "), bold);
        f.editor()->setTextCursor(cursor);
    }

    // Builds a path inside the panel scratch folder, so files written by one test sit apart from
    // the program's own files.
    QString scratch(const char *name) { return qbtest::makeScratchDir(QStringLiteral("panel")) + QLatin1Char('/') + QLatin1String(name); }
};

} // namespace

TEST_F(NotePanelCommands, FontWithoutSelectionOpensNoDialog)
{
    bool dialogShown = false;
    // The font dialog is the shared instance; the callback below rejects it so that, if shown, it
    // cannot block the test.
    QFontDialog &dialog = f.dialogs->fontDialog();
    NotePanelFixture::whenShown([&] {
        dialogShown = dialog.isVisible();
        dialog.reject();
    });
    // Calls the handler directly, because a mouse click on the disabled button would not reach it.
    f.panel->FontButtonClick();
    // Lets the queued callback run; if the handler had opened the dialog, the callback would have
    // seen it visible.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(f.isOn(QStringLiteral("FontButton")));
}

TEST_F(NotePanelCommands, FontGivesTheSelectionTheChosenFont)
{
    f.selectAll();
    ASSERT_TRUE(f.isOn(QStringLiteral("FontButton")));
    QFontDialog &dialog = f.dialogs->fontDialog();
    QFont chosen(QStringLiteral("DejaVu Sans"), 17);
    chosen.setItalic(true);
    // Queued before the click, because the click blocks in the font dialog until the callback
    // accepts it.
    NotePanelFixture::whenShown([&] {
        dialog.setCurrentFont(chosen);
        dialog.accept();
    });
    f.click(QStringLiteral("FontButton"));
    const QTextCharFormat format = f.editor()->textCursor().charFormat();
    EXPECT_EQ(format.fontPointSize(), 17);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_TRUE(format.fontFamilies().toStringList().contains(QStringLiteral("DejaVu Sans")));
    // The change is the user's: the record is being edited.
    EXPECT_TRUE(f.table->isEditing());
}

TEST_F(NotePanelCommands, SaveAsRichTextReopensWithItsFormatting)
{
    typeBoldWord();
    const QString path = scratch("note.rtf");
    // Filter index 0 chooses rich text; the file is checked for an RTF header, not merely for
    // existing.
    f.answerSave(path, true);
    f.click(QStringLiteral("SaveButton"));
    ASSERT_TRUE(f.boxes.isEmpty());
    const QByteArray saved = qbtest::fileBytes(path);
    ASSERT_TRUE(qb::rtf::looksLikeRtf(saved));

    // Cancel drops the edit that typing the bold word started, so moving to the second record
    // posts nothing into the first.
    f.table->cancel();
    f.table->next();
    f.answerOpen(path);
    f.click(QStringLiteral("LoadButton"));
    // Browse state after opening shows the command posted what it loaded, rather than leaving the
    // record in edit.
    EXPECT_EQ(f.table->state(), qb::TableState::Browse);
    EXPECT_EQ(f.editor()->toPlainText(), QStringLiteral("Bold plain first"));
    QTextCursor cursor(f.editor()->document());
    // Moving one character forward makes charFormat report the format of the first character, the
    // bold "B".
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    // Posted into the second record.
    QTextDocument stored;
    // The stored NOTE may be RTF or plain bytes; this loader accepts either and yields the same
    // text.
    qb::rtf::loadFormattedOrPlain(f.table->value(u"NOTE").toByteArray(), stored);
    EXPECT_EQ(stored.toPlainText(), QStringLiteral("Bold plain first"));
    EXPECT_EQ(f.table->value(u"SUBJECT").toString(), QStringLiteral("second"));
}

TEST_F(NotePanelCommands, SaveAsTextWritesPlainTextOnly)
{
    typeBoldWord();
    const QString path = scratch("note.txt");
    // Filter index 1 chooses plain text: the saved bytes are exactly the text, with no formatting
    // and no trailing line end.
    f.answerSave(path, false);
    f.click(QStringLiteral("SaveButton"));
    EXPECT_EQ(qbtest::fileBytes(path), QByteArray("Bold plain first"));
}

TEST_F(NotePanelCommands, OpeningPlainTextReplacesTheNote)
{
    const QString path = scratch("plain.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts with a brace but carries no RTF header, so the open must treat it as plain text and
    // keep the braces.
    file.write("{not rtf} line one\nline two");
    file.close();
    f.answerOpen(path);
    f.click(QStringLiteral("LoadButton"));
    EXPECT_EQ(f.editor()->toPlainText(), QStringLiteral("{not rtf} line one\nline two"));
    EXPECT_EQ(f.table->state(), qb::TableState::Browse);
    QTextDocument stored;
    qb::rtf::loadFormattedOrPlain(f.table->value(u"NOTE").toByteArray(), stored);
    EXPECT_EQ(stored.toPlainText(), QStringLiteral("{not rtf} line one\nline two"));
}

TEST_F(NotePanelCommands, OpenEditsAndPostsEveryGivenTableThatHasARecord)
{
    // As in the Calendar window, where one panel serves two tables.
    qb::Table other(qb::schemas::notes());
    // Given a record and posted, so this table is in Browse when opening starts.
    other.append();
    other.setValue(u"SUBJECT", QStringLiteral("other"));
    other.post();
    qb::Table empty(qb::schemas::notes());
    QList<qb::TableState> statesWhileOpening;
    // Records each state this table passes through, to show it was put into Edit and then posted.
    QObject::connect(&other, &qb::Table::stateChanged, [&](qb::TableState s) { statesWhileOpening << s; });
    // The panel asks this provider for the tables to edit when opening, so the three tables here
    // are what it walks.
    f.panel->setOpenTables([&] { return QList<qb::Table *>{f.table.get(), &other, &empty}; });

    const QString path = scratch("plain.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("opened");
    file.close();
    f.answerOpen(path);
    f.click(QStringLiteral("LoadButton"));

    EXPECT_EQ(f.editor()->toPlainText(), QStringLiteral("opened"));
    EXPECT_EQ(f.table->state(), qb::TableState::Browse);
    EXPECT_EQ(other.state(), qb::TableState::Browse);
    EXPECT_EQ(statesWhileOpening, (QList<qb::TableState>{qb::TableState::Edit, qb::TableState::Browse}));
    // Editing an empty table would have started a record.
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(empty.state(), qb::TableState::Browse);
}

TEST_F(NotePanelCommands, AnUnreadableFileIsReportedAndTheNoteKept)
{
    const QString path = scratch("gone.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 secret}");
    file.close();
    // Chosen as a file; by the time it is read a folder stands under its name, which nobody,
    // root included, can read as a file.
    f.answerOpen(path, [path] {
        QFile::remove(path);
        QDir().mkpath(path + QStringLiteral("/inside"));
    });
    f.click(QStringLiteral("LoadButton"));
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, QMessageBox::Critical);
    EXPECT_TRUE(f.boxes.last().text.startsWith(QStringLiteral("Cannot open file \"%1\".").arg(path)))
        << f.boxes.last().text.toStdString();
    // The failed open leaves the editor text as it was.
    EXPECT_EQ(f.editor()->toPlainText(), QStringLiteral("plain first"));
    // The table was already put in edit before the read failed.
    EXPECT_TRUE(f.table->isEditing());
    // Cancelling drops that edit, and the stored note is still the first record's original text.
    f.table->cancel();
    EXPECT_EQ(f.storedNote(), QStringLiteral("plain first"));
}

TEST_F(NotePanelCommands, CutCopyFollowTheSelection)
{
    // Without a selection there is nothing to copy, so the button starts disabled.
    EXPECT_FALSE(f.isOn(QStringLiteral("CopyButton")));
    f.selectAll();
    EXPECT_TRUE(f.isOn(QStringLiteral("CutButton")));
    EXPECT_TRUE(f.isOn(QStringLiteral("CopyButton")));
    f.click(QStringLiteral("CutButton"));
    EXPECT_TRUE(f.editor()->toPlainText().isEmpty());
    EXPECT_FALSE(f.isOn(QStringLiteral("CutButton")));
    EXPECT_FALSE(f.isOn(QStringLiteral("CopyButton")));
    // Cut put the whole note on the clipboard as plain text; pasting it back restores the note.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("plain first"));
    f.click(QStringLiteral("PasteButton"));
    EXPECT_EQ(f.editor()->toPlainText(), QStringLiteral("plain first"));
}

TEST_F(NotePanelCommands, PasteFollowsTheClipboard)
{
    QAction *pasteItem = f.item(QStringLiteral("NotesNotePasteItem"));
    // The clipboard is changed by the test itself, so the handler is called directly instead of
    // relying on the clipboard signal.
    QGuiApplication::clipboard()->clear();
    f.panel->clipboardChanged();
    EXPECT_FALSE(f.isOn(QStringLiteral("PasteButton")));
    EXPECT_FALSE(pasteItem->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    f.panel->clipboardChanged();
    EXPECT_TRUE(f.isOn(QStringLiteral("PasteButton")));
    EXPECT_TRUE(pasteItem->isEnabled());
}

TEST_F(NotePanelCommands, PopupEnablesCutCopyAndFontWithASelection)
{
    QMenu *popup = f.panel->popupMenu();
    QAction *pasteItem = f.item(QStringLiteral("NotesNotePasteItem"));
    // Disabled by hand, to show that showing the popup does not re-enable paste; only the
    // clipboard watch does that.
    pasteItem->setEnabled(false);   // as the clipboard watch left it
    // The menu is never executed. Emitting aboutToShow runs only the handler that updates the
    // items.
    emit popup->aboutToShow();
    for (const char *name : {"NotesNoteCutItem", "NotesNoteCopyItem", "NotesFontPasteItem"})
        EXPECT_FALSE(f.item(QLatin1String(name))->isEnabled()) << name;
    f.selectAll();
    emit popup->aboutToShow();
    for (const char *name : {"NotesNoteCutItem", "NotesNoteCopyItem", "NotesFontPasteItem"})
        EXPECT_TRUE(f.item(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(pasteItem->isEnabled());
}

TEST_F(NotePanelCommands, AlignmentButtonsActAsNamedNotAsHinted)
{
    f.click(QStringLiteral("CenterAlign"));
    // The alignment is masked to its horizontal bits, so vertical flags set on the block cannot
    // affect the comparison.
    EXPECT_EQ(f.editor()->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    f.click(QStringLiteral("RightAlign"));
    EXPECT_EQ(f.editor()->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // Only the button of the current alignment stays checked.
    EXPECT_TRUE(f.button(QStringLiteral("RightAlign"))->isChecked());
    EXPECT_FALSE(f.button(QStringLiteral("CenterAlign"))->isChecked());
    EXPECT_FALSE(f.button(QStringLiteral("LeftAlign"))->isChecked());
}

TEST_F(NotePanelCommands, SelectionShowsTheParagraphsAlignmentAndBullets)
{
    QTextCursor cursor = f.editor()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("justified"));
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    cursor.mergeBlockFormat(justified);
    f.editor()->setTextCursor(cursor);
    // A justified paragraph matches none of the three buttons, so none is checked.
    for (const char *name : {"LeftAlign", "CenterAlign", "RightAlign"})
        EXPECT_FALSE(f.button(QLatin1String(name))->isChecked()) << name;

    f.click(QStringLiteral("BulletsButton"));
    // The click made the last paragraph a list item.
    ASSERT_TRUE(f.editor()->textCursor().block().textList());
    cursor.movePosition(QTextCursor::Start);
    f.editor()->setTextCursor(cursor);
    // The button shows the list state of the paragraph under the cursor: off on the first
    // paragraph, and left checked because that paragraph has the default alignment.
    EXPECT_FALSE(f.button(QStringLiteral("BulletsButton"))->isChecked());
    EXPECT_TRUE(f.button(QStringLiteral("LeftAlign"))->isChecked());
    cursor.movePosition(QTextCursor::End);
    f.editor()->setTextCursor(cursor);
    EXPECT_TRUE(f.button(QStringLiteral("BulletsButton"))->isChecked());

    // A second click on a list paragraph takes it out of the list.
    f.click(QStringLiteral("BulletsButton"));
    EXPECT_FALSE(f.editor()->textCursor().block().textList());
}

TEST_F(NotePanelCommands, BulletsCoverEverySelectedParagraph)
{
    QTextCursor cursor = f.editor()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("two"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("three"));
    // The selection spans three paragraphs, and bullets must reach each of them, not just the one
    // holding the cursor.
    f.selectAll();
    f.click(QStringLiteral("BulletsButton"));
    const QTextDocument *doc = f.editor()->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        EXPECT_TRUE(block.textList()) << qPrintable(block.text());
    // The first and last blocks share one list object rather than each getting its own.
    EXPECT_EQ(doc->begin().textList(), doc->lastBlock().textList());
}

TEST_F(NotePanelCommands, PrintsOnTheCurrentPrinterWithoutATitle)
{
    const QString path = scratch("printed.pdf");
    QPrinter &printer = qb::currentPrinter();
    // PDF output into a scratch file lets printing run with no real printer and be checked by its
    // file header.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // A name left over from an earlier job; printing must clear it.
    printer.setDocName(QStringLiteral("left over"));
    f.click(QStringLiteral("PrintButton"));
    EXPECT_TRUE(f.boxes.isEmpty());
    EXPECT_TRUE(printer.docName().isEmpty());
    EXPECT_TRUE(qbtest::fileBytes(path).startsWith("%PDF"));
}

TEST_F(NotePanelCommands, OnlyALeftClickOpensALink)
{
    // Records the targets the panel asks the shell to open, instead of opening them.
    qb::ScopedShellRecorder shell;
    f.editor()->setPlainText(QStringLiteral("see www.example.org today"));
    QTextCursor cursor(f.editor()->document());
    // Four characters of "see " precede the address, so position 8 falls inside the link.
    cursor.setPosition(8);
    // Two pixels right of the cursor's centre puts the click on a character of the link rather
    // than on the gap before it.
    const QPoint onLink = f.editor()->cursorRect(cursor).center() + QPoint(2, 0);
    QTest::mouseClick(f.editor()->viewport(), Qt::RightButton, {}, onLink);
    QTest::mouseClick(f.editor()->viewport(), Qt::MiddleButton, {}, onLink);
    EXPECT_TRUE(shell.openedTargets().isEmpty());
    QTest::mouseClick(f.editor()->viewport(), Qt::LeftButton, {}, onLink);
    EXPECT_EQ(shell.openedTargets(), QStringList{QStringLiteral("http://www.example.org")});
}
