// The client against a real Dovecot on a loopback port, with TLS by STLS and from the first byte.
#include "platform/net/ImplicitTlsPort.h"
#include "platform/net/Pop3Client.h"

#include "Pop3TestHelpers.h"
#include "support/mailservers/Pop3TestServer.h"
#include "support/mailservers/TestCertificate.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using pop3test::ClientSpies;
using pop3test::Recorder;
using qbtest::Pop3TestServer;

namespace {

// kPlain must come back unchanged. kDots has lines starting with a dot, including a lone dot,
// which POP3 must byte-stuff on the way out and unstuff on the way in.
const QByteArray kPlain = "From: Ann <ann@example.org>\r\nTo: alice@example.org\r\nSubject: plain\r\n\r\nHello Alice.\r\n";
const QByteArray kDots = "From: Bob <bob@example.org>\r\nSubject: dots\r\n\r\n.leading dot\r\n.\r\n..two dots\r\nlast\r\n";

// Each test starts its own Dovecot and then connects the shared client; spies counts the client's
// signals, and recorder collects what the callbacks receive.
class Pop3DovecotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skips the test, with the reason from Pop3TestServer, when no Dovecot can be run here.
        if (const QString reason = Pop3TestServer::unavailableReason(); !reason.isEmpty())
            GTEST_SKIP() << qPrintable(reason);
    }

    // Starts a server with `messages` in its Maildir.
    ::testing::AssertionResult startServer(const QList<QByteArray> &messages, const Pop3TestServer::Options &options = {})
    {
        // Replaces any earlier server. The messages go into its Maildir before start(), so they
        // are already there at the first login.
        server = std::make_unique<Pop3TestServer>(options);
        for (const QByteArray &message : messages)
            if (!server->addMessage(message))
                return ::testing::AssertionFailure() << "cannot put a message into the Maildir";
        if (!server->start())
            return ::testing::AssertionFailure() << qPrintable(server->errorString());
        return ::testing::AssertionSuccess();
    }

    qb::MailAccount account() const
    {
        qb::MailAccount a;
        a.host = server->host();
        a.port = server->port();
        a.user = server->user();
        a.password = server->password();
        a.tls.extraTrusted = {qbtest::testCertificate().certificate};
        return a;
    }

    ::testing::AssertionResult connectClient(const qb::MailAccount &a)
    {
        // Counting the connected signals first lets the check work when a test connects the same
        // client a second time.
        const auto before = spies.connected.count();
        client.connectToServer(a);
        // attemptEnded waits until the attempt has reported one way or the other. Success needs
        // exactly one new connected signal, and a failure message includes the server log.
        if (!spies.attemptEnded() || spies.connected.count() != before + 1)
            return ::testing::AssertionFailure() << "not connected: " << qPrintable(spies.failure()) << "\n"
                                                 << qPrintable(server->log());
        return ::testing::AssertionSuccess();
    }

    // The line Dovecot logged for the last login.
    QString loginLine() const
    {
        // Takes the last matching line, so that after several logins in one test the latest one is
        // checked.
        const QStringList lines = server->log().split(u'\n').filter(u"Login: user=<"_s);
        return lines.isEmpty() ? QString() : lines.last();
    }

    std::unique_ptr<Pop3TestServer> server;
    // client is declared before spies because spies is built from its address, and members are
    // built in the order they are declared.
    qb::Pop3Client client;
    ClientSpies spies{&client};
    Recorder recorder;
};

TEST_F(Pop3DovecotTest, LogsInOverStlsWithTheTrustedCertificateAndCounts)
{
    ASSERT_TRUE(startServer({kPlain, kDots, kPlain}));
    ASSERT_TRUE(connectClient(account())); // plain-text passwords are not allowed: only TLS lets it log in
    EXPECT_EQ(client.messageCount(), 3);
    EXPECT_TRUE(loginLine().contains(u"TLS"_s)) << qPrintable(loginLine());
    client.disconnectFromServer();
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.disconnected.count() == 1; }));
    // Disconnecting without deletions leaves all three messages.
    EXPECT_EQ(server->messageCount(), 3);
}

TEST_F(Pop3DovecotTest, RetrievesMessagesByteForByte)
{
    const QByteArray large = pop3test::largeMessage(1024 * 1024 + 123);
    // Stored with bare LF line ends, it is sent with CRLF.
    const QByteArray unixLines = "From: c@example.org\nSubject: unix\n\nline\n.dot\n";
    ASSERT_TRUE(startServer({kPlain, kDots, large, unixLines}));
    ASSERT_TRUE(connectClient(account()));
    ASSERT_EQ(client.messageCount(), 4);
    // Retrieving in reverse order makes outcomes[0] message 4, outcomes[1] message 3 and so on, in
    // the order the callbacks answer.
    for (int n = 4; n >= 1; --n)
        client.retrieve(n, recorder.retrieved(n));
    // The 60-second limit leaves time for the message of over a megabyte.
    ASSERT_TRUE(recorder.waitFor(4, 60000));
    for (const auto &outcome : recorder.outcomes)
        EXPECT_TRUE(outcome.error.isEmpty()) << qPrintable(outcome.what) << ": " << qPrintable(outcome.error);
    EXPECT_EQ(recorder.outcomes[0].bytes, QByteArray("From: c@example.org\r\nSubject: unix\r\n\r\nline\r\n.dot\r\n"));
    EXPECT_EQ(recorder.outcomes[1].bytes.size(), large.size());
    EXPECT_TRUE(recorder.outcomes[1].bytes == large);
    // The dot lines come back as stored, so the stuffing was undone.
    EXPECT_EQ(recorder.outcomes[2].bytes, kDots);
    EXPECT_EQ(recorder.outcomes[3].bytes, kPlain);
}

TEST_F(Pop3DovecotTest, SummaryGivesTheHeaderAndTheSize)
{
    ASSERT_TRUE(startServer({kPlain, kDots}));
    ASSERT_TRUE(connectClient(account()));
    client.summary(2, recorder.summarized(2));
    client.summary(1, recorder.summarized(1));
    // There are only two messages, so the request for message 3 must fail on its own and leave the
    // connection usable.
    client.summary(3, recorder.summarized(3));
    ASSERT_TRUE(recorder.waitFor(3));
    EXPECT_TRUE(recorder.outcomes[0].error.isEmpty()) << qPrintable(recorder.outcomes[0].error);
    // A summary's bytes are the header with its blank line, while its size is the size of the
    // whole message.
    EXPECT_EQ(recorder.outcomes[0].bytes, QByteArray("From: Bob <bob@example.org>\r\nSubject: dots\r\n\r\n"));
    EXPECT_EQ(recorder.outcomes[0].size, kDots.size());
    EXPECT_EQ(recorder.outcomes[1].bytes, QByteArray("From: Ann <ann@example.org>\r\nTo: alice@example.org\r\nSubject: plain\r\n\r\n"));
    EXPECT_EQ(recorder.outcomes[1].size, kPlain.size());
    EXPECT_FALSE(recorder.outcomes[2].error.isEmpty()) << "there is no third message";
    EXPECT_TRUE(client.isConnected());
}

// One way of ending a session: with QUIT through disconnectFromServer or with abort, and how many
// of the three messages should remain.
struct EndCase {
    const char *label;
    bool quit;
    int left;
};

// Names each parameter in the test output by its label.
void PrintTo(const EndCase &c, std::ostream *os) { *os << c.label; }

class Pop3DovecotEnds : public Pop3DovecotTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Pop3DovecotEnds, DeletionsTakeEffectOnlyWithQuit)
{
    ASSERT_TRUE(startServer({kPlain, kDots, kPlain}));
    ASSERT_TRUE(connectClient(account()));
    client.remove(1, recorder.removed(1));
    // Both removals report success straight away, but the messages are only marked until the
    // session ends.
    client.remove(3, recorder.removed(3));
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_TRUE(recorder.outcomes[0].error.isEmpty()) << qPrintable(recorder.outcomes[0].error);
    EXPECT_TRUE(recorder.outcomes[1].error.isEmpty()) << qPrintable(recorder.outcomes[1].error);
    if (GetParam().quit)
        client.disconnectFromServer();
    else
        client.abort();
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.disconnected.count() == 1; }));
    // Dovecot logs the end of the session once it has dealt with it.
    ASSERT_TRUE(qbtest::waitUntil([&] { return server->log().contains(u"Disconnected"_s); })) << qPrintable(server->log());
    // QUIT commits the two deletions and leaves one message; abort drops them and leaves three.
    EXPECT_EQ(server->messageCount(), GetParam().left);
    EXPECT_EQ(spies.disconnected.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pop3Dovecot, Pop3DovecotEnds,
                         ::testing::Values(EndCase{"quit", true, 1}, EndCase{"abort", false, 3}));

TEST_F(Pop3DovecotTest, ConnectingAgainWhileQuittingStillCommitsTheDeletions)
{
    ASSERT_TRUE(startServer({kPlain, kDots}));
    ASSERT_TRUE(connectClient(account()));
    client.remove(2, recorder.removed(2));
    // A new connectToServer follows straight after disconnectFromServer, while QUIT is still under
    // way. The deletion must still be committed, and the first connection must still report its
    // end.
    client.disconnectFromServer();
    client.connectToServer(account());
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connected.count(), 2) << qPrintable(spies.failure());
    EXPECT_EQ(spies.disconnected.count(), 1) << "the first connection ended";
    // Waits on the server's own count, because the commit happens on the server's side.
    ASSERT_TRUE(qbtest::waitUntil([&] { return server->messageCount() == 1; })) << qPrintable(server->log());
    client.retrieve(1, recorder.retrieved(1));
    // waitFor(2) also counts the removal's outcome, so the retrieval is outcomes[1].
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ(recorder.outcomes[1].bytes, kPlain);
}

TEST_F(Pop3DovecotTest, SpeaksTlsFromTheFirstByteOnAnImplicitTlsPort)
{
    Pop3TestServer::Options options;
    options.implicitTlsPort = true;
    ASSERT_TRUE(startServer({kDots}, options));
    const qb::ScopedImplicitTlsPort implicit(server->implicitTlsPort());
    qb::MailAccount a = account();
    // The same server also listens on a second port that speaks TLS from the first byte.
    a.port = server->implicitTlsPort();
    ASSERT_TRUE(connectClient(a));
    EXPECT_EQ(client.messageCount(), 1);
    EXPECT_TRUE(loginLine().contains(u"TLS"_s)) << qPrintable(loginLine());
    client.retrieve(1, recorder.retrieved(1));
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.outcomes[0].bytes, kDots);
}

TEST_F(Pop3DovecotTest, AnUntrustedCertificateIsAFailedConnectionThatNamesIt)
{
    Pop3TestServer::Options options;
    options.implicitTlsPort = true;
    ASSERT_TRUE(startServer({kPlain}, options));
    qb::MailAccount a = account();
    // With the test certificate no longer trusted, the self-signed certificate must fail on both
    // ports.
    a.tls.extraTrusted.clear();
    a.tls.allowPlainPassword = true; // even so, a certificate that fails ends the attempt
    for (const quint16 port : {server->port(), server->implicitTlsPort()}) {
        SCOPED_TRACE(port == server->port() ? "STLS" : "implicit TLS");
        const qb::ScopedImplicitTlsPort implicit(server->implicitTlsPort());
        a.port = port;
        client.connectToServer(a);
        ASSERT_TRUE(spies.attemptEnded());
        // connectionFailed keeps counting across the loop, so the second port makes it 2.
        ASSERT_EQ(spies.connectionFailed.count(), port == server->port() ? 1 : 2) << qPrintable(spies.failure());
        const QString detail = spies.connectionFailed.last().constFirst().toString();
        EXPECT_TRUE(detail.contains(u"certificate"_s)) << qPrintable(detail);
        EXPECT_TRUE(detail.contains(u"self-signed"_s)) << qPrintable(detail);
    }
    EXPECT_FALSE(loginLine().contains(u"user=<alice>"_s)) << "no login happened";
    // The two failures are the only signals reported.
    EXPECT_EQ(spies.total(), 2);
}

TEST_F(Pop3DovecotTest, AWrongPasswordIsAnAuthenticationFailureWithoutThePassword)
{
    ASSERT_TRUE(startServer({kPlain}));
    qb::MailAccount a = account();
    // A distinctive password makes it easy to check that it does not appear in the error text.
    a.password = u"wrong-Secret-42"_s;
    client.connectToServer(a);
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.authenticationFailed.count(), 1) << qPrintable(spies.failure());
    const QString detail = ClientSpies::text(spies.authenticationFailed);
    EXPECT_TRUE(detail.contains(u"Authentication failed"_s)) << qPrintable(detail);
    EXPECT_FALSE(detail.contains(a.password)) << qPrintable(detail);
    EXPECT_FALSE(client.isConnected());
    // A failed login never became a connection, so no disconnected signal is sent.
    EXPECT_EQ(spies.disconnected.count(), 0);
}

TEST_F(Pop3DovecotTest, WithoutEncryptionThePasswordIsSentOnlyWhenAllowed)
{
    Pop3TestServer::Options options;
    // The server offers no TLS at all. account() does not set allowPlainPassword, and the failure
    // below shows it is off.
    options.tls = Pop3TestServer::Tls::None;
    ASSERT_TRUE(startServer({kPlain, kDots}, options));
    qb::MailAccount a = account();
    client.connectToServer(a);
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.authenticationFailed.count(), 1) << qPrintable(spies.failure());
    const QString detail = ClientSpies::text(spies.authenticationFailed);
    EXPECT_TRUE(detail.contains(u"offers no encryption"_s)) << qPrintable(detail);
    EXPECT_TRUE(detail.contains(u"only sent over an encrypted connection"_s)) << qPrintable(detail);
    // Dovecot logged no login, so the password was never sent.
    EXPECT_FALSE(server->log().contains(u"Login:"_s)) << qPrintable(server->log());

    a.tls.allowPlainPassword = true;
    client.connectToServer(a);
    ASSERT_TRUE(spies.attemptEnded());
    ASSERT_EQ(spies.connected.count(), 1) << qPrintable(spies.failure());
    EXPECT_EQ(client.messageCount(), 2);
    // On the second attempt with the same client, now allowed, it logs in without TLS.
    EXPECT_FALSE(loginLine().contains(u"TLS"_s)) << qPrintable(loginLine());
}

} // namespace
