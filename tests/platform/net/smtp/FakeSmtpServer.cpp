/*
 * A loopback SMTP server for tests that serves one client at a time. It answers each command line
 * with a standard reply, unless m_replies holds pieces for that verb. It records every command
 * line and each message body, and on STARTTLS can switch the same socket to TLS with the test
 * certificate. Listener makes every accepted socket a QSslSocket. onConnection resets the parse
 * state and greets the client. onReadable parses lines or, after DATA, waits for the body's end.
 * answer and writePieces queue reply pieces and send them 5 ms apart.
 */
#include "FakeSmtpServer.h"

#include "support/mailservers/TestCertificate.h"

#include <QFile>
#include <QSslKey>
#include <QTimer>

void FakeSmtpServer::Listener::incomingConnection(qintptr descriptor)
{
    // A QSslSocket, so that STARTTLS can encrypt the same connection; the static_cast in
    // onConnection relies on this.
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    addPendingConnection(socket);
}

FakeSmtpServer::FakeSmtpServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeSmtpServer::onConnection);
    m_server.listen(QHostAddress::LocalHost);
}

void FakeSmtpServer::onConnection()
{
    auto *client = static_cast<QSslSocket *>(m_server.nextPendingConnection());
    // A second client is aborted at once while the first stays connected.
    if (m_client) { // one client at a time
        client->abort();
        client->deleteLater();
        return;
    }
    m_client = client;
    m_input.clear();
    m_inData = false;
    connect(client, &QTcpSocket::readyRead, this, &FakeSmtpServer::onReadable);
    answer({}, "220 fake.test ESMTP\r\n");
}

void FakeSmtpServer::onReadable()
{
    if (!m_client)
        return;
    m_input += m_client->readAll();
    for (;;) {
        if (m_inData) {
            if (m_dropInData && !m_input.isEmpty()) {
                m_client->abort();
                return;
            }
            // A body ends at "\r\n.\r\n", or at ".\r\n" at the very start when it is empty. For
            // "Hi\r\n.\r\n", end is 2 and length is 7, so the stored message keeps its terminator.
            const qsizetype end = m_input.startsWith(".\r\n") ? 0 : m_input.indexOf("\r\n.\r\n");
            if (end < 0)
                return;
            const qsizetype length = end == 0 ? 3 : end + 5;
            m_messages.append(m_input.left(length));
            m_input.remove(0, length);
            m_inData = false;
            answer("END", "250 2.0.0 queued\r\n");
            continue;
        }
        const qsizetype end = m_input.indexOf("\r\n");
        if (end < 0)
            return;
        const QByteArray line = m_input.left(end);
        m_input.remove(0, end + 2);
        m_commands.append(line);
        // "mail FROM:<a>" gives "MAIL"; a verb equal to m_quiet is recorded but gets no answer.
        const QByteArray verb = line.split(' ').first().toUpper();
        if (verb == m_quiet)
            continue;
        // STARTTLS is offered only before encryption, so an EHLO sent after the handshake lists
        // 8BITMIME instead.
        if (verb == "EHLO" && m_startTls && !m_client->isEncrypted())
            answer(verb, "250-fake.test\r\n250 STARTTLS\r\n");
        else if (verb == "EHLO")
            answer(verb, "250-fake.test\r\n250 8BITMIME\r\n");
        else if (verb == "STARTTLS" && m_startTls) {
            // m_injected goes out in the same plaintext write as the ready reply. Clearing m_input
            // drops any plaintext commands that were sent ahead.
            m_client->write("220 2.0.0 ready\r\n" + m_injected);
            m_client->flush();
            m_input.clear();
            const qbtest::TestCertificate &certificate = qbtest::testCertificate();
            QFile key(certificate.keyPath);
            if (!key.open(QIODevice::ReadOnly))
                return m_client->abort();
            m_client->setLocalCertificate(certificate.certificate);
            m_client->setPrivateKey(QSslKey(&key, QSsl::Rsa));
            m_client->startServerEncryption();
            return;
        }
        else if (verb == "DATA") {
            // Body mode starts unless a reply set for DATA does not begin with 354; with "554 no",
            // the next lines stay commands.
            m_inData = !m_replies.contains(verb) || m_replies.value(verb).join().startsWith("354");
            answer(verb, "354 go ahead\r\n");
        } else if (verb == "QUIT") {
            answer(verb, "221 bye\r\n");
            m_client->disconnectFromHost();
        } else if (verb == "HELO" || verb == "MAIL" || verb == "RCPT" || verb == "RSET" || verb == "NOOP")
            answer(verb, "250 ok\r\n");
        else if (m_replies.contains(verb))
            answer(verb, {});
        else
            answer(verb, "502 5.5.2 not implemented\r\n");
    }
}

void FakeSmtpServer::answer(const QByteArray &verb, const QByteArray &standard)
{
    // Pieces set for the verb replace the standard reply; an empty standard with no pieces writes
    // nothing.
    writePieces(m_replies.value(verb, {standard}));
}

// Pieces leave a few milliseconds apart, so that the client reads most of them on their own.
void FakeSmtpServer::writePieces(QByteArrayList pieces)
{
    if (!m_client || pieces.isEmpty())
        return;
    // While a chain is running, new pieces only join the queue, so replies keep their order.
    const bool idle = m_toWrite.isEmpty();
    m_toWrite += pieces;
    if (!idle)
        return;
    // The lambda takes itself as an argument so each timer can call it again; it stops once the
    // client is gone or the queue is empty.
    const auto next = [this](auto &self) -> void {
        if (!m_client || m_toWrite.isEmpty())
            return;
        m_client->write(m_toWrite.takeFirst());
        m_client->flush();
        if (!m_toWrite.isEmpty())
            QTimer::singleShot(5, this, [self] { self(self); });
    };
    next(next);
}
