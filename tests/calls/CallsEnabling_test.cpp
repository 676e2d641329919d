/*
 * Checks the enabling table for the calls commands. A CallsState of two flags, a call being timed
 * and the day having calls, maps to which command names are on, with names looked up by command
 * index from callsCommandNames.
 */
#include "calls/CallsCommands.h"

#include <gtest/gtest.h>
#include <set>

using qb::CallsCommand;

namespace {

std::set<QString> enabledNames(const qb::CallsState &state)
{
    const qb::CallsEnabling on = qb::enabling(state);
    const QStringList names = qb::callsCommandNames();
    std::set<QString> result;
    // Index i of the enabling array is read as names.value(i), so both must share the command
    // order.
    for (size_t i = 0; i < on.size(); ++i)
        if (on[i])
            result.insert(names.value(int(i)));
    return result;
}

std::set<QString> names(std::initializer_list<const char *> list)
{
    std::set<QString> result;
    for (const char *name : list)
        result.insert(QString::fromLatin1(name));
    return result;
}

const std::set<QString> AlwaysOn =
    names({"Dial", "Incoming", "Today", "PreviousYear", "PreviousMonth", "NextMonth", "NextYear"});
const std::set<QString> CallCommands = names({"Save", "Clear"});
const std::set<QString> RecordCommands = names({"Delete", "Statistics", "StatisticsByAbonent", "StatisticsByNumber"});

std::set<QString> unite(std::set<QString> a, const std::set<QString> &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

TEST(CallsEnabling, SaveAndClearFollowTheCallAndTheLogCommandsTheDaysCalls)
{
    struct Case {
        const char *what;
        qb::CallsState state;
        std::set<QString> expected;
    };
    // The first flag turns on Save and Clear, the second turns on the record commands, and the
    // seven navigation and dial commands stay on in all four states.
    const Case cases[] = {
        {"idle on an empty day", {false, false}, AlwaysOn},
        {"a call being timed on an empty day", {true, false}, unite(AlwaysOn, CallCommands)},
        {"idle on a day with calls", {false, true}, unite(AlwaysOn, RecordCommands)},
        {"a call being timed on a day with calls", {true, true}, unite(unite(AlwaysOn, CallCommands), RecordCommands)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(enabledNames(c.state), c.expected);
    }
}

TEST(CallsEnabling, EveryCommandHasOneName)
{
    QStringList list = qb::callsCommandNames();
    ASSERT_EQ(list.size(), int(CallsCommand::Count));
    EXPECT_EQ(list.value(int(CallsCommand::Dial)), QStringLiteral("Dial"));
    EXPECT_EQ(list.value(int(CallsCommand::StatisticsByNumber)), QStringLiteral("StatisticsByNumber"));
    EXPECT_EQ(list.value(int(CallsCommand::NextYear)), QStringLiteral("NextYear"));
    // A return of 0 from removeDuplicates shows every name is distinct.
    EXPECT_EQ(list.removeDuplicates(), 0);
}
