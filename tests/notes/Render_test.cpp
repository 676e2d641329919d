#include "NotesFixture.h"

#include "platform/richtext/DBRichEdit.h"

#include <QApplication>
#include <QDir>
#include <QTextCursor>
#include <QTextList>

// Not a check: renders the window with a formatted note for a person to look at. Run with
// --gtest_also_run_disabled_tests; the picture goes to the system's temporary folder.
TEST_F(NotesFixture, DISABLED_RenderWindow)
{
    writeFolderFile("All\r\n\tHome\r\n\tWork\r\n\tRecipes\r\n");
    qb::TNotesForm &f = startNotes();
    addNotes({{"Shopping list", 1}, {"Holiday plans", 1}, {"Car service", 1}, {"Meeting notes", 2}});
    selectFolder(1);
    table().first();
    auto *editor = widget<qb::DBRichEdit>("NotesNoteDBMemo");
    QTextCursor cursor(editor->document());
    QTextCharFormat title;
    title.setFontPointSize(14);
    title.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Car service"), title);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Booked for Friday at 9:00, see www.example.org for the address."), QTextCharFormat());
    cursor.insertBlock();
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("oil change"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("winter tyres"));
    main->resize(900, 600);
    f.setGeometry(0, 0, 760, 480);
    QApplication::processEvents();
    f.grab().save(QDir::tempPath() + QStringLiteral("/notes-window.png"));
}
