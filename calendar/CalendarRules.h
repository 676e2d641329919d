#pragma once

#include "data/DataStore.h"

#include <QDate>
#include <QObject>
#include <optional>

namespace qb {

// The rule of the to-do and schedule tables: a posted record takes the day the calendar shows,
// unless the date guard is raised (an operation that assigns DATE itself: move, recurrence,
// meeting, import) or no calendar has said which day it shows.
class CalendarRules : public QObject {
    Q_OBJECT

public:
    // Adds the rules to the store; they live as long as it does. Adding them twice gives the
    // same rules.
    static CalendarRules &addTo(DataStore &store);
    static CalendarRules *of(const DataStore &store);

    void setSelectedDay(std::optional<QDate> day) { m_selectedDay = day; }
    std::optional<QDate> selectedDay() const { return m_selectedDay; }
    bool isGuardRaised() const { return m_guardDepth > 0; }

    // Raised for its lifetime; guards may nest.
    class DateGuard {
    public:
        explicit DateGuard(CalendarRules &rules) : m_rules(rules) { ++m_rules.m_guardDepth; }
        ~DateGuard() { --m_rules.m_guardDepth; }
        DateGuard(const DateGuard &) = delete;
        DateGuard &operator=(const DateGuard &) = delete;

    private:
        CalendarRules &m_rules;
    };

private:
    explicit CalendarRules(DataStore &store);
    void applyDate(Table &target) const;

    std::optional<QDate> m_selectedDay;
    int m_guardDepth = 0;
};

} // namespace qb
