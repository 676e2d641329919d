/*
 * Names the calls window's commands and works out which are enabled from whether a call is being
 * timed and whether the day has records.
 */
#include "calls/CallsCommands.h"

namespace qb {

QStringList callsCommandNames()
{
    static const char *const names[] = {"Dial",         "Incoming",          "Save",
                                        "Clear",        "Delete",            "Statistics",
                                        "StatisticsByAbonent", "StatisticsByNumber", "Today",
                                        "PreviousYear", "PreviousMonth",     "NextMonth",
                                        "NextYear"};
    // The names must follow the enum's order. The assertion catches only a wrong count at compile
    // time, not a wrong order.
    static_assert(std::size(names) == size_t(CallsCommand::Count));
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    return list;
}

CallsEnabling enabling(const CallsState &state)
{
    CallsEnabling on{};
    on.fill(true);
    for (CallsCommand c : {CallsCommand::Save, CallsCommand::Clear})
        on[size_t(c)] = state.timing;
    for (CallsCommand c : {CallsCommand::Delete, CallsCommand::Statistics, CallsCommand::StatisticsByAbonent,
                           CallsCommand::StatisticsByNumber})
        on[size_t(c)] = state.records;
    return on;
}

} // namespace qb
