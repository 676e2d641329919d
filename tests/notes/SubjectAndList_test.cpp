/*
 * Tests the Notes window's subject field and its one-column list through the NotesFixture helpers.
 * A subject typed past its limit is cut to twenty characters in the table, the line edit and the
 * posted list. The subject field stays fifty pixels narrower than its toolbar at any width. The
 * single "Subject" column keeps its width rule after a splitter move and after a folder change.
 */
#include "NotesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSplitter>

using namespace Qt::StringLiterals;

// The subject field and the one-column list of the Notes window. What it shares with the Contacts
// window is checked for both in tests/shell/folderlist.

TEST_F(NotesFixture, ASubjectTakesAtMostTwentyCharacters)
{
    writeThreeFolders();
    startNotes();
    selectFolder(1);
    click("NotesNewNoteButton");
    QTest::keyClicks(widget("NotesSubjectDBEdit"), QStringLiteral("A subject far longer than allowed"));
    // The typed text is cut after its twentieth character: "A subject far longer" is 1+1+7+1+3+1+6
    // = 20 characters.
    EXPECT_EQ(currentSubject(), QStringLiteral("A subject far longer"));
    EXPECT_EQ(widget<QLineEdit>("NotesSubjectDBEdit")->text(), QStringLiteral("A subject far longer"));
    table().post();
    EXPECT_EQ(subjectsInView(), QStringList{u"A subject far longer"_s});
}

TEST_F(NotesFixture, TheSubjectFieldIsFiftyPixelsNarrowerThanItsPanel)
{
    startNotes();
    QWidget *bar = widget("NotesSubjectToolBar");
    for (const int width : {300, 420, 180}) {
        bar->resize(width, bar->height());
        EXPECT_EQ(widget("NotesSubjectDBEdit")->width(), width - 50) << width;
    }
}

TEST_F(NotesFixture, TheListColumnFillsTheListButForAScrollBar)
{
    writeThreeFolders();
    qb::TNotesForm &f = startNotes();
    addNotes({{"One", 1}, {"Two", 1}});
    QApplication::processEvents();
    qb::DBGrid *grid = f.grid();
    // The lambda reads the grid width on each call, so the expected value follows the grid after
    // the splitter resizes it.
    const auto expected = [&] { return grid->width() - main->scrollBarWidth() - 4; };
    EXPECT_EQ(grid->columnWidth(0), expected());
    EXPECT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Subject"));

    auto *splitter = widget<QSplitter>("NotesSplitter");
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({sizes[0] + 60, sizes[1] - 60});
    // The handle is moved through setSizes, and the signal is emitted by hand as a dragged handle
    // would emit it.
    emit splitter->splitterMoved(sizes[0] + 60, 1);
    ASSERT_NE(grid->columnWidth(0), 0);
    EXPECT_EQ(grid->columnWidth(0), expected());

    // A new filter resets the list; the column keeps the rule.
    selectFolder(2);
    EXPECT_EQ(grid->columnWidth(0), expected());
}
