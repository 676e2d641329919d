#pragma once

#include "bench/datagen/Random.h"
#include "bench/datagen/TableKind.h"

#include <QDate>
#include <QVariantList>

namespace qb::bench {

// Days the dated records (events, tasks, calls, birthdays aside) fall on: thirty years, so that a
// million schedule events give about ninety a day. Weekdays get twice the events of weekends.
struct DateSpan {
    QDate first;
    int days = 0;
    QDate last() const { return first.addDays(days - 1); }
};
DateSpan eventDates();

// Contacts and notes are spread over folders 0..FolderCount-1, the first ones fuller.
inline constexpr int FolderCount = 20;

// Makes the records of one table, one after the other; the same seed gives the same records.
class RecordGenerator {
public:
    RecordGenerator(TableKind kind, quint64 seed);

    TableKind kind() const { return m_kind; }
    const TableSchema &schema() const { return m_schema; }
    // Values in field order; the ID stays empty (the table assigns it).
    QVariantList next();

private:
    QVariantList contact();
    QVariantList note();
    QVariantList toDo();
    QVariantList scheduleEvent();
    QVariantList call();
    QVariantList message();

    int folder();
    QDate eventDate();
    int priority();
    QVariant repeatId(bool repeated);
    QVariant maybeNote(double probability, int minBytes, int maxBytes);
    void cutToSize(QVariantList &record) const;

    TableKind m_kind;
    TableSchema m_schema;
    Random m_rng;
    int m_nextSeries = 1;
};

} // namespace qb::bench
