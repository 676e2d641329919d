/*
 * Tests the dialog that proposes a new calendar event for a contact and the code that stores the
 * answer. `askMeeting` builds the dialog and hands it to a callback that fills fields and clicks
 * buttons instead of running it modally; the callback returns the dialog's result, and the answer
 * is a `Meeting` only when OK was pressed. `addMeeting` then posts the meeting into the schedule
 * when it has a time, or into the to-do list when it has none. The store is inspected through
 * `CalendarScene`, comparing events by id on every day before and after.
 */
#include "CalendarScene.h"
#include "DialogTesting.h"

#include "calendar/CreateMeetForm.h"
#include "platform/dbui/CalendarPopup.h"
#include "platform/dbui/DBDateEdit.h"
#include "platform/dbui/FieldText.h"
#include "platform/system/MessageBoxRecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>

using namespace dialogtest;
using qb::CalendarPopup;
using qb::Meeting;
using qb::TCreateMeetForm;
using Event = CalendarScene::Event;

namespace {

const QDate Selected(2000, 3, 5);

// Everything in the table that was not there before, on every day.
QList<Event> added(qb::Table &table, const QList<Event> &before)
{
    QList<Event> result;
    for (const Event &e : CalendarScene::allEvents(table)) {
        // Events are matched by id, so an event that existed before and was changed does not count
        // as added.
        const bool old = std::any_of(before.begin(), before.end(), [&](const Event &b) { return b.id == e.id; });
        if (!old)
            result << e;
    }
    return result;
}

} // namespace

TEST(MeetingDialog, ProposesTheContactsNameAndTheSelectedDayInTheSchedule)
{
    TCreateMeetForm dialog(QStringLiteral("Smith"), Selected);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New calendar event"));
    expectDialogFrame(dialog);

    const struct {
        const char *label;
        const char *text;
        const char *buddy;
    } labels[] = {
        {"cmMeetLabel", "&Event", "cmMeetEdit"},
        {"cmDateLabel", "&Date", "cmDateDateEdit"},
        {"cmTimeLabel", "&Time", "cmTimeTimePicker"},
    };
    for (const auto &l : labels) {
        SCOPED_TRACE(l.label);
        QLabel *label = child<QLabel>(dialog, l.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromLatin1(l.text));
        EXPECT_EQ(label->buddy(), child<QWidget>(dialog, l.buddy));
    }

    // The event text starts as the contact's name, the date as the given day, and the time picker
    // at midnight with seconds shown.
    EXPECT_EQ(child<QLineEdit>(dialog, "cmMeetEdit")->text(), QStringLiteral("Smith"));
    qb::DBDateEdit *date = child<qb::DBDateEdit>(dialog, "cmDateDateEdit");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), Selected);
    EXPECT_EQ(date->calendarTitle(), QStringLiteral("Select date"));
    EXPECT_EQ(date->popup()->navButton(CalendarPopup::PrevYear)->toolTip(), QStringLiteral("Previous year"));
    EXPECT_EQ(date->popup()->navButton(CalendarPopup::PrevMonth)->toolTip(), QStringLiteral("Previous month"));
    EXPECT_EQ(date->popup()->navButton(CalendarPopup::NextMonth)->toolTip(), QStringLiteral("Next month"));
    EXPECT_EQ(date->popup()->navButton(CalendarPopup::NextYear)->toolTip(), QStringLiteral("Next year"));

    QTimeEdit *time = child<QTimeEdit>(dialog, "cmTimeTimePicker");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->time(), QTime(0, 0));
    EXPECT_EQ(time->text(), QStringLiteral("00:00:00"));
    EXPECT_TRUE(time->isEnabled());

    QRadioButton *schedule = child<QRadioButton>(dialog, "cmUseTimeCheckBox");
    QRadioButton *toDo = child<QRadioButton>(dialog, "cmNotUseTimeCheckBox");
    ASSERT_TRUE(schedule && toDo);
    EXPECT_EQ(schedule->text(), QStringLiteral("Create in &schedule"));
    EXPECT_EQ(toDo->text(), QStringLiteral("Create in To Do &list"));
    EXPECT_TRUE(schedule->isChecked());
    EXPECT_FALSE(toDo->isChecked());

    const std::pair<const char *, const char *> buttons[] = {
        {"cmOKButton", "OK"}, {"cmCancelButton", "Cancel"}, {"cmHelpButton", "Help"}};
    for (const auto &[name, text] : buttons) {
        QPushButton *button = child<QPushButton>(dialog, name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(text)) << name;
        // Only OK is the default button, so Enter in the dialog means OK.
        EXPECT_EQ(button->isDefault(), button == dialog.okButton()) << name;
    }
    expectHelpOpens(dialog.helpButton(), 26);
}

TEST(MeetingDialog, TheTimePickerIsEnabledOnlyForTheSchedule)
{
    TCreateMeetForm dialog(QStringLiteral("Smith"), Selected);
    // Choosing the to-do list disables the time picker and choosing the schedule enables it again;
    // the two radio buttons exclude each other.
    click(dialog.toDoRadio());
    EXPECT_TRUE(dialog.toDoRadio()->isChecked());
    EXPECT_FALSE(dialog.scheduleRadio()->isChecked());
    EXPECT_FALSE(dialog.timePicker()->isEnabled());
    click(dialog.scheduleRadio());
    EXPECT_TRUE(dialog.timePicker()->isEnabled());
}

TEST(MeetingDialog, AnswersWhatTheFieldsHoldOnlyWithOk)
{
    const struct {
        const char *name;
        std::function<void(TCreateMeetForm &)> fill;
        bool pressOk;
        std::optional<Meeting> answer;
    } cases[] = {
        {"OkAsOpened", [](TCreateMeetForm &) {}, true, Meeting{QStringLiteral("Smith"), Selected, QTime(0, 0)}},
        {"ChangedTextDayAndTime",
         [](TCreateMeetForm &d) {
             d.meetEdit()->setText(QStringLiteral("Lunch with Smith"));
             d.dateEdit()->setDate(QDate(2000, 3, 9));
             d.timePicker()->setTime(QTime(12, 30, 15));
         },
         true, Meeting{QStringLiteral("Lunch with Smith"), QDate(2000, 3, 9), QTime(12, 30, 15)}},
        {"ToDoListIgnoresTheTime",
         [](TCreateMeetForm &d) {
             d.timePicker()->setTime(QTime(8, 0));
             click(d.toDoRadio());
         },
         true, Meeting{QStringLiteral("Smith"), Selected, std::nullopt}},
        {"EmptyText", [](TCreateMeetForm &d) { d.meetEdit()->clear(); }, true,
         Meeting{QString(), Selected, QTime(0, 0)}},
        {"Cancel", [](TCreateMeetForm &d) { d.meetEdit()->setText(QStringLiteral("x")); }, false, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        qb::ScopedMessageBoxRecorder boxes;
        const std::optional<Meeting> answer =
            qb::askMeeting(QStringLiteral("Smith"), Selected, nullptr, [&](TCreateMeetForm &d) {
                c.fill(d);
                click(c.pressOk ? d.okButton() : d.cancelButton());
                return d.result();
            });
        ASSERT_EQ(answer.has_value(), c.answer.has_value());
        if (answer) {
            EXPECT_EQ(answer->subject, c.answer->subject);
            EXPECT_EQ(answer->day, c.answer->day);
            EXPECT_EQ(answer->time, c.answer->time);
        }
        EXPECT_TRUE(boxes.isEmpty());
    }
}

TEST(MeetingDialog, OkWithoutAWholeDateSaysSoAndStaysOpen)
{
    qb::ScopedMessageBoxRecorder boxes;
    const std::optional<Meeting> answer =
        qb::askMeeting(QStringLiteral("Smith"), Selected, nullptr, [&](TCreateMeetForm &d) {
            if (!showActive(d))
                ADD_FAILURE() << "dialog not active";
            d.dateEdit()->setDate(QDate());
            // Focus is put on the event text first, so the check below shows OK moved focus to the
            // date field.
            d.meetEdit()->setFocus();
            click(d.okButton());
            EXPECT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.isEmpty() ? QString() : boxes.last().text, QStringLiteral("Invalid date"));
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.dateEdit()->hasFocus());
            // Typing the date in the format the date editor uses, then pressing OK again, is
            // accepted, and the answer carries the typed day.
            QTest::keyClicks(d.dateEdit(), QDate(2000, 4, 1).toString(qb::dbui::dateFormat()));
            click(d.okButton());
            return d.result();
        });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->day, QDate(2000, 4, 1));
}

TEST(AddMeeting, GoesIntoTheTableOfItsKindOnItsOwnDayWithDefaultsElsewhere)
{
    const struct {
        const char *name;
        Meeting meeting;
        qb::DataStore::TableId table;
    } cases[] = {
        {"ScheduleOnTheSelectedDay", {QStringLiteral("Smith"), Selected, QTime(0, 0)}, qb::DataStore::Schedule},
        {"ScheduleOnAnotherDay", {QStringLiteral("Smith"), QDate(2000, 3, 9), QTime(14, 45, 30)}, qb::DataStore::Schedule},
        {"ToDoOnAnotherDay", {QStringLiteral("Call Smith"), QDate(1999, 12, 31), std::nullopt}, qb::DataStore::ToDo},
        {"EmptyText", {QString(), QDate(2000, 3, 9), std::nullopt}, qb::DataStore::ToDo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarScene scene(Selected);
        qb::Table &target = scene.store.table(c.table);
        qb::Table &other = scene.store.table(c.table == qb::DataStore::ToDo ? qb::DataStore::Schedule : qb::DataStore::ToDo);
        const QList<Event> targetBefore = CalendarScene::allEvents(target);
        const QList<Event> otherBefore = CalendarScene::allEvents(other);

        // A new event gets priority 2, not done, not repeating, with no repeat id or notes. A
        // schedule event also carries its time and notification off, and nothing lands in the
        // other table.
        qb::addMeeting(scene.store, c.meeting);

        const QList<Event> made = added(target, targetBefore);
        ASSERT_EQ(made.size(), 1);
        const Event &e = made.first();
        EXPECT_EQ(e.day, c.meeting.day);
        EXPECT_EQ(e.subject, c.meeting.subject);
        if (c.table == qb::DataStore::Schedule) {
            EXPECT_EQ(e.time, QVariant(*c.meeting.time));
            EXPECT_EQ(e.notify, QVariant(false));
        }
        EXPECT_EQ(e.priority, QVariant(2));
        EXPECT_EQ(e.done, QVariant(false));
        EXPECT_EQ(e.rep, QVariant(false));
        EXPECT_TRUE(e.repId.isNull());
        EXPECT_TRUE(e.notes.isNull());
        EXPECT_TRUE(added(other, otherBefore).isEmpty());

        EXPECT_FALSE(target.isEditing());
        EXPECT_FALSE(scene.rules->isGuardRaised());
        // The calendar still shows its own day.
        EXPECT_EQ(scene.selectedDay(), Selected);
        // The scene keeps showing the selected day, so the new event is visible only when it was
        // added on that day.
        EXPECT_EQ(target.recordCount(), c.meeting.day == Selected ? 1 : 0);
    }
}

TEST(AddMeeting, AnEventBeingTypedIsPostedOnTheSelectedDayFirst)
{
    CalendarScene scene(Selected);
    qb::Table &schedule = scene.schedule();
    schedule.append();
    schedule.setValue(u"SUBJECT", QStringLiteral("typed"));
    // The id is read before anything posts the record, so the typed event can be found again after
    // `addMeeting` posts it.
    const int typed = schedule.value(u"ID").toInt();

    qb::addMeeting(scene.store, {QStringLiteral("Smith"), QDate(2000, 3, 9), QTime(10, 0)});

    // The half-typed event is posted on the selected day, not on the new meeting's day, and the
    // schedule then holds both events.
    EXPECT_EQ(CalendarScene::event(schedule, typed).day, Selected);
    EXPECT_EQ(CalendarScene::event(schedule, typed).subject, QStringLiteral("typed"));
    EXPECT_EQ(CalendarScene::allEvents(schedule).size(), 2);
}

TEST(AddMeeting, ARefusedPostAddsNothingAndLeavesNothingPending)
{
    CalendarScene scene(Selected);
    qb::Table &toDo = scene.toDo();
    // Every post to the to-do table is refused by throwing. `addMeeting` must let the error
    // through, both with a date and without one, and leave no record, no pending edit and no
    // raised date guard behind.
    QObject::connect(&toDo, &qb::Table::beforePost, [] { throw qb::DbError(QStringLiteral("refused")); });

    EXPECT_THROW(qb::addMeeting(scene.store, {QStringLiteral("Smith"), QDate(2000, 3, 9), std::nullopt}), qb::DbError);
    EXPECT_THROW(qb::addMeeting(scene.store, {QStringLiteral("Smith"), QDate(), std::nullopt}), qb::DbError);

    EXPECT_TRUE(CalendarScene::allEvents(toDo).isEmpty());
    EXPECT_FALSE(toDo.isEditing());
    EXPECT_FALSE(scene.rules->isGuardRaised());
}

TEST(AddMeeting, WithoutACalendarTheEventKeepsItsDay)
{
    qb::DataStore store;
    // This store has no calendar rules attached, so the event keeps the day it was given.
    qb::addMeeting(store, {QStringLiteral("Smith"), QDate(2000, 3, 9), QTime(9, 0)});
    ASSERT_EQ(store.scheduleTable().recordCount(), 1);
    EXPECT_EQ(store.scheduleTable().value(u"DATE").toDate(), QDate(2000, 3, 9));
}

TEST(AddMeeting, FromTheDialogToTheToDoListOnAnotherDay)
{
    CalendarScene scene(Selected);
    const std::optional<Meeting> meeting =
        qb::askMeeting(QStringLiteral("Smith"), scene.selectedDay(), nullptr, [](TCreateMeetForm &d) {
            // This case goes from dialog to table: a different day and the to-do list are chosen,
            // and the to-do table gets the event on that day while the schedule stays empty.
            d.dateEdit()->setDate(QDate(2000, 3, 20));
            click(d.toDoRadio());
            click(d.okButton());
            return d.result();
        });
    ASSERT_TRUE(meeting.has_value());
    qb::addMeeting(scene.store, *meeting);

    const QList<Event> toDo = CalendarScene::allEvents(scene.toDo());
    ASSERT_EQ(toDo.size(), 1);
    EXPECT_EQ(toDo.first().subject, QStringLiteral("Smith"));
    EXPECT_EQ(toDo.first().day, QDate(2000, 3, 20));
    EXPECT_TRUE(CalendarScene::allEvents(scene.schedule()).isEmpty());
}
