/*
 * Drives the calls window of the whole started program through its buttons, main-menu actions,
 * grid pop-up items and keys, then checks the grid, state line, note panel, statistics dialog and
 * saved settings it leaves behind. Each test starts the window through the fixture on its fixed
 * today, seeds the log with addCalls, and calls showDay so the day's filter picks up the new
 * records before anything is checked. Statistics dialogs never run modally: answerDialogs hands
 * each one to a callback, which inspects the filtered table while the dialog is open and returns
 * its result.
 */
#include "CallsFixture.h"

#include "calls/CallStatForm.h"
#include "platform/richtext/DBRichEdit.h"
#include "platform/richtext/Ruler.h"
#include "shell/MonthCalendar.h"
#include "shell/RichNotePanel.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Delete and the statistics, as buttons, pop-up and main-menu items.
const char *const LogControls[] = {"CallsDeleteButton",    "CallsGridDeleteItem",      "MMCallsDeleteItem",
                                   "CallsStatButton",      "MMCallsStatItemAction",    "CallsStatAbonentItem",
                                   "CallsStatNumberItem",  "MMCallsStatByAbonentItem", "MMCallsStatByNumberItem"};

} // namespace

TEST_F(CallsFixture, TheListShowsTheSelectedDaysCallsWithTheirSeconds)
{
    qb::TCallsForm &f = startCalls();
    // Anna's 75 seconds and Clara's incoming hour set the fields after the day. Boris takes the
    // Call defaults (09:00, 60 s, outgoing) on yesterday, so today shows two rows.
    addCalls({{"Anna", "111", Today, QTime(9, 5, 7), 75}, {"Boris", "222", Today.addDays(-1)},
              {"Clara", "333", Today, QTime(17, 0), 3600, true}});
    // addCalls leaves the form on whatever day it already had, so showDay moves away and back to
    // reapply today's filter.
    showDay(Today);
    EXPECT_EQ(column("AB"), (QStringList{u"Anna"_s, u"Clara"_s}));
    EXPECT_EQ(stateLine(), u"Calls: 2 rec."_s);
    // With records on the day, every delete and statistics control is on. On the empty day reached
    // at 55, each one is off.
    for (const char *name : LogControls)
        EXPECT_TRUE(isOn(name)) << name;

    QAbstractItemModel *m = f.grid()->model();
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"Time"_s, u"Length"_s, u"Type"_s, u"Number"_s, u"Abonent"_s}));
    // Rows keep the table order, with Anna at 0 and Clara at 1. 75 seconds become the length
    // 0:01:15 through lengthText, which is the same text the grid is expected to show.
    EXPECT_EQ(m->index(0, 0).data().toString(), qb::timeOfDayText(QTime(9, 5, 7)));
    EXPECT_EQ(m->index(0, 1).data().toString(), qb::lengthText(QTime(0, 1, 15)));
    // Clara was logged with incoming true, so her Type cell reads Incoming, while the defaults
    // give Outcoming.
    EXPECT_EQ(m->index(1, 2).data().toString(), u"Incoming"_s);
    EXPECT_EQ(m->index(1, 3).data().toString(), u"333"_s);

    f.selectDay(Today.addDays(-1));
    EXPECT_EQ(column("AB"), QStringList{u"Boris"_s});
    EXPECT_EQ(stateLine(), u"Calls: 1 rec."_s);
    // No call was seeded on this day.
    f.selectDay(QDate(2021, 3, 1));
    EXPECT_EQ(stateLine(), u"Calls: 0 rec."_s);
    for (const char *name : LogControls)
        EXPECT_FALSE(isOn(name)) << name;
}

TEST_F(CallsFixture, TheDayStepsByMonthYearAndTodayFromButtonsAndMenuItems)
{
    struct Step {
        const char *control;
        QDate from;
        QDate to;
    };
    // Each step selects from, fires the control and expects to. Month and year steps clamp to the
    // month's last day: 31 Jan plus a month gives 28 Feb in 2001 but 29 Feb in 2000, and 29 Feb
    // 2000 plus or minus a year gives 28 Feb. The today controls jump to the fixture's day from
    // anywhere.
    const Step steps[] = {
        {"CallsSelectorNextMButton", QDate(2001, 1, 31), QDate(2001, 2, 28)},
        {"MMCallsNextMItem", QDate(2000, 1, 31), QDate(2000, 2, 29)},
        {"CallsSelectorNextYButton", QDate(2000, 2, 29), QDate(2001, 2, 28)},
        {"MMCallsPrevYItem", QDate(2000, 2, 29), QDate(1999, 2, 28)},
        {"CallsSelectorPrevMButton", QDate(2000, 3, 31), QDate(2000, 2, 29)},
        {"MMCallsPrevMItem", QDate(2000, 1, 15), QDate(1999, 12, 15)},
        {"MMCallsNextYItem", QDate(1999, 12, 11), QDate(2000, 12, 11)},
        {"CallsSelectorTodayButton", QDate(2021, 3, 31), Today},
        {"MMCallsTodayItem", QDate(1999, 3, 31), Today},
    };
    qb::TCallsForm &f = startCalls();
    addCalls({{"leap", "1", QDate(2000, 2, 29)}, {"today", "2", Today}});
    for (const Step &s : steps) {
        SCOPED_TRACE(s.control);
        f.selectDay(s.from);
        // Names starting with MM are main-menu actions and get triggered. The rest are buttons and
        // get clicked.
        if (QString::fromLatin1(s.control).startsWith(u"MM"_s))
            action(s.control)->trigger();
        else
            click(s.control);
        // The selected day, the month calendar and the date caption must all follow the same step.
        EXPECT_EQ(f.selectedDay(), s.to);
        EXPECT_EQ(f.selector()->selectedDate(), s.to);
        EXPECT_EQ(f.datePanel()->text(), qb::dayCaption(s.to));
        // Only 29 Feb 2000 and today hold seeded calls, so only those two targets show one record.
        EXPECT_EQ(calls().recordCount(), s.to == QDate(2000, 2, 29) || s.to == Today ? 1 : 0);
    }
    // Of the selector buttons, only the previous-year one is checked for auto-repeat while held.
    EXPECT_TRUE(button("CallsSelectorPrevYButton")->autoRepeat());
}

TEST_F(CallsFixture, APickInTheMonthCalendarShowsThatDay)
{
    qb::TCallsForm &f = startCalls();
    addCalls({{"Anna", "1", QDate(2021, 3, 2)}});
    // The calendar's date is set directly rather than through selectDay, yet the form's day,
    // filter, state line and caption must still follow it.
    f.selector()->setSelectedDate(QDate(2021, 3, 2));
    EXPECT_EQ(f.selectedDay(), QDate(2021, 3, 2));
    EXPECT_EQ(column("AB"), QStringList{u"Anna"_s});
    EXPECT_EQ(stateLine(), u"Calls: 1 rec."_s);
    EXPECT_EQ(f.datePanel()->text(), u"2 March 2021 y."_s);
}

TEST_F(CallsFixture, DeleteAsksAndRemovesTheCurrentCallOrEverySelectedOne)
{
    startCalls();
    addCalls({{"one", "1", Today}, {"two", "2", Today}, {"three", "3", Today}, {"four", "4", Today},
              {"five", "5", Today}, {"other day", "6", Today.addDays(1)}});
    showDay(Today);

    // The first delete is answered No. The fake box records its caption, text, icon and buttons,
    // and all five calls stay.
    boxes.queueAnswer(QMessageBox::No);
    click("CallsDeleteButton");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, u"Quillbook"_s);
    EXPECT_EQ(boxes.last().text, u"Delete calls?"_s);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Question);
    EXPECT_EQ(boxes.last().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(calls().recordCount(), 5);

    // Makes "two" current. With no multi-row selection, the menu delete removes just that record.
    calls().moveTo(1);
    boxes.queueAnswer(QMessageBox::Yes);
    action("MMCallsDeleteItem")->trigger();
    EXPECT_EQ(column("AB"), (QStringList{u"one"_s, u"three"_s, u"four"_s, u"five"_s}));
    EXPECT_EQ(stateLine(), u"Calls: 4 rec."_s);

    // Three selected rows go after one question.
    selectRows({0, 2, 3});
    ASSERT_EQ(form().grid()->selectedCount(), 3);
    boxes.clear();
    boxes.queueAnswer(QMessageBox::Yes);
    // Ctrl+Delete in the grid deletes like the command, after one question. Rows 0, 2 and 3 are
    // one, four and five, which leaves three. wholeLog ignores the filter, so the other day's call
    // survives and the count is 2.
    QTest::keyClick(form().grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(column("AB"), QStringList{u"three"_s});
    EXPECT_EQ(wholeLog().size(), 2);
}

TEST_F(CallsFixture, DeletingTheDaysLastCallTurnsTheLogCommandsOffAndCtrlDeleteDoesNothingThen)
{
    startCalls();
    addCalls({{"only", "1", Today}});
    showDay(Today);
    boxes.queueAnswer(QMessageBox::Yes);
    // The grid's pop-up is the named menu, so triggering its item goes through the same delete
    // path.
    EXPECT_EQ(form().grid()->popupMenu(), widget<QMenu>("CallsGridPopupMenu"));
    item("CallsGridDeleteItem")->trigger();
    EXPECT_EQ(stateLine(), u"Calls: 0 rec."_s);
    for (const char *name : {"CallsDeleteButton", "CallsGridDeleteItem", "MMCallsDeleteItem", "CallsStatButton",
                             "MMCallsStatItemAction"})
        EXPECT_FALSE(isOn(name)) << name;
    boxes.clear();
    // Once the day has no records left, Ctrl+Delete asks nothing.
    QTest::keyClick(form().grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CallsFixture, StatisticsListEveryCallOfTheAbonentOnEveryDayAndThenTheDayAgain)
{
    qb::TCallsForm &f = startCalls();
    // Near misses (a trailing space, lower case, parts of the name, a value that reads like a
    // filter clause) sit beside the exact O'Brien. The exact name appears on three different days.
    addCalls({{"Anna", "111", Today}, {"O'Brien", "222", Today}, {"O'Brien", "333", QDate(2019, 5, 1)},
              {"O'Brien ", "444", Today}, {"O", "555", Today}, {"Brien", "666", Today},
              {"x' OR AB='O", "777", Today}, {"o'brien", "888", Today}, {"O'Brien", "999", QDate(2022, 1, 1)}});
    showDay(Today);
    calls().moveTo(1);
    ASSERT_EQ(calls().value(u"AB").toString(), u"O'Brien"_s);
    // Saved so that the same record can be checked as current after the dialog closes.
    const qb::Bookmark current = calls().bookmark();

    QStringList listed;
    QString title;
    bool fixed = false;
    // The callback runs while the dialog is open, when the calls table carries the statistics
    // filter. So the numbers collected here are what the dialog lists, and its grid row count must
    // match.
    answerDialogs([&](QDialog &dialog) {
        auto &stat = dynamic_cast<qb::TCallStatForm &>(dialog);
        title = stat.windowTitle();
        // The dialog can't be resized: its minimum and maximum sizes are equal.
        fixed = stat.minimumSize() == stat.maximumSize();
        qb::Table &t = calls();
        for (int pos = 0; pos < t.recordCount(); ++pos)
            listed << t.textAt(pos, t.fieldIndex(u"NUMBER"));
        EXPECT_EQ(stat.grid()->model()->rowCount(), t.recordCount());
        return int(QDialog::Accepted);
    });
    item("CallsStatAbonentItem")->trigger();
    EXPECT_EQ(title, u"Statistics"_s);
    EXPECT_TRUE(fixed);
    // In the table's order, whatever the day.
    EXPECT_EQ(listed, (QStringList{u"222"_s, u"333"_s, u"999"_s}));
    EXPECT_TRUE(boxes.isEmpty());

    // The day is back, with the same call current.
    EXPECT_EQ(f.selectedDay(), Today);
    EXPECT_EQ(calls().filter(), qb::dayFilter(Today));
    // 7 of the 9 seeded calls are on today, and the filter returns to the day's filter.
    EXPECT_EQ(calls().recordCount(), 7);
    EXPECT_EQ(calls().bookmark(), current);
    EXPECT_EQ(stateLine(), u"Calls: 7 rec."_s);

    // A value that looks like a filter is matched as it is.
    calls().moveTo(5);
    // In today's table order, position 5 is the sixth call of the day: Anna, O'Brien, "O'Brien ",
    // O, Brien, then this one.
    ASSERT_EQ(calls().value(u"AB").toString(), u"x' OR AB='O"_s);
    listed.clear();
    // The callback installed above stays in place, so listed fills again, and only this exact
    // value's 777 matches.
    action("MMCallsStatByAbonentItem")->trigger();
    EXPECT_EQ(listed, QStringList{u"777"_s});
}

TEST_F(CallsFixture, StatisticsByNumberListTheNumbersCallsOnEveryDay)
{
    startCalls();
    // The numbers differ only by an apostrophe. Clara's number must not match, while Boris on a
    // leap day and Dora three days ahead must.
    addCalls({{"Anna", "8 (095) 12'34", Today}, {"Boris", "8 (095) 12'34", QDate(2020, 2, 29)},
              {"Clara", "8 (095) 1234", Today}, {"Dora", "8 (095) 12'34", Today.addDays(3)}});
    showDay(Today);
    QStringList listed;
    answerDialogs([&](QDialog &) {
        for (int pos = 0; pos < calls().recordCount(); ++pos)
            listed << calls().textAt(pos, calls().fieldIndex(u"AB"));
        return int(QDialog::Accepted);
    });
    item("CallsStatNumberItem")->trigger();
    EXPECT_EQ(listed, (QStringList{u"Anna"_s, u"Boris"_s, u"Dora"_s}));
    // After the dialog, today's two calls show again.
    EXPECT_EQ(column("AB"), (QStringList{u"Anna"_s, u"Clara"_s}));
}

TEST_F(CallsFixture, TheStatisticsDialogClosesWithItsButtonAndLaysOutItsColumns)
{
    startCalls();
    addCalls({{"Anna", "111", Today}});
    showDay(Today);
    bool checked = false;
    answerDialogs([&](QDialog &dialog) {
        auto &stat = dynamic_cast<qb::TCallStatForm &>(dialog);
        dialog.show();
        QAbstractItemModel *m = stat.grid()->model();
        QStringList titles;
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{u"Date"_s, u"Time"_s, u"Length"_s, u"Type"_s, u"Number"_s, u"Abonent"_s}));
        int others = 0;
        // The first five columns add up to 394 pixels. Abonent takes the grid width left after
        // them and the scroll bar.
        for (int c = 0; c < 5; ++c)
            others += stat.grid()->columnWidth(c);
        EXPECT_EQ(others, 394);
        const int scrollBar = stat.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        EXPECT_EQ(stat.grid()->columnWidth(5), stat.grid()->width() - scrollBar - 394);
        auto *close = stat.findChild<QPushButton *>(u"CStatOKButton"_s);
        auto *help = stat.findChild<QPushButton *>(u"CStatHelpButton"_s);
        EXPECT_TRUE(close && close->isDefault() && close->text() == u"Close"_s);
        EXPECT_TRUE(help && help->text() == u"Help"_s);
        checked = true;
        // Clicking Close hides the dialog. Returning dialog.result() passes the button's outcome
        // back to the window.
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    item("CallsStatAbonentItem")->trigger();
    EXPECT_TRUE(checked);
    // Closing with the button must restore the day filter too.
    EXPECT_EQ(calls().filter(), qb::dayFilter(Today));
}

TEST_F(CallsFixture, TheNotesFollowTheDayThereIsNothingToWriteOnAnEmptyOne)
{
    qb::TCallsForm &f = startCalls();
    // Lets pending events run, so that visibility reflects the window as it is shown.
    QApplication::processEvents();
    qb::RichNotePanel &notes = f.notesPanel();
    // On an empty day the toolbar and ruler are hidden and the editor is read-only.
    EXPECT_FALSE(notes.toolBar()->isVisible());
    EXPECT_FALSE(notes.ruler()->isVisible());
    EXPECT_TRUE(notes.editor()->isReadOnly());
    EXPECT_EQ(notes.editor()->objectName(), u"CallsDialerNoteMemo"_s);
    // No pop-up menu in this window's editor.
    EXPECT_EQ(notes.editor()->contextMenuPolicy(), Qt::NoContextMenu);

    addCalls({{"Anna", "1", Today}});
    showDay(Today);
    EXPECT_TRUE(notes.toolBar()->isVisible());
    EXPECT_TRUE(notes.ruler()->isVisible());
    EXPECT_FALSE(notes.editor()->isReadOnly());

    // Deleting the only call puts the panel back into its empty-day state.
    boxes.queueAnswer(QMessageBox::Yes);
    click("CallsDeleteButton");
    EXPECT_FALSE(notes.toolBar()->isVisible());
    EXPECT_TRUE(notes.editor()->isReadOnly());
}

TEST_F(CallsFixture, ANoteBeingTypedIsKeptWhenTheDayChanges)
{
    qb::TCallsForm &f = startCalls();
    addCalls({{"Anna", "1", Today}});
    showDay(Today);
    // The note is set without posting. Changing the day must post it, so editing ends and the text
    // is there on coming back.
    calls().setValue(u"NOTE", QByteArray("call back"));
    f.selectDay(Today.addDays(1));
    EXPECT_FALSE(calls().isEditing());
    f.selectDay(Today);
    EXPECT_EQ(calls().value(u"NOTE").toByteArray(), QByteArray("call back"));
}

TEST_F(CallsFixture, TheListsHeightComesFromTheSettingsAndGoesBack)
{
    // CallsPos is read at start and sets the grid's height.
    ASSERT_TRUE(settingsKey().writeInt(u"CallsPos"_s, 200));
    startCalls();
    QApplication::processEvents();
    EXPECT_EQ(form().grid()->height(), 200);
    auto *splitter = widget<QSplitter>("CallsSplitter");
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({sizes[0] - 30, sizes[1] + 30});
    // setSizes does not emit splitterMoved, so the signal is emitted by hand. Moving the handle up
    // 30 pixels from 200 should save 170 on close.
    emit splitter->splitterMoved(sizes[0] - 30, 1);
    main->close();
    EXPECT_EQ(settingsKey().readInt(u"CallsPos"_s).value, 170);
}

TEST_F(CallsFixture, TheAbonentColumnTakesWhatTheOtherColumnsLeave)
{
    qb::TCallsForm &f = startCalls();
    QApplication::processEvents();
    qb::DBGrid *grid = f.grid();
    const int scrollBar = f.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto others = [grid] {
        int sum = 0;
        for (int c = 0; c < 4; ++c)
            sum += grid->columnWidth(c);
        return sum;
    };
    // Abonent width is the grid width minus the first four columns, the scroll bar extent and 8.
    // This is checked at start, after widening the form by 60 and after a new day's filter.
    EXPECT_EQ(grid->columnWidth(4), grid->width() - others() - scrollBar - 8);
    f.resize(f.width() + 60, f.height());
    QApplication::processEvents();
    EXPECT_EQ(grid->columnWidth(4), grid->width() - others() - scrollBar - 8);
    // A new day's filter gives the columns their widths again; Abonent follows.
    addCalls({{"Anna", "1", Today}});
    showDay(Today);
    EXPECT_EQ(grid->columnWidth(4), grid->width() - others() - scrollBar - 8);
}
