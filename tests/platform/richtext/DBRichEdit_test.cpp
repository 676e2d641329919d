/*
 * Checks a rich-text editor bound to one field of a table through a data source, driving it with
 * keystrokes, mouse events and clipboard data and then reading back the table state and the stored
 * bytes. Each test builds a Notes set of records, binds the editor to the body field, and moves,
 * edits, posts or cancels the table to see what the editor shows and what the field holds. The
 * link tests share a fixture that shows the widget and records what the shell is asked to open.
 * The clipboard tests use a subclass that opens the protected mime hooks so they can be called
 * directly.
 */
#include "RichEditFixture.h"

#include "platform/richtext/DBRichEdit.h"
#include "platform/system/Shell.h"
#include "support/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace richedittest;
using qb::DBRichEdit;
using qb::ScopedShellRecorder;
using qb::TableState;

namespace {

// Shows the clipboard hooks that the widget keeps protected.
class Editor : public DBRichEdit {
public:
    using DBRichEdit::canInsertFromMimeData;
    using DBRichEdit::createMimeDataFromSelection;
    using DBRichEdit::insertFromMimeData;
};

// Moving to the end first makes typed text land after the existing content wherever an earlier
// step left the caret, so expected strings such as "plain start and more" are plain
// concatenations.
void typeAtEnd(DBRichEdit &edit, const QString &text)
{
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, text);
}

// ---------------------------------------------------------------------------------------------
// Showing the field

TEST(DBRichEdit, ShowsRtfOrPlainTextOfTheCurrentRecordWithoutEditingIt)
{
    // Three records: RTF with one bold word, raw plain bytes, and an empty value, so one editor is
    // seen reading both formats and the empty case.
    Notes notes({rtfOf(u"Hello bold world"_s, u"bold"_s), "just plain text", {}});
    DBRichEdit edit;
    QSignalSpy loaded(&edit, &DBRichEdit::contentLoaded);
    edit.bind(&notes.source, QStringLiteral("body"));
    EXPECT_EQ(edit.dataSource(), &notes.source);
    EXPECT_EQ(edit.dataField(), u"body"_s);

    EXPECT_EQ(edit.toPlainText(), u"Hello bold world"_s);
    EXPECT_TRUE(isBold(*edit.document(), u"bold"_s));
    EXPECT_FALSE(isBold(*edit.document(), u"Hello"_s));
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(loaded.count(), 1);

    notes.table->next();
    EXPECT_EQ(edit.toPlainText(), u"just plain text"_s);
    notes.table->next();
    EXPECT_EQ(edit.toPlainText(), QString());
    EXPECT_FALSE(edit.isReadOnly()) << "an empty field of a record can be typed into";
    notes.table->first();
    EXPECT_EQ(edit.toPlainText(), u"Hello bold world"_s);
    // Binding gave one load, and the two next() calls plus first() add three more, for four: the
    // editor loads once per record it is moved to.
    EXPECT_EQ(loaded.count(), 4);

    // Loading alone leaves the table in Browse and the document unmodified.
    EXPECT_EQ(notes.table->state(), TableState::Browse);
    EXPECT_FALSE(edit.document()->isModified());
}

TEST(DBRichEdit, ShowsWhatTheProgramPutsIntoTheField)
{
    Notes notes({rtfOf(u"first"_s)});
    DBRichEdit edit;
    // The first test binds "body" and the rest bind "BODY"; both reach the same field.
    edit.bind(&notes.source, QStringLiteral("BODY"));
    // A value set by the program shows at once, and cancel puts the stored value back on screen.
    notes.table->setValue(Body, rtfOf(u"from the program"_s));
    EXPECT_EQ(edit.toPlainText(), u"from the program"_s);
    notes.table->cancel();
    EXPECT_EQ(edit.toPlainText(), u"first"_s);
}

TEST(DBRichEdit, IsBlankAndReadOnlyWithoutARecord)
{
    // Without records there is nothing to edit, so keystrokes and replaceContent are both refused
    // and the table stays in Browse.
    Notes notes;
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    EXPECT_TRUE(edit.isReadOnly());
    QTest::keyClicks(&edit, u"abc"_s);
    EXPECT_EQ(edit.toPlainText(), QString());
    EXPECT_EQ(notes.table->state(), TableState::Browse);
    EXPECT_EQ(notes.table->recordCount(), 0);
    EXPECT_FALSE(edit.replaceContent(rtfOf(u"file"_s)));
    EXPECT_EQ(edit.toPlainText(), QString());

    // A new record can be typed into and keeps what was typed.
    notes.table->append();
    EXPECT_FALSE(edit.isReadOnly());
    typeAtEnd(edit, u"new note"_s);
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), u"new note"_s);
    // Even text typed as plain characters is posted as RTF.
    EXPECT_TRUE(qb::rtf::looksLikeRtf(notes.body()));
}

TEST(DBRichEdit, IsBlankAndReadOnlyWhileTheSourceIsOffOrUnbound)
{
    Notes notes({rtfOf(u"text"_s)});
    DBRichEdit edit;
    EXPECT_TRUE(edit.isReadOnly()) << "not bound yet";
    edit.bind(&notes.source, QStringLiteral("BODY"));
    // Disabling the source blanks and locks the editor; enabling it again reloads the current
    // record.
    notes.source.setEnabled(false);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), QString());
    QTest::keyClicks(&edit, u"x"_s);
    EXPECT_EQ(notes.table->state(), TableState::Browse);
    notes.source.setEnabled(true);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), u"text"_s);

    // An unknown field name locks and blanks the editor as if it were unbound.
    edit.bind(&notes.source, QStringLiteral("NO_SUCH_FIELD"));
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), QString());

    // Rebinding to the real field first, so the blank state below comes from the missing table and
    // not from the bad field name.
    edit.bind(&notes.source, QStringLiteral("BODY"));
    notes.source.setTable(nullptr);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), QString());
}

TEST(DBRichEdit, ReadOnlyWishKeepsTheTableUntouched)
{
    Notes notes({rtfOf(u"text"_s)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    // setReadOnly stores a wish that readOnlyWanted reports; isReadOnly is the effective state,
    // which also depends on whether there is a record to edit.
    edit.setReadOnly(true);
    EXPECT_TRUE(edit.readOnlyWanted());
    EXPECT_TRUE(edit.isReadOnly());
    typeAtEnd(edit, u"x"_s);
    EXPECT_EQ(edit.toPlainText(), u"text"_s);
    EXPECT_FALSE(edit.replaceContent("other"));
    EXPECT_EQ(edit.toPlainText(), u"text"_s);
    EXPECT_EQ(notes.table->state(), TableState::Browse);

    // The wish outlives record changes; without it the editor is editable again.
    notes.table->append();
    // A new record would be editable, but the wish keeps it locked.
    EXPECT_TRUE(edit.isReadOnly());
    notes.table->cancel();
    edit.setReadOnly(false);
    EXPECT_FALSE(edit.isReadOnly());
}

TEST(DBRichEdit, ProgramPasteIntoAReadOnlyEditorChangesNothing)
{
    Notes notes({rtfOf(u"text"_s)});
    Editor edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    edit.setReadOnly(true);
    // The clipboard takes ownership of the mime data, hence the bare new.
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), rtfOf(u"pasted"_s));
    data->setText(QStringLiteral("pasted"));
    QApplication::clipboard()->setMimeData(data);
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), u"text"_s);

    // Another control edits and posts the record: the field keeps its value.
    notes.table->setValue(Title, QStringLiteral("changed elsewhere"));
    // Posting a change to another field leaves the body text as it was stored.
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), u"text"_s);
}

// ---------------------------------------------------------------------------------------------
// Editing and storing

TEST(DBRichEdit, TypingEditsTheRecordAndThePostStoresRtf)
{
    // The field starts as plain bytes, not RTF, so the post below shows the conversion.
    Notes notes({"plain start"});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, u" and more"_s);
    // The first keystroke puts the table into Edit.
    EXPECT_EQ(notes.table->state(), TableState::Edit);
    EXPECT_EQ(edit.toPlainText(), u"plain start and more"_s);

    notes.table->post();
    EXPECT_EQ(notes.table->state(), TableState::Browse);
    EXPECT_TRUE(qb::rtf::looksLikeRtf(notes.body())) << notes.body().constData();
    EXPECT_EQ(textOf(notes.body()), u"plain start and more"_s);
    EXPECT_EQ(edit.toPlainText(), u"plain start and more"_s);
    EXPECT_FALSE(edit.document()->isModified());
}

TEST(DBRichEdit, StoredRtfKeepsTheFormatting)
{
    Notes notes({rtfOf(u"Hello bold world"_s, u"bold"_s)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, u"!"_s);
    notes.table->post();

    // Reading the stored bytes into a fresh document checks that the formatting survives the round
    // trip, not only the editor's view of it.
    QTextDocument stored;
    ASSERT_TRUE(qb::rtf::read(notes.body(), stored));
    EXPECT_EQ(stored.toPlainText(), u"Hello bold world!"_s);
    EXPECT_TRUE(isBold(stored, u"bold"_s));
    EXPECT_FALSE(isBold(stored, u"Hello"_s));
}

TEST(DBRichEdit, AnUnchangedDocumentIsNotWritten)
{
    // The field is plain text, so any write would turn it into RTF.
    Notes notes({"plain"});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));

    // Only the title changes; the body must come back byte for byte.
    notes.table->setValue(Title, QStringLiteral("title only"));
    notes.table->post();
    EXPECT_EQ(notes.body(), "plain");

    // Typed and undone again is no change either.
    typeAtEnd(edit, u"x"_s);
    // Undoing back to the loaded text counts as no change, so the post still leaves the plain
    // bytes.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), u"plain"_s);
    notes.table->post();
    EXPECT_EQ(notes.body(), "plain");
}

TEST(DBRichEdit, CancelBringsTheStoredTextBack)
{
    Notes notes({rtfOf(u"kept"_s)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, u" typed"_s);
    notes.table->cancel();
    EXPECT_EQ(edit.toPlainText(), u"kept"_s);
    EXPECT_FALSE(edit.document()->isModified());

    // The dropped typing does not come back with a later post.
    notes.table->setValue(Title, QStringLiteral("t"));
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), u"kept"_s);
}

TEST(DBRichEdit, TypingSurvivesOtherChangesOfItsRecord)
{
    Notes notes({rtfOf(u"body"_s)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, u" typed"_s);
    // A program change to another field of the same record must not reload the editor and drop the
    // typing.
    notes.table->setValue(Title, QStringLiteral("new title"));
    EXPECT_EQ(edit.toPlainText(), u"body typed"_s);
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), u"body typed"_s);
    EXPECT_EQ(notes.table->value(Title).toString(), u"new title"_s);
}

TEST(DBRichEdit, MovingOnPostsTheTypingAndShowsTheNextRecordAfresh)
{
    Notes notes({rtfOf(u"one"_s), rtfOf(u"two"_s)});
    DBRichEdit edit;
    QSignalSpy loaded(&edit, &DBRichEdit::contentLoaded);
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, u"!"_s);
    EXPECT_EQ(loaded.count(), 1) << "typing loads nothing";

    // Moving away posts the first record's typing before the second record is loaded, as the check
    // after first() shows.
    notes.table->next();
    EXPECT_EQ(edit.toPlainText(), u"two"_s);
    EXPECT_EQ(loaded.count(), 2);
    // Undo cannot carry the first record's text into the second.
    EXPECT_FALSE(edit.document()->isUndoAvailable());
    // With the history gone, undo does nothing and the table stays in Browse.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), u"two"_s);
    EXPECT_EQ(notes.table->state(), TableState::Browse);

    notes.table->first();
    EXPECT_EQ(textOf(notes.body()), u"one!"_s);
    EXPECT_EQ(edit.toPlainText(), u"one!"_s);
}

TEST(DBRichEdit, APostKeepsTheDocumentTheUserIsWorkingOn)
{
    // Neither an edited nor a new record is loaded again after its post: the caret and the
    // undo history stay.
    Notes notes({rtfOf(u"one"_s)});
    DBRichEdit edit;
    QSignalSpy loaded(&edit, &DBRichEdit::contentLoaded);
    edit.bind(&notes.source, QStringLiteral("BODY"));
    // The first pass edits the existing record and the second appends one; both must keep caret
    // and undo history across the post.
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "edit");
        if (insert)
            notes.table->append();
        typeAtEnd(edit, u"xy"_s);
        QTextCursor cursor = edit.textCursor();
        // The caret is moved off the end so that any reload would show as a changed position.
        cursor.setPosition(1);
        edit.setTextCursor(cursor);
        // Snapshot of the load count so the post can be seen to add none.
        const int loads = int(loaded.count());
        notes.table->post();
        EXPECT_EQ(loaded.count(), loads);
        EXPECT_EQ(edit.textCursor().position(), 1);
        EXPECT_TRUE(edit.document()->isUndoAvailable());
        EXPECT_EQ(textOf(notes.body()), edit.toPlainText());
    }
    EXPECT_EQ(notes.table->recordCount(), 2);
    notes.table->first();
    // The first record got "xy" appended; the appended record holds only "xy".
    EXPECT_EQ(edit.toPlainText(), u"onexy"_s);
    notes.table->last();
    EXPECT_EQ(edit.toPlainText(), u"xy"_s);
}

TEST(DBRichEdit, ACancelledNewRecordGivesWayToTheRecordBefore)
{
    Notes notes({rtfOf(u"one"_s), rtfOf(u"two"_s)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    notes.table->append();
    EXPECT_EQ(edit.toPlainText(), QString());
    typeAtEnd(edit, u"draft"_s);
    notes.table->cancel();
    EXPECT_EQ(notes.table->recordCount(), 2);
    // After the cancel an old record is current again, and the editor shows exactly its stored
    // text.
    EXPECT_EQ(edit.toPlainText(), textOf(notes.body()));
    EXPECT_FALSE(edit.document()->isModified());

    // A deleted record gives way to the one now current.
    notes.table->first();
    // Removing the first record shows the second; removing that one leaves no record, so the
    // editor is blank and read-only.
    notes.table->remove();
    EXPECT_EQ(edit.toPlainText(), u"two"_s);
    notes.table->remove();
    EXPECT_EQ(edit.toPlainText(), QString());
    EXPECT_TRUE(edit.isReadOnly());
}

TEST(DBRichEdit, TypingIsSavedWithTheTableFile)
{
    const QString path = qbtest::makeScratchDir(u"richtext"_s) + u"/notes.db"_s;
    {
        Notes notes({rtfOf(u"saved"_s)});
        DBRichEdit edit;
        edit.bind(&notes.source, QStringLiteral("BODY"));
        typeAtEnd(edit, u" and typed"_s);
        // Saved while still in Edit without a post; the reload below shows the pending typing
        // reaches the file.
        notes.table->saveToFile(path);
    }
    // A fresh set without records loads the saved file.
    Notes again;
    again.table->loadFromFile(path);
    again.table->first();
    EXPECT_EQ(textOf(again.body()), u"saved and typed"_s);
}

TEST(DBRichEdit, RecordsWithEqualTextAreEachStoredOnTheirOwn)
{
    // Two records with identical bytes; each typing must go to its own record.
    Notes notes({"same", "same"});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, u"1"_s);
    // Moving on posts "1" into the first record, and the second still shows its own stored text.
    notes.table->next();
    EXPECT_EQ(edit.toPlainText(), u"same"_s);
    typeAtEnd(edit, u"2"_s);
    notes.table->post();
    notes.table->first();
    EXPECT_EQ(textOf(notes.body()), u"same1"_s);
    notes.table->next();
    EXPECT_EQ(textOf(notes.body()), u"same2"_s);
}

TEST(DBRichEdit, ReplaceContentCountsAsTheUsersChange)
{
    Notes notes({rtfOf(u"old"_s)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));

    // replaceContent loads RTF with its formatting and starts an edit just as typing would.
    ASSERT_TRUE(edit.replaceContent(rtfOf(u"from a file"_s, u"file"_s)));
    EXPECT_EQ(edit.toPlainText(), u"from a file"_s);
    EXPECT_TRUE(isBold(*edit.document(), u"file"_s));
    EXPECT_EQ(notes.table->state(), TableState::Edit);
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), u"from a file"_s);

    // Plain bytes, Windows-1251 of an old file.
    ASSERT_TRUE(edit.replaceContent(QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2")));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Привет"));
    // Cancel drops the replaced content and shows what was posted before.
    notes.table->cancel();
    EXPECT_EQ(edit.toPlainText(), u"from a file"_s);

    // An empty file empties the note.
    ASSERT_TRUE(edit.replaceContent(QByteArrayView()));
    // An empty view is accepted, not refused, and clears the text.
    EXPECT_EQ(edit.toPlainText(), QString());
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), QString());
}

TEST(DBRichEdit, DamagedRtfInTheFieldShowsWhatCanBeRead)
{
    // The first value is RTF cut off before its closing braces, the second has stray leading bytes
    // before an RTF start; neither may push the table out of Browse or lock the editor.
    Notes notes({QByteArray("{\\rtf1\\ansi {\\b broken"), QByteArray("\x00\xff{\\rtf", 6)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    // Only that the readable word appears is required, not the exact text.
    EXPECT_TRUE(edit.toPlainText().contains(u"broken"_s));
    notes.table->next();
    EXPECT_EQ(notes.table->state(), TableState::Browse);
    EXPECT_FALSE(edit.isReadOnly());
}

// ---------------------------------------------------------------------------------------------
// Selection look and the Tab key

TEST(DBRichEdit, KeepSelectionDecidesWhetherAnInactiveSelectionShows)
{
    DBRichEdit edit;
    const QPalette app = QApplication::palette(&edit);
    EXPECT_TRUE(edit.keepSelection());
    // With keepSelection on, the default, the inactive highlight copies the active colours, so a
    // selection stays visible without focus.
    EXPECT_EQ(edit.palette().color(QPalette::Inactive, QPalette::Highlight), app.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(edit.palette().color(QPalette::Inactive, QPalette::HighlightedText),
              app.color(QPalette::Active, QPalette::HighlightedText));

    edit.setKeepSelection(false);
    EXPECT_FALSE(edit.keepSelection());
    // With it off, the inactive highlight takes the base and text colours, so an unfocused
    // selection looks like plain text.
    EXPECT_EQ(edit.palette().color(QPalette::Inactive, QPalette::Highlight), app.color(QPalette::Inactive, QPalette::Base));
    EXPECT_EQ(edit.palette().color(QPalette::Inactive, QPalette::HighlightedText), app.color(QPalette::Inactive, QPalette::Text));
    // The active selection still shows.
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Highlight), app.color(QPalette::Active, QPalette::Highlight));

    edit.setKeepSelection(true);
    EXPECT_EQ(edit.palette().color(QPalette::Inactive, QPalette::Highlight), app.color(QPalette::Active, QPalette::Highlight));
}

TEST(DBRichEdit, TabTypesATabOrMovesTheFocus)
{
    Notes notes({"a"});
    QWidget window;
    // The layout makes the window the parent of both widgets, so neither needs deleting by hand.
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new DBRichEdit;
    auto *next = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(next);
    edit->bind(&notes.source, QStringLiteral("BODY"));
    window.show();
    // Focus moves between widgets only in an active window, so the test waits for activation
    // before pressing Tab.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(qbtest::waitUntil([&] { return window.isActiveWindow(); }));

    EXPECT_TRUE(edit->tabTypesTab());
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    // With tabTypesTab on, Tab inserts a tab character and starts an edit while focus stays.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->toPlainText(), u"a\t"_s);
    EXPECT_EQ(window.focusWidget(), edit);
    EXPECT_EQ(notes.table->state(), TableState::Edit);
    notes.table->post();

    edit->setTabTypesTab(false);
    EXPECT_FALSE(edit->tabTypesTab());
    // With it off, Tab moves focus to the line edit, and text and table state stay as they were.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->toPlainText(), u"a\t"_s);
    EXPECT_EQ(window.focusWidget(), next);
    EXPECT_EQ(notes.table->state(), TableState::Browse);
}

// ---------------------------------------------------------------------------------------------
// Links

// The middle of the character at `position`, in viewport coordinates.
QPoint characterPoint(const QTextEdit &edit, int position)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    const QRect before = edit.cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect after = edit.cursorRect(cursor);
    // The x is midway between the caret rectangles before and after the character; carets at x 40
    // and 48 give 44, at the caret's vertical centre.
    return {(before.left() + after.left()) / 2, before.center().y()};
}

struct LinkFixture : ::testing::Test {
    LinkFixture()
    {
        // A fixed size and a shown widget give the text a layout, which cursorRect and the mouse
        // events need.
        edit.resize(500, 300);
        edit.bind(&notes.source, QStringLiteral("BODY"));
        edit.show();
    }

    QPoint pointIn(const QString &word, int offset = 1) const
    {
        // The first occurrence is used; EXPECT_GE reports a word that is missing from the text but
        // a point is still returned.
        const int at = int(edit.toPlainText().indexOf(word));
        EXPECT_GE(at, 0) << word.toStdString();
        return characterPoint(edit, at + offset);
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(edit.viewport(), button, {}, at);
    }
    void hover(QPoint at)
    {
        // Sent synchronously to the viewport with no button held, so the pointer shape can be
        // checked right after.
        QMouseEvent move(QEvent::MouseMove, at, edit.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &move);
    }

    // The links are in the text itself: one www address and one mailto address.
    Notes notes{{rtfOf(u"Visit www.example.com, or mail mailto:ann@example.com now"_s)}};
    DBRichEdit edit;
    ScopedShellRecorder shell;
    // Each emission carries the link text and the mouse button.
    QSignalSpy clicked{&edit, &DBRichEdit::linkClicked};
};

TEST_F(LinkFixture, ALeftClickOpensTheLink)
{
    click(pointIn(u"www.example"_s));
    EXPECT_EQ(shell.openedTargets(), QStringList{u"http://www.example.com"_s});
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), u"www.example.com"_s);
    EXPECT_EQ(clicked.at(0).at(1).value<Qt::MouseButton>(), Qt::LeftButton);

    // Its last character counts as well; a mail link goes out as it is.
    click(pointIn(u"mailto:ann@example.com"_s, 21));
    EXPECT_EQ(shell.openedTargets(), (QStringList{u"http://www.example.com"_s, u"mailto:ann@example.com"_s}));
    EXPECT_EQ(notes.table->state(), TableState::Browse) << "clicking is no edit";
}

TEST_F(LinkFixture, OtherButtonsTellButOpenNothing)
{
    // Right and middle clicks still emit linkClicked with their own button, yet nothing reaches
    // the shell and the text is unchanged.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        clicked.clear();
        click(pointIn(u"www.example"_s), button);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.at(0).at(0).toString(), u"www.example.com"_s);
        EXPECT_EQ(clicked.at(0).at(1).value<Qt::MouseButton>(), button);
    }
    EXPECT_TRUE(shell.requests().isEmpty());
    EXPECT_EQ(edit.toPlainText(), u"Visit www.example.com, or mail mailto:ann@example.com now"_s);
}

TEST_F(LinkFixture, ClicksBesideALinkOpenNothing)
{
    click(pointIn(u"Visit"_s));
    click(pointIn(u", or"_s, 0));  // the comma right after the link
    click(pointIn(u" now"_s, 0));  // the space after the mail link
    // Right of the end of the line.
    click(QPoint(edit.viewport()->width() - 5, pointIn(u"Visit"_s).y()));
    // Below the text.
    click(QPoint(20, edit.viewport()->height() - 5));
    // None of these points lie on a link, so no signal and no shell request.
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(shell.requests().isEmpty());
}

TEST_F(LinkFixture, DraggingFromALinkSelectsInsteadOfOpening)
{
    const QPoint from = pointIn(u"www.example"_s);
    // Offset 6 of "example.com" is its second "e", so the drag stays within the link and only
    // selects.
    const QPoint to = pointIn(u"example.com"_s, 6);
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(edit.viewport(), to);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(shell.requests().isEmpty());
    EXPECT_TRUE(edit.textCursor().hasSelection());

    // Pressed on a link, released just beside it: no click either.
    const QPoint last = pointIn(u"example.com"_s, 10);
    const QPoint comma = pointIn(u", or"_s, 0);
    ASSERT_LT((comma - last).manhattanLength(), QApplication::startDragDistance());
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, last);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, comma);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(shell.requests().isEmpty());
}

TEST_F(LinkFixture, LinksOpenInAReadOnlyEditorToo)
{
    // Read-only blocks edits, not opening links.
    edit.setReadOnly(true);
    click(pointIn(u"www.example"_s));
    EXPECT_EQ(shell.openedTargets(), QStringList{u"http://www.example.com"_s});
}

TEST_F(LinkFixture, ThePointerShowsAHandOverALink)
{
    // The pointer changes on hover without any click.
    hover(pointIn(u"www.example"_s));
    EXPECT_EQ(edit.viewport()->cursor().shape(), Qt::PointingHandCursor);
    hover(pointIn(u"Visit"_s));
    EXPECT_EQ(edit.viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(LinkFixture, TheLinkUnderThePointerIsFoundInAScrolledDocument)
{
    QStringList lines;
    // Two hundred lines, each with its own link, make the document far taller than the 300-pixel
    // view.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1 www.site%1.com").arg(i);
    notes.table->setValue(Body, lines.join(u'\n').toUtf8());
    notes.table->post();
    // Let the view settle (link look, layout, scroll range) as it has long before anybody clicks.
    ASSERT_TRUE(qbtest::waitUntil([&] {
        const qreal height = edit.document()->documentLayout()->documentSize().height();
        return !edit.document()->lastBlock().layout()->formats().isEmpty()
               && std::abs(edit.verticalScrollBar()->maximum() + edit.viewport()->height() - height) <= 1;
    }));
    // Scrolled to the bottom, so the point is found only if the scroll offset is taken into
    // account.
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    ASSERT_GT(edit.verticalScrollBar()->value(), 0);

    const QPoint at = pointIn(u"www.site199"_s, 2);
    // The last line must be inside the visible viewport before clicking it.
    ASSERT_TRUE(edit.viewport()->rect().contains(at));
    click(at);
    EXPECT_EQ(shell.openedTargets(), QStringList{u"http://www.site199.com"_s});
}

// ---------------------------------------------------------------------------------------------
// Clipboard

TEST(DBRichEdit, CopyPutsRtfOnTheClipboard)
{
    Notes notes({rtfOf(u"Hello bold world"_s, u"bold"_s)});
    Editor edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    QTextCursor cursor = edit.textCursor();
    // Positions 6 to 10 cover "bold" in "Hello bold world".
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.copy();

    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), u"bold"_s);
    ASSERT_TRUE(data->hasFormat(u"text/rtf"_s));
    QTextDocument copied;
    ASSERT_TRUE(qb::rtf::read(data->data(u"text/rtf"_s), copied));
    EXPECT_EQ(copied.toPlainText(), u"bold"_s);
    EXPECT_TRUE(isBold(copied, u"bold"_s));
    // Copying is no edit.
    EXPECT_EQ(notes.table->state(), TableState::Browse);
}

TEST(DBRichEdit, PastesRtfOfEveryKnownTypeWithItsFormatting)
{
    // All three mime types are taken as RTF.
    for (const char *type : {"text/rtf", "application/rtf", "text/richtext"}) {
        SCOPED_TRACE(type);
        Notes notes({rtfOf(u"AB"_s)});
        Editor edit;
        edit.bind(&notes.source, QStringLiteral("BODY"));
        QMimeData data;
        data.setData(QString::fromLatin1(type), rtfOf(u"bold"_s, u"bold"_s));
        EXPECT_TRUE(edit.canInsertFromMimeData(&data));

        QTextCursor cursor = edit.textCursor();
        // Position 1 lies between "A" and "B".
        cursor.setPosition(1);
        edit.setTextCursor(cursor);
        edit.insertFromMimeData(&data);
        EXPECT_EQ(edit.toPlainText(), u"AboldB"_s);
        EXPECT_TRUE(isBold(*edit.document(), u"bold"_s));
        EXPECT_FALSE(isBold(*edit.document(), u"A"_s));
        EXPECT_EQ(notes.table->state(), TableState::Edit);
        notes.table->post();
        EXPECT_EQ(textOf(notes.body()), u"AboldB"_s);
    }
}

TEST(DBRichEdit, PasteThroughTheClipboardReplacesTheSelection)
{
    Notes notes({rtfOf(u"one two three"_s)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    auto *data = new QMimeData;
    // The RTF and the plain text differ, so the result shows that RTF wins over text.
    data->setData(QStringLiteral("text/rtf"), rtfOf(u"TWO"_s, u"TWO"_s));
    data->setText(QStringLiteral("plain"));
    QApplication::clipboard()->setMimeData(data);
    QTextCursor cursor = edit.textCursor();
    // Positions 4 to 7 select "two".
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), u"one TWO three"_s);
    EXPECT_TRUE(isBold(*edit.document(), u"TWO"_s));
    // One undo step takes the paste back.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), u"one two three"_s);
}

TEST(DBRichEdit, PasteFallsBackToTextWhenTheRtfIsNotRtf)
{
    Notes notes({rtfOf(u"x"_s)});
    Editor edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    QMimeData data;
    // Data labelled RTF that is not RTF falls back to the plain text of the same mime data.
    data.setData(QStringLiteral("text/rtf"), "not rtf at all");
    data.setText(QStringLiteral("the text"));
    edit.moveCursor(QTextCursor::End);
    edit.insertFromMimeData(&data);
    EXPECT_EQ(edit.toPlainText(), u"xthe text"_s);

    QMimeData text;
    text.setText(QStringLiteral(" more"));
    EXPECT_TRUE(edit.canInsertFromMimeData(&text));
    edit.insertFromMimeData(&text);
    EXPECT_EQ(edit.toPlainText(), u"xthe text more"_s);

    QMimeData nothing;
    // A type with neither RTF nor text is refused.
    nothing.setData(QStringLiteral("application/x-unknown"), "zz");
    EXPECT_FALSE(edit.canInsertFromMimeData(&nothing));
}

} // namespace
