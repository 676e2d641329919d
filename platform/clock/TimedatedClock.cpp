/*
 * Sets the machine clock with an asynchronous SetTime call to systemd-timedated over D-Bus. When
 * that call fails for any reason other than automatic synchronization being on, it falls back to
 * the injected DirectSetter. describeRefusal turns the D-Bus error into text for the user. Reading
 * the clock uses Qt's current time and the system zone.
 */
#include "platform/clock/TimedatedClock.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

const QString kService = u"org.freedesktop.timedate1"_s;
const QString kPath = u"/org/freedesktop/timedate1"_s;
const QString kInterface = u"org.freedesktop.timedate1"_s;
const QString kNtpEnabled = u"org.freedesktop.timedate1.AutomaticTimeSyncEnabled"_s;

// Asks the kernel for the capabilities of the calling process, where pid 0 means the process
// itself, using the version-3 layout of two 32-bit words. CAP_TO_INDEX and CAP_TO_MASK pick the
// word and the bit of CAP_SYS_TIME in the effective set. A failing capget counts as not holding
// it.
bool holdsSysTime()
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_TO_INDEX(CAP_SYS_TIME)].effective & CAP_TO_MASK(CAP_SYS_TIME)) != 0;
}

// Errors that say timedated is not there to ask, rather than that it said no.
bool isAbsent(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

TimedatedClock::TimedatedClock(const QDBusConnection &bus, DirectSetter direct)
    : m_bus(bus), m_direct(std::move(direct))
{
}

QDateTime TimedatedClock::localNow() const
{
    return QDateTime::currentDateTime();
}

QTimeZone TimedatedClock::localZone() const
{
    return QTimeZone::systemTimeZone();
}

QString TimedatedClock::setWithClockSettime(const QDateTime &moment)
{
    if (!holdsSysTime())
        return u"You have no permission to set the clock"_s;
    // Splits milliseconds into seconds and nanoseconds. Division truncates toward zero, so a time
    // before the epoch leaves a negative remainder that is carried over: -1500 ms gives -1 s and
    // -500000000 ns, which becomes -2 s and 500000000 ns.
    const qint64 ms = moment.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = time_t(ms / 1000);
    ts.tv_nsec = long(ms % 1000) * 1'000'000;
    if (ts.tv_nsec < 0) {
        ts.tv_sec -= 1;
        ts.tv_nsec += 1'000'000'000;
    }
    if (clock_settime(CLOCK_REALTIME, &ts) != 0)
        return u"The clock could not be set: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

// The checks run from most to least specific: the NTP error name first, then polkit and access
// denials, then errors that mean the service could not be reached, and last any other error with
// its message.
QString TimedatedClock::describeRefusal(const QDBusError &error)
{
    if (error.name() == kNtpEnabled)
        return u"Automatic time synchronization is enabled"_s;
    if (error.type() == QDBusError::AccessDenied || error.name().startsWith(u"org.freedesktop.PolicyKit1.Error."_s)
        || error.name() == u"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"_s)
        return u"You are not allowed to set the clock (%1)"_s.arg(error.message());
    if (isAbsent(error))
        return u"You have no permission to set the clock, and the time service (systemd-timedated) "
               u"is not available"_s;
    return u"The time service refused to set the clock: %1"_s.arg(error.message());
}

void TimedatedClock::setTo(const QDateTime &moment, Done done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"SetTime"_s);
    // SetTime takes microseconds since the epoch, so milliseconds are multiplied by 1000. false
    // asks for an absolute time, and true lets polkit prompt the user.
    call.setArguments({QVariant::fromValue(qint64(moment.toMSecsSinceEpoch()) * 1000), false, true});
    call.setInteractiveAuthorizationAllowed(true);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kReplyTimeoutMs));
    // The watcher is also the connection's context and deletes itself later. The handler captures
    // copies of the moment, the callback and the fallback, but not this.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [moment, done = std::move(done), direct = m_direct](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusPendingReply<> reply = *w;
                         if (!reply.isError())
                             return done(QString());
                         const QDBusError error = reply.error();
                         // With NTP on, a clock set by hand is pulled back: no way round that.
                         if (error.name() == kNtpEnabled || !direct)
                             return done(describeRefusal(error));
                         const QString directRefusal = direct(moment);
                         if (directRefusal.isEmpty())
                             return done(QString());
                         // When the fallback also fails, the user is shown timedated's refusal,
                         // not the fallback's own reason.
                         done(describeRefusal(error));
                     });
}

} // namespace qb
