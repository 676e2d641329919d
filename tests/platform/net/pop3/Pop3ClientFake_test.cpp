// The client against a scripted server, for what a real one does not do on request: breaking
// off in the middle of a message, refusing one command, answering in tiny pieces or not at all.
#include "platform/net/Pop3Client.h"

#include "Pop3TestHelpers.h"
#include "support/mailservers/FakePop3Server.h"
#include "support/mailservers/TestCertificate.h"

#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using pop3test::ClientSpies;
using pop3test::Recorder;
using qbtest::FakePop3Server;

namespace {

// Three small messages; the second has a line starting with a dot, a lone dot and a double dot, so
// it exercises dot-stuffing.
const QByteArray kFirst = "From: one@example.org\r\nSubject: first\r\n\r\nHello.\r\n";
const QByteArray kSecond = "From: two@example.org\r\nSubject: dots\r\n\r\n.starts with a dot\r\n.\r\n..\r\nend\r\n";
const QByteArray kThird = "From: three@example.org\r\nSubject: third\r\n\r\nLine one\r\nLine two\r\n";

// Each test starts with a scripted FakePop3Server listening locally and holding the three
// messages. Tests may script it further, with capabilities, failures, chunking or held replies,
// before connecting.
class Pop3ClientFakeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.setMessages({kFirst, kSecond, kThird});
    }

    // Plain passwords are allowed by default because the fake speaks without TLS unless it is told
    // to offer STLS.
    qb::MailAccount account(bool allowPlainPassword = true) const
    {
        qb::MailAccount a;
        a.host = server.host();
        a.port = server.port();
        a.user = u"alice"_s;
        a.password = u"secret"_s;
        a.tls.allowPlainPassword = allowPlainPassword;
        a.tls.extraTrusted = {qbtest::testCertificate().certificate};
        return a;
    }

    ::testing::AssertionResult connectClient()
    {
        const auto before = spies.connected.count();
        client.connectToServer(account());
        if (!spies.attemptEnded() || spies.connected.count() != before + 1)
            return ::testing::AssertionFailure() << "not connected: " << qPrintable(spies.failure());
        return ::testing::AssertionSuccess();
    }

    FakePop3Server server;
    qb::Pop3Client client;
    ClientSpies spies{&client};
    Recorder recorder;
};

TEST_F(Pop3ClientFakeTest, LogsInAndCountsTheMessages)
{
    client.connectToServer(account());
    EXPECT_EQ(spies.total(), 0) << "nothing is reported from inside connectToServer()";
    // Connecting happens through the event loop, so the client is not connected straight after the
    // call.
    EXPECT_FALSE(client.isConnected());
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connected.count(), 1) << qPrintable(spies.failure());
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(client.messageCount(), 3);
    // The login is CAPA, USER and PASS, then STAT for the count, with no other command.
    EXPECT_EQ(server.commands(), QStringList({u"CAPA"_s, u"USER alice"_s, u"PASS secret"_s, u"STAT"_s}));
    EXPECT_EQ(spies.total(), 1);
}

TEST_F(Pop3ClientFakeTest, WithPipeliningSendsQueuedCommandsAheadAndAnswersInOrder)
{
    ASSERT_TRUE(connectClient());
    // Holding replies lets every queued command reach the server before any answer is sent, which
    // makes the pipelining visible.
    server.holdReplies();
    client.retrieve(1, recorder.retrieved(1));
    client.summary(2, recorder.summarized(2));
    client.retrieve(2, recorder.retrieved(2));
    client.remove(1, recorder.removed(1));
    client.retrieve(3, recorder.retrieved(3));
    // All of them reach the server before it has answered any.
    ASSERT_TRUE(qbtest::waitUntil([&] { return server.received(u"RETR 3"_s); }));
    EXPECT_TRUE(recorder.outcomes.empty());
    server.releaseReplies();
    ASSERT_TRUE(recorder.waitFor(5));

    // Answers arrive in the order the calls were made, even with retrieve, summary and remove
    // mixed together.
    EXPECT_EQ(recorder.order(), QStringList({u"retrieve 1"_s, u"summary 2"_s, u"retrieve 2"_s, u"remove 1"_s, u"retrieve 3"_s}));
    for (const auto &outcome : recorder.outcomes)
        EXPECT_TRUE(outcome.error.isEmpty()) << qPrintable(outcome.what) << ": " << qPrintable(outcome.error);
    EXPECT_EQ(recorder.outcomes[0].bytes, kFirst);
    EXPECT_EQ(recorder.outcomes[1].bytes, QByteArray("From: two@example.org\r\nSubject: dots\r\n\r\n"));
    EXPECT_EQ(recorder.outcomes[1].size, kSecond.size());
    EXPECT_EQ(recorder.outcomes[2].bytes, kSecond);
    EXPECT_EQ(recorder.outcomes[4].bytes, kThird);
    EXPECT_GE(server.mostOutstanding(), 6);
    EXPECT_TRUE(server.committedDeletions().isEmpty()) << "DELE takes effect at QUIT only";
}

TEST_F(Pop3ClientFakeTest, WithoutPipeliningWaitsForEachAnswer)
{
    // Without PIPELINING among the capabilities, the client must send one command and wait for its
    // answer before sending the next.
    server.setCapabilities({"USER", "TOP"});
    ASSERT_TRUE(connectClient());
    for (int n = 1; n <= 3; ++n)
        client.retrieve(n, recorder.retrieved(n));
    client.summary(3, recorder.summarized(3));
    client.remove(2, recorder.removed(2));
    ASSERT_TRUE(recorder.waitFor(5));
    EXPECT_EQ(recorder.order(), QStringList({u"retrieve 1"_s, u"retrieve 2"_s, u"retrieve 3"_s, u"summary 3"_s, u"remove 2"_s}));
    EXPECT_EQ(recorder.outcomes[1].bytes, kSecond);
    // No more than one command was ever waiting for an answer.
    EXPECT_EQ(server.mostOutstanding(), 1);
}

TEST_F(Pop3ClientFakeTest, AServerWithoutCapaIsUsedWithoutExtensions)
{
    // With an empty capability list, the client falls back to commands one at a time, just as it
    // does without PIPELINING.
    server.setCapabilities({});
    ASSERT_TRUE(connectClient());
    client.retrieve(2, recorder.retrieved(2));
    client.retrieve(1, recorder.retrieved(1));
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ(recorder.outcomes[0].bytes, kSecond);
    EXPECT_EQ(server.mostOutstanding(), 1);
}

TEST_F(Pop3ClientFakeTest, AnErrToOneRetrieveFailsOnlyThatOne)
{
    // Only RETR 2 gets -ERR, with this text.
    server.failCommand("RETR 2", "[SYS/TEMP] message 2 is unreadable");
    ASSERT_TRUE(connectClient());
    for (int n = 1; n <= 3; ++n)
        client.retrieve(n, recorder.retrieved(n));
    ASSERT_TRUE(recorder.waitFor(3));
    EXPECT_TRUE(recorder.outcomes[0].error.isEmpty());
    // The server's error text is passed through to the callback.
    EXPECT_TRUE(recorder.outcomes[1].error.contains(u"message 2 is unreadable"_s)) << qPrintable(recorder.outcomes[1].error);
    EXPECT_TRUE(recorder.outcomes[1].bytes.isEmpty());
    EXPECT_TRUE(recorder.outcomes[2].error.isEmpty());
    EXPECT_EQ(recorder.outcomes[2].bytes, kThird);
    // An -ERR to one command leaves the session up.
    EXPECT_TRUE(client.isConnected());
    EXPECT_EQ(spies.disconnected.count(), 0);
}

TEST_F(Pop3ClientFakeTest, AFailedSummaryAnswersOnce)
{
    // summary(1) is sent as TOP 1 0, as its error text below shows.
    server.failCommand("TOP 1 0", "no TOP today");
    ASSERT_TRUE(connectClient());
    client.summary(1, recorder.summarized(1));
    // Message 9 does not exist. Its callback must still be answered exactly once, with an error,
    // and later answers must go to the right callbacks.
    client.summary(9, recorder.summarized(9));
    client.summary(3, recorder.summarized(3));
    ASSERT_TRUE(recorder.waitFor(3));
    client.retrieve(1, recorder.retrieved(1)); // the line is still in step
    ASSERT_TRUE(recorder.waitFor(4));
    EXPECT_EQ(recorder.order(), QStringList({u"summary 1"_s, u"summary 9"_s, u"summary 3"_s, u"retrieve 1"_s}));
    EXPECT_TRUE(recorder.outcomes[0].error.contains(u"no TOP today"_s)) << qPrintable(recorder.outcomes[0].error);
    EXPECT_FALSE(recorder.outcomes[1].error.isEmpty());
    EXPECT_TRUE(recorder.outcomes[2].error.isEmpty());
    EXPECT_EQ(recorder.outcomes[2].size, kThird.size());
    EXPECT_EQ(recorder.outcomes[3].bytes, kFirst);
}

TEST_F(Pop3ClientFakeTest, AConnectionDroppedInsideAMessageFailsEveryPendingOperationThenDisconnects)
{
    // Scripts the server to close the connection partway through its answer to RETR 2.
    server.dropDuringRetrieve(2, 30);
    ASSERT_TRUE(connectClient());
    std::vector<int> disconnectedSeen;
    client.retrieve(1, recorder.retrieved(1));
    client.remove(1, recorder.removed(1));
    // Records how many disconnected signals had come by the time each failing callback ran.
    client.retrieve(2, [&](const QString &error, const QByteArray &message) {
        disconnectedSeen.push_back(int(spies.disconnected.count()));
        recorder.retrieved(2)(error, message);
    });
    client.remove(2, recorder.removed(2));
    client.retrieve(3, [&](const QString &error, const QByteArray &message) {
        disconnectedSeen.push_back(int(spies.disconnected.count()));
        recorder.retrieved(3)(error, message);
    });
    ASSERT_TRUE(recorder.waitFor(5));
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.disconnected.count() == 1; }));

    EXPECT_EQ(recorder.order(), QStringList({u"retrieve 1"_s, u"remove 1"_s, u"retrieve 2"_s, u"remove 2"_s, u"retrieve 3"_s}));
    EXPECT_TRUE(recorder.outcomes[0].error.isEmpty());
    EXPECT_TRUE(recorder.outcomes[1].error.isEmpty());
    // Every operation from the broken retrieval onward fails, including the queued remove 2 and
    // retrieve 3.
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_TRUE(recorder.outcomes[i].error.contains(u"closed the connection"_s))
            << qPrintable(recorder.outcomes[i].what) << ": " << qPrintable(recorder.outcomes[i].error);
        EXPECT_TRUE(recorder.outcomes[i].bytes.isEmpty()) << "no part of a broken message is given";
    }
    EXPECT_EQ(disconnectedSeen, std::vector<int>({0, 0})) << "callbacks first, then disconnected()";
    EXPECT_FALSE(client.isConnected());
    // No QUIT is sent after a broken connection, so the deletion of message 1 is not committed.
    EXPECT_FALSE(server.received(u"QUIT"_s));
    EXPECT_TRUE(server.committedDeletions().isEmpty());
    EXPECT_EQ(server.messages().size(), 3);
    EXPECT_EQ(spies.connectionFailed.count(), 0);

    // Once the connection has dropped, a new request fails rather than reconnecting.
    client.retrieve(1, recorder.retrieved(1));
    ASSERT_TRUE(recorder.waitFor(6));
    EXPECT_FALSE(recorder.outcomes[5].error.isEmpty()) << "no longer connected";
}

TEST_F(Pop3ClientFakeTest, DeletionsTakeEffectWithQuitAndNotWithAbort)
{
    ASSERT_TRUE(connectClient());
    client.remove(1, recorder.removed(1));
    // abort ends the session without QUIT, and isConnected is false straight away, unlike after
    // disconnectFromServer.
    client.abort();
    EXPECT_FALSE(client.isConnected());
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.disconnected.count() == 1; }));
    // The pending removal still gets its callback.
    ASSERT_TRUE(recorder.waitFor(1));
    ASSERT_TRUE(qbtest::waitUntil([&] { return !server.clientConnected(); }));
    EXPECT_FALSE(server.received(u"QUIT"_s));
    EXPECT_TRUE(server.committedDeletions().isEmpty());

    ASSERT_TRUE(connectClient());
    client.remove(1, recorder.removed(1));
    client.remove(3, recorder.removed(3));
    client.disconnectFromServer();
    EXPECT_TRUE(client.isConnected()) << "until the server has closed";
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.disconnected.count() == 2; }));
    // One outcome from the first session plus two from this one.
    ASSERT_EQ(recorder.outcomes.size(), 3u);
    EXPECT_TRUE(recorder.outcomes[1].error.isEmpty());
    EXPECT_TRUE(recorder.outcomes[2].error.isEmpty());
    EXPECT_EQ(server.commands().last(), u"QUIT"_s);
    // The deletions committed at QUIT leave only the second message.
    EXPECT_EQ(server.committedDeletions(), QList<int>({1, 3}));
    EXPECT_EQ(server.messages(), QList<QByteArray>({kSecond}));
    EXPECT_FALSE(client.isConnected());

    // Both calls do nothing when the client is not connected.
    client.disconnectFromServer();
    client.abort();
    QCoreApplication::processEvents();
    EXPECT_EQ(spies.disconnected.count(), 2) << "nothing happens when not connected";
}

// The chunk size the server writes in, and whether PIPELINING is offered.
struct ChunkCase {
    qsizetype size;
    bool pipelining;
};

void PrintTo(const ChunkCase &c, std::ostream *os) { *os << c.size << (c.pipelining ? " pipelined" : ""); }

class Pop3ClientChunks : public Pop3ClientFakeTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(Pop3ClientChunks, RepliesInPiecesReadAsWhole)
{
    // The server writes each reply in pieces of this many bytes, so a line, or the dot line that
    // ends a reply, can be split across reads.
    server.setChunkSize(GetParam().size);
    if (!GetParam().pipelining)
        server.setCapabilities({"USER", "TOP"});
    ASSERT_TRUE(connectClient());
    EXPECT_EQ(client.messageCount(), 3);
    for (int n = 1; n <= 3; ++n) {
        client.summary(n, recorder.summarized(n));
        client.retrieve(n, recorder.retrieved(n));
    }
    ASSERT_TRUE(recorder.waitFor(6));
    const QList<QByteArray> messages{kFirst, kSecond, kThird};
    for (int n = 0; n < 3; ++n) {
        // Outcomes alternate between a summary and a retrieval for each message; each summary's
        // bytes must be a prefix of its message.
        EXPECT_TRUE(recorder.outcomes[2 * n].error.isEmpty());
        EXPECT_EQ(recorder.outcomes[2 * n].size, messages[n].size());
        EXPECT_TRUE(messages[n].startsWith(recorder.outcomes[2 * n].bytes));
        EXPECT_EQ(recorder.outcomes[2 * n + 1].bytes, messages[n]);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Pop3ClientChunks,
                         ::testing::Values(ChunkCase{1, true}, ChunkCase{2, false}, ChunkCase{3, true}, ChunkCase{7, true},
                                           ChunkCase{4096, true}));

TEST_F(Pop3ClientFakeTest, ARefusedConnectionIsAFailedConnection)
{
    // Listens on a free local port and closes it when the block ends, leaving a port that nothing
    // listens on.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    qb::MailAccount a = account();
    a.port = closedPort;
    client.connectToServer(a);
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connectionFailed.count(), 1) << qPrintable(spies.failure());
    EXPECT_TRUE(ClientSpies::text(spies.connectionFailed).contains(u"refused"_s)) << qPrintable(spies.failure());
    QCoreApplication::processEvents();
    EXPECT_EQ(spies.total(), 1) << "no disconnected() for a connection that never came up";
    EXPECT_FALSE(client.isConnected());
}

TEST_F(Pop3ClientFakeTest, AnUnknownHostIsAnInvalidHost)
{
    qb::MailAccount a = account();
    a.host = u"nonexistent.invalid"_s;
    client.connectToServer(a);
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.invalidHost.count(), 1) << qPrintable(spies.failure());
    EXPECT_TRUE(ClientSpies::text(spies.invalidHost).contains(u"nonexistent.invalid"_s));

    // A blank host is rejected without a connection, yet the report still comes from the event
    // loop and not from inside connectToServer.
    a.host = u"  "_s;
    client.connectToServer(a);
    EXPECT_EQ(spies.invalidHost.count(), 1) << "reported from the event loop";
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.invalidHost.count() == 2; }));
    EXPECT_EQ(spies.total(), 2);
}

TEST_F(Pop3ClientFakeTest, AGreetingWithErrIsAFailedConnection)
{
    // The greeting itself is -ERR.
    server.setGreeting("-ERR [SYS/TEMP] too many connections");
    client.connectToServer(account());
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connectionFailed.count(), 1) << qPrintable(spies.failure());
    EXPECT_TRUE(ClientSpies::text(spies.connectionFailed).contains(u"too many connections"_s));
    // No login is tried after a refused greeting.
    EXPECT_FALSE(server.received(u"USER alice"_s));
}

TEST_F(Pop3ClientFakeTest, ARefusedPasswordIsReportedWithoutThePassword)
{
    const QString password = u"hunter2-secret"_s;
    // The server's error text contains the password itself; the client must keep it out of what it
    // reports.
    server.failCommand("PASS " + password.toUtf8(), "[AUTH] bad password hunter2-secret for alice");
    qb::MailAccount a = account();
    a.password = password;
    client.retrieve(1, recorder.retrieved(1)); // asked for before the login: it fails with it
    client.connectToServer(a);
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.authenticationFailed.count(), 1) << qPrintable(spies.failure());
    const QString detail = ClientSpies::text(spies.authenticationFailed);
    EXPECT_TRUE(detail.contains(u"bad password"_s)) << qPrintable(detail);
    EXPECT_FALSE(detail.contains(password)) << qPrintable(detail);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_FALSE(recorder.outcomes[0].error.contains(password));
    // The session is ended politely.
    ASSERT_TRUE(qbtest::waitUntil([&] { return server.received(u"QUIT"_s) && !server.clientConnected(); }));
    // STAT is never sent after a refused login.
    EXPECT_FALSE(server.received(u"STAT"_s));
    // A failed login is not a session, so no disconnected signal is sent.
    EXPECT_EQ(spies.disconnected.count(), 0);
    EXPECT_FALSE(client.isConnected());
}

TEST_F(Pop3ClientFakeTest, NoPasswordCrossesAConnectionWithoutEncryptionUnlessAllowed)
{
    // account(false) forbids a plain password on a connection without TLS.
    client.connectToServer(account(false));
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.authenticationFailed.count(), 1) << qPrintable(spies.failure());
    const QString detail = ClientSpies::text(spies.authenticationFailed);
    EXPECT_TRUE(detail.contains(u"no encryption"_s)) << qPrintable(detail);
    EXPECT_TRUE(detail.contains(u"plain-text passwords are allowed"_s)) << qPrintable(detail);
    ASSERT_TRUE(qbtest::waitUntil([&] { return server.received(u"QUIT"_s); }));
    // Neither USER nor PASS was sent, so even the user name was kept off the connection.
    for (const QString &command : server.commands())
        EXPECT_FALSE(command.startsWith(u"PASS"_s) || command.startsWith(u"USER"_s)) << qPrintable(command);
}

TEST_F(Pop3ClientFakeTest, UpgradesWithStlsAsksAgainWhatTheServerOffersAndLogsInOverTls)
{
    // The fake lists STLS among its capabilities.
    server.offerStls();
    client.connectToServer(account(false));
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connected.count(), 1) << qPrintable(spies.failure());
    // CAPA is sent again after the TLS handshake, then the login follows over TLS.
    EXPECT_EQ(server.commands(),
              QStringList({u"CAPA"_s, u"STLS"_s, u"CAPA"_s, u"USER alice"_s, u"PASS secret"_s, u"STAT"_s}));
    // STLS itself is sent in plain text, before the handshake.
    EXPECT_FALSE(server.receivedOverTls(u"STLS"_s));
    EXPECT_TRUE(server.receivedOverTls(u"USER alice"_s));
    EXPECT_TRUE(server.receivedOverTls(u"PASS secret"_s));
    client.retrieve(2, recorder.retrieved(2));
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.outcomes[0].bytes, kSecond);
}

TEST_F(Pop3ClientFakeTest, WhatComesInPlainTextWithTheAnswerToStlsIsNotReadAfterIt)
{
    // Taken as the answer to the CAPA after the handshake, it would put every later answer one
    // command behind.
    server.offerStls("+OK\r\nUSER\r\n.\r\n");
    // The extra text after the STLS answer looks like a CAPA reply; the client must drop it and
    // wait for the real one.
    client.connectToServer(account(false));
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connected.count(), 1) << qPrintable(spies.failure());
    // The count is right, so the answers stayed in step with the commands.
    EXPECT_EQ(client.messageCount(), 3);
    EXPECT_TRUE(server.receivedOverTls(u"PASS secret"_s));
}

TEST_F(Pop3ClientFakeTest, AfterARefusedStlsThePasswordGoesOnlyWhereAllowed)
{
    server.offerStls();
    // STLS is offered but refused.
    server.failCommand("STLS", "[SYS/TEMP] TLS is not working today");
    client.connectToServer(account(false));
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.authenticationFailed.count(), 1) << qPrintable(spies.failure());
    // With plain passwords forbidden, the login stops there.
    EXPECT_FALSE(server.received(u"PASS secret"_s));

    // Waits until the fake has no client, so the second attempt starts a session of its own.
    ASSERT_TRUE(qbtest::waitUntil([&] { return !server.clientConnected(); }));
    client.connectToServer(account(true));
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connected.count(), 1) << qPrintable(spies.failure());
    EXPECT_TRUE(server.received(u"PASS secret"_s));
    // Now that it is allowed, the password goes in plain text, not over TLS.
    EXPECT_FALSE(server.receivedOverTls(u"PASS secret"_s));
}

TEST_F(Pop3ClientFakeTest, ASilentServerTimesOut)
{
    // A short timeout keeps the test quick; with replies held, the greeting never arrives.
    client.setTimeout(300ms);
    server.holdReplies();
    client.connectToServer(account());
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connectionFailed.count(), 1) << qPrintable(spies.failure());
    EXPECT_TRUE(ClientSpies::text(spies.connectionFailed).contains(u"did not answer"_s));

    // Releases the held greeting, then waits until the old connection is gone before connecting
    // again.
    server.releaseReplies();
    ASSERT_TRUE(qbtest::waitUntil([&] { return !server.clientConnected(); }));
    ASSERT_TRUE(connectClient());
    server.holdReplies();
    client.retrieve(1, recorder.retrieved(1));
    // Both requests fail: the first with the timeout text, the second because the connection is
    // then dropped.
    client.retrieve(2, recorder.retrieved(2));
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_TRUE(recorder.outcomes[0].error.contains(u"did not answer"_s)) << qPrintable(recorder.outcomes[0].error);
    EXPECT_FALSE(recorder.outcomes[1].error.isEmpty());
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.disconnected.count() == 1; }));
    EXPECT_FALSE(client.isConnected());
}

TEST_F(Pop3ClientFakeTest, AServerThatClosesAnIdleConnectionDisconnects)
{
    ASSERT_TRUE(connectClient());
    // The server closes an idle connection, and the client must notice with no request pending.
    server.closeConnection();
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.disconnected.count() == 1; }));
    EXPECT_FALSE(client.isConnected());
}

TEST_F(Pop3ClientFakeTest, ACallbackMayEndTheConnectionOrDeleteTheClient)
{
    ASSERT_TRUE(connectClient());
    // The callback calls abort from inside itself; the next queued request must still get an error
    // callback.
    client.retrieve(1, [&](const QString &error, const QByteArray &message) {
        recorder.retrieved(1)(error, message);
        client.abort();
    });
    client.retrieve(2, recorder.retrieved(2));
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_TRUE(recorder.outcomes[0].error.isEmpty());
    EXPECT_FALSE(recorder.outcomes[1].error.isEmpty());
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.disconnected.count() == 1; }));

    auto owned = std::make_unique<qb::Pop3Client>();
    ClientSpies ownedSpies(owned.get());
    owned->connectToServer(account());
    ASSERT_TRUE(ownedSpies.attemptEnded());
    ASSERT_EQ(ownedSpies.connected.count(), 1) << qPrintable(ownedSpies.failure());
    int later = 0;
    // The client is destroyed inside its own callback. The second callback must never run, which
    // the wait and the check of later below confirm.
    owned->retrieve(1, [&](const QString &, const QByteArray &) { owned.reset(); });
    owned->retrieve(2, [&](const QString &, const QByteArray &) { ++later; });
    ASSERT_TRUE(qbtest::waitUntil([&] { return !owned; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(later, 0) << "no callback after the client is gone";
}

} // namespace
