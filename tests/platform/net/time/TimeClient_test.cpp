/*
 * Tests TimeClient, which connects to a time server, reads a four-byte count of seconds since 1900
 * UTC and reports it through received or failed. The fixture connects both signals to one Outcome
 * and counts how many reports arrived. Each test therefore resets the outcome, calls ask and waits
 * for the first report. FakeTimeServer plays the server with a chosen answer and delivery mode.
 * The cases cover byte order and splitting, short answers, time-outs, refused and unknown hosts,
 * abandoned requests, deleting the client from a slot, and an optional real service.
 */
#include "platform/net/TimeClient.h"
#include "support/FakeTimeServer.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using qb::TimeClient;
using qbtest::FakeTimeServer;

namespace {

// 2026-12-13 11:45:30 UTC as the protocol counts it.
const QDateTime kMoment(QDate(2026, 12, 13), QTime(11, 45, 30), Qt::UTC);
// kMoment counted as seconds from the start of 1900 UTC, the form the server sends. It stays below
// the 32-bit wrap tested below, so it works as a known value in both directions.
const quint32 kSeconds = quint32(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).secsTo(kMoment));

// A received report sets seconds and a failed report sets error and message. count counts both
// kinds, so a test can spot a report that should not have come.
struct Outcome {
    std::optional<quint32> seconds;
    std::optional<TimeClient::Error> error;
    QString message;
    int count = 0;
};

class TimeClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&client, &TimeClient::received, [this](quint32 s) {
            outcome.seconds = s;
            ++outcome.count;
        });
        QObject::connect(&client, &TimeClient::failed, [this](TimeClient::Error e, const QString &m) {
            outcome.error = e;
            outcome.message = m;
            ++outcome.count;
        });
    }

    // Pumps events for up to 30 s until any report arrives. This wait is separate from the
    // client's own time-out, so false means that neither signal came at all.
    bool ask(const QString &host, quint16 port, int timeoutMs = 10000)
    {
        client.request(host, port, timeoutMs);
        return qbtest::waitUntil([&] { return outcome.count > 0; }, 30000);
    }

    TimeClient client;
    Outcome outcome;
};

// 2208988800 lands exactly on the Unix epoch, which pins the offset between the two counts.
// 0xFFFFFFFF is the last second that the unsigned 32-bit count can hold.
TEST(TimeClientValue, NumberIsSecondsSince1900Utc)
{
    EXPECT_EQ(TimeClient::toDateTime(0), QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(TimeClient::toDateTime(86400 + 3600), QDateTime(QDate(1900, 1, 2), QTime(1, 0), Qt::UTC));
    EXPECT_EQ(TimeClient::toDateTime(2208988800u), QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    EXPECT_EQ(TimeClient::toDateTime(kSeconds), kMoment);
    EXPECT_EQ(TimeClient::toDateTime(0xFFFFFFFFu),
              QDateTime(QDate(2036, 2, 7), QTime(6, 28, 15), Qt::UTC));
}

// Whole or in pieces, the four bytes are read most significant first; bytes after them are not
// part of the time.
TEST_F(TimeClientTest, ReadsTheFourBytesHoweverTheyCome)
{
    struct Case {
        const char *name;
        QByteArray answer;
        FakeTimeServer::Mode mode;
        quint32 expected;
    };
    // "more than four" expects 0x01020304: the first four bytes are taken most significant first,
    // and the fifth is ignored. "high bit set" shows that the value is read as unsigned.
    const QList<Case> cases{
        {"whole", FakeTimeServer::bigEndian(kSeconds), FakeTimeServer::Mode::Answer, kSeconds},
        {"byte by byte", FakeTimeServer::bigEndian(kSeconds), FakeTimeServer::Mode::OneByteAtATime, kSeconds},
        {"high bit set", QByteArray::fromHex("fedcba98"), FakeTimeServer::Mode::Answer, 0xFEDCBA98u},
        {"more than four", QByteArray::fromHex("0102030405"), FakeTimeServer::Mode::Answer, 0x01020304u},
    };
    // Each case gets a new server and a cleared outcome, so a report left over from an earlier
    // case cannot pass for this one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeTimeServer server;
        ASSERT_TRUE(server.listen());
        server.setAnswer(c.answer);
        server.setMode(c.mode);
        outcome = {};
        ASSERT_TRUE(ask(u"127.0.0.1"_s, server.port()));
        ASSERT_TRUE(outcome.seconds) << outcome.message.toStdString();
        EXPECT_EQ(*outcome.seconds, c.expected);
        // Once a report has arrived, the client must no longer be busy.
        EXPECT_FALSE(client.isBusy());
    }
}

TEST_F(TimeClientTest, AnswerShorterThanFourBytesFails)
{
    // Zero, one and three bytes each end in ShortAnswer, and the message must say how many of the
    // four arrived.
    for (const QByteArray &answer : {QByteArray(), QByteArray::fromHex("01"), QByteArray::fromHex("010203")}) {
        SCOPED_TRACE(answer.toHex().toStdString());
        FakeTimeServer server;
        ASSERT_TRUE(server.listen());
        server.setAnswer(answer);
        outcome = {};
        ASSERT_TRUE(ask(u"127.0.0.1"_s, server.port()));
        EXPECT_FALSE(outcome.seconds);
        EXPECT_EQ(outcome.error, TimeClient::Error::ShortAnswer);
        EXPECT_TRUE(outcome.message.contains(u"%1 of the 4 bytes"_s.arg(answer.size()))) << outcome.message.toStdString();
    }
}

// A 300 ms client time-out against a server that never writes. The test also requires exactly one
// connection and that the client closes its own side, which shows when the server's open count
// drops to zero.
TEST_F(TimeClientTest, SilentServerTimesOutAndIsLetGo)
{
    FakeTimeServer server;
    ASSERT_TRUE(server.listen());
    server.setMode(FakeTimeServer::Mode::Silent);
    ASSERT_TRUE(ask(u"127.0.0.1"_s, server.port(), 300));
    EXPECT_EQ(outcome.error, TimeClient::Error::TimedOut);
    EXPECT_EQ(server.connectionCount(), 1);
    // The connection is closed, not left to the server.
    EXPECT_TRUE(qbtest::waitUntil([&] { return server.openConnections() == 0; }));
}

TEST_F(TimeClientTest, RefusedConnectionAndUnknownHostAreTold)
{
    // Listening on port 0 takes a free port from the system. The probe closes when its scope ends,
    // which leaves a local port that refuses connections.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    ASSERT_TRUE(ask(u"127.0.0.1"_s, closedPort));
    EXPECT_EQ(outcome.error, TimeClient::Error::ConnectionRefused);
    EXPECT_TRUE(outcome.message.contains(QString::number(closedPort)));

    outcome = {};
    // .invalid never resolves (RFC 6761).
    ASSERT_TRUE(ask(u"no-such-host.invalid"_s, 37));
    EXPECT_EQ(outcome.error, TimeClient::Error::HostNotFound);
    EXPECT_TRUE(outcome.message.contains(u"no-such-host.invalid"_s));

    outcome = {};
    // A host of only spaces also counts as HostNotFound, not as some other kind of error.
    ASSERT_TRUE(ask(u"  "_s, 37));
    EXPECT_EQ(outcome.error, TimeClient::Error::HostNotFound);
}

// A new request or abort() drops whatever the earlier one would still have said.
TEST_F(TimeClientTest, AbandonedRequestSaysNothing)
{
    FakeTimeServer silent;
    ASSERT_TRUE(silent.listen());
    silent.setMode(FakeTimeServer::Mode::Silent);
    FakeTimeServer answering;
    ASSERT_TRUE(answering.listen());
    answering.setSeconds(kSeconds);

    // The second request replaces this one before it can time out, so the only report must be the
    // answering server's, with no TimedOut afterwards.
    client.request(u"127.0.0.1"_s, silent.port(), 10000);
    ASSERT_TRUE(qbtest::waitUntil([&] { return silent.connectionCount() == 1; }));
    ASSERT_TRUE(ask(u"127.0.0.1"_s, answering.port()));
    EXPECT_EQ(outcome.seconds, kSeconds);
    EXPECT_FALSE(outcome.error);

    outcome = {};
    // abort right after request must leave the client idle and silent. The second client's answer
    // from the same server gives the event loop enough time for any late report to show up in
    // outcome.count.
    client.request(u"127.0.0.1"_s, answering.port(), 10000);
    client.abort();
    EXPECT_FALSE(client.isBusy());
    // Another request on a second client shows the first had its chance to answer.
    TimeClient other;
    QSignalSpy otherDone(&other, &TimeClient::received);
    other.request(u"127.0.0.1"_s, answering.port(), 10000);
    ASSERT_TRUE(qbtest::waitUntil([&] { return otherDone.count() == 1; }));
    EXPECT_EQ(outcome.count, 0);
}

// A receiver may delete the client from its slot.
TEST(TimeClientLifetime, DeletedFromItsOwnSignal)
{
    FakeTimeServer server;
    ASSERT_TRUE(server.listen());
    server.setSeconds(kSeconds);
    // Allocated with new so that the slot can delete the client while received is being emitted.
    // The test needs only the wait to end without touching the freed object.
    auto *client = new TimeClient;
    bool done = false;
    QObject::connect(client, &TimeClient::received, [&](quint32) {
        delete client;
        done = true;
    });
    client->request(u"127.0.0.1"_s, server.port(), 10000);
    ASSERT_TRUE(qbtest::waitUntil([&] { return done; }));
}

// A real RFC 868 service agrees with this machine's clock.
TEST_F(TimeClientTest, XinetdTimeService)
{
    // Skipped, with the reason start() returns, when no such service can be run. Otherwise the
    // answer must fall within two seconds of this machine's clock on either side.
    qbtest::XinetdTimeServer xinetd;
    if (const QString why = xinetd.start(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_TRUE(ask(u"localhost"_s, xinetd.port()));
    ASSERT_TRUE(outcome.seconds) << outcome.message.toStdString();
    const QDateTime answered = TimeClient::toDateTime(*outcome.seconds);
    EXPECT_GE(answered, before);
    EXPECT_LE(answered, QDateTime::currentDateTimeUtc().addSecs(2));
}

} // namespace
