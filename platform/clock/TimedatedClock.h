#pragma once

#include "platform/clock/SystemClock.h"

#include <QDBusConnection>
#include <QDBusError>

namespace qb {

// Sets the clock through systemd-timedated's SetTime (microseconds since the epoch, absolute,
// interactive so polkit may ask the user). When timedated is missing or says no for lack of
// rights, the clock is set with clock_settime if the process may (CAP_SYS_TIME); timedated's
// refusal because automatic synchronization is on is final, since NTP would undo the change.
class TimedatedClock : public SystemClock {
public:
    // Sets the clock directly; returns an empty text or why it could not.
    using DirectSetter = std::function<QString(const QDateTime &moment)>;

    explicit TimedatedClock(const QDBusConnection &bus, DirectSetter direct = setWithClockSettime);

    QDateTime localNow() const override;
    QTimeZone localZone() const override;

    // How long timedated (and the user answering polkit) may take.
    static constexpr int kReplyTimeoutMs = 5 * 60 * 1000;

    // clock_settime(CLOCK_REALTIME) when the process holds CAP_SYS_TIME; the reason otherwise.
    static QString setWithClockSettime(const QDateTime &moment);
    // What a refusal of timedated means to the user.
    static QString describeRefusal(const QDBusError &error);

protected:
    void setTo(const QDateTime &moment, Done done) override;

private:
    QDBusConnection m_bus;
    DirectSetter m_direct;
};

} // namespace qb
