#include "calendar/Recurrence.h"

#include "calendar/CalendarRules.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <vector>

namespace qb {

namespace {

int requireField(const Table &table, QStringView name)
{
    const int field = table.fieldIndex(name);
    if (field < 0)
        throw DbError(QStringLiteral("Field %1 not found").arg(name));
    return field;
}

// A post the table refuses leaves nothing half made behind: the record is dropped, so it is not
// posted later by some other move with a day it was never meant to have.
void postOrCancel(Table &table)
{
    try {
        table.post();
    } catch (...) {
        table.cancel();
        throw;
    }
}

struct CopiedField {
    int field;
    QVariant value;
};

} // namespace

int generateSeries(Table &table, QDate startDay, const SeriesRequest &request, CalendarRules &rules)
{
    if (!startDay.isValid() || !request.lastDay.isValid())
        throw DbError(QStringLiteral("Invalid date"));
    const int dateField = requireField(table, u"DATE");
    const int repField = requireField(table, u"REP");
    const int repIdField = requireField(table, u"REPID");
    const int idField = requireField(table, u"ID");

    // A record still being typed gets its day from the usual rule before it becomes the source.
    table.post();
    if (table.isEmpty())
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (table.value(repField).toBool())
        throw DbError(QStringLiteral("The event already recurs"));

    const QVariant sourceId = table.value(idField);
    std::vector<CopiedField> copied;
    // The schedule has TIME and NOTIFY, the to-do list does not: the table's fields decide.
    for (QStringView name : {u"TIME", u"SUBJECT", u"NOTES", u"NOTIFY", u"PRIORITY"}) {
        const int field = table.fieldIndex(name);
        if (field >= 0)
            copied.push_back({field, table.value(field)});
    }
    const int interval = std::clamp(request.interval, MinSeriesInterval, MaxSeriesInterval);
    const Bookmark source = table.bookmark();

    CalendarRules::DateGuard guard(rules);
    table.edit();
    table.setValue(repField, true);
    table.setValue(repIdField, sourceId);
    postOrCancel(table);

    int copies = 0;
    for (QDate day = startDay.addDays(interval); day <= request.lastDay; day = day.addDays(interval)) {
        table.append();
        try {
            table.setValue(dateField, day);
            for (const CopiedField &c : copied)
                table.setValue(c.field, c.value);
            table.setValue(repField, true);
            table.setValue(repIdField, sourceId);
        } catch (...) {
            table.cancel();
            throw;
        }
        postOrCancel(table);
        ++copies;
    }
    table.gotoBookmark(source);
    return copies;
}

int deleteSeries(Table &table, const QVariant &repId)
{
    const int repIdField = requireField(table, u"REPID");
    bool numeric = false;
    const int id = repId.toInt(&numeric);
    // An event without a series id belongs to no series; matching empty ids would sweep away
    // every ordinary event.
    if (repId.isNull() || !numeric)
        return 0;

    table.post();
    const Bookmark current = table.bookmark();
    const int currentRow = table.recNo();
    const bool wasFiltered = table.filtered();
    int deleted = 0;

    table.setFiltered(false);
    try {
        std::vector<Bookmark> members;
        for (int row = 0, count = table.recordCount(); row < count; ++row) {
            const QVariant value = table.valueAt(row, repIdField);
            if (!value.isNull() && value.toInt() == id)
                members.push_back(table.bookmarkAt(row));
        }
        for (const Bookmark &member : members) {
            if (table.gotoBookmark(member)) {
                table.remove();
                ++deleted;
            }
        }
        table.post();
    } catch (...) {
        table.setFiltered(wasFiltered);
        throw;
    }
    table.setFiltered(wasFiltered);

    // The record the user was on stays current when it survived, else its neighbour does.
    if (!table.gotoBookmark(current) && currentRow >= 0 && !table.isEmpty())
        table.moveTo(std::min(currentRow, table.recordCount() - 1));
    return deleted;
}

} // namespace qb
