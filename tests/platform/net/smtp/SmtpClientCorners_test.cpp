// The client against a scripted server, for what a real server does not readily do.
#include "FakeSmtpServer.h"
#include "SmtpTestHelpers.h"

#include "platform/net/SmtpClient.h"
#include "support/mailservers/TestCertificate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using qb::MailAccount;
using qb::SmtpClient;
using smtptest::Events;

namespace {

// Points an account at the fake server on the IPv4 loopback address. The user name "bob" is the
// word the EHLO and HELO commands below are expected to carry.
MailAccount accountFor(const FakeSmtpServer &server)
{
    MailAccount account;
    account.host = u"127.0.0.1"_s;
    account.port = server.port();
    account.user = u"bob"_s;
    return account;
}

// Joins every recorded event, one per line, so that a failed assertion prints the whole sequence
// the client went through.
QString logOf(const Events &events) { return events.log.join(u'\n'); }

TEST(SmtpClientCorners, RefusedEhloFallsBackToHelo)
{
    FakeSmtpServer server;
    // A 502 to EHLO, so the client has to retry with HELO on the same connection instead of giving
    // up.
    server.setReply("EHLO", {"502 5.5.2 Error: command not recognized\r\n"});
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    // The body holds bytes above 127. Without EHLO the client has no 8BITMIME to announce, so they
    // must still go out with a plain MAIL FROM.
    events.send(u"old"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: x\n\n\xc3\xa9t\xc3\xa9\n");
    ASSERT_EQ(events.result(u"old"_s), u"sent old"_s) << logOf(events).toStdString();
    const QByteArrayList commands = server.commands();
    // Checked first so that indexing the first three commands below cannot run past the end of the
    // list.
    ASSERT_GE(commands.size(), 3);
    EXPECT_EQ(commands[0], "EHLO bob");
    EXPECT_EQ(commands[1], "HELO bob");
    // No extensions after HELO: no SIZE or BODY parameters, even for 8-bit text.
    EXPECT_EQ(commands[2], "MAIL FROM:<bob@example.test>");
}

TEST(SmtpClientCorners, RefusedHeloEndsTheAttempt)
{
    FakeSmtpServer server;
    // Both greetings are refused. The attempt must end with the HELO reply, the last one the
    // server gave.
    server.setReply("EHLO", {"500 no\r\n"});
    server.setReply("HELO", {"550 go away\r\n"});
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    const QString failure = events.waitFor(u"connectionFailed"_s);
    EXPECT_TRUE(failure.contains(u"550 go away"_s)) << logOf(events).toStdString();
}

TEST(SmtpClientCorners, EmptyUserNameGreetsWithTheHostName)
{
    FakeSmtpServer server;
    SmtpClient client;
    Events events(client);
    MailAccount account = accountFor(server);
    // A user name made only of a space and a line end, none of which may end up in the greeting
    // command.
    account.user = u" \r\n"_s;
    client.connectToServer(account);
    ASSERT_EQ(events.waitFor(u"connected"_s), u"connected"_s) << logOf(events).toStdString();
    const QByteArray hello = server.commands().value(0);
    EXPECT_TRUE(hello.startsWith("EHLO ")) << hello.constData();
    EXPECT_GT(hello.size(), 5);
    // `mid(5)` skips "EHLO ". Together with the size check, no further space means exactly one
    // non-empty word follows, so nothing from the blank user name reached the line.
    EXPECT_FALSE(hello.mid(5).contains(' '));
}

TEST(SmtpClientCorners, RepliesCutIntoOddPiecesAreReadWhole)
{
    FakeSmtpServer server;
    server.setReply({}, {"2", "20-fake.test", " first line\r", "\n220", " ready\r\n"});
    // SIZE arrives split in the middle of its number: only a whole read gives the right limit.
    server.setReply("EHLO", {"250-fake.test\r\n25", "0-SI", "ZE 10", "00\r", "\n250 8BIT", "MIME\r\n"});
    // The reply after the message body is cut into pieces as well, so the client may report "sent
    // small" only after reading all of them.
    server.setReply("END", {"25", "0 2.0.0 queued", " as 7\r\n"});
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    events.send(u"small"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: small\n\nx\n");
    // A 2000-byte message is over the 1000-byte limit, which the client only knows if it read
    // "SIZE 1000" whole. Read piece by piece, "ZE 10" would give 10, and the small message would
    // fail as well.
    events.send(u"large"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, QByteArray(2000, 'x'));
    const QString failure = events.waitFor(u"failed large"_s);
    EXPECT_TRUE(failure.contains(u"at most 1000"_s)) << logOf(events).toStdString();
    EXPECT_EQ(events.kinds(), (QStringList{u"connected"_s, u"sent small"_s, u"failed large"_s}));
    // SIZE=21 is the message after LF is turned into CRLF. "Subject: small" (14) + CRLF (2) + CRLF
    // (2) + "x" (1) + CRLF (2) = 21, without the closing dot.
    EXPECT_TRUE(server.commands().contains("MAIL FROM:<bob@example.test> SIZE=21"));
    // The fake server keeps the bytes as sent, so the CRLF line ends and the terminating ".\r\n"
    // appear here.
    EXPECT_EQ(server.messages(), QByteArrayList{"Subject: small\r\n\r\nx\r\n.\r\n"});
}

TEST(SmtpClientCorners, NothingSentInTheClearAfterStartTlsCounts)
{
    FakeSmtpServer server;
    // Behind the 220, a forged EHLO reply that would set a size limit of 10 bytes.
    server.offerStartTls("250-fake.test\r\n250 SIZE 10\r\n");
    SmtpClient client;
    Events events(client);
    MailAccount account = accountFor(server);
    // Trusting the test certificate lets the handshake succeed, so the test reaches the point
    // where the injected bytes matter.
    account.tls.extraTrusted = {qbtest::testCertificate().certificate};
    client.connectToServer(account);
    // 100 bytes is over the forged limit of 10. The send can only succeed if the client discarded
    // everything that arrived in the clear behind the 220.
    events.send(u"long"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, QByteArray(100, 'x'));
    ASSERT_EQ(events.result(u"long"_s), u"sent long"_s) << logOf(events).toStdString();
    // The client must send EHLO again after TLS is up and base its limits only on that second
    // reply.
    EXPECT_EQ(server.commands().mid(0, 4),
              (QByteArrayList{"EHLO bob", "STARTTLS", "EHLO bob", "MAIL FROM:<bob@example.test>"}));
}

TEST(SmtpClientCorners, StartTlsOfferedAndThenRefusedEndsTheAttempt)
{
    FakeSmtpServer server;
    // STARTTLS is offered in the EHLO reply, then refused with a 454 once the client asks for it.
    server.setReply("EHLO", {"250-fake.test\r\n250 STARTTLS\r\n"});
    server.setReply("STARTTLS", {"454 4.7.0 TLS not available\r\n"});
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    const QString failure = events.waitFor(u"connectionFailed"_s);
    EXPECT_TRUE(failure.contains(u"454 4.7.0 TLS not available"_s)) << logOf(events).toStdString();
    EXPECT_FALSE(server.commands().contains("MAIL"));
}

TEST(SmtpClientCorners, ConnectionDroppedDuringDataFailsTheSendThenDisconnects)
{
    FakeSmtpServer server;
    // The server closes the socket as soon as the first message bytes follow its 354.
    server.dropDuringData();
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    events.send(u"cut"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: cut\n\nbody\n");
    // Queued behind the first message, so it is still waiting when the connection is lost.
    events.send(u"queued"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "Subject: next\n\nbody\n");
    ASSERT_FALSE(events.waitFor(u"disconnected"_s).isEmpty()) << logOf(events).toStdString();
    // Both sends fail, the one under way and the queued one, before the single disconnected event.
    EXPECT_EQ(events.kinds(), (QStringList{u"connected"_s, u"failed cut"_s, u"failed queued"_s, u"disconnected"_s}));
    // The failure text of the send under way names the server address it lost.
    EXPECT_TRUE(events.waitFor(u"failed cut"_s).contains(u"127.0.0.1"_s));
    EXPECT_FALSE(client.isConnected());
}

TEST(SmtpClientCorners, ServerClosingWith421EndsTheConnection)
{
    FakeSmtpServer server;
    // A 421 to MAIL means the server is closing. The client must fail the send and then drop the
    // connection, not keep it for later sends.
    server.setReply("MAIL", {"421 4.3.2 shutting down\r\n"});
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    events.send(u"late"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "x\n");
    ASSERT_FALSE(events.waitFor(u"disconnected"_s).isEmpty()) << logOf(events).toStdString();
    EXPECT_TRUE(events.waitFor(u"failed late"_s).contains(u"421 4.3.2 shutting down"_s)) << logOf(events).toStdString();
}

TEST(SmtpClientCorners, RefusalsOfTheSenderAndTheMessageLeaveTheConnectionUsable)
{
    // The three places a server can refuse a transaction: the sender (MAIL), the start of the body
    // (DATA) and the reply after the body ("END").
    for (const QByteArray verb : {"MAIL", "DATA", "END"}) {
        SCOPED_TRACE(verb.constData());
        FakeSmtpServer server;
        // Only the chosen step gets the 554; every other command gets the fake server's standard
        // reply.
        server.setReply(verb, {"554 5.7.1 not from you\r\n"});
        SmtpClient client;
        Events events(client);
        client.connectToServer(accountFor(server));
        events.send(u"refused"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "x\n");
        ASSERT_FALSE(events.waitFor(u"failed refused"_s).isEmpty()) << logOf(events).toStdString();
        EXPECT_TRUE(events.waitFor(u"failed"_s).contains(u"554 5.7.1 not from you"_s));
        // RSET before anything else, then QUIT on disconnecting.
        client.disconnectFromServer();
        ASSERT_FALSE(events.waitFor(u"disconnected"_s).isEmpty());
        const QByteArrayList commands = server.commands();
        // The last two commands on the wire must be RSET, clearing the failed transaction, and
        // then QUIT.
        EXPECT_EQ(commands.mid(commands.size() - 2), (QByteArrayList{"RSET", "QUIT"}));
    }
}

TEST(SmtpClientCorners, GreetingRefusalAndGarbageEndTheAttempt)
{
    struct Case {
        QByteArray greeting;
        QString expected;
    };
    // Two kinds of greeting: a proper SMTP refusal, whose text must be passed on, and a line from
    // another protocol, which must be reported as not SMTP.
    for (const Case &c : {Case{"554 5.3.2 no service for you\r\n", u"554 5.3.2 no service for you"_s},
                          Case{"SSH-2.0-OpenSSH_9.2\r\n", u"not SMTP"_s}}) {
        SCOPED_TRACE(c.greeting.constData());
        FakeSmtpServer server;
        server.setReply({}, {c.greeting});
        SmtpClient client;
        Events events(client);
        client.connectToServer(accountFor(server));
        const QString failure = events.waitFor(u"connectionFailed"_s);
        EXPECT_TRUE(failure.contains(c.expected)) << logOf(events).toStdString();
        // Only connectionFailed, with no disconnected after it, because no connection was ever
        // established.
        EXPECT_EQ(events.kinds(), QStringList{u"connectionFailed"_s});
    }
}

TEST(SmtpClientCorners, SilenceRunsIntoTheReplyTimeout)
{
    {
        FakeSmtpServer server;
        // An empty piece writes nothing, so the socket is open but the greeting never comes.
        server.setReply({}, {""}); // connects, never greets
        SmtpClient client;
        // The timeout is also shown in the failure text: 300 ms appears as "0.3 seconds".
        client.setReplyTimeout(300ms);
        Events events(client);
        client.connectToServer(accountFor(server));
        const QString failure = events.waitFor(u"connectionFailed"_s);
        EXPECT_TRUE(failure.contains(u"did not answer with a greeting within 0.3 seconds"_s)) << logOf(events).toStdString();
    }
    FakeSmtpServer server;
    // Every other command is answered, but RCPT never is, so the timeout strikes in the middle of
    // a transaction.
    server.stayQuietOn("RCPT");
    SmtpClient client;
    client.setReplyTimeout(300ms);
    Events events(client);
    client.connectToServer(accountFor(server));
    events.send(u"stuck"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "x\n");
    ASSERT_FALSE(events.waitFor(u"disconnected"_s).isEmpty()) << logOf(events).toStdString();
    // A reply timeout fails the send and then ends the whole connection, because the client can no
    // longer tell where the conversation stands.
    EXPECT_EQ(events.kinds(), (QStringList{u"connected"_s, u"failed stuck"_s, u"disconnected"_s}));
    EXPECT_TRUE(events.waitFor(u"failed stuck"_s).contains(u"did not answer RCPT TO"_s));
}

TEST(SmtpClientCorners, PasswordTheServerRepeatsIsHidden)
{
    FakeSmtpServer server;
    server.setReply("EHLO", {"250-fake.test\r\n250 AUTH PLAIN LOGIN\r\n"});
    // The AUTH PLAIN argument, 12 bytes: NUL, "bob", NUL, "hunter2". The explicit length is needed
    // because a plain `const char *` would stop at the first NUL.
    const QByteArray token = QByteArray("\0bob\0hunter2", 12).toBase64();
    // The refusal echoes both the password and its encoded form, and the client has to mask both
    // in what it reports.
    server.setReply("AUTH", {"535 5.7.8 bad credentials hunter2 (" + token + ")\r\n"});
    SmtpClient client;
    Events events(client);
    MailAccount account = accountFor(server);
    account.password = u"hunter2"_s;
    // The fake server offers no TLS here, so without this flag the client would never send the
    // password at all.
    account.tls.allowPlainPassword = true;
    client.connectToServer(account);
    const QString failure = events.waitFor(u"authenticationFailed"_s);
    ASSERT_FALSE(failure.isEmpty()) << logOf(events).toStdString();
    EXPECT_TRUE(failure.contains(u"535 5.7.8 bad credentials"_s)) << failure.toStdString();
    EXPECT_FALSE(failure.contains(u"hunter2"_s)) << failure.toStdString();
    EXPECT_FALSE(failure.contains(QString::fromLatin1(token))) << failure.toStdString();
    // Confirms the token really went out, so its absence from the failure text comes from masking
    // and not from a login that never happened.
    EXPECT_TRUE(server.commands().contains("AUTH PLAIN " + token));
}

TEST(SmtpClientCorners, LoginByAMechanismWeDoNotSpeakIsExplainedAtTheRefusal)
{
    FakeSmtpServer server;
    // Only mechanisms the client cannot use are offered, so it goes on without logging in.
    server.setReply("EHLO", {"250-fake.test\r\n250 AUTH CRAM-MD5 XOAUTH2\r\n"});
    // The server then refuses the sender for lack of a login. The send's failure must name the
    // offered mechanisms and what the client supports.
    server.setReply("MAIL", {"530 5.7.0 Authentication required\r\n"});
    SmtpClient client;
    Events events(client);
    MailAccount account = accountFor(server);
    account.password = u"hunter2"_s;
    account.tls.allowPlainPassword = true;
    client.connectToServer(account);
    events.send(u"refused"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "x\n");
    const QString failure = events.waitFor(u"failed refused"_s);
    EXPECT_TRUE(failure.contains(u"CRAM-MD5"_s)) << logOf(events).toStdString();
    EXPECT_TRUE(failure.contains(u"PLAIN or LOGIN"_s)) << failure.toStdString();
    for (const QByteArray &command : server.commands())
        EXPECT_FALSE(command.startsWith("AUTH")) << command.constData();
}

TEST(SmtpClientCorners, AddressesThatCouldEndTheCommandAreRefusedBeforeSending)
{
    FakeSmtpServer server;
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    ASSERT_EQ(events.waitFor(u"connected"_s), u"connected"_s) << logOf(events).toStdString();
    // A CR LF inside a recipient would end the RCPT line early and start a second command.
    events.send(u"injected"_s, u"bob@example.test"_s, {u"ann@example.test>\r\nRCPT TO:<eve@example.test"_s}, "x\n");
    // A '>' in the sender would close the angle-bracket path in MAIL FROM.
    events.send(u"bracket"_s, u"bob@example.test>"_s, {u"ann@example.test"_s}, "x\n");
    // No recipients at all, which can never form a valid transaction.
    events.send(u"nobody"_s, u"bob@example.test"_s, {}, "x\n");
    ASSERT_FALSE(events.waitFor(u"failed nobody"_s).isEmpty()) << logOf(events).toStdString();
    EXPECT_EQ(events.kinds(), (QStringList{u"connected"_s, u"failed injected"_s, u"failed bracket"_s, u"failed nobody"_s}));
    // Only the EHLO reached the server, so all three sends were refused before any command was
    // written.
    EXPECT_EQ(server.commands(), QByteArrayList{"EHLO bob"});
}

TEST(SmtpClientCorners, ResultsNeverArriveInsideTheCall)
{
    SmtpClient client;
    Events events(client);
    // The client never connected, so the send can only fail.
    events.send(u"unconnected"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "x\n");
    // Nothing is logged during the call itself. The failure is delivered later from the event
    // loop, so callers never see a result re-entering their own code.
    EXPECT_TRUE(events.log.isEmpty());
    const QString failure = events.waitFor(u"failed unconnected"_s);
    EXPECT_TRUE(failure.contains(u"Not connected"_s)) << failure.toStdString();
}

TEST(SmtpClientCorners, DisconnectingFailsQueuedSendsButFinishesTheOneUnderway)
{
    FakeSmtpServer server;
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    ASSERT_EQ(events.waitFor(u"connected"_s), u"connected"_s) << logOf(events).toStdString();
    events.send(u"first"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "1\n");
    events.send(u"second"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "2\n");
    // Called while "first" is already under way and "second" is still queued behind it.
    client.disconnectFromServer();
    // The client reports itself disconnected immediately, even though the first message is still
    // being finished on the socket.
    EXPECT_FALSE(client.isConnected());
    ASSERT_FALSE(events.waitFor(u"disconnected"_s).isEmpty()) << logOf(events).toStdString();
    // The queued send fails at once. The one under way still completes, and only after it does the
    // disconnected signal follow.
    EXPECT_EQ(events.kinds(), (QStringList{u"connected"_s, u"failed second"_s, u"sent first"_s, u"disconnected"_s}));
    EXPECT_EQ(server.messages(), QByteArrayList{"1\r\n.\r\n"});
    // QUIT is sent only after the message under way has been accepted.
    EXPECT_EQ(server.commands().last(), "QUIT");
}

TEST(SmtpClientCorners, DisconnectingWhileConnectingGivesUpTheAttempt)
{
    FakeSmtpServer server;
    // Without a greeting the client stays in the connecting state for the rest of the test.
    server.setReply({}, {""}); // never greets
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(server));
    events.send(u"waiting"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "x\n");
    client.disconnectFromServer();
    ASSERT_FALSE(events.waitFor(u"disconnected"_s).isEmpty());
    // No "connected" appears: the waiting send fails and the attempt ends with disconnected.
    EXPECT_EQ(events.kinds(), (QStringList{u"failed waiting"_s, u"disconnected"_s}));
}

TEST(SmtpClientCorners, ConnectingAgainDropsTheEarlierConnectionFirst)
{
    FakeSmtpServer first;
    FakeSmtpServer second;
    SmtpClient client;
    Events events(client);
    client.connectToServer(accountFor(first));
    ASSERT_EQ(events.waitFor(u"connected"_s), u"connected"_s) << logOf(events).toStdString();
    // Connecting to a second server while the first connection is still open.
    client.connectToServer(accountFor(second));
    events.send(u"again"_s, u"bob@example.test"_s, {u"ann@example.test"_s}, "x\n");
    ASSERT_EQ(events.result(u"again"_s), u"sent again"_s) << logOf(events).toStdString();
    // The earlier connection is reported as dropped before the new one is announced, so each
    // "connected" is followed by its own "disconnected".
    EXPECT_EQ(events.kinds(), (QStringList{u"connected"_s, u"disconnected"_s, u"connected"_s, u"sent again"_s}));
    EXPECT_EQ(second.messages().size(), 1);
    // The send queued after the second connect goes only to the second server.
    EXPECT_TRUE(first.messages().isEmpty());
}

TEST(SmtpClientCorners, DeletingTheClientInsideACallbackIsSafe)
{
    FakeSmtpServer server;
    // Allocated on the heap so that the callback can delete it while the client is still in the
    // middle of delivering the result.
    auto *client = new SmtpClient;
    bool called = false;
    QObject::connect(client, &SmtpClient::connected, client, [&] {
        client->send(u"bob@example.test"_s, {u"ann@example.test"_s}, "x\n", [&](const QString &) {
            called = true;
            // Deletes the client from inside its own completion callback, and so from inside the
            // client's own call chain.
            delete client;
        });
    });
    client->connectToServer(accountFor(server));
    ASSERT_TRUE(qbtest::waitUntil([&] { return called; }));
    // Deleting the client must also close its socket, which the fake server sees as a lost
    // connection.
    EXPECT_TRUE(qbtest::waitUntil([&] { return !server.clientConnected(); }));
}

} // namespace
