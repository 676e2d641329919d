#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <functional>
#include <memory>

namespace qb {

// The computer's clock, read and set. Setting may have to ask the user (polkit) and so finishes
// later: `done` is called from the event loop with an empty text when the clock was set, or
// with the reason it was not.
class SystemClock {
public:
    using Done = std::function<void(const QString &refusal)>;

    virtual ~SystemClock() = default;

    // The clock's time in its local zone.
    virtual QDateTime localNow() const = 0;
    virtual QTimeZone localZone() const = 0;

    // Sets the clock to `date` and `time` read as UTC.
    void setUtc(QDate date, QTime time, Done done);
    // Sets the clock to `date` and `time` read in the local zone.
    void setLocal(QDate date, QTime time, Done done);

protected:
    virtual void setTo(const QDateTime &moment, Done done) = 0;
};

// The machine's own clock: systemd-timedated on the system bus, or clock_settime when
// timedated is not there or refuses and the process holds CAP_SYS_TIME.
std::unique_ptr<SystemClock> createSystemClock();

} // namespace qb
