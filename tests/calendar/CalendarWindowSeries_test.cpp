/*
 * Drives the calendar window's series, delete, meeting and print commands through CalendarFixture.
 * Each test adds events and selects a day. It scripts the next modal dialog with answerDialogs and
 * queues message-box answers, then clicks a command by its object name. Finally it checks every
 * stored record through allEvents. allEvents switches the day filter off only for the read and
 * then restores it, so later checks still see the grid as the user would. The expected strings put
 * the fixture's Today at 2021-03-25.
 */
#include "CalendarFixture.h"

#include "calendar/CalendarMoveForm.h"
#include "calendar/CalendarRepDelForm.h"
#include "calendar/CalendarRepForm.h"
#include "calendar/CreateMeetForm.h"
#include "contacts/ContactsForm.h"
#include "shell/FolderTreeBinding.h"
#include "platform/dbui/DBDateEdit.h"
#include "shell/CurrentPrinter.h"
#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

using namespace Qt::StringLiterals;
using qb::CalendarList;

namespace {

// Every event of a table on every day, as "subject@yyyy-MM-dd", in the table's order.
QStringList allEvents(qb::Table &t)
{
    // The filter state is saved and restored as it was, whether it was on or off.
    const bool filtered = t.filtered();
    t.setFiltered(false);
    QStringList result;
    for (int pos = 0; pos < t.recordCount(); ++pos)
        result << t.textAt(pos, t.fieldIndex(u"SUBJECT")) + u'@' +
                      t.valueAt(pos, t.fieldIndex(u"DATE")).toDate().toString(Qt::ISODate);
    t.setFiltered(filtered);
    return result;
}

} // namespace

TEST_F(CalendarFixture, TheRecurringButtonMakesASeriesAndThenIsOff)
{
    startCalendar();
    const QDate monday(1999, 12, 6);
    // The third value marks the event finished; the copies checked at the end do not inherit it.
    addEvents(schedule(), {{"weekly", monday, true}});
    form().selectDay(monday);
    ASSERT_TRUE(isOn("CalendarScheduleRepButton"));
    QDate offeredLastDay;
    answerDialogs([&](QDialog &dialog) {
        auto &rep = dynamic_cast<qb::TCalendarRepForm &>(dialog);
        offeredLastDay = rep.toDateEdit()->date();
        rep.intervalEdit()->setValue(7);
        rep.toDateEdit()->setDate(QDate(1999, 12, 31));
        return int(QDialog::Accepted);
    });
    click("CalendarScheduleRepButton");
    // The dialog offers the day after the source as the last day: 1999-12-06 + 1 = 1999-12-07.
    EXPECT_EQ(offeredLastDay, monday.addDays(1));
    // Every 7 days from 12-06 up to 12-31 gives the 6th, 13th, 20th and 27th. The next one,
    // 2000-01-03, falls past the end.
    EXPECT_EQ(allEvents(schedule()), (QStringList{u"weekly@1999-12-06"_s, u"weekly@1999-12-13"_s,
                                                  u"weekly@1999-12-20"_s, u"weekly@1999-12-27"_s}));
    // The grid still shows the day, and the source is now in a series.
    EXPECT_EQ(subjectsShown(schedule()), QStringList{u"weekly"_s});
    EXPECT_TRUE(schedule().value(u"REP").toBool());
    // The source now belongs to a series, so both the button and the menu item that start a series
    // are off.
    EXPECT_FALSE(isOn("CalendarScheduleRepButton"));
    EXPECT_FALSE(isOn("MMRepSchedule"));
    // The copies of a finished event are not finished.
    form().selectDay(QDate(1999, 12, 13));
    EXPECT_FALSE(schedule().value(u"DONE").toBool());
    EXPECT_TRUE(schedule().value(u"REP").toBool());
}

TEST_F(CalendarFixture, DeletingAMemberWithItsGroupTakesEveryDayButNotTheOtherList)
{
    startCalendar();
    addEvents(toDo(), {{"task", Today}});
    // Selecting another day and then Today again sets the day filter afresh after the events were
    // added; later tests repeat this step.
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    answerDialogs([](QDialog &dialog) {
        auto &rep = dynamic_cast<qb::TCalendarRepForm &>(dialog);
        rep.intervalEdit()->setValue(1);
        // Interval 1 up to Today+3 makes four members, 25 to 28 March. With "other" added, that is
        // the five asserted below.
        rep.toDateEdit()->setDate(Today.addDays(3));
        return int(QDialog::Accepted);
    });
    click("CalendarToDoRepButton");
    addEvents(toDo(), {{"other", Today.addDays(2)}});
    addEvents(schedule(), {{"untouched", Today.addDays(2)}});
    ASSERT_EQ(allEvents(toDo()).size(), 5);

    // Move one member away, then delete the group from another day.
    form().selectDay(Today.addDays(1));
    answerDialogs([](QDialog &dialog) {
        // The member of 26 March is moved far away from the series' days, yet the group delete
        // below still removes it.
        dynamic_cast<qb::TCalendarMoveForm &>(dialog).dateEdit()->setDate(QDate(2022, 1, 1));
        return int(QDialog::Accepted);
    });
    click("CalendarToDoMoveButton");
    form().selectDay(Today.addDays(2));
    // The first record of 27 March is the series member, not "other", so the delete dialog acts on
    // the group.
    toDo().first();
    ASSERT_EQ(toDo().value(u"SUBJECT").toString(), u"task"_s);
    boxes.queueAnswer(QMessageBox::Yes);
    answerDialogs([](QDialog &dialog) {
        dynamic_cast<qb::TCalendarRepDelForm &>(dialog).allRadioButton()->setChecked(true);
        return int(QDialog::Accepted);
    });
    click("CalendarToDoDeleteButton");
    // Only "other" is left in the to-do table, and the schedule event on the same day is
    // untouched.
    EXPECT_EQ(allEvents(toDo()), (QStringList{u"other@2021-03-27"_s}));
    EXPECT_EQ(allEvents(schedule()), (QStringList{u"untouched@2021-03-27"_s}));
    EXPECT_TRUE(toDo().filtered());
}

TEST_F(CalendarFixture, DeletingAMemberAloneOrCancellingKeepsTheRest)
{
    startCalendar();
    addEvents(schedule(), {{"series", Today}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    answerDialogs([](QDialog &dialog) {
        auto &rep = dynamic_cast<qb::TCalendarRepForm &>(dialog);
        // Only the last day is set. The three members for 25 to 27 March show that the default
        // interval is one day.
        rep.toDateEdit()->setDate(Today.addDays(2));
        return int(QDialog::Accepted);
    });
    click("CalendarScheduleRepButton");
    ASSERT_EQ(allEvents(schedule()).size(), 3);

    // Rejecting the delete dialog keeps all three members, even though a Yes is queued for the
    // question.
    answerDialogs([](QDialog &) { return int(QDialog::Rejected); });
    boxes.queueAnswer(QMessageBox::Yes);
    click("CalendarScheduleDeleteButton");
    EXPECT_EQ(allEvents(schedule()).size(), 3);

    answerDialogs([](QDialog &) { return int(QDialog::Accepted); });   // "single" is chosen at opening
    boxes.queueAnswer(QMessageBox::Yes);
    click("CalendarScheduleDeleteButton");
    // With "single", only today's member (25 March) goes, and the 26th and 27th remain.
    EXPECT_EQ(allEvents(schedule()), (QStringList{u"series@2021-03-26"_s, u"series@2021-03-27"_s}));
}

TEST_F(CalendarFixture, AMeetingFromAContactLandsOnTheChosenDayAndBringsTheCalendarForward)
{
    startCalendar();
    form().selectDay(QDate(2021, 3, 10));
    auto &contacts = moduleWindow<qb::TContactsForm>();
    contacts.bringForward();
    // A contact in a folder, its Contact page shown, as a user would have it.
    contacts.folders().selectFolder(contacts.folders().newFolder(u"Work"_s));
    qb::Table &people = data->contactsTable();
    click("ContactsNewContactButton");
    people.setValue(u"NAME", u"Smith"_s);
    people.post();
    ASSERT_TRUE(isOn("CreateMeetButton"));

    // OK without changes: a schedule event at 00:00 on the calendar's day.
    QString offeredName;
    QDate offeredDay;
    answerDialogs([&](QDialog &dialog) {
        auto &meet = dynamic_cast<qb::TCreateMeetForm &>(dialog);
        offeredName = meet.meetEdit()->text();
        offeredDay = meet.dateEdit()->date();
        return int(QDialog::Accepted);
    });
    click("CreateMeetButton");
    EXPECT_EQ(offeredName, u"Smith"_s);
    EXPECT_EQ(offeredDay, QDate(2021, 3, 10));
    // Accepting unchanged makes a schedule event named after the contact, on the calendar's day,
    // 10 March.
    EXPECT_EQ(allEvents(schedule()), QStringList{u"Smith@2021-03-10"_s});
    // The calendar window becomes the active MDI subwindow after the meeting is created.
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), &form());
    EXPECT_EQ(schedule().value(u"TIME").toTime(), QTime(0, 0));

    // Another day and the to-do list: the time is ignored, the calendar keeps its day.
    contacts.bringForward();
    answerDialogs([](QDialog &dialog) {
        auto &meet = dynamic_cast<qb::TCreateMeetForm &>(dialog);
        meet.dateEdit()->setDate(QDate(2021, 4, 1));
        meet.timePicker()->setTime(QTime(9, 30));
        meet.toDoRadio()->setChecked(true);
        meet.meetEdit()->clear();
        return int(QDialog::Accepted);
    });
    click("CreateMeetButton");
    // The cleared name gives an empty subject, so the entry starts with the '@'.
    EXPECT_EQ(allEvents(toDo()), QStringList{u"@2021-04-01"_s});
    EXPECT_EQ(form().selectedDay(), QDate(2021, 3, 10));

    // Cancel creates nothing.
    answerDialogs([](QDialog &) { return int(QDialog::Rejected); });
    click("CreateMeetButton");
    // Still one schedule event and one to-do event after the rejected dialog.
    EXPECT_EQ(allEvents(schedule()).size() + allEvents(toDo()).size(), 2);
}

TEST_F(CalendarFixture, PrintSendsTheDaysListToTheCurrentPrinter)
{
    startCalendar();
    addEvents(schedule(), {{"print me", Today}});
    form().selectDay(Today.addDays(1));
    form().selectDay(Today);
    const QString pdf = qbtest::makeScratchDir(u"print"_s) + u"/day.pdf"_s;
    // currentPrinter returns a reference, so the PDF target set here stays on it until it is
    // cleared at the end.
    QPrinter &printer = qb::currentPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    click("CalendarScheduleReportButton");
    // A non-empty PDF shows that the day's schedule list was printed.
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    // The empty to-do list cannot be printed.
    EXPECT_FALSE(isOn("CalendarToDoReportButton"));
    // Clearing the file name keeps later prints from writing into this scratch file.
    printer.setOutputFileName(QString());
}
