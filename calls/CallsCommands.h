#pragma once

#include <QStringList>
#include <array>

namespace qb {

// Every command of the calls window.
enum class CallsCommand {
    Dial,
    Incoming,
    Save,
    Clear,
    Delete,
    Statistics,             // the drop-down button and the main menu's sub-menu
    StatisticsByAbonent,
    StatisticsByNumber,
    Today,
    PreviousYear,
    PreviousMonth,
    NextMonth,
    NextYear,
    Count
};

QStringList callsCommandNames();

// What the enabling follows: a call being timed, and records on the selected day.
struct CallsState {
    bool timing = false;
    bool records = false;

    friend bool operator==(const CallsState &, const CallsState &) = default;
};

using CallsEnabling = std::array<bool, size_t(CallsCommand::Count)>;

// Every command's enabled state: Save and Clear while a call is timed; Delete and the statistics
// while the day has records (so there is always a call to take the abonent or number from);
// the rest always.
CallsEnabling enabling(const CallsState &state);

} // namespace qb
