/*
 * Tests qb::generateSeries and qb::deleteSeries on a CalendarScene that holds a to-do table and a
 * schedule table. generateSeries takes the table's current record as the source, a start day, an
 * {interval, last day} request and the scene's rules, and returns how many copies it made. The
 * tests check the days the copies fall on and which fields they copy. They also check that the
 * rules' guard is raised for every post and lowered afterwards, and that the table ends not
 * editing, on the same record, under the same day filter. Refused requests and a rejected post
 * throw qb::DbError, and the tests check what is left behind. deleteSeries is checked to remove
 * every member of one series id within one table, to post a pending edit first, and to return the
 * number of records it removed.
 */
#include "CalendarScene.h"

#include "calendar/Recurrence.h"

#include <gtest/gtest.h>

using qb::DataStore;
using Event = CalendarScene::Event;

namespace {

// Every series case runs on both tables, so the day grid must come out the same for to-do and
// schedule events.
const DataStore::TableId CalendarTables[] = {DataStore::ToDo, DataStore::Schedule};

// One generation scenario, with the copy days expected in order; the source's own day is not among
// them.
struct SeriesCase {
    const char *name;
    QDate start;
    int interval;
    QDate lastDay;
    // Its size is also the count generateSeries must return.
    QList<QDate> copies;
};

// Worked examples: weekly from 6 Dec with last day 31 Dec gives 13, 20 and 27 Dec, because the
// next step (3 Jan) passes the last day. 2000 is a leap year, so 60 days after 1 Jan is 1 Mar; a
// last day of 29 Feb gives no copy. An interval of 75 acts as 60, so only 1 Mar falls before 16
// Mar. Intervals of 0 and -4 act as 1.
const SeriesCase SeriesCases[] = {
    {"DailyUpToTheNextDay", QDate(2000, 3, 5), 1, QDate(2000, 3, 6), {QDate(2000, 3, 6)}},
    {"WeeklyThroughDecember1999", QDate(1999, 12, 6), 7, QDate(1999, 12, 31),
     {QDate(1999, 12, 13), QDate(1999, 12, 20), QDate(1999, 12, 27)}},
    {"LastDayOnTheGridGetsACopy", QDate(1999, 12, 6), 7, QDate(1999, 12, 27),
     {QDate(1999, 12, 13), QDate(1999, 12, 20), QDate(1999, 12, 27)}},
    {"SixtyDaysWithLastDayFiftyNineLater", QDate(2000, 1, 1), 60, QDate(2000, 2, 29), {}},
    {"SixtyDaysReachingTheLastDay", QDate(2000, 1, 1), 60, QDate(2000, 3, 1), {QDate(2000, 3, 1)}},
    {"AcrossTheYearEnd", QDate(1999, 12, 30), 1, QDate(2000, 1, 2),
     {QDate(1999, 12, 31), QDate(2000, 1, 1), QDate(2000, 1, 2)}},
    {"AcrossALeapDay", QDate(2004, 2, 27), 2, QDate(2004, 3, 4),
     {QDate(2004, 2, 29), QDate(2004, 3, 2), QDate(2004, 3, 4)}},
    {"ZeroIntervalCountsAsOne", QDate(2000, 3, 5), 0, QDate(2000, 3, 7), {QDate(2000, 3, 6), QDate(2000, 3, 7)}},
    {"NegativeIntervalCountsAsOne", QDate(2000, 3, 5), -4, QDate(2000, 3, 6), {QDate(2000, 3, 6)}},
    {"IntervalOverSixtyCountsAsSixty", QDate(2000, 1, 1), 75, QDate(2000, 3, 16), {QDate(2000, 3, 1)}},
    {"LastDayBeforeTheStart", QDate(2000, 3, 5), 1, QDate(2000, 3, 1), {}},
};

// Lets gtest print a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const SeriesCase &c, std::ostream *os) { *os << c.name; }

// Each instance gets one table id paired with one SeriesCase.
class SeriesGeneration : public ::testing::TestWithParam<std::tuple<DataStore::TableId, SeriesCase>> {};

} // namespace

TEST_P(SeriesGeneration, CopiesFallOnTheGridOfDaysAndTheSourceLeadsTheSeries)
{
    const auto &[tableId, c] = GetParam();
    CalendarScene scene(c.start);
    qb::Table &table = scene.store.table(tableId);
    // The source is placed between an earlier event on the same day and one on the next day, so
    // the checks can show that only the current record is copied.
    scene.addEvent(table, c.start, QStringLiteral("before"));
    const int source = scene.addEvent(table, c.start, QStringLiteral("Standup"));
    scene.addEvent(table, c.start.addDays(1), QStringLiteral("next day, not in the series"));
    // generateSeries copies the current record, so the source must be current before the call.
    scene.goToEvent(table, source);
    QList<int> guardDuringPosts;
    // Records the guard state at each post. The expected list holds one 1 per post: one for the
    // source and one for each copy.
    QObject::connect(&table, &qb::Table::beforePost, [&] { guardDuringPosts << scene.rules->isGuardRaised(); });

    const int copies = qb::generateSeries(table, c.start, {c.interval, c.lastDay}, *scene.rules);

    EXPECT_EQ(copies, c.copies.size());
    // series() returns the source first, then the copies in day order, which the next checks rely
    // on.
    const QList<Event> members = CalendarScene::series(table, source);
    ASSERT_EQ(members.size(), c.copies.size() + 1);
    EXPECT_EQ(members.first().id, source);
    EXPECT_EQ(members.first().day, c.start);
    EXPECT_EQ(CalendarScene::days(members.mid(1)), c.copies);
    for (const Event &m : members) {
        EXPECT_EQ(m.rep, QVariant(true)) << m.id;
        EXPECT_EQ(m.subject, QStringLiteral("Standup")) << m.id;
    }
    // QList<int>(n, 1) builds n ones, e.g. 4 for the weekly case: the source is posted once and
    // each of its 3 copies once.
    EXPECT_EQ(guardDuringPosts, QList<int>(c.copies.size() + 1, 1));
    EXPECT_FALSE(scene.rules->isGuardRaised());
    EXPECT_FALSE(table.isEditing());
    // The copies lie outside the day filter; the source stays current on its day.
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.value(u"ID").toInt(), source);
    // Nothing else became part of a series.
    EXPECT_EQ(CalendarScene::allEvents(table).size(), members.size() + 2);
}

// 2 tables × 11 cases give 22 instances.
INSTANTIATE_TEST_SUITE_P(Cases, SeriesGeneration,
                         ::testing::Combine(::testing::ValuesIn(CalendarTables), ::testing::ValuesIn(SeriesCases)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == DataStore::ToDo ? "ToDo_" : "Schedule_")
                                 + std::get<1>(info.param).name;
                         });

TEST(Recurrence, ScheduleCopiesTakeEveryFieldButDoneAndDayFromTheSource)
{
    CalendarScene scene(QDate(2000, 3, 5));
    qb::Table &schedule = scene.schedule();
    // RTF bytes stored in NOTES; the copies must hold the same QByteArray.
    const QByteArray notes("{\\rtf1 Bring the \\b slides\\b0.}");
    const int source = scene.addEvent(schedule, QDate(2000, 3, 5), QStringLiteral("Review"),
                                      {{QStringLiteral("TIME"), QTime(9, 30)},
                                       {QStringLiteral("NOTIFY"), true},
                                       {QStringLiteral("NOTES"), notes},
                                       {QStringLiteral("PRIORITY"), 3},
                                       {QStringLiteral("DONE"), true}});
    scene.goToEvent(schedule, source);

    // From 5 Mar every 2 days through 9 Mar gives 7 and 9 Mar, so 2 copies.
    EXPECT_EQ(qb::generateSeries(schedule, QDate(2000, 3, 5), {2, QDate(2000, 3, 9)}, *scene.rules), 2);

    const QList<Event> members = CalendarScene::series(schedule, source);
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members[0].done, QVariant(true)); // the source keeps its mark
    // The source's REPID equals its own ID, which is the id every copy carries too.
    EXPECT_EQ(members[0].repId, QVariant(source));
    for (const Event &copy : members.mid(1)) {
        SCOPED_TRACE(copy.day.toString(Qt::ISODate).toStdString());
        EXPECT_NE(copy.id, source);
        EXPECT_EQ(copy.time, QVariant(QTime(9, 30)));
        EXPECT_EQ(copy.notify, QVariant(true));
        EXPECT_EQ(copy.notes, QVariant(notes));
        EXPECT_EQ(copy.priority, QVariant(3));
        EXPECT_EQ(copy.subject, QStringLiteral("Review"));
        EXPECT_EQ(copy.done, QVariant(false)); // copies of a finished event are not finished
        EXPECT_EQ(copy.rep, QVariant(true));
        EXPECT_EQ(copy.repId, QVariant(source));
    }
    // The two copies are separate records, not one record matched twice.
    EXPECT_NE(members[1].id, members[2].id);
}

TEST(Recurrence, ToDoCopiesTakeSubjectNotesAndPriorityAndAreNotFinished)
{
    CalendarScene scene(QDate(2000, 3, 5));
    qb::Table &toDo = scene.toDo();
    const int source = scene.addEvent(toDo, QDate(2000, 3, 5), QStringLiteral("Water plants"),
                                      {{QStringLiteral("PRIORITY"), 1},
                                       {QStringLiteral("NOTES"), QByteArray("{\\rtf1 ferns}")},
                                       {QStringLiteral("DONE"), true}});
    scene.goToEvent(toDo, source);
    // The schedule count is taken first to prove that repeating a to-do never touches the other
    // table.
    const int scheduleBefore = int(CalendarScene::allEvents(scene.schedule()).size());

    // Every 3 days from 5 Mar through 11 Mar gives 8 and 11 Mar, so 2 copies.
    EXPECT_EQ(qb::generateSeries(toDo, QDate(2000, 3, 5), {3, QDate(2000, 3, 11)}, *scene.rules), 2);

    const QList<Event> members = CalendarScene::series(toDo, source);
    ASSERT_EQ(members.size(), 3);
    for (const Event &copy : members.mid(1)) {
        EXPECT_EQ(copy.priority, QVariant(1));
        EXPECT_EQ(copy.notes, QVariant(QByteArray("{\\rtf1 ferns}")));
        EXPECT_EQ(copy.done, QVariant(false));
    }
    EXPECT_EQ(CalendarScene::allEvents(scene.schedule()).size(), scheduleBefore);
}

// The record is appended and given a subject but never posted. generateSeries posts it on the day
// passed in, 5 Mar, and then copies it.
TEST(Recurrence, AnEventBeingTypedIsPostedOnTheSelectedDayBeforeItRecurs)
{
    CalendarScene scene(QDate(2000, 3, 5));
    qb::Table &schedule = scene.schedule();
    schedule.append();
    schedule.setValue(u"SUBJECT", QStringLiteral("typed"));
    // The ID is read while the record is still being appended; the series is later looked up by
    // this same value.
    const int id = schedule.value(u"ID").toInt();

    EXPECT_EQ(qb::generateSeries(schedule, QDate(2000, 3, 5), {1, QDate(2000, 3, 6)}, *scene.rules), 1);

    const QList<Event> members = CalendarScene::series(schedule, id);
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].day, QDate(2000, 3, 5));
    EXPECT_EQ(members[1].day, QDate(2000, 3, 6));
    EXPECT_EQ(members[1].subject, QStringLiteral("typed"));
}

TEST(Recurrence, RefusedRequestsChangeNothing)
{
    CalendarScene scene(QDate(2000, 3, 5));
    qb::Table &toDo = scene.toDo();
    // The member already carries REP and a series id (77), so every attempt below starts from a
    // record that is in a series.
    const int member = scene.addEvent(toDo, QDate(2000, 3, 5), QStringLiteral("member"),
                                      {{QStringLiteral("REP"), true}, {QStringLiteral("REPID"), 77}});
    const auto before = CalendarScene::allEvents(toDo).size();

    const struct {
        const char *name;
        QDate start;
        QDate last;
    } cases[] = {
        {"AlreadyInASeries", QDate(2000, 3, 5), QDate(2000, 3, 9)},
        {"NoLastDay", QDate(2000, 3, 5), QDate()},
        {"NoStartDay", QDate(), QDate(2000, 3, 9)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The current record is reset on each pass, so every attempt starts from the same member.
        scene.goToEvent(toDo, member);
        EXPECT_THROW(qb::generateSeries(toDo, c.start, {1, c.last}, *scene.rules), qb::DbError);
        EXPECT_EQ(CalendarScene::allEvents(toDo).size(), before);
        EXPECT_EQ(CalendarScene::event(toDo, member).repId, QVariant(77));
        // After each refusal the count, the member's REPID and the guard must all be as they were.
        EXPECT_FALSE(scene.rules->isGuardRaised());
    }

    // A day without events has no event to repeat; nothing is started for it.
    scene.selectDay(QDate(2000, 3, 20));
    // No record is current on an empty day, and the call must throw without appending one.
    EXPECT_THROW(qb::generateSeries(toDo, QDate(2000, 3, 20), {1, QDate(2000, 3, 25)}, *scene.rules), qb::DbError);
    EXPECT_FALSE(toDo.isEditing());
    EXPECT_EQ(CalendarScene::allEvents(toDo).size(), before);
}

TEST(Recurrence, ARejectedPostStopsTheSeriesAndKeepsTheCopiesMadeSoFar)
{
    CalendarScene scene(QDate(2000, 3, 5));
    qb::Table &schedule = scene.schedule();
    const int source = scene.addEvent(schedule, QDate(2000, 3, 5), QStringLiteral("Gym"));
    scene.goToEvent(schedule, source);
    // The table refuses the copy for 8 March, as it would an invalid value.
    QObject::connect(&schedule, &qb::Table::beforePost, [&] {
        if (schedule.value(u"DATE").toDate() == QDate(2000, 3, 8))
            throw qb::DbError(QStringLiteral("refused"));
    });

    EXPECT_THROW(qb::generateSeries(schedule, QDate(2000, 3, 5), {1, QDate(2000, 3, 10)}, *scene.rules),
                 qb::DbError);

    EXPECT_EQ(CalendarScene::days(CalendarScene::series(schedule, source)),
              (QList<QDate>{QDate(2000, 3, 5), QDate(2000, 3, 6), QDate(2000, 3, 7)}));
    EXPECT_FALSE(schedule.isEditing());
    EXPECT_FALSE(scene.rules->isGuardRaised());
    // The refused copy is gone, not left to be posted later on the selected day.
    schedule.append();
    schedule.setValue(u"SUBJECT", QStringLiteral("later"));
    schedule.post();
    // 4 = source + copies for 6 and 7 Mar + "later". A leftover refused copy would make it 5.
    EXPECT_EQ(CalendarScene::allEvents(schedule).size(), 4);
}

TEST(Recurrence, DeleteSeriesRemovesEveryMemberOnEveryDayAndNothingElse)
{
    CalendarScene scene(QDate(1999, 12, 6));
    qb::Table &schedule = scene.schedule();
    qb::Table &toDo = scene.toDo();
    scene.addEvent(schedule, QDate(1999, 12, 6), QStringLiteral("same day, single"));
    const int source = scene.addEvent(schedule, QDate(1999, 12, 6), QStringLiteral("Meeting"));
    scene.addEvent(schedule, QDate(1999, 12, 13), QStringLiteral("other day, single"));
    scene.goToEvent(schedule, source);
    // Weekly from 6 Dec through 31 Dec gives 3 copies: 13, 20 and 27 Dec.
    ASSERT_EQ(qb::generateSeries(schedule, QDate(1999, 12, 6), {7, QDate(1999, 12, 31)}, *scene.rules), 3);
    // A to-do series whose REPID happens to be the same number belongs to the other table.
    const int toDoSource = scene.addEvent(toDo, QDate(1999, 12, 6), QStringLiteral("to-do"),
                                          {{QStringLiteral("REP"), true}, {QStringLiteral("REPID"), source}});
    // A member moved to another day stays in the series.
    const QList<Event> members = CalendarScene::series(schedule, source);
    // members[2] is the 20 Dec copy. It is moved to 1 Feb to show that deletion follows the series
    // id, not the day.
    scene.goToEvent(schedule, members[2].id);
    {
        // The date change and its post are made while a DateGuard on the scene's rules is alive;
        // it is released at the closing brace.
        qb::CalendarRules::DateGuard guard(*scene.rules);
        schedule.setValue(u"DATE", QDate(2000, 2, 1));
        schedule.post();
    }

    // Deleted from a member's day, as the Calendar window does.
    scene.goToEvent(schedule, members[1].id);
    // The filter of 13 Dec, the day of members[1], is kept to compare after deletion.
    const QString filter = schedule.filter();
    // 4 = source + 3 copies, including the one moved to 1 Feb. The to-do with the same REPID is
    // not counted.
    EXPECT_EQ(qb::deleteSeries(schedule, members[1].repId), 4);

    EXPECT_TRUE(CalendarScene::series(schedule, source).isEmpty());
    QStringList left;
    for (const Event &e : CalendarScene::allEvents(schedule))
        left << e.subject;
    EXPECT_EQ(left, (QStringList{QStringLiteral("same day, single"), QStringLiteral("other day, single")}));
    EXPECT_EQ(CalendarScene::event(toDo, toDoSource).subject, QStringLiteral("to-do"));
    // The day filter is back: the member's day (13 December) shows its one other event.
    EXPECT_TRUE(schedule.filtered());
    EXPECT_EQ(schedule.filter(), filter);
    // With its series member gone, 13 Dec holds only the single event.
    ASSERT_EQ(schedule.recordCount(), 1);
    EXPECT_EQ(schedule.value(u"SUBJECT").toString(), QStringLiteral("other day, single"));
}

TEST(Recurrence, DeleteSeriesPostsAPendingEditAndKeepsAnUnfilteredTableUnfiltered)
{
    CalendarScene scene(QDate(2000, 3, 5));
    qb::Table &toDo = scene.toDo();
    const int source = scene.addEvent(toDo, QDate(2000, 3, 5), QStringLiteral("series"));
    scene.goToEvent(toDo, source);
    // Daily from 5 Mar through 7 Mar gives 2 copies; with the source, the series has 3 members.
    ASSERT_EQ(qb::generateSeries(toDo, QDate(2000, 3, 5), {1, QDate(2000, 3, 7)}, *scene.rules), 2);
    const int kept = scene.addEvent(toDo, QDate(2000, 3, 5), QStringLiteral("kept"));
    scene.goToEvent(toDo, kept);
    // The edit is left unposted, so deleteSeries meets a table in edit state.
    toDo.setValue(u"SUBJECT", QStringLiteral("kept, edited"));
    // The table starts unfiltered, to show that deleteSeries keeps the filter state as it found
    // it.
    toDo.setFiltered(false);

    // 3 = source + 2 copies; "kept" is not in the series.
    EXPECT_EQ(qb::deleteSeries(toDo, source), 3);

    EXPECT_FALSE(toDo.filtered());
    EXPECT_FALSE(toDo.isEditing());
    ASSERT_EQ(CalendarScene::allEvents(toDo).size(), 1);
    EXPECT_EQ(CalendarScene::event(toDo, kept).subject, QStringLiteral("kept, edited"));
    // The edited event survived and is still current.
    EXPECT_EQ(toDo.value(u"ID").toInt(), kept);
}

TEST(Recurrence, DeleteSeriesWithoutASeriesIdDeletesNothing)
{
    CalendarScene scene(QDate(2000, 3, 5));
    qb::Table &schedule = scene.schedule();
    scene.addEvent(schedule, QDate(2000, 3, 5), QStringLiteral("plain"));
    // Damaged data: marked recurring but without a series id.
    scene.addEvent(schedule, QDate(2000, 3, 5), QStringLiteral("no id"), {{QStringLiteral("REP"), true}});
    scene.addEvent(schedule, QDate(2000, 3, 5), QStringLiteral("id 0"),
                   {{QStringLiteral("REP"), true}, {QStringLiteral("REPID"), 0}});
    for (const QVariant &repId : {QVariant(), QVariant(QStringLiteral("x"))}) {
        SCOPED_TRACE(repId.toString().toStdString());
        // Neither a null nor a non-numeric repId removes any of the three records.
        EXPECT_EQ(qb::deleteSeries(schedule, repId), 0);
        EXPECT_EQ(CalendarScene::allEvents(schedule).size(), 3);
        EXPECT_TRUE(schedule.filtered());
    }
}
