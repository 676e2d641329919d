/*
 * Both setters build a QDateTime, in UTC or in the clock's own zone, and pass it to setTo.
 * createSystemClock wires a timedated clock to the system bus.
 */
#include "platform/clock/SystemClock.h"

#include "platform/clock/TimedatedClock.h"

#include <QDBusConnection>

namespace qb {

void SystemClock::setUtc(QDate date, QTime time, Done done)
{
    setTo(QDateTime(date, time, Qt::UTC), std::move(done));
}

void SystemClock::setLocal(QDate date, QTime time, Done done)
{
    setTo(QDateTime(date, time, localZone()), std::move(done));
}

std::unique_ptr<SystemClock> createSystemClock()
{
    return std::make_unique<TimedatedClock>(QDBusConnection::systemBus());
}

} // namespace qb
