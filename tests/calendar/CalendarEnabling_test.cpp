#include "calendar/CalendarCommands.h"

#include <gtest/gtest.h>
#include <set>

using qb::CalendarCommand;
using qb::CalendarList;
using qb::ListCommand;

namespace {

std::set<QString> enabledNames(const qb::CalendarState &state)
{
    const qb::CalendarEnabling on = qb::enabling(state);
    const QStringList names = qb::calendarCommandNames();
    std::set<QString> result;
    // names.value returns an empty string for an index past the list, so a missing name shows up
    // as "" in the set.
    for (size_t i = 0; i < on.size(); ++i)
        if (on[i])
            result.insert(names.value(int(i)));
    return result;
}

std::set<QString> alwaysOn()
{
    std::set<QString> names;
    // Two lists with five commands each plus five day commands give 15 always-on names.
    for (const char *list : {"Schedule", "ToDo"})
        for (const char *c : {"New", "DeleteDone", "PriorityLow", "PriorityNormal", "PriorityHigh"})
            names.insert(QString::fromLatin1(list) + QString::fromLatin1(c));
    for (const char *c : {"Today", "PreviousYear", "PreviousMonth", "NextMonth", "NextYear"})
        names.insert(QString::fromLatin1(c));
    return names;
}

std::set<QString> recordCommands(const char *list, bool recurring)
{
    std::set<QString> names;
    // Six names per list, or seven with Recurring.
    for (const char *c : {"Delete", "Print", "Mark", "Priority", "Move", "Notify"})
        names.insert(QString::fromLatin1(list) + QString::fromLatin1(c));
    if (recurring)
        names.insert(QString::fromLatin1(list) + QStringLiteral("Recurring"));
    return names;
}

std::set<QString> unite(std::set<QString> a, const std::set<QString> &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

TEST(CalendarEnabling, FollowsTheDaysRecordsAndTheCurrentRecordsSeries)
{
    struct Case {
        const char *what;
        qb::CalendarState state;
        std::set<QString> expected;
    };
    const Case cases[] = {
        {"an empty day", {}, alwaysOn()},
        {"schedule events only", {{true, false}, {false, false}}, unite(alwaysOn(), recordCommands("Schedule", true))},
        {"to-do events only, the current one in a series", {{false, false}, {true, true}},
         unite(alwaysOn(), recordCommands("ToDo", false))},
        {"both lists", {{true, true}, {true, false}},
         unite(unite(alwaysOn(), recordCommands("Schedule", false)), recordCommands("ToDo", true))},
    };
    for (const Case &c : cases) {
        // Names the failing case in the test output.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(enabledNames(c.state), c.expected);
    }
}

TEST(CalendarEnabling, CommandsAreNumberedListByListThenTheDay)
{
    QStringList names = qb::calendarCommandNames();
    ASSERT_EQ(names.size(), int(CalendarCommand::Count));
    EXPECT_EQ(names.value(int(qb::commandOf(CalendarList::Schedule, ListCommand::New))), QStringLiteral("ScheduleNew"));
    EXPECT_EQ(names.value(int(qb::commandOf(CalendarList::ToDo, ListCommand::Move))), QStringLiteral("ToDoMove"));
    EXPECT_EQ(names.value(int(CalendarCommand::Today)), QStringLiteral("Today"));
    // removeDuplicates returns how many entries it removed, so 0 means every name is distinct.
    EXPECT_EQ(names.removeDuplicates(), 0);
}
