#include "platform/clock/TimedatedClock.h"
#include "support/FakeTimedated.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using qb::TimedatedClock;
using qbtest::FakeTimedated;

namespace {

const QString kNtpEnabled = u"org.freedesktop.timedate1.AutomaticTimeSyncEnabled"_s;

// The fake timedated serves on one connection of a private bus, the clock talks on another, as it
// would to the real one over the system bus. The direct setting is recorded, never done.
class TimedatedClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qbtest::usePrivateSessionBus() || !QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "needs dbus-daemon";
        client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"qbtest-clock-client"_s);
        ASSERT_TRUE(client->isConnected());
    }

    bool startFake()
    {
        return fake.start(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"qbtest-clock-fake"_s));
    }

    TimedatedClock clock(const QString &directRefusal = u"You have no permission to set the clock"_s)
    {
        return TimedatedClock(*client, [this, directRefusal](const QDateTime &moment) {
            direct << moment;
            return directRefusal;
        });
    }

    // Sets the clock and waits for the answer; the refusal, empty when it was set.
    QString set(TimedatedClock &c, bool utc, QDate date, QTime time)
    {
        std::optional<QString> result;
        const auto done = [&](const QString &refusal) { result = refusal; };
        if (utc)
            c.setUtc(date, time, done);
        else
            c.setLocal(date, time, done);
        EXPECT_TRUE(qbtest::waitUntil([&] { return result.has_value(); }));
        return result.value_or(u"(no answer)"_s);
    }

    std::optional<QDBusConnection> client;
    FakeTimedated fake;
    QList<QDateTime> direct;
};

TEST_F(TimedatedClockTest, SetTimeGetsAbsoluteMicrosecondsAndMayAskTheUser)
{
    ASSERT_TRUE(startFake());
    TimedatedClock c = clock();
    const QDate date(2026, 12, 13);
    EXPECT_EQ(set(c, true, date, QTime(1, 0, 0)), QString());
    EXPECT_EQ(set(c, false, date, QTime(4, 0, 0)), QString());

    const auto calls = fake.calls();
    ASSERT_EQ(calls.size(), 2);
    const QDateTime utc(date, QTime(1, 0), Qt::UTC);
    EXPECT_EQ(calls[0].usec, utc.toMSecsSinceEpoch() * 1000);
    EXPECT_EQ(calls[1].usec, QDateTime(date, QTime(4, 0), QTimeZone::systemTimeZone()).toMSecsSinceEpoch() * 1000);
    for (const auto &call : calls) {
        EXPECT_EQ(call.signature, u"xbb"_s);
        EXPECT_FALSE(call.relative);
        EXPECT_TRUE(call.interactive);
        EXPECT_TRUE(call.interactionAllowed);
    }
    EXPECT_TRUE(direct.isEmpty());
}

// timedated's refusals, and whether the clock is then set directly (with CAP_SYS_TIME).
TEST_F(TimedatedClockTest, RefusalsSayWhy)
{
    struct Case {
        const char *name;
        QString errorName;
        QString directRefusal;   // what the direct setting says
        QString expectedPart;    // of the refusal; empty: the clock was set
        int directCalls;
    };
    const QList<Case> cases{
        // NTP would pull a clock set by hand back, so it is not tried behind timedated's back.
        {"ntp on", kNtpEnabled, QString(), u"Automatic time synchronization is enabled"_s, 0},
        {"polkit says no, no capability", u"org.freedesktop.DBus.Error.AccessDenied"_s,
         u"no capability"_s, u"You are not allowed to set the clock (Permission denied)"_s, 1},
        {"polkit not authorized", u"org.freedesktop.PolicyKit1.Error.NotAuthorized"_s, u"no capability"_s,
         u"You are not allowed to set the clock"_s, 1},
        {"polkit says no, capability held", u"org.freedesktop.DBus.Error.AccessDenied"_s, QString(), QString(), 1},
        {"other failure", u"org.freedesktop.DBus.Error.Failed"_s, u"no capability"_s,
         u"The time service refused to set the clock: Permission denied"_s, 1},
    };
    ASSERT_TRUE(startFake());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        direct.clear();
        fake.refuse(c.errorName, u"Permission denied"_s);
        TimedatedClock clk = clock(c.directRefusal);
        const QString refusal = set(clk, true, QDate(2026, 12, 13), QTime(1, 2, 3));
        if (c.expectedPart.isEmpty()) {
            EXPECT_EQ(refusal, QString());
        } else {
            EXPECT_TRUE(refusal.contains(c.expectedPart)) << refusal.toStdString();
        }
        ASSERT_EQ(direct.size(), c.directCalls);
        if (c.directCalls) {
            EXPECT_EQ(direct[0], QDateTime(QDate(2026, 12, 13), QTime(1, 2, 3), Qt::UTC));
        }
    }
}

TEST_F(TimedatedClockTest, NoTimedatedFallsBackToTheDirectSetting)
{
    // Nobody serves timedated on this bus.
    TimedatedClock refused = clock(u"You have no permission to set the clock"_s);
    const QString refusal = set(refused, false, QDate(2026, 6, 1), QTime(12, 0));
    EXPECT_TRUE(refusal.contains(u"no permission"_s)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(u"systemd-timedated"_s)) << refusal.toStdString();
    ASSERT_EQ(direct.size(), 1);

    direct.clear();
    TimedatedClock allowed = clock(QString());
    EXPECT_EQ(set(allowed, false, QDate(2026, 6, 1), QTime(12, 0)), QString());
    ASSERT_EQ(direct.size(), 1);
    EXPECT_EQ(direct[0], QDateTime(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::systemTimeZone()));
}

} // namespace
