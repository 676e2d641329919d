// The client against a real server (aiosmtpd) on a loopback port.
#include "SmtpTestHelpers.h"

#include "platform/net/SmtpClient.h"
#include "support/mailservers/SmtpTestServer.h"
#include "support/mailservers/TestCertificate.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qb::MailAccount;
using qb::SmtpClient;
using qbtest::SmtpTestServer;
using smtptest::Events;

namespace {

// One password shared by the server's login settings and the account, so that only a correct
// password can log in.
constexpr char kPassword[] = "Tr0ub4dor&3";

// `trusted` adds the test certificate to the account's extra trusted certificates. Without it, any
// TLS handshake with the test server is expected to fail.
MailAccount accountFor(const SmtpTestServer &server, bool trusted)
{
    MailAccount account;
    account.host = u"localhost"_s;
    account.port = server.port();
    account.user = u"bob"_s;
    if (trusted)
        account.tls.extraTrusted = {qbtest::testCertificate().certificate};
    return account;
}

// Makes the test server require a login as "bob" with `kPassword`.
SmtpTestServer::Options withLogin(SmtpTestServer::Options options)
{
    options.user = u"bob"_s;
    options.password = QString::fromLatin1(kPassword);
    return options;
}

// Stops the test with the server's own error text when the test server did not start.
#define REQUIRE_SERVER(server) ASSERT_TRUE((server).isReady()) << (server).errorString().toStdString()

TEST(SmtpClient, SendsToSeveralRecipientsExactlyTheBytesGiven)
{
    SmtpTestServer server;
    REQUIRE_SERVER(server);
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server, false));
    ASSERT_EQ(events.waitFor(u"connected"_s), u"connected"_s) << events.log.join(u'\n').toStdString();
    EXPECT_TRUE(client.isConnected());

    // LF line ends, lines that start with dots, a lone dot and no line end at the very end.
    const QByteArray message = "From: Bob <bob@example.test>\nTo: ann@example.test\nSubject: dots\n\n"
                               ".hidden\n..two dots\n.\nlast line";
    // Three recipients in a single send, so the transaction carries three RCPT commands before one
    // DATA.
    events.send(u"dots"_s, u"bob@example.test"_s, {u"ann@example.test"_s, u"carl@example.test"_s, u"dora@example.test"_s},
                message);
    ASSERT_EQ(events.result(u"dots"_s), u"sent dots"_s) << events.log.join(u'\n').toStdString();

    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].from, u"bob@example.test"_s);
    EXPECT_EQ(received[0].recipients,
              (QStringList{u"ann@example.test"_s, u"carl@example.test"_s, u"dora@example.test"_s}));
    // The server hands back the message with dot-stuffing undone. Every LF has become CRLF and a
    // CRLF was added after "last line", while the dot lines come back exactly as given.
    EXPECT_EQ(received[0].bytes, QByteArray("From: Bob <bob@example.test>\r\nTo: ann@example.test\r\nSubject: dots\r\n\r\n"
                                            ".hidden\r\n..two dots\r\n.\r\nlast line\r\n"));

    client.disconnectFromServer();
    EXPECT_FALSE(client.isConnected());
    // Disconnecting from an idle connection gives exactly one disconnected event, as the kinds
    // check below confirms.
    EXPECT_EQ(events.waitFor(u"disconnected"_s), u"disconnected"_s);
    EXPECT_EQ(events.kinds(), (QStringList{u"connected"_s, u"sent dots"_s, u"disconnected"_s}));
}

TEST(SmtpClient, QueuedSendsGoOutInOrder)
{
    SmtpTestServer server;
    REQUIRE_SERVER(server);
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server, false));
    // Sent while still connecting: they wait for the connection.
    for (int i = 1; i <= 3; ++i)
        events.send(QString::number(i), u"bob@example.test"_s, {u"ann@example.test"_s},
                    "Subject: " + QByteArray::number(i) + "\n\nbody\n");
    // Waiting for the last send is enough. The kinds list below then proves the three came out in
    // the order they were queued.
    ASSERT_EQ(events.result(u"3"_s), u"sent 3"_s) << events.log.join(u'\n').toStdString();
    EXPECT_EQ(events.kinds(), (QStringList{u"connected"_s, u"sent 1"_s, u"sent 2"_s, u"sent 3"_s}));
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(received[i].bytes.startsWith("Subject: " + QByteArray::number(i + 1) + "\r\n"));
}

TEST(SmtpClient, RefusedRecipientFailsThatSendAndTheNextStillGoesOut)
{
    SmtpTestServer::Options options;
    // The test server refuses this one address with a 550.
    options.rejectedRecipients = {u"nobody@example.test"_s};
    SmtpTestServer server(options);
    REQUIRE_SERVER(server);
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server, false));
    // One good and one refused recipient. The whole send must fail rather than go to the good
    // recipient alone.
    events.send(u"refused"_s, u"bob@example.test"_s, {u"ann@example.test"_s, u"nobody@example.test"_s}, "Subject: 1\n\nx\n");
    events.send(u"good"_s, u"bob@example.test"_s, {u"carl@example.test"_s}, "Subject: 2\n\ny\n");
    ASSERT_EQ(events.result(u"good"_s), u"sent good"_s) << events.log.join(u'\n').toStdString();

    const QString failure = events.waitFor(u"failed refused"_s);
    EXPECT_TRUE(failure.contains(u"nobody@example.test"_s)) << failure.toStdString();
    EXPECT_TRUE(failure.contains(u"550"_s)) << failure.toStdString();
    EXPECT_TRUE(failure.contains(u"Recipient address rejected"_s)) << failure.toStdString();
    // A refused recipient ends only that transaction, not the connection.
    EXPECT_TRUE(client.isConnected());
    // The refused message reached nobody, not even its good recipient.
    const auto received = server.messages();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].recipients, QStringList{u"carl@example.test"_s});
    EXPECT_TRUE(received[0].bytes.startsWith("Subject: 2\r\n"));
}

TEST(SmtpClient, StartTlsWithATrustedCertificate)
{
    SmtpTestServer::Options options;
    options.startTls = true;
    options.requireTls = true; // nothing but EHLO and STARTTLS goes through in the clear
    SmtpTestServer server(options);
    REQUIRE_SERVER(server);
    SmtpClient client;
    Events events(client);
    // The certificate is trusted, so STARTTLS succeeds. With `requireTls` set, the message proves
    // the client really switched to TLS.
    client.connectToServer(accountFor(server, true));
    events.send(u"secret"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: tls\n\nover TLS\n");
    ASSERT_EQ(events.result(u"secret"_s), u"sent secret"_s) << events.log.join(u'\n').toStdString();
    ASSERT_EQ(server.messages().size(), 1);
    // The line ends were converted to CRLF on the way, and the bytes arrived whole over TLS.
    EXPECT_EQ(server.messages()[0].bytes, QByteArray("Subject: tls\r\n\r\nover TLS\r\n"));
}

TEST(SmtpClient, StartTlsWithAnUntrustedCertificateFailsNamingTheCertificate)
{
    SmtpTestServer::Options options;
    options.startTls = true;
    SmtpTestServer server(options);
    REQUIRE_SERVER(server);
    SmtpClient client;
    Events events(client);
    // The test certificate is not trusted here, so the handshake after STARTTLS must fail.
    client.connectToServer(accountFor(server, false));
    events.send(u"never"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: no\n\nno\n");
    const QString failure = events.waitFor(u"connectionFailed"_s);
    EXPECT_TRUE(failure.contains(u"certificate is not trusted"_s)) << failure.toStdString();
    EXPECT_FALSE(client.isConnected());
    // The send waiting for the connection learns why it never left.
    EXPECT_EQ(events.kinds(), (QStringList{u"failed never"_s, u"connectionFailed"_s}));
    // The message was never handed to the server in the clear either.
    EXPECT_TRUE(server.messages().isEmpty());
}

// `name` labels the case, `mechanisms` are those the server offers, and `implicitTls` picks TLS
// from the first byte instead of STARTTLS.
struct LoginCase {
    const char *name;
    QStringList mechanisms;
    bool implicitTls;
};

// Makes googletest print the case by its name instead of dumping its bytes.
void PrintTo(const LoginCase &c, std::ostream *os) { *os << c.name; }

class SmtpLogin : public testing::TestWithParam<LoginCase> {};

TEST_P(SmtpLogin, LogsInWithTheMechanismOffered)
{
    const LoginCase &c = GetParam();
    SmtpTestServer::Options options = withLogin({});
    options.mechanisms = c.mechanisms;
    // Each case uses TLS exactly one way, so the password always travels encrypted and the trusted
    // certificate is always needed.
    options.startTls = !c.implicitTls;
    options.implicitTls = c.implicitTls;
    SmtpTestServer server(options);
    REQUIRE_SERVER(server);
    SmtpClient client;
    Events events(client);
    MailAccount account = accountFor(server, true);
    account.password = QString::fromLatin1(kPassword);
    // Set before `connectToServer()`, so the handshake happens before the greeting is read.
    if (c.implicitTls)
        client.setImplicitTls(true);
    client.connectToServer(account);
    events.send(u"after login"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: hi\n\nhi\n");
    // The server takes no message before a login.
    ASSERT_EQ(events.result(u"after login"_s), u"sent after login"_s) << events.log.join(u'\n').toStdString();
    EXPECT_EQ(server.messages().size(), 1);
}

// The last argument turns each case's name into the test name. The names hold only letters and
// underscores, which googletest allows in test names.
INSTANTIATE_TEST_SUITE_P(Mechanisms, SmtpLogin,
                         testing::Values(LoginCase{"plain_and_login", {u"PLAIN"_s, u"LOGIN"_s}, false},
                                         LoginCase{"plain_only", {u"PLAIN"_s}, false},
                                         LoginCase{"login_only", {u"LOGIN"_s}, false},
                                         LoginCase{"implicit_tls_plain", {u"PLAIN"_s}, true},
                                         LoginCase{"implicit_tls_login", {u"LOGIN"_s}, true}),
                         [](const testing::TestParamInfo<LoginCase> &info) { return std::string(info.param.name); });

TEST(SmtpClient, WrongPasswordFailsTheLoginWithoutShowingThePassword)
{
    // Both mechanisms, since they carry the password differently: LOGIN sends it base64-encoded on
    // a line of its own.
    for (const QString &mechanism : {u"PLAIN"_s, u"LOGIN"_s}) {
        SCOPED_TRACE(mechanism.toStdString());
        SmtpTestServer::Options options = withLogin({});
        options.startTls = true;
        options.mechanisms = {mechanism};
        SmtpTestServer server(options);
        REQUIRE_SERVER(server);
        SmtpClient client;
        Events events(client);
        MailAccount account = accountFor(server, true);
        account.password = u"wrong-guess-42"_s;
        client.connectToServer(account);
        const QString failure = events.waitFor(u"authenticationFailed"_s);
        ASSERT_FALSE(failure.isEmpty()) << events.log.join(u'\n').toStdString();
        EXPECT_TRUE(failure.contains(u"535"_s)) << failure.toStdString();
        // The failure names the user, so the reader can see which login was refused.
        EXPECT_TRUE(failure.contains(u"bob"_s)) << failure.toStdString();
        EXPECT_FALSE(failure.contains(u"wrong-guess-42"_s));
        // The base64 form of the password is checked too, as that is how the password crosses the
        // wire.
        EXPECT_FALSE(failure.contains(QString::fromLatin1(QByteArray("wrong-guess-42").toBase64())));
        EXPECT_FALSE(client.isConnected());
        // The attempt ends with this one signal: there never was a connection to lose.
        EXPECT_EQ(events.kinds(), QStringList{u"authenticationFailed"_s});
    }
}

TEST(SmtpClient, PasswordGoesOverPlainTextOnlyWhenAllowed)
{
    SmtpTestServer::Options options = withLogin({});
    // The server offers login without TLS, so the choice to send the password rests with the
    // client alone.
    options.authOverPlain = true;
    SmtpTestServer server(options);
    REQUIRE_SERVER(server);

    MailAccount account = accountFor(server, false);
    account.password = QString::fromLatin1(kPassword);
    {
        SmtpClient client;
        Events events(client);
        client.connectToServer(account);
        // The connection itself succeeds; the client only keeps the password back.
        ASSERT_EQ(events.waitFor(u"connected"_s), u"connected"_s) << events.log.join(u'\n').toStdString();
        events.send(u"withheld"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: x\n\nx\n");
        const QString failure = events.waitFor(u"failed withheld"_s);
        // With no login, the server refuses the sender with 530, and the client explains that the
        // password is only sent over an encrypted connection.
        EXPECT_TRUE(failure.contains(u"only sent over an encrypted connection"_s)) << failure.toStdString();
        EXPECT_TRUE(failure.contains(u"530"_s)) << failure.toStdString();
        EXPECT_TRUE(server.messages().isEmpty());
    }
    // Allowing the plain-text password is the only change, against the same server.
    account.tls.allowPlainPassword = true;
    SmtpClient client;
    Events events(client);
    client.connectToServer(account);
    events.send(u"allowed"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: x\n\nx\n");
    ASSERT_EQ(events.result(u"allowed"_s), u"sent allowed"_s) << events.log.join(u'\n').toStdString();
    EXPECT_EQ(server.messages().size(), 1);
}

TEST(SmtpClient, RefusedConnection)
{
    // A port that was free a moment ago and has nobody listening now.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        // The probe's port is read while it is listening. The probe then closes at the end of the
        // block, leaving the port with no listener.
        port = probe.serverPort();
    }
    SmtpClient client;
    Events events(client);
    MailAccount account;
    account.host = u"127.0.0.1"_s;
    account.port = port;
    // Connecting to the freed port should be refused at once by the loopback stack.
    client.connectToServer(account);
    const QString failure = events.waitFor(u"connectionFailed"_s);
    EXPECT_TRUE(failure.contains(u"refused the connection"_s)) << events.log.join(u'\n').toStdString();
    EXPECT_EQ(events.kinds(), QStringList{u"connectionFailed"_s});
}

TEST(SmtpClient, UnknownHost)
{
    SmtpClient client;
    Events events(client);
    MailAccount account;
    // Names under ".invalid" are reserved and never resolve.
    account.host = u"nonexistent.invalid"_s;
    account.port = 25;
    client.connectToServer(account);
    // A longer wait, since a name lookup can take far more time than a loopback connection.
    const QString failure = events.waitFor(u"invalidHost"_s, 60000);
    EXPECT_TRUE(failure.contains(u"nonexistent.invalid"_s)) << events.log.join(u'\n').toStdString();
    EXPECT_EQ(events.kinds(), QStringList{u"invalidHost"_s});
}

TEST(SmtpClient, NoHostIsAnInvalidHostReportedLater)
{
    SmtpClient client;
    Events events(client);
    // A default account, with no host at all.
    client.connectToServer(MailAccount{});
    EXPECT_TRUE(events.log.isEmpty()); // never from inside connectToServer()
    // The empty host is reported as invalidHost, but only later from the event loop.
    EXPECT_FALSE(events.waitFor(u"invalidHost"_s).isEmpty());
}

} // namespace
