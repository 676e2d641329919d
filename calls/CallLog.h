#pragma once

#include "platform/db/Table.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace qb {

// A call as the log keeps it.
struct LoggedCall {
    QDateTime when;           // when it was saved, not when it began
    QString abonent;
    QString number;           // as typed, without the prefixes the line dialled
    int seconds = 0;
    bool incoming = false;
};

// The TYPE the log gives a call: "Incoming" or "Outcoming".
QString callType(bool incoming);

// Appends the call to the log table and posts it. A record still being edited is posted first.
// Either the whole call is stored or nothing is: a failing post is cancelled and raises DbError.
void logCall(Table &calls, const LoggedCall &call);

// Deletes the records, skipping those already gone; a record being edited is posted first.
void removeCalls(Table &calls, const QList<Bookmark> &records);

// The fields the statistics list calls by.
enum class CallField { Abonent, Number };
QString fieldName(CallField field);

// The filter that passes every call whose field holds exactly `value`, on any day. The value is
// quoted as the filter reads it back (a quote doubled), so no text can change the filter itself.
QString statisticsFilter(CallField field, const QString &value);

} // namespace qb
