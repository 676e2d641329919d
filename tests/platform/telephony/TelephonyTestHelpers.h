#pragma once

#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace teltest {

// Both sides of a private bus: the fake ModemManager serves on one connection, the code under
// test talks on another, as it would to the real one over the system bus.
inline bool havePrivateBus()
{
    return qbtest::usePrivateSessionBus() && QDBusConnection::sessionBus().isConnected();
}

inline QDBusConnection fakeSide()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("qbtest-telephony-fake"));
}

inline QDBusConnection serviceSide()
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("qbtest-telephony-service"));
}

// Waits for the first emission of a spied signal (or returns at once when there is one).
inline bool gotSignal(QSignalSpy &spy, int timeoutMs = 15000)
{
    return spy.count() > 0 || spy.wait(timeoutMs);
}

// The signals of a line service, spied together.
struct LineSpies {
    template <typename Line>
    explicit LineSpies(Line *line)
        : connected(line, &Line::callConnected), disconnected(line, &Line::callDisconnected),
          failed(line, &Line::dialFailed)
    {
    }

    int total() const { return int(connected.count() + disconnected.count() + failed.count()); }
    QString failure() const { return failed.isEmpty() ? QString() : failed.constFirst().constFirst().toString(); }

    QSignalSpy connected;
    QSignalSpy disconnected;
    QSignalSpy failed;
};

} // namespace teltest
