/*
 * Drives the mail window's send, receive, connect, deliver and disconnect commands end to end.
 * Most tests run against the servers MailServersFixture starts; a scripted fake POP3 server is
 * used for dropped connections, held replies and the identification prompt. A test queues messages
 * in waiting or in the outgoing folder, then calls START_SERVERS and writeAccount in that order,
 * opens the window with startMail, clicks a command and waits with settled. It then checks what
 * the SMTP server received, the folders of the mail table, the message boxes recorded in boxes,
 * and the state line.
 */
#include "MailServersFixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using qb::MailFolder;

namespace {

class MailServersTest : public MailServersFixture {};

// Builds a minimal single-part message with CRLF line ends. The header block ends at the first
// blank line, which findBody relies on.
QByteArray plainMessage(const QByteArray &subject, const QByteArray &body = "Hello\r\n")
{
    return "From: Bob <bob@example.org>\r\nTo: me@example.org\r\nSubject: " + subject
           + "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body;
}

// Builds a multipart message with a text part and one base64 attachment part. fileName is inserted
// as given, so a test can pass a name that contains path parts.
QByteArray messageWithAttachment(const QByteArray &fileName, const QByteArray &content)
{
    return "From: Carol <carol@example.org>\r\nTo: me@example.org\r\nSubject: files\r\nMIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
           "--b1\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nSee attached.\r\n"
           "--b1\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
           "Content-Disposition: attachment; filename=\""
           + fileName + "\"\r\n\r\n" + content.toBase64() + "\r\n--b1--\r\n";
}

// Returns the text after the first blank line. The result lives in one static buffer that every
// call overwrites, so each result must be used before the next call. With no blank line, indexOf
// gives -1, mid starts at 3, and all but the first three bytes come back.
const QByteArray &findBody(const QByteArray &message)
{
    static QByteArray body;
    body = message.mid(message.indexOf("\r\n\r\n") + 4);
    return body;
}

} // namespace

// --- sending --------------------------------------------------------------------------------

TEST_F(MailServersTest, SendAllHandsEveryOutgoingMessageToTheServer)
{
    START_SERVERS();
    writeAccount(account);
    // The first message has two recipients on separate lines and a body line that starts with a
    // dot, which SMTP dot-stuffing must carry through intact. The second message has an empty
    // body.
    addMessages({{1, "ann@example.org", "bob@example.org\ncarol@example.org", "Plans", "Line one\n.hidden\n"},
                 {1, "ann@example.org", "dave@example.org", "Empty", ""}});
    startMail();
    click("MailSendButton");
    ASSERT_TRUE(settled());
    // boxes records the message boxes the window would have shown. The streamed text is only
    // evaluated when the check fails, that is, when a box exists.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.last().text.toStdString();

    const QList<qbtest::SmtpTestMessage> got = aiosmtpd->messages();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].from, u"ann@example.org"_s);
    EXPECT_EQ(got[0].recipients, (QStringList{u"bob@example.org"_s, u"carol@example.org"_s}));
    // Header lines are matched together with their CRLF, so a longer value that merely starts the
    // same way does not pass.
    EXPECT_TRUE(got[0].bytes.contains("X-Mailer: Quillbook 1.05\r\n"));
    EXPECT_TRUE(got[0].bytes.contains("Mime-Version: 1.0\r\n"));
    EXPECT_TRUE(got[0].bytes.contains("Subject: Plans\r\n"));
    EXPECT_TRUE(got[0].bytes.contains("\r\n.hidden\r\n"));
    // A message without text goes out with a single space.
    EXPECT_EQ(findBody(got[1].bytes).trimmed(), QByteArray());
    // The single space may arrive as a raw space or quoted-printable encoded as =20; either
    // passes.
    EXPECT_TRUE(findBody(got[1].bytes).startsWith(' ') || findBody(got[1].bytes).contains("=20"));

    // Sent messages move from Outcoming to Sended. With disconnect off, the window stays connected
    // afterwards, and both the connected image and the idle image are shown.
    EXPECT_TRUE(messagesIn(MailFolder::Outcoming).isEmpty());
    EXPECT_EQ(messagesIn(MailFolder::Sended).size(), 2);
    EXPECT_EQ(stateLine(), u"Mail: connected. New messages 0"_s);
    EXPECT_TRUE(widget("MailConImage")->isVisible());
    EXPECT_TRUE(widget("MailInactImage")->isVisible());
}

TEST_F(MailServersTest, ReturnAddressSettingGoesOnEveryMessage)
{
    START_SERVERS();
    // With a return address set, the SMTP envelope sender is that address for every message,
    // whatever each message's FROM field holds.
    account.returnAddress = u"office@example.org"_s;
    writeAccount(account);
    addMessages({{1, "ann@example.org", "bob@example.org", "a"}, {1, "max@example.org", "bob@example.org", "b"}});
    startMail();
    click("MailSendButton");
    ASSERT_TRUE(settled());
    const QList<qbtest::SmtpTestMessage> got = aiosmtpd->messages();
    ASSERT_EQ(got.size(), 2);
    for (const qbtest::SmtpTestMessage &m : got)
        EXPECT_EQ(m.from, u"office@example.org"_s);
}

TEST_F(MailServersTest, SendAllOnAnEmptyFolderOnlyTellsSo)
{
    START_SERVERS();
    // Disconnect after delivery is on, so even the empty-folder path must hang up; hangUps counts
    // those hang-ups.
    account.disconnect = true;
    writeAccount(account);
    startMail();
    click("MailSendButton");
    // The test waits for a message box rather than calling settled, because the informational box
    // is the only sign that the command ran.
    ASSERT_TRUE(qbtest::waitUntil([this] { return !boxes.isEmpty(); }));
    EXPECT_EQ(boxes.last().text, u"Outcoming folder is empty"_s);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Information);
    // "Disconnect after delivery" still applies.
    ASSERT_TRUE(qbtest::waitUntil([this] { return hangUps == 1; }));
    EXPECT_FALSE(form().connection().isIncomingConnected());
}

TEST_F(MailServersTest, RefusedRecipientEndsThePassAndLeavesTheRestOutgoing)
{
    // The SMTP server refuses this one recipient, so the second of the three messages fails.
    qbtest::SmtpTestServer::Options smtp;
    smtp.rejectedRecipients = {u"nobody@example.org"_s};
    START_SERVERS({}, smtp);
    writeAccount(account);
    addMessages({{1, "ann@example.org", "bob@example.org", "first"},
                 {1, "ann@example.org", "nobody@example.org", "second"},
                 {1, "ann@example.org", "carol@example.org", "third"}});
    startMail();
    click("MailSendButton");
    ASSERT_TRUE(settled());
    // There is exactly one box: sending stops at the first refusal instead of reporting each
    // remaining message. The first message is already in Sended, and the second and third stay in
    // Outcoming.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Outcoming mail server: unable to send message"_s));
    EXPECT_EQ(aiosmtpd->messages().size(), 1);
    EXPECT_EQ(messagesIn(MailFolder::Sended).size(), 1);
    EXPECT_EQ(messagesIn(MailFolder::Outcoming).size(), 2);
    // The commands are free again, and the connection is kept.
    EXPECT_TRUE(isOn("MailSendButton"));
    EXPECT_TRUE(form().connection().isOutgoingConnected());
}

TEST_F(MailServersTest, MessageWithoutRecipientsStaysOutgoingAndTheOthersGo)
{
    START_SERVERS();
    writeAccount(account);
    // The empty TO list fails before anything reaches the server. Unlike a refused recipient, the
    // pass goes on: the next message is sent and only the message without recipients stays in
    // Outcoming.
    addMessages({{1, "ann@example.org", "", "nobody"}, {1, "ann@example.org", "bob@example.org", "somebody"}});
    startMail();
    click("MailSendButton");
    ASSERT_TRUE(settled());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Outcoming mail server: header is incomplete"_s));
    EXPECT_EQ(aiosmtpd->messages().size(), 1);
    EXPECT_EQ(messagesIn(MailFolder::Outcoming).value(0)[u"SUBJECT"_s].toString(), u"nobody"_s);
}

TEST_F(MailServersTest, MissingAttachmentEndsThePass)
{
    START_SERVERS();
    writeAccount(account);
    // The seventh field is the attachment path, and it points to a file that does not exist;
    // nothing is sent and the message stays in Outcoming.
    addMessages({{1, "ann@example.org", "bob@example.org", "x", "", "", "/nonexistent/file.pdf"}});
    startMail();
    click("MailSendButton");
    ASSERT_TRUE(settled());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(u"Outcoming mail server: attachment not found"_s));
    EXPECT_TRUE(aiosmtpd->messages().isEmpty());
    EXPECT_EQ(messagesIn(MailFolder::Outcoming).size(), 1);
}

TEST_F(MailServersTest, AttachmentsGoOutAsBase64Parts)
{
    START_SERVERS();
    writeAccount(account);
    // The content is 3000 bytes cycling through all 256 byte values, zero and high bytes included,
    // so the base64 part carries arbitrary binary data.
    const QString file = qbtest::makeScratchDir(u"out"_s) + u"/data.bin"_s;
    QByteArray content;
    for (int i = 0; i < 3000; ++i)
        content.append(char(i % 256));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    addMessages({{1, "ann@example.org", "bob@example.org", "with file", "see file", "", ""}});
    startMail();
    // Sets the attachment on the current message and posts it, so the send pass reads the stored
    // path.
    mail().setValue(u"ATTACHMENT", file);
    mail().post();
    click("MailSendButton");
    ASSERT_TRUE(settled());
    ASSERT_EQ(aiosmtpd->messages().size(), 1);
    const QByteArray sent = aiosmtpd->messages()[0].bytes;
    EXPECT_TRUE(sent.contains("multipart/mixed"));
    EXPECT_TRUE(sent.contains("Content-Transfer-Encoding: base64"));
    EXPECT_TRUE(sent.contains("data.bin"));
}

TEST_F(MailServersTest, StartTlsAndLoginOnTheOutgoingServer)
{
    // The SMTP server offers STARTTLS, refuses to continue without it, and requires a login with
    // these credentials; the send must succeed with no box.
    qbtest::SmtpTestServer::Options smtp;
    smtp.startTls = true;
    smtp.requireTls = true;
    smtp.user = u"alice"_s;
    smtp.password = u"pa55-w0rd!"_s;
    START_SERVERS({}, smtp);
    writeAccount(account);
    addMessages({{1, "ann@example.org", "bob@example.org", "secure"}});
    startMail();
    click("MailSendButton");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.last().text.toStdString();
    EXPECT_EQ(aiosmtpd->messages().size(), 1);
}

// --- receiving ------------------------------------------------------------------------------

TEST_F(MailServersTest, RecieveAllStoresMessagesAttachmentsAndDeletesOnTheServerAfterSaving)
{
    // The first subject is a MIME encoded word. The test expects SUBJECT to hold it decoded and
    // HEAD to keep the raw header line.
    waiting = {plainMessage("=?UTF-8?B?0J/RgNC40LLQtdGC?="), messageWithAttachment("report.doc", "new report")};
    START_SERVERS();
    writeAccount(account);
    {
        // A file of the same name already in Attach makes the received attachment go to
        // report_1.doc, and the old file keeps its bytes.
        QFile old(attachPath(u"report.doc"_s));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    startMail();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.last().text.toStdString();
    // Receiving switches the window to the Incoming folder.
    EXPECT_EQ(form().folder(), MailFolder::Incoming);
    const QList<QVariantMap> in = messagesIn(MailFolder::Incoming);
    ASSERT_EQ(in.size(), 2);
    EXPECT_EQ(in[0][u"FROM"_s].toString(), u"Bob <bob@example.org>"_s);
    EXPECT_EQ(in[0][u"SUBJECT"_s].toString(), u"Привет"_s);
    EXPECT_TRUE(in[0][u"HEAD"_s].toString().contains(u"Subject: =?UTF-8?B?0J/RgNC40LLQtdGC?="_s));
    EXPECT_EQ(in[0][u"BODY"_s].toString().trimmed(), u"Hello"_s);
    EXPECT_TRUE(in[0][u"TO"_s].toString().isEmpty());
    EXPECT_EQ(in[1][u"ATTACHMENT"_s].toString(), u"report_1.doc"_s);
    EXPECT_EQ(qbtest::fileBytes(attachPath(u"report_1.doc"_s)), QByteArray("new report"));
    EXPECT_EQ(qbtest::fileBytes(attachPath(u"report.doc"_s)), QByteArray("old report"));
    EXPECT_EQ(stateLine(), u"Mail: connected. New messages 2"_s);

    // Deleted on the server only when the connection closes, after the table is on disk.
    EXPECT_EQ(dovecot->messageCount(), 2);
    // messageCount is polled because the server applies the deletions when the session ends, after
    // the click has returned.
    click("MailDisconnectButton");
    ASSERT_TRUE(qbtest::waitUntil([this] { return dovecot->messageCount() == 0; }));
    ASSERT_TRUE(qbtest::waitUntil([this] { return hangUps == 1; }));
    EXPECT_EQ(stateLine(), u"Mail: disconnected."_s);
    // Loads the mail file from disk into a separate table, showing that both messages were written
    // out and not only held in memory.
    qb::Table onDisk(qb::DataStore::schema(qb::DataStore::Mail));
    onDisk.loadFromFile(qb::DataStore::filePath(installDir, qb::DataStore::Mail));
    EXPECT_EQ(onDisk.recordCount(), 2);
}

TEST_F(MailServersTest, QuittingTheProgramLetsTheServerDeleteWhatWasSaved)
{
    waiting = {plainMessage("one"), plainMessage("two")};
    START_SERVERS();
    writeAccount(account);
    startMail();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(dovecot->messageCount(), 2);
    // Destroying the window and the data store without a disconnect still ends the session, so the
    // server deletes both messages, and the file on disk holds them.
    main->close();
    main.reset();
    data.reset();
    ASSERT_TRUE(qbtest::waitUntil([this] { return dovecot->messageCount() == 0; }));
    qb::Table onDisk(qb::DataStore::schema(qb::DataStore::Mail));
    onDisk.loadFromFile(qb::DataStore::filePath(installDir, qb::DataStore::Mail));
    EXPECT_EQ(onDisk.recordCount(), 2);
}

TEST_F(MailServersTest, RecieveAllTwiceWithoutDeletingStoresTwice)
{
    waiting = {plainMessage("one"), plainMessage("two")};
    START_SERVERS();
    // With delete-on-read off, no message is marked for deletion. The second receive fetches the
    // same two messages again, and the mailbox still has both after the disconnect.
    account.deleteOnRead = false;
    writeAccount(account);
    startMail();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    click("MailGetButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(column("SUBJECT"), (QStringList{u"one"_s, u"two"_s, u"one"_s, u"two"_s}));
    click("MailDisconnectButton");
    ASSERT_TRUE(qbtest::waitUntil([this] { return !form().connection().isIncomingConnected(); }));
    EXPECT_EQ(dovecot->messageCount(), 2);
}

TEST_F(MailServersTest, EmptyMailboxSaysSoOnlyWhenTheCommandConnected)
{
    START_SERVERS();
    writeAccount(account);
    startMail();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    // The first receive connects and finds nothing, so it reports the empty mailbox. The second
    // runs on the connection that is already open and adds no box.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"There are no new messages"_s);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Information);
    click("MailGetButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_TRUE(form().connection().isIncomingConnected());

    // The mailbox contents of an empty mailbox: the titles and one empty row.
    int rows = -1;
    // The callback inspects the contents dialog and returns the code it closes with. For an empty
    // mailbox, the grid has one row and no item in its first cell.
    answerDialogs([&rows](QDialog &dialog) {
        auto *grid = dialog.findChild<QTableWidget *>(u"msGrid"_s);
        rows = grid->rowCount();
        EXPECT_EQ(grid->item(0, 0), nullptr);
        return int(QDialog::Accepted);
    });
    click("MailSummaryButton");
    EXPECT_EQ(rows, 1);
}

TEST_F(MailServersTest, MessageInKoi8WithoutCharsetIsReadThroughTheKoi8View)
{
    // This message has no Content-Type and no charset. BODY holds the bytes as read, and only the
    // KOI8 view shows them reinterpreted.
    waiting = {QByteArray("From: x@example.org\r\nSubject: koi\r\n\r\n\xc1\xc2\xd7 ok\r\n")};
    START_SERVERS();
    writeAccount(account);
    startMail();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    EXPECT_EQ(mail().value(u"BODY").toString().trimmed(), u"БВЧ ok"_s);
    QString shown;
    answerDialogs([&shown](QDialog &dialog) {
        shown = dialog.findChild<QPlainTextEdit *>(u"mKOIMemo"_s)->toPlainText();
        return int(QDialog::Accepted);
    });
    click("MailKOIButton");
    EXPECT_EQ(shown.trimmed(), u"абв ok"_s);
}

TEST_F(MailServersTest, HostileAttachmentNameStaysInTheAttachFolder)
{
    // The attachment name tries to climb out of the folder. The stored name must lose every slash
    // and any leading dot, and no file may appear in or beside the installation directory.
    waiting = {messageWithAttachment("../../evil.txt", "payload")};
    START_SERVERS();
    writeAccount(account);
    startMail();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    const QString stored = mail().value(u"ATTACHMENT").toString();
    EXPECT_FALSE(stored.contains(u'/'));
    EXPECT_FALSE(stored.startsWith(u'.'));
    EXPECT_EQ(qbtest::fileBytes(attachPath(stored)), QByteArray("payload"));
    EXPECT_FALSE(QFileInfo::exists(installDir + u"/evil.txt"_s));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(installDir).dir().filePath(u"evil.txt"_s)));
}

TEST_F(MailServersTest, DeliverAllWithDisconnectSendsReceivesAndHangsUp)
{
    waiting = {plainMessage("incoming")};
    START_SERVERS();
    // With disconnect on, one deliver command sends, receives and hangs up, and ending the session
    // lets the server delete the received message.
    account.disconnect = true;
    writeAccount(account);
    addMessages({{1, "ann@example.org", "bob@example.org", "outgoing"}});
    startMail();
    click("MailDeliverButton");
    ASSERT_TRUE(qbtest::waitUntil([this] { return hangUps == 1; }));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.last().text.toStdString();
    EXPECT_EQ(aiosmtpd->messages().size(), 1);
    EXPECT_EQ(messagesIn(MailFolder::Sended).size(), 1);
    EXPECT_EQ(messagesIn(MailFolder::Incoming).size(), 1);
    EXPECT_EQ(stateLine(), u"Mail: disconnected."_s);
    EXPECT_FALSE(form().connection().isIncomingConnected());
    EXPECT_FALSE(form().connection().isOutgoingConnected());
    EXPECT_EQ(dovecot->messageCount(), 0);
}

TEST_F(MailServersTest, MailboxContentsListsSenderSubjectAndSize)
{
    // The third row's size column must equal the exact byte length of the raw message built here.
    waiting = {plainMessage("first"), plainMessage("second"), plainMessage("=?UTF-8?B?0J/RgNC40LLQtdGC?=", "x\r\n")};
    START_SERVERS();
    writeAccount(account);
    startMail();
    // The mailbox-contents menu item stays off until a connection is open.
    EXPECT_FALSE(isOn("MMMailSummaryItem"));
    click("MailConnectButton");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(isOn("MMMailSummaryItem"));
    EXPECT_FALSE(isOn("MailConnectButton"));
    EXPECT_TRUE(isOn("MailDisconnectButton"));
    QList<QStringList> rows;
    // The rows are polled after the click instead of being read straight away, so the test does
    // not depend on when the dialog opens.
    answerDialogs([&rows](QDialog &dialog) {
        auto *grid = dialog.findChild<QTableWidget *>(u"msGrid"_s);
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << QStringList{grid->item(r, 0)->text(), grid->item(r, 1)->text(), grid->item(r, 2)->text()};
        return int(QDialog::Accepted);
    });
    click("MailSummaryButton");
    ASSERT_TRUE(qbtest::waitUntil([&rows] { return !rows.isEmpty(); }));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2][0], u"Bob <bob@example.org>"_s);
    EXPECT_EQ(rows[2][1], u"Привет"_s);
    EXPECT_EQ(rows[2][2].toLongLong(), qint64(plainMessage("=?UTF-8?B?0J/RgNC40LLQtdGC?=", "x\r\n").size()));
}

// --- failures -------------------------------------------------------------------------------

TEST_F(MailServersTest, WrongPasswordIsReportedAndNeverShown)
{
    START_SERVERS();
    // The server rejects this password. Every recorded box is searched for it, so no error text
    // may echo the password back.
    account.password = u"wrong-secret-9"_s;
    writeAccount(account);
    startMail();
    click("MailConnectButton");
    ASSERT_TRUE(settled());
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.calls()[0].text.startsWith(u"Incoming mail server: identification error"_s));
    for (const qb::MessageBoxCall &call : boxes.calls())
        EXPECT_FALSE(call.text.contains(u"wrong-secret-9"_s));
    EXPECT_FALSE(form().connection().isIncomingConnected());
    EXPECT_TRUE(isOn("MailConnectButton"));
}

TEST_F(MailServersTest, ServerWithoutEncryptionGetsThePasswordOnlyWhenAllowed)
{
    qbtest::Pop3TestServer::Options pop;
    // This POP3 server offers no TLS. By default the client refuses to send the password, reports
    // an identification error that mentions encryption, and stores nothing. After
    // allowPlainPasswords, the same command succeeds.
    pop.tls = qbtest::Pop3TestServer::Tls::None;
    waiting = {plainMessage("plain")};
    START_SERVERS(pop);
    writeAccount(account);
    startMail();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.calls()[0].text.startsWith(u"Incoming mail server: identification error"_s));
    EXPECT_TRUE(boxes.calls()[0].text.contains(u"encrypt"_s)) << boxes.calls()[0].text.toStdString();
    EXPECT_TRUE(mail().isEmpty());

    allowPlainPasswords();
    boxes.clear();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.last().text.toStdString();
    EXPECT_EQ(column("SUBJECT"), QStringList{u"plain"_s});
}

TEST_F(MailServersTest, RefusedConnectionAndUnknownHost)
{
    struct Case {
        QString host;
        QString message;
    };
    // A port nobody listens on: a server that was there and has gone.
    quint16 closedPort = 0;
    {
        // Listening and then letting the scope destroy the server gives a loopback port that was
        // free a moment ago and now refuses connections.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    account.popPort = closedPort;
    account.smtpPort = closedPort;
    account.user = u"alice"_s;
    account.password = u"x"_s;
    account.popHost = u"127.0.0.1"_s;
    // A name under .invalid never resolves, so the outgoing side gets a host-name error while the
    // incoming side gets a refused connection. Each is reported in its own box, the incoming one
    // first.
    account.smtpHost = u"nonexistent.invalid"_s;
    writeAccount(account);
    startMail();
    click("MailConnectButton");
    ASSERT_TRUE(settled());
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.calls()[0].text.startsWith(u"Incoming mail server: unable to connect"_s));
    EXPECT_TRUE(boxes.calls()[1].text.startsWith(u"Outcoming mail server: invalid host name"_s));
    EXPECT_EQ(boxes.calls()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(form().connection().isIncomingConnected());
}

TEST_F(MailServersTest, ServerDroppingTheConnectionMidMessageLosesNothing)
{
    qbtest::FakePop3Server fake;
    ASSERT_TRUE(fake.listen());
    fake.setCredentials("alice", "secret");
    fake.setMessages({plainMessage("one"), plainMessage("two", QByteArray(20000, 'x') + "\r\n"), plainMessage("three")});
    // The fake server cuts the connection while it sends message 2. That message is made over
    // 20000 bytes long so the cut falls inside it, and only message one is stored.
    fake.dropDuringRetrieve(2, 500);
    account.popPort = fake.port();
    account.smtpHost = QString();   // no outgoing server: its error is expected and shown
    account.user = u"alice"_s;
    account.password = u"secret"_s;
    writeAccount(account);
    allowPlainPasswords();
    startMail();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(qbtest::waitUntil([this] { return !form().connection().isIncomingConnected(); }));
    EXPECT_EQ(column("SUBJECT"), QStringList{u"one"_s});
    // No QUIT was sent, so the server commits no deletion. Message one, already stored, will be
    // fetched again.
    EXPECT_TRUE(fake.committedDeletions().isEmpty());
    EXPECT_FALSE(fake.received(u"QUIT"_s));
    EXPECT_EQ(stateLine(), u"Mail: disconnected."_s);

    // The next pass gets everything again; only then, after the save, are they deleted.
    fake.dropDuringRetrieve(0, 0);
    boxes.clear();
    click("MailGetButton");
    ASSERT_TRUE(settled());
    click("MailDisconnectButton");
    ASSERT_TRUE(qbtest::waitUntil([&fake] { return fake.committedDeletions().size() == 3; }));
    EXPECT_EQ(column("SUBJECT"), (QStringList{u"one"_s, u"one"_s, u"two"_s, u"three"_s}));
}

TEST_F(MailServersTest, IdentificationIsAskedForAConnectionOnlyAndCancelStaysOffline)
{
    qbtest::FakePop3Server fake;
    ASSERT_TRUE(fake.listen());
    fake.setCredentials("alice", "typed-pw");
    account.popPort = fake.port();
    account.smtpHost = QString();
    account.user = u"alice"_s;
    // With no stored password, connecting first asks for identification, with the user prefilled.
    // Rejecting the dialog must leave the fake server without a session and the form not busy.
    account.password = QString();
    writeAccount(account);
    allowPlainPasswords();
    startMail();

    QStringList prefilled;
    answerDialogs([&prefilled](QDialog &dialog) {
        prefilled << dialog.windowTitle() << dialog.findChild<QLineEdit *>(u"CMUserEdit"_s)->text()
                  << dialog.findChild<QLineEdit *>(u"CMPasswordEdit"_s)->text();
        return int(QDialog::Rejected);
    });
    click("MailConnectButton");
    EXPECT_EQ(prefilled, (QStringList{u"Identification"_s, u"alice"_s, QString()}));
    // Pending events are processed so that any queued connection attempt would have reached the
    // fake server before sessions is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.sessions(), 0);
    EXPECT_FALSE(form().state().busy);

    answerDialogs([](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"CMPasswordEdit"_s)->setText(u"typed-pw"_s);
        return int(QDialog::Accepted);
    });
    click("MailConnectButton");
    ASSERT_TRUE(settled());
    EXPECT_TRUE(form().connection().isIncomingConnected());
    // The password typed into the dialog is used for this connection only. The stored MailPass is
    // either absent or unscrambles to an empty string.
    EXPECT_TRUE(settingsKey().readString(u"MailPass"_s).value.isEmpty()
                || qb::SettingsStore::unscramblePassword(settingsKey().readString(u"MailPass"_s).value,
                                                         qb::Settings::kDefaultMailPassKey)
                       .value_or(QString())
                       .isEmpty());
}

TEST_F(MailServersTest, MailCommandsWaitWhileAPassTalksToTheServer)
{
    qbtest::FakePop3Server fake;
    ASSERT_TRUE(fake.listen());
    fake.setCredentials("alice", "secret");
    fake.setMessages({plainMessage("one"), plainMessage("two")});
    account.popPort = fake.port();
    account.smtpHost = QString();
    account.user = u"alice"_s;
    account.password = u"secret"_s;
    writeAccount(account);
    allowPlainPasswords();
    startMail();
    click("MailConnectButton");
    ASSERT_TRUE(settled());
    boxes.clear();
    // holdReplies stalls the fake server's answers, so the pass stays busy once RETR 1 is seen,
    // and the commands can be checked in the middle of the pass.
    fake.holdReplies();
    click("MailGetButton");
    ASSERT_TRUE(qbtest::waitUntil([&fake] { return fake.received(u"RETR 1"_s); }));
    // Every mail command and the mode combo box are disabled while the pass runs, and the activity
    // image is shown.
    for (const char *name : {"MailGetButton", "MailSendButton", "MailDeliverButton", "MailDisconnectButton",
                             "MailSummaryButton", "MailDeleteButton", "MailModeComboBox", "MMGetMailItem"})
        EXPECT_FALSE(isOn(name)) << name;
    EXPECT_TRUE(widget("MailActImage")->isVisible());
    EXPECT_EQ(widget("MailActImage")->toolTip(), u"Прием сообщений"_s);
    // Calling receiveAll directly gets past the disabled button. After the replies are released,
    // only two messages are stored, so the call started no second pass.
    form().receiveAll();   // a second pass cannot start
    fake.releaseReplies();
    ASSERT_TRUE(settled());
    EXPECT_EQ(column("SUBJECT"), (QStringList{u"one"_s, u"two"_s}));
    EXPECT_TRUE(isOn("MailGetButton"));
    EXPECT_TRUE(widget("MailInactImage")->isVisible());
}
