/*
 * Tests the clock synchronization routine against a fake time server on the loopback address. Each
 * run gets a fake clock and a hang-up callback that counts its calls, then waits for the
 * completion callback. The test then checks the recorded message boxes, the settings the clock
 * received and the hang-up count. The cases cover taking only the server's time of day while
 * keeping the local date, requests that fail, clock settings that are refused, and cancelling
 * while the server is silent.
 */
#include "tools/sync/SynchronizeClock.h"

#include "platform/system/MessageBoxRecorder.h"
#include "support/FakeSystemClock.h"
#include "support/FakeTimeServer.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qbtest::FakeSystemClock;
using qbtest::FakeTimeServer;

namespace {

// Counts the seconds from 1 January 1900 00:00 UTC to `utc`, which is the count the fake server is
// given; for example, 2 January 1900 01:00 UTC gives 86400 + 3600 = 90000.
quint32 secondsSince1900(const QDateTime &utc)
{
    return quint32(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).secsTo(utc));
}

// A synchronization against an in-test time server, with a clock and a hang-up of the test's own.
class SynchronizeClockTest : public ::testing::Test {
protected:
    // Every case asks the server for its port, so it must be listening first; if it is not, this
    // fatal assertion stops the test.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
    }

    // Runs one synchronization to its end.
    void run(const std::shared_ptr<FakeSystemClock> &clock, quint16 port, const QString &host = u"127.0.0.1"_s)
    {
        bool done = false;
        // The lambda given before the clock bundle is the completion callback. The final braces
        // pair the fake clock with a hang-up callback that counts into `hangUps`.
        qb::SynchronizeClock(host, port, 1, u"Synchronizer"_s, nullptr, [&] { done = true; }, {clock, [this] { ++hangUps; }});
        // A fatal assertion in a helper returns only from `run`, not from the calling test, so the
        // test's own checks still run after a run that never ends.
        ASSERT_TRUE(qbtest::waitUntil([&] { return done; }, 30000));
    }

    FakeTimeServer server;
    // Message boxes are recorded instead of shown, so the cases can read their text, caption, icon
    // and buttons; the record persists until it is cleared.
    qb::ScopedMessageBoxRecorder boxes;
    // Each finished, failed or cancelled run is expected to hang up exactly once.
    int hangUps = 0;
};

// A fixed offset `hours` east of UTC; for example, -5 gives -18000 seconds, which is west of UTC.
QTimeZone hoursAhead(int hours)
{
    return QTimeZone(hours * 3600);
}

// Only the server's time of day is taken, in whole seconds; the date is the computer's local one,
// also where the local and UTC dates differ.
TEST_F(SynchronizeClockTest, TimeOfDayFromTheServerDateFromTheComputer)
{
    struct Case {
        const char *name;
        QTimeZone zone;
        QDateTime computer;    // the clock before, local
        quint32 server;
        QDateTime first;       // set as UTC
        QDateTime second;      // then set as local time
    };
    const QDate dec13(2026, 12, 13);
    // In the first case the server says 90000 seconds, which is one day and one hour. Only its
    // time of day, 01:00:00, is used, with the computer's date of 13 December, and the computer's
    // 500 ms are dropped. In the east case the local date is 14 December, so the UTC setting reads
    // 14 December 22:31:07, while the local setting reads 01:31:07.
    const QList<Case> cases{
        {"one day and one hour since 1900", hoursAhead(0), QDateTime(dec13, QTime(15, 20, 10, 500), hoursAhead(0)),
         86400 + 3600, QDateTime(dec13, QTime(1, 0), Qt::UTC), QDateTime(dec13, QTime(1, 0), hoursAhead(0))},
        {"wrong date kept", hoursAhead(0), QDateTime(QDate(2001, 5, 5), QTime(8, 0), hoursAhead(0)),
         secondsSince1900(QDateTime(dec13, QTime(11, 45, 30), Qt::UTC)),
         QDateTime(QDate(2001, 5, 5), QTime(11, 45, 30), Qt::UTC),
         QDateTime(QDate(2001, 5, 5), QTime(11, 45, 30), hoursAhead(0))},
        // Local 14 December 01:30 at UTC+3 is 13 December 22:30 UTC.
        {"east, local date ahead of UTC", hoursAhead(3), QDateTime(QDate(2026, 12, 14), QTime(1, 30), hoursAhead(3)),
         secondsSince1900(QDateTime(dec13, QTime(22, 31, 7), Qt::UTC)),
         QDateTime(QDate(2026, 12, 14), QTime(22, 31, 7), Qt::UTC),
         QDateTime(QDate(2026, 12, 14), QTime(1, 31, 7), hoursAhead(3))},
        // Local 13 December 21:00 at UTC-5 is 14 December 02:00 UTC.
        {"west, local date behind UTC", hoursAhead(-5), QDateTime(dec13, QTime(21, 0), hoursAhead(-5)),
         secondsSince1900(QDateTime(QDate(2026, 12, 14), QTime(2, 0, 5), Qt::UTC)),
         QDateTime(dec13, QTime(2, 0, 5), Qt::UTC), QDateTime(dec13, QTime(21, 0, 5), hoursAhead(-5))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh clock for each case, so settings recorded by earlier cases are not counted.
        auto clock = std::make_shared<FakeSystemClock>(c.computer, c.zone);
        server.setSeconds(c.server);
        hangUps = 0;
        run(clock, server.port());
        // The last box's text is printed only when a box exists, because `last()` on an empty
        // record cannot be read.
        EXPECT_TRUE(boxes.isEmpty()) << (boxes.isEmpty() ? "" : boxes.last().text.toStdString());
        ASSERT_EQ(clock->settings().size(), 2);
        EXPECT_TRUE(clock->settings()[0].asUtc);
        EXPECT_EQ(clock->settings()[0].moment, c.first);
        EXPECT_EQ(clock->settings()[0].moment.timeSpec(), Qt::UTC);
        EXPECT_FALSE(clock->settings()[1].asUtc);
        EXPECT_EQ(clock->settings()[1].moment, c.second);
        EXPECT_EQ(clock->settings()[1].moment.date(), c.computer.date());
        // Whole seconds only, so the milliseconds of the clock after setting are zero.
        EXPECT_EQ(clock->localNow().time().msec(), 0);
        EXPECT_EQ(hangUps, 1);
    }
}

// Every failure of the request: one message, the clock untouched, the line hung up.
TEST_F(SynchronizeClockTest, FailedRequestIsOneMessage)
{
    // The probe listens on port 0 so the system picks a free port. Leaving the block closes the
    // port, so a later connection there is expected to be refused.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    FakeTimeServer shortServer;
    ASSERT_TRUE(shortServer.listen());
    // A fixed answer from a second server, for the case the list names a short answer.
    shortServer.setAnswer(QByteArray::fromHex("0102"));
    struct Case {
        const char *name;
        QString host;
        quint16 port;
    };
    // Names under `.invalid` are reserved and never resolve, and an empty host or port 0 cannot be
    // connected to. Each of these cases must end in the same single message.
    const QList<Case> cases{
        {"refused", u"127.0.0.1"_s, closedPort},
        {"unknown host", u"no-such-host.invalid"_s, 37},
        {"no host", QString(), 37},
        {"short answer", u"127.0.0.1"_s, shortServer.port()},
        {"port 0", u"127.0.0.1"_s, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = std::make_shared<FakeSystemClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC));
        // The box record and the hang-up count are reset because they carry over between loop
        // rounds.
        boxes.clear();
        hangUps = 0;
        run(clock, c.port, c.host);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, u"Synchronization error"_s);
        EXPECT_EQ(boxes.last().caption, u"Synchronizer"_s);
        EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.last().buttons, QMessageBox::Ok);
        EXPECT_TRUE(clock->settings().isEmpty());
        EXPECT_EQ(hangUps, 1);
    }
}

// A refused setting is told with its reason rather than passed over; a refused first setting
// stops there.
TEST_F(SynchronizeClockTest, RefusedSettingIsToldWithItsReason)
{
    server.setSeconds(86400 + 3600);
    // The refused attempt is recorded too. With 0 accepted, the first setting is refused and
    // nothing follows, giving one setting. With 1 accepted, the UTC setting passes and the local
    // one is refused, giving two.
    for (int accepted : {0, 1}) {
        SCOPED_TRACE(accepted);
        auto clock = std::make_shared<FakeSystemClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC));
        clock->refuseAfter(accepted, u"Automatic time synchronization is enabled"_s);
        boxes.clear();
        hangUps = 0;
        run(clock, server.port());
        ASSERT_EQ(boxes.count(), 1);
        // The reason follows the title after one blank line.
        EXPECT_EQ(boxes.last().text, u"Synchronization error\n\nAutomatic time synchronization is enabled"_s);
        EXPECT_EQ(clock->settings().size(), accepted + 1);
        EXPECT_EQ(hangUps, 1);
    }
}

// A silent server accepts the connection but never answers, so the run is still waiting when
// `cancel` is called.
TEST_F(SynchronizeClockTest, CancelWhileWaitingEndsQuietly)
{
    server.setMode(FakeTimeServer::Mode::Silent);
    auto clock = std::make_shared<FakeSystemClock>(QDateTime(QDate(2026, 12, 13), QTime(9, 0), Qt::UTC));
    bool done = false;
    QPointer<qb::ClockSynchronization> sync =
        qb::SynchronizeClock(u"127.0.0.1"_s, server.port(), 5, u"Synchronizer"_s, nullptr, [&] { done = true; }, {clock, [this] { ++hangUps; }});
    // Cancelling only after the connection is up tests the waiting phase, not the connecting
    // phase.
    ASSERT_TRUE(qbtest::waitUntil([&] { return server.connectionCount() == 1; }));
    EXPECT_FALSE(done);
    sync->cancel();
    // The completion callback runs inside `cancel` itself, before any event processing.
    EXPECT_TRUE(done);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(clock->settings().isEmpty());
    EXPECT_EQ(hangUps, 1);
    EXPECT_TRUE(qbtest::waitUntil([&] { return server.openConnections() == 0; }));
    // Delivering the deferred deletions lets a `deleteLater` take effect; the `QPointer` then
    // reads null, which shows that the synchronization object removed itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(sync);
}

} // namespace
