/*
 * Checks the mailbox contents dialog built from a list of MailboxRow values: its fixed frame, the
 * three-column read-only grid with its widths and row height, one row per message in the order
 * given, and its Close and Help buttons. The dialog is reached both by child object name and by
 * its own accessors, and each pair is compared so they must be the same widgets. The grid tests
 * run on a dialog that is never shown; only the scroll-bar and keyboard tests show it first.
 */
#include "calendar/DialogTesting.h"

#include "mail/MailSummaryForm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

using namespace dialogtest;
using qb::MailboxRow;
using qb::TmSummaryForm;

namespace {

// Returns an empty string when the cell has no item, so an empty-cell check passes whether the
// cell holds no item at all or an item with empty text.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

TEST(MailboxContentsDialog, HasItsGridNamesAndTexts)
{
    // More rows than fit, so the grid scrolls.
    TmSummaryForm dialog(QList<MailboxRow>(30, {QStringLiteral("a"), QStringLiteral("b"), 1}));
    // Thirty identical rows make the grid taller than its viewport, which the scroll-bar checks
    // further down rely on.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mailbox contents"));
    expectDialogFrame(dialog);
    expectCentredOnScreen(dialog);
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    QTableWidget *grid = child<QTableWidget>(dialog, "msGrid");
    ASSERT_EQ(grid, dialog.grid());
    ASSERT_EQ(grid->columnCount(), 3);
    const char *titles[] = {"From", "Subject", "Size"};
    const int widths[] = {166, 169, 94};
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        ASSERT_NE(grid->horizontalHeaderItem(column), nullptr);
        EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), QString::fromLatin1(titles[column]));
        EXPECT_EQ(grid->columnWidth(column), widths[column]);
        EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(column), QHeaderView::Interactive);
    }
    EXPECT_TRUE(grid->horizontalHeader()->isVisibleTo(&dialog));
    // isVisibleTo is relative to the dialog, so these header checks hold before the dialog is
    // shown.
    EXPECT_FALSE(grid->verticalHeader()->isVisibleTo(&dialog));
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Rows keep a fixed 18-pixel height instead of the style's default.
    EXPECT_EQ(grid->rowHeight(0), 18);
    // All three columns fit beside the vertical scroll bar.
    ASSERT_TRUE(showActive(dialog));
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    // The viewport must be at least 166 + 169 + 94 = 429 pixels wide even after the vertical
    // scroll bar takes its width, so no horizontal scroll bar appears.
    EXPECT_GE(grid->viewport()->width(), 166 + 169 + 94);
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());

    EXPECT_EQ(child<QPushButton>(dialog, "msOKButton"), dialog.closeButton());
    EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Close"));
    EXPECT_TRUE(dialog.closeButton()->isDefault());
    EXPECT_EQ(child<QPushButton>(dialog, "msHelpButton"), dialog.helpButton());
    EXPECT_EQ(dialog.helpButton()->text(), QStringLiteral("Help"));
}

TEST(MailboxContentsDialog, AnEmptyMailboxShowsOneEmptyRow)
{
    // An empty list still gives the grid one row, whose cells are all empty and which starts
    // unselected.
    TmSummaryForm dialog({});
    QTableWidget *grid = dialog.grid();
    ASSERT_EQ(grid->rowCount(), 1);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(cellText(grid, 0, column), QString()) << column;
    EXPECT_FALSE(grid->selectionModel()->hasSelection());
}

TEST(MailboxContentsDialog, ShowsOneRowPerMessageInTheServersOrder)
{
    const QList<MailboxRow> rows{
        {QStringLiteral("Anna <anna@example.org>"), QStringLiteral("Minutes"), 1834},
        {QStringLiteral("Boris"), QString(), 0},
        {QStringLiteral("\"Клара\" <clara@example.ru>"), QStringLiteral("Photos\r\n from the\ntrip"), 5242880},
    };
    TmSummaryForm dialog(rows);
    QTableWidget *grid = dialog.grid();
    ASSERT_EQ(grid->rowCount(), 3);
    const struct {
        int row;
        const char16_t *from;
        const char16_t *subject;
        const char *size;
    } expected[] = {
        {0, u"Anna <anna@example.org>", u"Minutes", "1834"},
        {1, u"Boris", u"", "0"},
        // A folded header shows unfolded on the one line a row has; a stray break as a space.
        {2, u"\"Клара\" <clara@example.ru>", u"Photos from the trip", "5242880"},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.row);
        EXPECT_EQ(cellText(grid, e.row, 0), QString::fromUtf16(e.from));
        EXPECT_EQ(cellText(grid, e.row, 1), QString::fromUtf16(e.subject));
        EXPECT_EQ(cellText(grid, e.row, 2), QString::fromLatin1(e.size));
        // Folding a multi-line subject onto one line keeps the row at the same 18-pixel height.
        EXPECT_EQ(grid->rowHeight(e.row), 18);
    }
    // Alignment is tested with a bit mask because it can carry a vertical flag together with the
    // right-alignment flag.
    EXPECT_TRUE(grid->item(0, 2)->textAlignment() & Qt::AlignRight);
}

TEST(MailboxContentsDialog, SelectsWholeRowsAndCloses)
{
    TmSummaryForm dialog(
        {{QStringLiteral("a"), QStringLiteral("one"), 1}, {QStringLiteral("b"), QStringLiteral("two"), 2}});
    ASSERT_TRUE(showActive(dialog));
    QTableWidget *grid = dialog.grid();
    grid->setFocus();
    // After the dialog is shown the first row is current; one Down press moves to row 1.
    EXPECT_EQ(grid->currentRow(), 0);
    QTest::keyClick(grid, Qt::Key_Down);
    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    // Whole-row selection gives one selected index per column, so three indexes, all in row 1.
    ASSERT_EQ(selected.size(), 3);
    for (const QModelIndex &index : selected)
        EXPECT_EQ(index.row(), 1);

    // Help must open with the context number given here while the dialog stays up; only then does
    // Close end it.
    expectHelpOpens(dialog.helpButton(), 46);
    click(dialog.closeButton());
    EXPECT_FALSE(dialog.isVisible());
    // Close accepts the dialog rather than rejecting it.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
