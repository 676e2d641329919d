/*
 * Tests DBGrid, a table view over a data source's table, and the model it exposes. ShownGrid
 * builds a grid over a People table with the three PeopleColumns, shows it and gives it focus; its
 * helpers click cells, read cell text and type into the in-place editor. The tests cover column
 * definitions and headers, and the grid's current row and the table's cursor following each other
 * with one scroll per move. They also cover selection order and in-place editing that posts when
 * the row is left. Key and paint hooks, model resets when the table's view changes, and reading a
 * large table from the table on demand are tested as well.
 */
#include "DbuiFixture.h"

#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBGridModel.h"
#include "platform/system/MessageBoxRecorder.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dbuitest;
using qb::Bookmark;
using qb::DBGrid;
using qb::DBGridColumn;
using qb::TableState;

namespace {

// Three columns with field, title and width. The Column enum gives their positions, so tests
// address cells by view column.
const QList<DBGridColumn> PeopleColumns = {DBGridColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 90),
                                           DBGridColumn(QStringLiteral("PHONE"), QStringLiteral("Phone"), 90),
                                           DBGridColumn(QStringLiteral("AGE"), QStringLiteral("Age"), 50)};
enum Column { NameColumn, PhoneColumn, AgeColumn };

struct ShownGrid {
    // By default the grid shows titles and lines and allows in-place editing, over five records.
    explicit ShownGrid(int records = 5, DBGrid::Options options = DBGrid::Titles | DBGrid::ColumnLines
                                                                  | DBGrid::RowLines | DBGrid::Editing)
        : people(records)
    {
        grid.setOptions(options);
        grid.setColumns(PeopleColumns);
        grid.setDataSource(&people.source);
        grid.resize(300, 200);
        grid.show();
        grid.activateWindow();
        grid.setFocus();
        // Clicks and key presses need a real, exposed window with laid-out cells; the check fails
        // the test early if exposure never happens.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    qb::Table &table() { return *people.table; }
    // visualRect is in viewport coordinates, so the point is meant for events sent to
    // grid.viewport().
    QPoint cellCenter(int row, int column) { return grid.visualRect(grid.model()->index(row, column)).center(); }
    void click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier, int column = NameColumn)
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, cellCenter(row, column));
    }
    QString cell(int row, int column) { return grid.model()->index(row, column).data().toString(); }
    // Returns the editor widget open on the current cell, or null when no QLineEdit editor is open
    // there.
    QLineEdit *editor() { return qobject_cast<QLineEdit *>(grid.indexWidget(grid.currentIndex())); }
    // Types into the current cell: the first key opens the editor, the rest go into it.
    QLineEdit *typeIntoCell(const QString &text)
    {
        // The first key goes to the viewport to open the editor. The remaining keys go straight to
        // the editor, because focus moving to it is not something the test waits for.
        QTest::keyClicks(grid.viewport(), text.left(1));
        QLineEdit *e = editor();
        if (e && text.size() > 1)
            QTest::keyClicks(e, text.mid(1));
        return e;
    }

    People people;
    DBGrid grid;
};

// Row select plus multi-select and no Editing, so clicks only select and never open an editor.
constexpr DBGrid::Options ListOptions = DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines
    | DBGrid::RowSelect | DBGrid::MultiSelect;

} // namespace

TEST(DBGrid, ShowsTheColumnsAsDefined)
{
    ShownGrid g(2);
    QFont bold;
    bold.setBold(true);
    DBGridColumn mark(QStringLiteral("AGE"), QStringLiteral("!"), 9);
    mark.titleFont = bold;
    mark.titleColor = Qt::red;
    mark.titleAlignment = Qt::AlignCenter;
    // Replacing the columns reorders them. The third column has no title or width, so it falls
    // back to the field's name and a width taken from the field.
    g.grid.setColumns({DBGridColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 124), mark,
                       DBGridColumn(QStringLiteral("PHONE"))});

    QAbstractItemModel *m = g.grid.model();
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Name"_s);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"!"_s);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), u"PHONE"_s);    // no title: the field's name
    EXPECT_TRUE(m->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // The title font, colour and alignment set on a column come back from the model's header
    // roles.
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(g.grid.columnWidth(0), 124);
    EXPECT_EQ(g.grid.columnWidth(1), 9);
    EXPECT_GT(g.grid.columnWidth(2), 9);                                  // sized from the field
    EXPECT_EQ(g.grid.columnField(1), u"AGE"_s);
    EXPECT_EQ(g.cell(1, 0), u"P0001"_s);
    // Column 1 now shows AGE, so row 1 reads 21 there.
    EXPECT_EQ(g.cell(1, 1), u"21"_s);
}

TEST(DBGrid, AColumnCanShowItsValuesInATextOfItsOwn)
{
    ShownGrid g(2);
    DBGridColumn age(QStringLiteral("AGE"), QStringLiteral("Age"), 50);
    // displayText turns row 1's age of 21 into "21 y." for display only; other columns keep the
    // field's text.
    age.displayText = [](const QVariant &v) { return QStringLiteral("%1 y.").arg(v.toInt()); };
    g.grid.setColumns({DBGridColumn(QStringLiteral("NAME")), age});
    EXPECT_EQ(g.cell(1, 1), u"21 y."_s);
    EXPECT_EQ(g.cell(1, 0), u"P0001"_s);
    // An empty value stays empty; editing still starts from the field's own text.
    g.table().moveTo(1);
    g.table().setValue(u"AGE", QVariant());
    g.table().post();
    EXPECT_EQ(g.cell(1, 1), QString());
    // Row 1's age is now null and shows empty instead of going through displayText. The edit role
    // of row 0 still gives the raw "20", so editors start from the field's text.
    EXPECT_EQ(g.grid.model()->index(0, 1).data(Qt::EditRole).toString(), u"20"_s);
}

TEST(DBGrid, WithoutColumnsShowsEveryField)
{
    People people(1);
    DBGrid grid;
    grid.setDataSource(&people.source);
    // Without setColumns, the grid shows one column per schema field, each headed by the field's
    // name.
    ASSERT_EQ(grid.model()->columnCount(), peopleSchema().fields.size());
    EXPECT_EQ(grid.model()->headerData(Name, Qt::Horizontal).toString(), u"NAME"_s);
    EXPECT_EQ(grid.model()->index(0, Name).data().toString(), u"P0000"_s);
}

TEST(DBGrid, CurrentRowFollowsTheTable)
{
    ShownGrid g;
    EXPECT_EQ(g.grid.currentIndex().row(), 0);
    g.table().moveTo(3);
    EXPECT_EQ(g.grid.currentIndex().row(), 3);
    // Moving the table also selects the new current row, not only the current index.
    EXPECT_TRUE(g.grid.selectionModel()->isSelected(g.grid.currentIndex()));
    g.table().last();
    EXPECT_EQ(g.grid.currentIndex().row(), 4);
    g.table().prior();
    EXPECT_EQ(g.grid.currentIndex().row(), 3);
}

struct MoveCase {
    const char *name;
    int start;
    Qt::Key key;            // Qt::Key_unknown: click `target` instead
    Qt::KeyboardModifiers mods;
    int target;
};

class DBGridMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(DBGridMoves, TableFollowsTheGridOnce)
{
    const MoveCase &c = GetParam();
    ShownGrid g(5, ListOptions);
    g.table().moveTo(c.start);
    // afterScroll counts moves of the table; an echo between grid and table would add a second
    // one.
    QSignalSpy scrolls(&g.table(), &qb::Table::afterScroll);
    if (c.key == Qt::Key_unknown)
        g.click(c.target);
    else
        QTest::keyClick(&g.grid, c.key, c.mods);
    EXPECT_EQ(g.table().recNo(), c.target);
    EXPECT_EQ(g.grid.currentIndex().row(), c.target);
    // One move of the table, not an echo back and forth between grid and table.
    EXPECT_EQ(scrolls.count(), 1);
}

// A click, plain Up and Down, and Ctrl+End or Ctrl+Home, each from a start row, with the row
// expected afterwards; instances are named after their case.
INSTANTIATE_TEST_SUITE_P(, DBGridMoves,
                         ::testing::Values(MoveCase{"Click", 0, Qt::Key_unknown, {}, 2},
                                           MoveCase{"Down", 1, Qt::Key_Down, {}, 2},
                                           MoveCase{"Up", 3, Qt::Key_Up, {}, 2},
                                           MoveCase{"CtrlEnd", 1, Qt::Key_End, Qt::ControlModifier, 4},
                                           MoveCase{"CtrlHome", 3, Qt::Key_Home, Qt::ControlModifier, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DBGrid, SelectedRecordsComeInSelectionOrder)
{
    ShownGrid g(6, ListOptions);
    // Bookmarks identify records by row, so the expected lists can be built in the order the rows
    // were chosen.
    auto bm = [&](int row) { return g.table().bookmarkAt(row); };
    g.click(2);
    g.click(4, Qt::ControlModifier);
    g.click(0, Qt::ControlModifier);
    // selectedBookmarks lists records in the order they were selected (2, 4, 0), not in row order.
    EXPECT_EQ(g.grid.selectedBookmarks(), (QList<Bookmark>{bm(2), bm(4), bm(0)}));
    EXPECT_EQ(g.grid.selectedCount(), 3);

    g.click(4, Qt::ControlModifier);            // deselects
    EXPECT_EQ(g.grid.selectedBookmarks(), (QList<Bookmark>{bm(2), bm(0)}));
    g.click(4, Qt::ControlModifier);            // selected again: now last
    EXPECT_EQ(g.grid.selectedBookmarks(), (QList<Bookmark>{bm(2), bm(0), bm(4)}));

    // The program moving the cursor (as commands walking the selection do) keeps it.
    g.table().moveTo(1);
    EXPECT_EQ(g.grid.selectedCount(), 3);

    g.click(5);                                 // a plain click starts over
    EXPECT_EQ(g.grid.selectedBookmarks(), (QList<Bookmark>{bm(5)}));
}

// Unlike Ctrl-clicks, a Shift-click range comes back in row order, 1 to 3.
TEST(DBGrid, ShiftClickSelectsARangeInRowOrder)
{
    ShownGrid g(6, ListOptions);
    g.click(1);
    g.click(3, Qt::ShiftModifier);
    const QList<Bookmark> expected{g.table().bookmarkAt(1), g.table().bookmarkAt(2), g.table().bookmarkAt(3)};
    EXPECT_EQ(g.grid.selectedBookmarks(), expected);
}

TEST(DBGrid, OptionsWithoutMultiSelectDropTheSelection)
{
    ShownGrid g(6, ListOptions);
    g.click(1);
    g.click(3, Qt::ControlModifier);
    ASSERT_EQ(g.grid.selectedCount(), 2);
    // Dropping MultiSelect leaves at most one selected row, and the table stays on the last
    // clicked row.
    g.grid.setOptions(DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines | DBGrid::Editing);
    EXPECT_LE(g.grid.selectedCount(), 1);
    EXPECT_EQ(g.table().recNo(), 3);
}

TEST(DBGrid, TypingInACellEditsTheRecordAndMovingAwayPostsIt)
{
    ShownGrid g;
    g.click(1);
    // Row 1 is clicked, then the first key opens the editor on its name; typing into it puts the
    // table into Edit.
    QLineEdit *editor = g.typeIntoCell(u"Zed"_s);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(g.grid.isEditingCell());
    EXPECT_EQ(g.table().state(), TableState::Edit);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the view commits on its next turn
    EXPECT_EQ(g.table().value(Name).toString(), u"Zed"_s);
    EXPECT_EQ(g.table().state(), TableState::Edit);        // posted only when the row is left

    // Leaving the row with Down posts the edit and moves the table to row 2; both the table and
    // the view then show "Zed" in row 1.
    QTest::keyClick(&g.grid, Qt::Key_Down);
    EXPECT_EQ(g.table().state(), TableState::Browse);
    EXPECT_EQ(g.table().recNo(), 2);
    EXPECT_EQ(g.table().valueAt(1, Name).toString(), u"Zed"_s);
    EXPECT_EQ(g.cell(1, NameColumn), u"Zed"_s);
}

TEST(DBGrid, EscapeInTheEditorCancelsTheEdit)
{
    ShownGrid g;
    g.click(1);
    QLineEdit *editor = g.typeIntoCell(u"Q"_s);
    ASSERT_NE(editor, nullptr);
    // Escape in the editor cancels the table's edit, so both the record and the cell keep P0001.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(g.table().state(), TableState::Browse);
    EXPECT_EQ(g.table().value(Name).toString(), u"P0001"_s);
    EXPECT_EQ(g.cell(1, NameColumn), u"P0001"_s);
}

TEST(DBGrid, CellEditorRefusesInvalidCharacters)
{
    ShownGrid g;
    BeepCounter beeps;
    g.click(1, Qt::NoModifier, PhoneColumn);
    // The cell editor uses the phone field's character rules: 'a' and the blank are refused with
    // two beeps, and "123" is stored.
    QLineEdit *editor = g.typeIntoCell(u"1a2 3"_s);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the view commits on its next turn
    EXPECT_EQ(g.table().value(Phone).toString(), u"123"_s);
    EXPECT_EQ(beeps.count(), 2);
}

TEST(DBGrid, InvalidNumberInACellIsReportedAndNotStored)
{
    ShownGrid g;
    qb::ScopedMessageBoxRecorder boxes;
    g.click(1, Qt::NoModifier, AgeColumn);
    // A letter typed into the AGE cell is reported when the editor commits, and row 1 keeps its
    // age of 21.
    QLineEdit *editor = g.typeIntoCell(u"x"_s);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the view commits on its next turn
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"'x' is not a valid integer value"_s);
    EXPECT_EQ(g.table().value(Age).toInt(), 21);
}

TEST(DBGrid, ReadOnlyAndRowSelectGridsDoNotEdit)
{
    const DBGrid::Options editing = DBGrid::Titles | DBGrid::Editing;
    struct Case {
        const char *name;
        DBGrid::Options options;
        bool readOnly;
    };
    // Two grids are tested: a read-only grid that has Editing, and a row-select grid that is not
    // read-only. Typing into either must neither open an editor nor start an edit.
    const Case cases[] = {{"read-only", editing, true}, {"row select", editing | DBGrid::RowSelect, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShownGrid g(3, c.options);
        g.grid.setReadOnly(c.readOnly);
        g.click(1);
        QTest::keyClicks(g.grid.viewport(), u"abc"_s);
        EXPECT_FALSE(g.grid.isEditingCell());
        EXPECT_EQ(g.table().state(), TableState::Browse);
        EXPECT_EQ(g.table().value(Name).toString(), u"P0001"_s);
    }
}

TEST(DBGrid, KeyHookRunsFirstAndCanEatTheKey)
{
    ShownGrid g;
    QList<int> seen;
    // The hook sees each key before the grid and returns true to consume it. Here it eats Down and
    // Ctrl+Delete, and records each key except Control so the list shows only the main keys.
    g.grid.setKeyHook([&](QKeyEvent *e) {
        if (e->key() != Qt::Key_Control)
            seen.append(e->key());
        return e->key() == Qt::Key_Down || (e->key() == Qt::Key_Delete && e->modifiers() == Qt::ControlModifier);
    });
    QTest::keyClick(&g.grid, Qt::Key_Down);
    // Down was eaten, so the cursor stays on row 0. Ctrl+End is passed on, so the grid moves to
    // the last row, 4.
    EXPECT_EQ(g.table().recNo(), 0);                        // eaten
    QTest::keyClick(&g.grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.table().recNo(), 4);                        // passed on

    // Keys typed into the in-place editor reach the hook too.
    QLineEdit *editor = g.typeIntoCell(u"n"_s);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(seen, (QList<int>{Qt::Key_Down, Qt::Key_End, Qt::Key_N, Qt::Key_Delete}));
}

TEST(DBGrid, EscapeCancelsAnInsertedRecord)
{
    ShownGrid g(3);
    g.table().moveTo(1);
    // Inserting at row 1 adds a model row at that place, and the grid stays on it.
    g.table().insert();
    EXPECT_EQ(g.grid.model()->rowCount(), 4);
    EXPECT_EQ(g.grid.currentIndex().row(), 1);
    // Escape on the grid itself cancels the insert, removing the extra row so that row 1 shows
    // P0001 again.
    QTest::keyClick(&g.grid, Qt::Key_Escape);
    EXPECT_EQ(g.table().state(), TableState::Browse);
    EXPECT_EQ(g.grid.model()->rowCount(), 3);
    EXPECT_EQ(g.cell(1, NameColumn), u"P0001"_s);
}

TEST(DBGrid, ViewChangesResetTheModel)
{
    ShownGrid g(5);
    QSignalSpy resets(g.grid.model(), &QAbstractItemModel::modelReset);
    // Filtering on AGE=22 resets the model and leaves only P0002, with the current row at 0.
    g.table().setFilter(QStringLiteral("AGE=22"));
    g.table().setFiltered(true);
    EXPECT_GE(resets.count(), 1);
    EXPECT_EQ(g.grid.model()->rowCount(), 1);
    EXPECT_EQ(g.cell(0, NameColumn), u"P0002"_s);
    EXPECT_EQ(g.grid.currentIndex().row(), 0);

    g.table().setFiltered(false);
    EXPECT_EQ(g.grid.model()->rowCount(), 5);
    g.table().moveTo(4);
    // Removing the last row shrinks the model to four rows and keeps the grid's current row on the
    // table's record.
    g.table().remove();
    EXPECT_EQ(g.grid.model()->rowCount(), 4);
    EXPECT_EQ(g.grid.currentIndex().row(), g.table().recNo());
}

TEST(DBGrid, PostingARecordOutOfTheViewWhileTheUserMovesKeepsGridAndTableTogether)
{
    ShownGrid g(5);
    for (int row = 0; row < 5; ++row) {
        // Every age is set to 30 so the filter below keeps all five records.
        g.table().moveTo(row);
        g.table().setValue(Age, 30);
        g.table().post();
    }
    g.table().setFilter(QStringLiteral("AGE=30"));
    g.table().setFiltered(true);
    g.table().first();
    g.table().setValue(Age, 31);               // leaves the filter when posted
    // The first record now has age 31, which no longer matches the filter. Clicking row 3 makes
    // the table leave it, and the post drops it from the filtered view while the move is under
    // way.
    g.click(3);                                // the move posts it
    QCoreApplication::processEvents();         // the row count changed during the move
    EXPECT_EQ(g.table().recordCount(), 4);
    EXPECT_EQ(g.grid.model()->rowCount(), 4);
    EXPECT_EQ(g.grid.currentIndex().row(), g.table().recNo());
    // The table then holds four records, and the grid's row count, current row and the text in
    // that row must match them.
    EXPECT_EQ(g.cell(g.table().recNo(), NameColumn), g.table().value(Name).toString());
}

TEST(DBGrid, DisabledSourceEmptiesTheGrid)
{
    ShownGrid g(3);
    // Disabling the source empties the model, and enabling it again brings back all three rows.
    g.people.source.setEnabled(false);
    EXPECT_EQ(g.grid.model()->rowCount(), 0);
    g.people.source.setEnabled(true);
    EXPECT_EQ(g.grid.model()->rowCount(), 3);
}

TEST(DBGrid, CellPaintHookIsToldWhatItPaintsAndCanReplaceTheCell)
{
    ShownGrid g(3);
    QList<std::tuple<QString, int, QVariant>> told;
    // The hook receives the field name, row position and value of each painted cell, and returns
    // whether it handled the cell. For AGE it paints the default cell, then fills the cell's rect
    // red; other cells fall back to the grid's painting.
    g.grid.setCellPaintHook([&](QPainter *p, const qb::DBGridCell &cell) {
        told.append({cell.fieldName, cell.position, cell.value});
        if (cell.fieldName != QLatin1String("AGE"))
            return false;
        cell.paintDefault();
        p->fillRect(cell.rect, Qt::red);
        return true;
    });
    // grab() forces a paint, which both runs the hook and yields the pixels checked below.
    const QImage image = g.grid.grab().toImage();
    EXPECT_TRUE(told.contains(std::tuple<QString, int, QVariant>{QStringLiteral("AGE"), 2, QVariant(22)}));
    EXPECT_TRUE(told.contains(std::tuple<QString, int, QVariant>{QStringLiteral("NAME"), 1, QVariant(u"P0001"_s)}));
    const QPoint age = g.grid.viewport()->mapTo(&g.grid, g.cellCenter(2, AgeColumn));
    const QPoint name = g.grid.viewport()->mapTo(&g.grid, g.cellCenter(2, NameColumn));
    EXPECT_EQ(image.pixelColor(age), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(name), QColor(Qt::red));
}

TEST(DBGrid, RightClickShowsThePopupMenu)
{
    ShownGrid g(3);
    QMenu menu;
    menu.addAction(QStringLiteral("&New"));
    g.grid.setPopupMenu(&menu);
    // A mouse context-menu event at row 1's centre is sent straight to the viewport, which must
    // open the menu given to setPopupMenu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, g.cellCenter(1, 0), g.grid.viewport()->mapToGlobal(g.cellCenter(1, 0)));
    QCoreApplication::sendEvent(g.grid.viewport(), &event);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(DBGrid, CellClicksNameTheColumn)
{
    ShownGrid g(3);
    QSignalSpy clicks(&g.grid, &DBGrid::cellClicked);
    QSignalSpy columns(&g.grid, &DBGrid::currentColumnChanged);
    // One click on the AGE column must emit cellClicked with that column once, and
    // currentColumnChanged once with a column that maps back to AGE.
    g.click(1, Qt::NoModifier, AgeColumn);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), AgeColumn);
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(g.grid.columnField(columns.at(0).at(0).toInt()), u"AGE"_s);
}

TEST(DBGrid, AHundredThousandRecordsAreReadWhereTheyLie)
{
    People people(0);
    qb::Table &t = *people.table;
    // Builds 100000 records by appending and posting one at a time, with names N0 to N99999.
    for (int i = 0; i < 100000; ++i) {
        t.append();
        t.setValue(Name, QStringLiteral("N%1").arg(i));
        t.post();
    }
    DBGrid grid;
    grid.setColumns(PeopleColumns);
    grid.setDataSource(&people.source);
    QAbstractItemModel *m = grid.model();
    EXPECT_EQ(m->rowCount(), 100000);
    EXPECT_EQ(m->index(99999, NameColumn).data().toString(), u"N99999"_s);

    // Changed behind the model's back (no signals): the model still answers with the table's
    // value, so it holds no copy of the records.
    t.moveTo(99999);
    // With the table's signals blocked, the model gets no change notice. The model still returns
    // the new value, so it reads the table each time instead of keeping a copy.
    t.blockSignals(true);
    t.setValue(Name, QStringLiteral("changed"));
    t.post();
    t.blockSignals(false);
    EXPECT_EQ(m->index(99999, NameColumn).data().toString(), u"changed"_s);

    grid.resize(300, 200);
    // Scrolling to the bottom and grabbing paints the last rows of the large table.
    grid.scrollToBottom();
    EXPECT_FALSE(grid.grab().isNull());
}

TEST(DBGrid, MadeReadOnlyWhileEditingKeepsTheTypedText)
{
    ShownGrid g;
    g.click(1);
    QLineEdit *editor = g.typeIntoCell(u"Kept"_s);
    ASSERT_NE(editor, nullptr);
    // Making the grid read-only while its editor is open must close the editor and keep the typed
    // text in the field, not discard it.
    g.grid.setReadOnly(true);                  // as a key hook does for Ctrl+Delete
    EXPECT_FALSE(g.grid.isEditingCell());
    EXPECT_EQ(g.table().value(Name).toString(), u"Kept"_s);
}
