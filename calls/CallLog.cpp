/*
 * Writes call records to the log and removes them, and builds the texts the log uses: a call's
 * TYPE, the field a statistics list filters on, and that filter.
 */
#include "calls/CallLog.h"

#include "calls/CallTimes.h"

namespace qb {

QString callType(bool incoming)
{
    return incoming ? QStringLiteral("Incoming") : QStringLiteral("Outcoming");
}

void logCall(Table &calls, const LoggedCall &call)
{
    calls.post();
    calls.append();
    try {
        calls.setValue(u"DATE", call.when.date());
        calls.setValue(u"TIME", call.when.time());
        calls.setValue(u"AB", call.abonent);
        calls.setValue(u"NUMBER", call.number);
        // lengthOf clamps the count into 0..23:59:59, so a negative or overlong count still fits
        // LENGTH.
        calls.setValue(u"LENGTH", lengthOf(call.seconds));
        calls.setValue(u"TYPE", callType(call.incoming));
        calls.post();
    } catch (...) {
        // Never half a call in the log.
        calls.cancel();
        throw;
    }
}

void removeCalls(Table &calls, const QList<Bookmark> &records)
{
    calls.post();
    for (const Bookmark &record : records) {
        // A null bookmark is skipped without looking it up.
        if (!record.isNull() && calls.gotoBookmark(record))
            calls.remove();
    }
}

QString fieldName(CallField field)
{
    // Any field other than Abonent maps to NUMBER.
    return field == CallField::Abonent ? QStringLiteral("AB") : QStringLiteral("NUMBER");
}

QString statisticsFilter(CallField field, const QString &value)
{
    QString quoted = value;
    // Example: Abonent with O'Neil gives AB='O''Neil'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return fieldName(field) + QStringLiteral("='") + quoted + QLatin1Char('\'');
}

} // namespace qb
