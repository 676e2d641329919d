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

void typeAtEnd(DBRichEdit &edit, const QString &text)
{
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, text);
}

// ---------------------------------------------------------------------------------------------
// Showing the field

TEST(DBRichEdit, ShowsRtfOrPlainTextOfTheCurrentRecordWithoutEditingIt)
{
    Notes notes({rtfOf("Hello bold world", "bold"), "just plain text", {}});
    DBRichEdit edit;
    QSignalSpy loaded(&edit, &DBRichEdit::contentLoaded);
    edit.bind(&notes.source, QStringLiteral("body"));
    EXPECT_EQ(edit.dataSource(), &notes.source);
    EXPECT_EQ(edit.dataField(), "body");

    EXPECT_EQ(edit.toPlainText(), "Hello bold world");
    EXPECT_TRUE(isBold(*edit.document(), "bold"));
    EXPECT_FALSE(isBold(*edit.document(), "Hello"));
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(loaded.count(), 1);

    notes.table->next();
    EXPECT_EQ(edit.toPlainText(), "just plain text");
    notes.table->next();
    EXPECT_EQ(edit.toPlainText(), "");
    EXPECT_FALSE(edit.isReadOnly()) << "an empty field of a record can be typed into";
    notes.table->first();
    EXPECT_EQ(edit.toPlainText(), "Hello bold world");
    EXPECT_EQ(loaded.count(), 4);

    EXPECT_EQ(notes.table->state(), TableState::Browse);
    EXPECT_FALSE(edit.document()->isModified());
}

TEST(DBRichEdit, ShowsWhatTheProgramPutsIntoTheField)
{
    Notes notes({rtfOf("first")});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    notes.table->setValue(Body, rtfOf("from the program"));
    EXPECT_EQ(edit.toPlainText(), "from the program");
    notes.table->cancel();
    EXPECT_EQ(edit.toPlainText(), "first");
}

TEST(DBRichEdit, IsBlankAndReadOnlyWithoutARecord)
{
    Notes notes;
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    EXPECT_TRUE(edit.isReadOnly());
    QTest::keyClicks(&edit, "abc");
    EXPECT_EQ(edit.toPlainText(), "");
    EXPECT_EQ(notes.table->state(), TableState::Browse);
    EXPECT_EQ(notes.table->recordCount(), 0);
    EXPECT_FALSE(edit.replaceContent(rtfOf("file")));
    EXPECT_EQ(edit.toPlainText(), "");

    // A new record can be typed into and keeps what was typed.
    notes.table->append();
    EXPECT_FALSE(edit.isReadOnly());
    typeAtEnd(edit, "new note");
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), "new note");
    EXPECT_TRUE(qb::rtf::looksLikeRtf(notes.body()));
}

TEST(DBRichEdit, IsBlankAndReadOnlyWhileTheSourceIsOffOrUnbound)
{
    Notes notes({rtfOf("text")});
    DBRichEdit edit;
    EXPECT_TRUE(edit.isReadOnly()) << "not bound yet";
    edit.bind(&notes.source, QStringLiteral("BODY"));
    notes.source.setEnabled(false);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), "");
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(notes.table->state(), TableState::Browse);
    notes.source.setEnabled(true);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), "text");

    edit.bind(&notes.source, QStringLiteral("NO_SUCH_FIELD"));
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), "");

    edit.bind(&notes.source, QStringLiteral("BODY"));
    notes.source.setTable(nullptr);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(edit.toPlainText(), "");
}

TEST(DBRichEdit, ReadOnlyWishKeepsTheTableUntouched)
{
    Notes notes({rtfOf("text")});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    edit.setReadOnly(true);
    EXPECT_TRUE(edit.readOnlyWanted());
    EXPECT_TRUE(edit.isReadOnly());
    typeAtEnd(edit, "x");
    EXPECT_EQ(edit.toPlainText(), "text");
    EXPECT_FALSE(edit.replaceContent("other"));
    EXPECT_EQ(edit.toPlainText(), "text");
    EXPECT_EQ(notes.table->state(), TableState::Browse);

    // The wish outlives record changes; without it the editor is editable again.
    notes.table->append();
    EXPECT_TRUE(edit.isReadOnly());
    notes.table->cancel();
    edit.setReadOnly(false);
    EXPECT_FALSE(edit.isReadOnly());
}

TEST(DBRichEdit, ProgramPasteIntoAReadOnlyEditorChangesNothing)
{
    Notes notes({rtfOf("text")});
    Editor edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    edit.setReadOnly(true);
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), rtfOf("pasted"));
    data->setText(QStringLiteral("pasted"));
    QApplication::clipboard()->setMimeData(data);
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), "text");

    // Another control edits and posts the record: the field keeps its value.
    notes.table->setValue(Title, QStringLiteral("changed elsewhere"));
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), "text");
}

// ---------------------------------------------------------------------------------------------
// Editing and storing

TEST(DBRichEdit, TypingEditsTheRecordAndThePostStoresRtf)
{
    Notes notes({"plain start"});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, " and more");
    EXPECT_EQ(notes.table->state(), TableState::Edit);
    EXPECT_EQ(edit.toPlainText(), "plain start and more");

    notes.table->post();
    EXPECT_EQ(notes.table->state(), TableState::Browse);
    EXPECT_TRUE(qb::rtf::looksLikeRtf(notes.body())) << notes.body().constData();
    EXPECT_EQ(textOf(notes.body()), "plain start and more");
    EXPECT_EQ(edit.toPlainText(), "plain start and more");
    EXPECT_FALSE(edit.document()->isModified());
}

TEST(DBRichEdit, StoredRtfKeepsTheFormatting)
{
    Notes notes({rtfOf("Hello bold world", "bold")});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, "!");
    notes.table->post();

    QTextDocument stored;
    ASSERT_TRUE(qb::rtf::read(notes.body(), stored));
    EXPECT_EQ(stored.toPlainText(), "Hello bold world!");
    EXPECT_TRUE(isBold(stored, "bold"));
    EXPECT_FALSE(isBold(stored, "Hello"));
}

TEST(DBRichEdit, AnUnchangedDocumentIsNotWritten)
{
    // The field is plain text, so any write would turn it into RTF.
    Notes notes({"plain"});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));

    notes.table->setValue(Title, QStringLiteral("title only"));
    notes.table->post();
    EXPECT_EQ(notes.body(), "plain");

    // Typed and undone again is no change either.
    typeAtEnd(edit, "x");
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), "plain");
    notes.table->post();
    EXPECT_EQ(notes.body(), "plain");
}

TEST(DBRichEdit, CancelBringsTheStoredTextBack)
{
    Notes notes({rtfOf("kept")});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, " typed");
    notes.table->cancel();
    EXPECT_EQ(edit.toPlainText(), "kept");
    EXPECT_FALSE(edit.document()->isModified());

    // The dropped typing does not come back with a later post.
    notes.table->setValue(Title, QStringLiteral("t"));
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), "kept");
}

TEST(DBRichEdit, TypingSurvivesOtherChangesOfItsRecord)
{
    Notes notes({rtfOf("body")});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, " typed");
    notes.table->setValue(Title, QStringLiteral("new title"));
    EXPECT_EQ(edit.toPlainText(), "body typed");
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), "body typed");
    EXPECT_EQ(notes.table->value(Title).toString(), "new title");
}

TEST(DBRichEdit, MovingOnPostsTheTypingAndShowsTheNextRecordAfresh)
{
    Notes notes({rtfOf("one"), rtfOf("two")});
    DBRichEdit edit;
    QSignalSpy loaded(&edit, &DBRichEdit::contentLoaded);
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, "!");
    EXPECT_EQ(loaded.count(), 1) << "typing loads nothing";

    notes.table->next();
    EXPECT_EQ(edit.toPlainText(), "two");
    EXPECT_EQ(loaded.count(), 2);
    // Undo cannot carry the first record's text into the second.
    EXPECT_FALSE(edit.document()->isUndoAvailable());
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), "two");
    EXPECT_EQ(notes.table->state(), TableState::Browse);

    notes.table->first();
    EXPECT_EQ(textOf(notes.body()), "one!");
    EXPECT_EQ(edit.toPlainText(), "one!");
}

TEST(DBRichEdit, APostKeepsTheDocumentTheUserIsWorkingOn)
{
    // Neither an edited nor a new record is loaded again after its post: the caret and the
    // undo history stay.
    Notes notes({rtfOf("one")});
    DBRichEdit edit;
    QSignalSpy loaded(&edit, &DBRichEdit::contentLoaded);
    edit.bind(&notes.source, QStringLiteral("BODY"));
    for (bool insert : {false, true}) {
        SCOPED_TRACE(insert ? "insert" : "edit");
        if (insert)
            notes.table->append();
        typeAtEnd(edit, "xy");
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(1);
        edit.setTextCursor(cursor);
        const int loads = int(loaded.count());
        notes.table->post();
        EXPECT_EQ(loaded.count(), loads);
        EXPECT_EQ(edit.textCursor().position(), 1);
        EXPECT_TRUE(edit.document()->isUndoAvailable());
        EXPECT_EQ(textOf(notes.body()), edit.toPlainText());
    }
    EXPECT_EQ(notes.table->recordCount(), 2);
    notes.table->first();
    EXPECT_EQ(edit.toPlainText(), "onexy");
    notes.table->last();
    EXPECT_EQ(edit.toPlainText(), "xy");
}

TEST(DBRichEdit, ACancelledNewRecordGivesWayToTheRecordBefore)
{
    Notes notes({rtfOf("one"), rtfOf("two")});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    notes.table->append();
    EXPECT_EQ(edit.toPlainText(), "");
    typeAtEnd(edit, "draft");
    notes.table->cancel();
    EXPECT_EQ(notes.table->recordCount(), 2);
    EXPECT_EQ(edit.toPlainText(), textOf(notes.body()));
    EXPECT_FALSE(edit.document()->isModified());

    // A deleted record gives way to the one now current.
    notes.table->first();
    notes.table->remove();
    EXPECT_EQ(edit.toPlainText(), "two");
    notes.table->remove();
    EXPECT_EQ(edit.toPlainText(), "");
    EXPECT_TRUE(edit.isReadOnly());
}

TEST(DBRichEdit, TypingIsSavedWithTheTableFile)
{
    const QString path = qbtest::makeScratchDir("richtext") + "/notes.db";
    {
        Notes notes({rtfOf("saved")});
        DBRichEdit edit;
        edit.bind(&notes.source, QStringLiteral("BODY"));
        typeAtEnd(edit, " and typed");
        notes.table->saveToFile(path);
    }
    Notes again;
    again.table->loadFromFile(path);
    again.table->first();
    EXPECT_EQ(textOf(again.body()), "saved and typed");
}

TEST(DBRichEdit, RecordsWithEqualTextAreEachStoredOnTheirOwn)
{
    Notes notes({"same", "same"});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    typeAtEnd(edit, "1");
    notes.table->next();
    EXPECT_EQ(edit.toPlainText(), "same");
    typeAtEnd(edit, "2");
    notes.table->post();
    notes.table->first();
    EXPECT_EQ(textOf(notes.body()), "same1");
    notes.table->next();
    EXPECT_EQ(textOf(notes.body()), "same2");
}

TEST(DBRichEdit, ReplaceContentCountsAsTheUsersChange)
{
    Notes notes({rtfOf("old")});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));

    ASSERT_TRUE(edit.replaceContent(rtfOf("from a file", "file")));
    EXPECT_EQ(edit.toPlainText(), "from a file");
    EXPECT_TRUE(isBold(*edit.document(), "file"));
    EXPECT_EQ(notes.table->state(), TableState::Edit);
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), "from a file");

    // Plain bytes, Windows-1251 of an old file.
    ASSERT_TRUE(edit.replaceContent(QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2")));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("Привет"));
    notes.table->cancel();
    EXPECT_EQ(edit.toPlainText(), "from a file");

    // An empty file empties the note.
    ASSERT_TRUE(edit.replaceContent(QByteArrayView()));
    EXPECT_EQ(edit.toPlainText(), "");
    notes.table->post();
    EXPECT_EQ(textOf(notes.body()), "");
}

TEST(DBRichEdit, DamagedRtfInTheFieldShowsWhatCanBeRead)
{
    Notes notes({QByteArray("{\\rtf1\\ansi {\\b broken"), QByteArray("\x00\xff{\\rtf", 6)});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    EXPECT_TRUE(edit.toPlainText().contains("broken"));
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
    EXPECT_EQ(edit.palette().color(QPalette::Inactive, QPalette::Highlight), app.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(edit.palette().color(QPalette::Inactive, QPalette::HighlightedText),
              app.color(QPalette::Active, QPalette::HighlightedText));

    edit.setKeepSelection(false);
    EXPECT_FALSE(edit.keepSelection());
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
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new DBRichEdit;
    auto *next = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(next);
    edit->bind(&notes.source, QStringLiteral("BODY"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(qbtest::waitUntil([&] { return window.isActiveWindow(); }));

    EXPECT_TRUE(edit->tabTypesTab());
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->toPlainText(), "a\t");
    EXPECT_EQ(window.focusWidget(), edit);
    EXPECT_EQ(notes.table->state(), TableState::Edit);
    notes.table->post();

    edit->setTabTypesTab(false);
    EXPECT_FALSE(edit->tabTypesTab());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->toPlainText(), "a\t");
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
    return {(before.left() + after.left()) / 2, before.center().y()};
}

struct LinkFixture : ::testing::Test {
    LinkFixture()
    {
        edit.resize(500, 300);
        edit.bind(&notes.source, QStringLiteral("BODY"));
        edit.show();
    }

    QPoint pointIn(const QString &word, int offset = 1) const
    {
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
        QMouseEvent move(QEvent::MouseMove, at, edit.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &move);
    }

    Notes notes{{rtfOf("Visit www.example.com, or mail mailto:ann@example.com now")}};
    DBRichEdit edit;
    ScopedShellRecorder shell;
    QSignalSpy clicked{&edit, &DBRichEdit::linkClicked};
};

TEST_F(LinkFixture, ALeftClickOpensTheLink)
{
    click(pointIn("www.example"));
    EXPECT_EQ(shell.openedTargets(), QStringList{"http://www.example.com"});
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "www.example.com");
    EXPECT_EQ(clicked.at(0).at(1).value<Qt::MouseButton>(), Qt::LeftButton);

    // Its last character counts as well; a mail link goes out as it is.
    click(pointIn("mailto:ann@example.com", 21));
    EXPECT_EQ(shell.openedTargets(), (QStringList{"http://www.example.com", "mailto:ann@example.com"}));
    EXPECT_EQ(notes.table->state(), TableState::Browse) << "clicking is no edit";
}

TEST_F(LinkFixture, OtherButtonsTellButOpenNothing)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        clicked.clear();
        click(pointIn("www.example"), button);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.at(0).at(0).toString(), "www.example.com");
        EXPECT_EQ(clicked.at(0).at(1).value<Qt::MouseButton>(), button);
    }
    EXPECT_TRUE(shell.requests().isEmpty());
    EXPECT_EQ(edit.toPlainText(), "Visit www.example.com, or mail mailto:ann@example.com now");
}

TEST_F(LinkFixture, ClicksBesideALinkOpenNothing)
{
    click(pointIn("Visit"));
    click(pointIn(", or", 0));  // the comma right after the link
    click(pointIn(" now", 0));  // the space after the mail link
    // Right of the end of the line.
    click(QPoint(edit.viewport()->width() - 5, pointIn("Visit").y()));
    // Below the text.
    click(QPoint(20, edit.viewport()->height() - 5));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(shell.requests().isEmpty());
}

TEST_F(LinkFixture, DraggingFromALinkSelectsInsteadOfOpening)
{
    const QPoint from = pointIn("www.example");
    const QPoint to = pointIn("example.com", 6);
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(edit.viewport(), to);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, to);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(shell.requests().isEmpty());
    EXPECT_TRUE(edit.textCursor().hasSelection());

    // Pressed on a link, released just beside it: no click either.
    const QPoint last = pointIn("example.com", 10);
    const QPoint comma = pointIn(", or", 0);
    ASSERT_LT((comma - last).manhattanLength(), QApplication::startDragDistance());
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, last);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, comma);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_TRUE(shell.requests().isEmpty());
}

TEST_F(LinkFixture, LinksOpenInAReadOnlyEditorToo)
{
    edit.setReadOnly(true);
    click(pointIn("www.example"));
    EXPECT_EQ(shell.openedTargets(), QStringList{"http://www.example.com"});
}

TEST_F(LinkFixture, ThePointerShowsAHandOverALink)
{
    hover(pointIn("www.example"));
    EXPECT_EQ(edit.viewport()->cursor().shape(), Qt::PointingHandCursor);
    hover(pointIn("Visit"));
    EXPECT_EQ(edit.viewport()->cursor().shape(), Qt::IBeamCursor);
}

TEST_F(LinkFixture, TheLinkUnderThePointerIsFoundInAScrolledDocument)
{
    QStringList lines;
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
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    ASSERT_GT(edit.verticalScrollBar()->value(), 0);

    const QPoint at = pointIn("www.site199", 2);
    ASSERT_TRUE(edit.viewport()->rect().contains(at));
    click(at);
    EXPECT_EQ(shell.openedTargets(), QStringList{"http://www.site199.com"});
}

// ---------------------------------------------------------------------------------------------
// Clipboard

TEST(DBRichEdit, CopyPutsRtfOnTheClipboard)
{
    Notes notes({rtfOf("Hello bold world", "bold")});
    Editor edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.copy();

    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), "bold");
    ASSERT_TRUE(data->hasFormat("text/rtf"));
    QTextDocument copied;
    ASSERT_TRUE(qb::rtf::read(data->data("text/rtf"), copied));
    EXPECT_EQ(copied.toPlainText(), "bold");
    EXPECT_TRUE(isBold(copied, "bold"));
    EXPECT_EQ(notes.table->state(), TableState::Browse);
}

TEST(DBRichEdit, PastesRtfOfEveryKnownTypeWithItsFormatting)
{
    for (const char *type : {"text/rtf", "application/rtf", "text/richtext"}) {
        SCOPED_TRACE(type);
        Notes notes({rtfOf("AB")});
        Editor edit;
        edit.bind(&notes.source, QStringLiteral("BODY"));
        QMimeData data;
        data.setData(QString::fromLatin1(type), rtfOf("bold", "bold"));
        EXPECT_TRUE(edit.canInsertFromMimeData(&data));

        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(1);
        edit.setTextCursor(cursor);
        edit.insertFromMimeData(&data);
        EXPECT_EQ(edit.toPlainText(), "AboldB");
        EXPECT_TRUE(isBold(*edit.document(), "bold"));
        EXPECT_FALSE(isBold(*edit.document(), "A"));
        EXPECT_EQ(notes.table->state(), TableState::Edit);
        notes.table->post();
        EXPECT_EQ(textOf(notes.body()), "AboldB");
    }
}

TEST(DBRichEdit, PasteThroughTheClipboardReplacesTheSelection)
{
    Notes notes({rtfOf("one two three")});
    DBRichEdit edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), rtfOf("TWO", "TWO"));
    data->setText(QStringLiteral("plain"));
    QApplication::clipboard()->setMimeData(data);
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.toPlainText(), "one TWO three");
    EXPECT_TRUE(isBold(*edit.document(), "TWO"));
    // One undo step takes the paste back.
    edit.undo();
    EXPECT_EQ(edit.toPlainText(), "one two three");
}

TEST(DBRichEdit, PasteFallsBackToTextWhenTheRtfIsNotRtf)
{
    Notes notes({rtfOf("x")});
    Editor edit;
    edit.bind(&notes.source, QStringLiteral("BODY"));
    QMimeData data;
    data.setData(QStringLiteral("text/rtf"), "not rtf at all");
    data.setText(QStringLiteral("the text"));
    edit.moveCursor(QTextCursor::End);
    edit.insertFromMimeData(&data);
    EXPECT_EQ(edit.toPlainText(), "xthe text");

    QMimeData text;
    text.setText(QStringLiteral(" more"));
    EXPECT_TRUE(edit.canInsertFromMimeData(&text));
    edit.insertFromMimeData(&text);
    EXPECT_EQ(edit.toPlainText(), "xthe text more");

    QMimeData nothing;
    nothing.setData(QStringLiteral("application/x-unknown"), "zz");
    EXPECT_FALSE(edit.canInsertFromMimeData(&nothing));
}

} // namespace
