#include "calendar/CalendarRules.h"

namespace qb {

CalendarRules::CalendarRules(DataStore &store) : QObject(&store)
{
    setObjectName(QStringLiteral("CalendarRules"));
}

CalendarRules &CalendarRules::addTo(DataStore &store)
{
    if (CalendarRules *existing = of(store))
        return *existing;
    auto *rules = new CalendarRules(store);
    for (DataStore::TableId id : {DataStore::ToDo, DataStore::Schedule}) {
        store.addRule(id, [rules](Table &source, Table &target) {
            connect(&source, &Table::beforePost, rules, [rules, &target] { rules->applyDate(target); });
        });
    }
    return *rules;
}

CalendarRules *CalendarRules::of(const DataStore &store)
{
    return store.findChild<CalendarRules *>(QString(), Qt::FindDirectChildrenOnly);
}

// Only a record being edited or inserted changes: a rule raised by another data set never drags
// the table out of browse state.
void CalendarRules::applyDate(Table &target) const
{
    if (!m_selectedDay || isGuardRaised() || !target.isEditing())
        return;
    target.setValue(QStringView(u"DATE"), *m_selectedDay);
}

} // namespace qb
