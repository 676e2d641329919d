/*
 * Tests the calendar window through CalendarFixture. It covers which commands are enabled for the
 * shown day, how the day is stepped and picked, and how new, edited, moved and deleted events take
 * or keep their day. It also covers how grid cells toggle values and how the layout reads and
 * writes its settings. Commands are found by object name, and the three name tables below group
 * buttons with menu items that must switch together. Each list's record commands follow whether
 * that list shows a record of the day, while the AlwaysOn ones stay enabled with empty lists.
 * Today is 25 March 2021 throughout.
 */
#include "CalendarFixture.h"

#include "calendar/CalendarMoveForm.h"
#include "platform/dbui/DBDateEdit.h"
#include "shell/MonthCalendar.h"
#include "shell/RichNotePanel.h"
#include "shell/SharedDialogs.h"
#include "shell/SelectedDay.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QLocale>
#include <QSplitter>

using namespace Qt::StringLiterals;
using qb::CalendarList;

namespace {

// Buttons are listed beside their MM main-menu items, so one check covers both ways to reach a
// command; the grid's delete item has no menu twin.
const char *const ScheduleRecordCommands[] = {
    "CalendarSchedulePriorButton",  "MMPriorScheduleAction",        "CalendarScheduleReportButton",
    "MMReportSchedule",             "CalendarScheduleDeleteButton", "MMDeleteSchedule",
    "CalendarScheduleGridDeleteItem", "CalendarScheduleMarkButton", "MMMarkSchedule",
    "CalendarScheduleMoveButton",   "MMMoveSchedule",               "CalendarScheduleNotifyButton",
    "MMNotifySchedule"};
// The same commands for the to-do list, without a notify command.
const char *const ToDoRecordCommands[] = {
    "CalendarToDoPriorButton", "MMPriorToDoAction",        "CalendarToDoReportButton", "MMReportToDo",
    "CalendarToDoDeleteButton", "MMDeleteToDo",            "CalendarToDoGridDeleteItem", "CalendarToDoMarkButton",
    "MMMarkToDo",              "CalendarToDoMoveButton",   "MMMoveToDo"};
// The New and delete-finished commands of both lists, enabled even when both lists are empty.
const char *const AlwaysOn[] = {"CalendarScheduleNewButton", "MMCreateSchedule", "CalendarScheduleDelDoneButton",
                                "MMDelDoneSchedule",         "CalendarToDoNewButton", "MMCreateToDo",
                                "CalendarToDoDelDoneButton", "MMDelDoneToDo"};

} // namespace

TEST_F(CalendarFixture, OpensOnTodayWithAnEmptyDaysEnabling)
{
    qb::TCalendarForm &f = startCalendar();
    EXPECT_EQ(f.selectedDay(), Today);
    EXPECT_EQ(f.selector()->selectedDate(), Today);
    EXPECT_EQ(f.datePanel()->text(), u"25 March 2021 y."_s);
    // The state line pairs "Calendar: " with the locale's short date, so the check holds under any
    // locale.
    EXPECT_EQ(stateLine(), u"Calendar: "_s + QLocale().toString(Today, QLocale::ShortFormat));
    EXPECT_TRUE(schedule().filtered());
    EXPECT_TRUE(toDo().filtered());
    for (const char *name : ScheduleRecordCommands)
        EXPECT_FALSE(isOn(name)) << name;
    for (const char *name : ToDoRecordCommands)
        EXPECT_FALSE(isOn(name)) << name;
    for (const char *name : AlwaysOn)
        EXPECT_TRUE(isOn(name)) << name;
    EXPECT_EQ(f.windowTitle(), u"Calendar"_s);
    EXPECT_TRUE(menu("MMCalendarItem")->menuAction()->isEnabled());
}

TEST_F(CalendarFixture, EachListShowsOnlyTheSelectedDaysEventsAndEnablesItsCommands)
{
    startCalendar();
    addEvents(schedule(), {{"meeting", Today}, {"tomorrow", Today.addDays(1)}});
    addEvents(toDo(), {{"later", Today.addDays(1)}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    EXPECT_EQ(subjectsShown(schedule()), QStringList{u"meeting"_s});
    // The to-do list is empty today, because its only event is tomorrow.
    EXPECT_TRUE(subjectsShown(toDo()).isEmpty());
    for (const char *name : ScheduleRecordCommands)
        EXPECT_TRUE(isOn(name)) << name;
    for (const char *name : ToDoRecordCommands)
        EXPECT_FALSE(isOn(name)) << name;
    // The recurring button is on because the current schedule event is not in a series.
    EXPECT_TRUE(isOn("CalendarScheduleRepButton"));

    click("SelectorNextMButton");   // 25 April: nothing
    click("SelectorPrevMButton");
    click("SelectorPrevMButton");   // 25 February
    // One month forward and two back from 25 March land on 25 February, keeping the day number.
    EXPECT_EQ(form().selectedDay(), QDate(2021, 2, 25));
    form().selectDay(Today.addDays(1));
    EXPECT_EQ(subjectsShown(toDo()), QStringList{u"later"_s});
    EXPECT_TRUE(isOn("CalendarToDoDeleteButton"));
}

TEST_F(CalendarFixture, TheDayStepsByMonthYearAndTodayFromButtonsAndMenuItems)
{
    struct Step {
        const char *control;
        QDate from;
        QDate to;
    };
    // Month steps keep the day number where it exists and otherwise take the month's last day. So
    // 31 January 2001 plus a month is 28 February 2001, while 31 January 2000 gives 29 February in
    // the leap year. A year from 29 February 2000 is 28 February 2001, and a year back is 28
    // February 1999.
    const Step steps[] = {
        {"SelectorNextMButton", QDate(2001, 1, 31), QDate(2001, 2, 28)},
        {"MMSelectorNMonth", QDate(2000, 1, 31), QDate(2000, 2, 29)},
        {"SelectorNextYButton", QDate(2000, 2, 29), QDate(2001, 2, 28)},
        {"MMSelectorPYear", QDate(2000, 2, 29), QDate(1999, 2, 28)},
        {"SelectorPrevMButton", QDate(2000, 3, 31), QDate(2000, 2, 29)},
        {"MMSelectorPMonth", QDate(2000, 1, 15), QDate(1999, 12, 15)},
        {"MMSelectorNYear", QDate(1999, 12, 11), QDate(2000, 12, 11)},
        {"SelectorTodayButton", QDate(2021, 3, 31), Today},
        {"MMSelectorToday", QDate(1999, 3, 31), Today},
    };
    startCalendar();
    for (const Step &s : steps) {
        SCOPED_TRACE(s.control);
        form().selectDay(s.from);
        // Names starting with MM are menu actions and are triggered; the others are buttons and
        // are clicked.
        if (QString::fromLatin1(s.control).startsWith(u"MM"_s))
            action(s.control)->trigger();
        else
            click(s.control);
        EXPECT_EQ(form().selectedDay(), s.to);
        EXPECT_EQ(form().selector()->selectedDate(), s.to);
        // dayCaption gives the text the date panel must show, so each step is checked in the
        // selector, the form and the panel.
        EXPECT_EQ(form().datePanel()->text(), qb::dayCaption(s.to));
    }
}

TEST_F(CalendarFixture, APickInTheMonthCalendarSelectsTheDay)
{
    startCalendar();
    // Setting the month calendar's date in code counts as a pick, and the form's day follows it.
    form().selector()->setSelectedDate(QDate(2021, 3, 2));
    EXPECT_EQ(form().selectedDay(), QDate(2021, 3, 2));
    EXPECT_EQ(stateLine(), u"Calendar: "_s + QLocale().toString(QDate(2021, 3, 2), QLocale::ShortFormat));
    // Days of another month cannot be picked.
    EXPECT_EQ(form().selector()->minimumDate(), QDate(2021, 3, 1));
    EXPECT_EQ(form().selector()->maximumDate(), QDate(2021, 3, 31));
    click("SelectorNextMButton");
    // After a month step, the allowed range moves to all of April, 1 to 30.
    EXPECT_EQ(form().selector()->minimumDate(), QDate(2021, 4, 1));
    EXPECT_EQ(form().selector()->maximumDate(), QDate(2021, 4, 30));
}

TEST_F(CalendarFixture, ANewEventTakesTheShownDayAndTheDefaults)
{
    startCalendar();
    form().selectDay(QDate(2021, 3, 10));
    click("CalendarScheduleNewButton");
    // New puts the schedule into insert state and enables the record commands before anything is
    // posted.
    ASSERT_EQ(schedule().state(), qb::TableState::Insert);
    for (const char *name : ScheduleRecordCommands)
        EXPECT_TRUE(isOn(name)) << name;
    schedule().post();
    // The day comes from the calendar, 10 March, while time, priority and the three flags take
    // their defaults.
    EXPECT_EQ(schedule().value(u"DATE").toDate(), QDate(2021, 3, 10));
    EXPECT_EQ(schedule().value(u"TIME").toTime(), QTime(0, 0));
    EXPECT_EQ(schedule().value(u"PRIORITY").toInt(), 2);
    for (const char16_t *flag : {u"DONE", u"REP", u"NOTIFY"})
        EXPECT_FALSE(schedule().value(QStringView(flag)).toBool());

    // Shift+Insert in the to-do grid adds one too.
    QTest::keyClick(list(CalendarList::ToDo).grid(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(toDo().state(), qb::TableState::Insert);
    toDo().setValue(u"SUBJECT", u"call back"_s);
    toDo().post();
    // The to-do record also gets the shown day, though only SUBJECT was set.
    EXPECT_EQ(toDo().value(u"DATE").toDate(), QDate(2021, 3, 10));
}

TEST_F(CalendarFixture, EditingAnEventKeepsItsDay)
{
    startCalendar();
    addEvents(schedule(), {{"edit me", QDate(2021, 3, 10)}});
    form().selectDay(QDate(2021, 3, 10));
    schedule().edit();
    schedule().setValue(u"SUBJECT", u"edited"_s);
    schedule().post();
    EXPECT_EQ(schedule().value(u"DATE").toDate(), QDate(2021, 3, 10));
}

TEST_F(CalendarFixture, CellClicksToggleFlagsAndCyclePriority)
{
    startCalendar();
    // The fourth value is the priority: 0 here and 7 in the to-do list.
    addEvents(schedule(), {{"zero", Today, false, 0}});
    addEvents(toDo(), {{"seven", Today, false, 7}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);

    clickCell(CalendarList::Schedule, "DONE");
    EXPECT_TRUE(schedule().value(u"DONE").toBool());
    // A cell click posts at once, so the table is not left in edit state.
    EXPECT_FALSE(schedule().isEditing());
    clickCell(CalendarList::Schedule, "NOTIFY");
    EXPECT_TRUE(schedule().value(u"NOTIFY").toBool());

    // 0 -> 1 -> 2 -> 3 -> 1 in the schedule; 7 -> 1 in the to-do list.
    for (const int expected : {1, 2, 3, 1}) {
        // Each click steps 1, 2, 3 and then back to 1. The 0 here steps to 1, and the 7 in the
        // to-do list also restarts at 1.
        clickCell(CalendarList::Schedule, "PRIORITY");
        EXPECT_EQ(schedule().value(u"PRIORITY").toInt(), expected);
        EXPECT_FALSE(schedule().isEditing());
    }
    clickCell(CalendarList::ToDo, "PRIORITY");
    EXPECT_EQ(toDo().value(u"PRIORITY").toInt(), 1);
    clickCell(CalendarList::ToDo, "DONE");
    EXPECT_TRUE(toDo().value(u"DONE").toBool());
}

TEST_F(CalendarFixture, ARepClickOpensTheRecurringDialogOnlyForAnEventOutsideASeries)
{
    startCalendar();
    // The fifth value makes "member" part of a series; "single" is not in one.
    addEvents(toDo(), {{"member", Today, false, 2, true}, {"single", Today}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    int opened = 0;
    answerDialogs([&opened](QDialog &) {
        ++opened;
        return int(QDialog::Rejected);
    });
    ASSERT_EQ(toDo().value(u"SUBJECT").toString(), u"member"_s);
    // A series member disables the recurring button, and a REP cell click on it opens no dialog.
    EXPECT_FALSE(isOn("CalendarToDoRepButton"));
    clickCell(CalendarList::ToDo, "REP");
    EXPECT_EQ(opened, 0);
    toDo().next();
    EXPECT_TRUE(isOn("CalendarToDoRepButton"));
    clickCell(CalendarList::ToDo, "REP");
    EXPECT_EQ(opened, 1);
}

TEST_F(CalendarFixture, CtrlDeleteDoesNothingWhileDeleteIsDisabled)
{
    startCalendar();
    // With no event on the day, Ctrl+Delete asks no question.
    QTest::keyClick(list(CalendarList::Schedule).grid(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(boxes.isEmpty());
    addEvents(schedule(), {{"one", Today}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    boxes.queueAnswer(QMessageBox::No);
    QTest::keyClick(list(CalendarList::Schedule).grid(), Qt::Key_Delete, Qt::ControlModifier);
    // With one event it asks once, and answering No keeps the record.
    ASSERT_EQ(boxes.calls().size(), 1);
    EXPECT_EQ(boxes.calls().constFirst().text, u"Delete selected event?"_s);
    EXPECT_EQ(schedule().recordCount(), 1);
}

TEST_F(CalendarFixture, DeleteAnsweredNoWritesNothingAndYesWritesTheFileAtOnce)
{
    startCalendar();
    addEvents(schedule(), {{"keep", Today}, {"drop", Today}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    const QString file = installDir + u"/Data/csched.dat"_s;
    // The file's bytes are taken before any delete, to compare after the No answer.
    const QByteArray before = qbtest::fileBytes(file);

    boxes.queueAnswer(QMessageBox::No);
    click("CalendarScheduleDeleteButton");
    EXPECT_EQ(schedule().recordCount(), 2);
    // A No leaves both the table and csched.dat byte for byte as they were.
    EXPECT_EQ(qbtest::fileBytes(file), before);

    // last moves to "drop", the second event of the day.
    schedule().last();
    boxes.queueAnswer(QMessageBox::Yes);
    click("CalendarScheduleDeleteButton");
    EXPECT_EQ(subjectsShown(schedule()), QStringList{u"keep"_s});
    // On disk already, without a save of the whole program.
    qb::Table onDisk(qb::DataStore::schema(qb::DataStore::Schedule));
    onDisk.loadFromFile(file);
    EXPECT_EQ(onDisk.recordCount(), 1);
}

TEST_F(CalendarFixture, DeletingTheLastEventDisablesTheRecordCommands)
{
    startCalendar();
    addEvents(toDo(), {{"only", Today}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    boxes.queueAnswer(QMessageBox::Yes);
    click("CalendarToDoDeleteButton");
    for (const char *name : ToDoRecordCommands)
        EXPECT_FALSE(isOn(name)) << name;
    // The recurring button goes off too, as no record is current.
    EXPECT_FALSE(isOn("CalendarToDoRepButton"));
}

TEST_F(CalendarFixture, DeleteAllFinishedSweepsEveryDayAndTheGridShowsTheDayAgain)
{
    startCalendar();
    addEvents(schedule(), {{"done", Today, true}, {"done too", Today, true}, {"open", Today},
                           {"done elsewhere", Today.addDays(3), true}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    boxes.queueAnswer(QMessageBox::Yes);
    // The delete-finished command asks once, then removes finished events on any day.
    click("CalendarScheduleDelDoneButton");
    EXPECT_EQ(boxes.calls().constLast().text, u"Delete all finished events?"_s);
    EXPECT_TRUE(schedule().filtered());
    EXPECT_EQ(subjectsShown(schedule()), QStringList{u"open"_s});
    form().selectDay(Today.addDays(3));
    // "done elsewhere", three days later, was swept as well.
    EXPECT_TRUE(subjectsShown(schedule()).isEmpty());
}

TEST_F(CalendarFixture, MoveTakesTheEventToTheChosenDayWithAllElseKept)
{
    startCalendar();
    addEvents(schedule(), {{"move me", Today, false, 3}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    const QDate target(2021, 4, 2);
    QDate offered;
    answerDialogs([&](QDialog &dialog) {
        auto &move = dynamic_cast<qb::TCalendarMoveForm &>(dialog);
        // The move dialog opens on the event's current day and is titled "Move event".
        offered = move.date();
        EXPECT_EQ(move.windowTitle(), u"Move event"_s);
        move.dateEdit()->setDate(target);
        return int(QDialog::Accepted);
    });
    click("CalendarScheduleMoveButton");
    EXPECT_EQ(offered, Today);
    // The moved event leaves today's list, which empties and turns the move button off.
    EXPECT_TRUE(subjectsShown(schedule()).isEmpty());
    EXPECT_FALSE(isOn("CalendarScheduleMoveButton"));
    form().selectDay(target);
    ASSERT_EQ(subjectsShown(schedule()), QStringList{u"move me"_s});
    // Fields other than DATE are kept, here priority 3.
    EXPECT_EQ(schedule().value(u"PRIORITY").toInt(), 3);

    // To the day it is on: it stays.
    answerDialogs([](QDialog &) { return int(QDialog::Accepted); });
    click("CalendarScheduleMoveButton");
    EXPECT_EQ(subjectsShown(schedule()), QStringList{u"move me"_s});
    // Cancel moves nothing.
    answerDialogs([&](QDialog &dialog) {
        // The date is changed but the dialog is rejected, so the change is dropped.
        dynamic_cast<qb::TCalendarMoveForm &>(dialog).dateEdit()->setDate(Today);
        return int(QDialog::Rejected);
    });
    click("CalendarScheduleMoveButton");
    EXPECT_EQ(subjectsShown(schedule()), QStringList{u"move me"_s});
}

TEST_F(CalendarFixture, TheFocusedListHighlightsItsCaptionAndOwnsTheNotes)
{
    qb::TCalendarForm &f = startCalendar();
    list(CalendarList::ToDo).grid()->setFocus();
    // processEvents lets the window react to the focus change before the checks.
    QApplication::processEvents();
    EXPECT_EQ(f.notesList(), CalendarList::ToDo);
    const QPalette highlighted = list(CalendarList::ToDo).caption()->palette();
    // The focused list's caption takes the form's highlight colour as its background, while the
    // other caption keeps black text.
    EXPECT_EQ(highlighted.color(QPalette::Window), f.palette().color(QPalette::Highlight));
    EXPECT_EQ(list(CalendarList::Schedule).caption()->palette().color(QPalette::WindowText), QColor(Qt::black));

    list(CalendarList::Schedule).grid()->setFocus();
    QApplication::processEvents();
    // Focusing the schedule grid moves the notes back to the schedule.
    EXPECT_EQ(f.notesList(), CalendarList::Schedule);
}

TEST_F(CalendarFixture, PanelSizesComeFromTheSettingsAndGoBack)
{
    // Sizes are stored before the window opens, so it reads them on start.
    ASSERT_TRUE(settingsKey().writeInt(u"CalendarPos"_s, 260));
    ASSERT_TRUE(settingsKey().writeInt(u"SchedulePos"_s, 150));
    startCalendar();
    QApplication::processEvents();
    EXPECT_EQ(widget("CalendarLeftPanel")->width(), 260);
    auto *splitter = widget<QSplitter>("CalendarSplitter");
    const QList<int> sizes = splitter->sizes();
    // The handle is moved 20 pixels, and the signal is emitted by hand as a drag would emit it.
    splitter->setSizes({sizes[0] + 20, sizes[1] - 20});
    emit splitter->splitterMoved(sizes[0] + 20, 1);
    main->close();
    // Closing writes the sizes back: 260 + 20 = 280 for CalendarPos, while SchedulePos stays 150.
    EXPECT_EQ(settingsKey().readInt(u"CalendarPos"_s).value, 280);
    EXPECT_EQ(settingsKey().readInt(u"SchedulePos"_s).value, 150);
}

TEST_F(CalendarFixture, TheSubjectColumnsTakeWhatTheOtherColumnsLeave)
{
    startCalendar();
    QApplication::processEvents();
    const int scrollBar = form().style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    qb::DBGrid *toDoGrid = list(CalendarList::ToDo).grid();
    // The to-do subject column, index 3, fills the grid width less 45 (18 + 9 + 18), the scroll
    // bar extent and 7 more.
    EXPECT_EQ(toDoGrid->columnWidth(3), toDoGrid->width() - (18 + 9 + 18) - scrollBar - 7);
    auto *splitter = widget<QSplitter>("CalendarSplitter");
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({sizes[0] + 40, sizes[1] - 40});
    emit splitter->splitterMoved(sizes[0] + 40, 1);
    qb::DBGrid *scheduleGrid = list(CalendarList::Schedule).grid();
    const int others = scheduleGrid->columnWidth(0) + scheduleGrid->columnWidth(1) + scheduleGrid->columnWidth(2) +
                       scheduleGrid->columnWidth(3) + scheduleGrid->columnWidth(4);
    // The schedule subject column, index 5, takes the width left by columns 0 to 4, the scroll bar
    // and 9 more, recomputed after the 40-pixel splitter move.
    EXPECT_EQ(scheduleGrid->columnWidth(5), scheduleGrid->width() - others - scrollBar - 9);
    // After the splitter move, the to-do column still meets the same formula.
    EXPECT_EQ(toDoGrid->columnWidth(3), toDoGrid->width() - (18 + 9 + 18) - scrollBar - 7);
}

TEST_F(CalendarFixture, CommandsActOnEverySelectedRow)
{
    startCalendar();
    addEvents(toDo(), {{"one", Today}, {"two", Today}, {"three", Today}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    qb::DBGrid *grid = list(CalendarList::ToDo).grid();
    grid->setFocus();
    grid->clearSelection();
    // Rows 0 and 2 are added to the selection and row 1 is left out, so marking must reach more
    // than the current row.
    for (const int row : {0, 2})
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(grid->selectedCount(), 2);
    click("CalendarToDoMarkButton");
    const int done = toDo().fieldIndex(u"DONE");
    EXPECT_TRUE(toDo().valueAt(0, done).toBool());
    EXPECT_FALSE(toDo().valueAt(1, done).toBool());
    EXPECT_TRUE(toDo().valueAt(2, done).toBool());
    // The marked rows are posted, leaving no edit open.
    EXPECT_FALSE(toDo().isEditing());
}

TEST_F(CalendarFixture, AFailedWriteIsReportedAndTheDayStaysFiltered)
{
    startCalendar();
    addEvents(schedule(), {{"done", Today, true}, {"open", Today}, {"elsewhere", Today.addDays(2), true}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    const QString file = installDir + u"/Data/csched.dat"_s;
    // blockFile makes csched.dat unwritable until unblockFile, so each write below fails.
    ASSERT_TRUE(qbtest::blockFile(file));

    boxes.queueAnswer(QMessageBox::Yes);
    click("CalendarScheduleDelDoneButton");
    // The question, then the file system's complaint.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_FALSE(boxes.last().text.isEmpty());
    // The failed write keeps the in-memory deletion and the day filter: only "open" is shown, and
    // it can still be deleted.
    EXPECT_TRUE(schedule().filtered());
    EXPECT_EQ(subjectsShown(schedule()), QStringList{u"open"_s});
    EXPECT_TRUE(isOn("CalendarScheduleDeleteButton"));

    // The box log is cleared, so the next count covers only this delete.
    boxes.clear();
    boxes.queueAnswer(QMessageBox::Yes);
    click("CalendarScheduleDeleteButton");
    ASSERT_EQ(boxes.count(), 2);
    // The deletion holds in memory even though the write failed again.
    EXPECT_TRUE(subjectsShown(schedule()).isEmpty());
    EXPECT_FALSE(isOn("CalendarScheduleDeleteButton"));

    // Once the file can be written again, the next save holds the deletions.
    ASSERT_TRUE(qbtest::unblockFile(file));
    // Closing the main window saves the data, and the file now holds no records.
    main->close();
    qb::Table onDisk(qb::DataStore::schema(qb::DataStore::Schedule));
    onDisk.loadFromFile(file);
    EXPECT_EQ(onDisk.recordCount(), 0);
}

TEST_F(CalendarFixture, OpeningAFileIntoTheNotesEditsAndPostsBothLists)
{
    qb::TCalendarForm &f = startCalendar();
    addEvents(schedule(), {{"timed", Today}});
    addEvents(toDo(), {{"untimed", Today}});
    f.selectDay(Today.addDays(1));
    f.selectDay(Today);
    const QString path = qbtest::makeScratchDir(u"notes"_s) + u"/plain.txt"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Bring the agenda");
    file.close();
    // Both tables are watched: each must be put into edit state and posted again.
    int scheduleEdits = 0;
    int toDoEdits = 0;
    // afterPost counts the posts of each table separately.
    QObject::connect(&schedule(), &qb::Table::afterPost, [&] { ++scheduleEdits; });
    QObject::connect(&toDo(), &qb::Table::afterPost, [&] { ++toDoEdits; });
    QFileDialog &dialog = form().context().dialogs().openDialog();
    // The file dialog runs modally, so a zero-delay timer fires inside its event loop, picks the
    // file and accepts it.
    QTimer::singleShot(0, [&dialog, path] {
        dialog.selectFile(path);
        static_cast<QDialog &>(dialog).accept();
    });
    click("CalendarNotesLoadButton");
    EXPECT_TRUE(boxes.isEmpty());
    // The load posts each table once, not only the list the notes follow.
    EXPECT_EQ(scheduleEdits, 1);
    EXPECT_EQ(toDoEdits, 1);
    EXPECT_FALSE(schedule().isEditing());
    EXPECT_FALSE(toDo().isEditing());
    // The text went into the event of the list the notes follow: the schedule's.
    EXPECT_EQ(f.notesList(), CalendarList::Schedule);
    // NOTES is read as bytes, and the file's text is searched for within them rather than compared
    // whole.
    EXPECT_TRUE(schedule().value(u"NOTES").toByteArray().contains("Bring the agenda"));
}
