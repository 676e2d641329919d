#pragma once

#include "data/DataStore.h"

#include <QDate>
#include <QObject>
#include <functional>
#include <optional>

namespace qb {

// The rule of the to-do and schedule tables: a posted record takes the day the calendar window
// answers; nothing while no window answers or its date guard is raised.
class CalendarRules : public QObject {
    Q_OBJECT

public:
    using DateAnswer = std::function<std::optional<QDate>()>;

    // Adds the rules to the store; they live as long as it does.
    static CalendarRules &addTo(DataStore &store);
    static CalendarRules *of(const DataStore &store);

    void setDateAnswer(DateAnswer answer) { m_dateAnswer = std::move(answer); }

private:
    explicit CalendarRules(DataStore &store);
    void applyDate(Table &target) const;

    DateAnswer m_dateAnswer;
};

} // namespace qb
