/*
 * Runs a scripted POP3 session over QSslSocket connections. onNewConnection takes one client and
 * resets the session state. onReadyRead splits the input into lines and records each one. answer()
 * interprets one command against the message list and the per-session deletion marks. reply()
 * sends the result either at once or in chunks through pump() on later event-loop turns. While
 * replies are held, lines queue in m_held, and endSession() drops that queue when the client goes.
 * Marks set by DELE take effect only on QUIT after login.
 */
#include "support/mailservers/FakePop3Server.h"

#include "support/mailservers/TestCertificate.h"

#include <QFile>
#include <QHostAddress>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace qbtest {

namespace {

// Doubles a leading dot on every line, adds a line break if the text lacks a final one, and
// appends the "." terminator: "a\r\n.b" becomes "a\r\n..b\r\n.\r\n". An empty message yields only
// ".\r\n".
QByteArray dotStuffed(const QByteArray &message)
{
    QByteArray out;
    out.reserve(message.size() + message.size() / 64 + 8);
    qsizetype start = 0;
    while (start < message.size()) {
        qsizetype end = message.indexOf('\n', start);
        end = end < 0 ? message.size() : end + 1;
        if (message.at(start) == '.')
            out += '.';
        out.append(message.constData() + start, end - start);
        start = end;
    }
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += "\r\n";
    return out + ".\r\n";
}

// The header with the blank line after it, and `lines` lines of the body.
QByteArray topOf(const QByteArray &message, int lines)
{
    // Without a blank line the whole message counts as header and is returned as is; with lines =
    // 1 the header, the blank line and the first body line up to its LF are returned.
    qsizetype end = message.indexOf("\r\n\r\n");
    end = end < 0 ? message.size() : end + 4;
    for (int i = 0; i < lines && end < message.size(); ++i) {
        const qsizetype next = message.indexOf('\n', end);
        end = next < 0 ? message.size() : next + 1;
    }
    return message.left(end);
}

} // namespace

void FakePop3Server::Listener::incomingConnection(qintptr descriptor)
{
    // Only a socket that took the accepted descriptor is queued for nextPendingConnection(); the
    // server owns it as its child.
    auto *socket = new QSslSocket(this);
    if (socket->setSocketDescriptor(descriptor))
        addPendingConnection(socket);
    else
        delete socket;
}

FakePop3Server::FakePop3Server(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakePop3Server::onNewConnection);
}

FakePop3Server::~FakePop3Server()
{
    if (m_client)
        m_client->abort();
}

bool FakePop3Server::listen() { return m_server.listen(QHostAddress::LocalHost, 0); }

void FakePop3Server::offerStls(const QByteArray &injected)
{
    m_stls = true;
    m_injected = injected;
}

bool FakePop3Server::receivedOverTls(const QString &command) const
{
    const qsizetype at = m_commands.indexOf(command);
    // Only the first time the command was received counts; m_overTls runs parallel to m_commands,
    // one entry per line.
    return at >= 0 && m_overTls.value(at);
}

void FakePop3Server::setCredentials(const QByteArray &user, const QByteArray &password)
{
    m_user = user;
    m_password = password;
}

void FakePop3Server::failCommand(const QByteArray &command, const QByteArray &text) { m_failures.insert(command, text); }

void FakePop3Server::dropDuringRetrieve(int number, qsizetype bytes)
{
    m_dropNumber = number;
    m_dropBytes = bytes;
}

void FakePop3Server::releaseReplies()
{
    m_holding = false;
    // Answered from a moved-out copy, so endSession() may clear m_held while the loop runs.
    const QList<QByteArray> held = std::exchange(m_held, {});
    for (const QByteArray &line : held)
        answer(line);
}

void FakePop3Server::closeConnection()
{
    if (m_client)
        m_client->abort();
}

void FakePop3Server::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_client) { // one at a time, as a server with the mailbox locked
            socket->write("-ERR [IN-USE] mailbox busy\r\n");
            socket->disconnectFromHost();
            // The refused socket deletes itself once the peer is gone and never becomes m_client.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        ++m_sessions;
        m_client = socket;
        m_input.clear();
        m_output.clear();
        m_closeWhenSent = false;
        m_userGiven = m_loggedIn = false;
        // Marks start clear for every message, so marks from a session that ended without QUIT are
        // dropped.
        m_deleted = QList<bool>(m_messages.size(), false);
        m_outstanding = 0;
        connect(socket, &QTcpSocket::readyRead, this, &FakePop3Server::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &FakePop3Server::endSession);
        reply(m_greeting + "\r\n");
    }
}

void FakePop3Server::endSession()
{
    if (!m_client)
        return;
    // Only this object's connections are cut before the socket is deleted later, so no further
    // readyRead reaches onReadyRead; held lines of the old session are dropped, not answered to
    // the next client.
    m_client->disconnect(this);
    m_client->deleteLater();
    m_client = nullptr;
    m_held.clear();
}

void FakePop3Server::onReadyRead()
{
    if (!m_client)
        return;
    m_input += m_client->readAll();
    QList<QByteArray> lines;
    // Only complete lines are taken; a partial line stays in m_input for the next readyRead.
    for (qsizetype end; (end = m_input.indexOf('\n')) >= 0;) {
        QByteArray line = m_input.left(end);
        m_input.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
    }
    // Counted before any is answered: what came in one piece was sent without waiting.
    m_outstanding += int(lines.size());
    m_mostOutstanding = std::max(m_mostOutstanding, m_outstanding);
    for (const QByteArray &line : lines) {
        m_commands << QString::fromUtf8(line);
        // Every client comes from Listener as a QSslSocket, which is what makes this cast valid.
        m_overTls << static_cast<QSslSocket *>(m_client.data())->isEncrypted();
        emit commandReceived(QString::fromUtf8(line));
        if (m_holding)
            m_held << line;
        else
            answer(line);
    }
}

int FakePop3Server::messageIndex(const QByteArray &argument, bool allowDeleted) const
{
    bool ok = false;
    const int number = argument.toInt(&ok);
    // Numbers are 1-based: "0", "x" or a number past the list yields -1, and so does a marked
    // message unless allowDeleted is set.
    if (!ok || number < 1 || number > m_messages.size() || (!allowDeleted && m_deleted.value(number - 1)))
        return -1;
    return number - 1;
}

void FakePop3Server::answer(const QByteArray &line)
{
    // Decremented for every line, even one left unanswered, so the count matches the increment in
    // onReadyRead.
    --m_outstanding;
    if (!m_client || m_closeWhenSent) // a server that hangs up reads nothing more
        return;
    const QList<QByteArray> words = line.split(' ');
    const QByteArray verb = words.constFirst().toUpper();
    const QByteArray argument = words.value(1);

    // Failures match the whole line and are checked first, so "PASS x" fails only for that
    // password, before login as well.
    if (const auto failure = m_failures.constFind(line); failure != m_failures.cend())
        return reply("-ERR " + failure.value() + "\r\n");
    if (verb == "QUIT") {
        // Walking from the end keeps lower indices valid while removing. Prepending puts this
        // session's numbers in ascending order ahead of earlier sessions' numbers: with 1 and 3
        // marked, [5] becomes [1, 3, 5].
        if (m_loggedIn)
            for (int i = int(m_messages.size()) - 1; i >= 0; --i)
                if (m_deleted.value(i)) {
                    m_messages.removeAt(i);
                    m_committed.prepend(i + 1);
                }
        // QUIT closes even without login; then nothing is removed.
        return reply("+OK bye\r\n", true);
    }
    auto *tls = static_cast<QSslSocket *>(m_client.data());
    if (verb == "CAPA") {
        if (m_capabilities.isEmpty())
            return reply("-ERR unknown command\r\n");
        QList<QByteArray> capabilities = m_capabilities;
        if (m_stls && !tls->isEncrypted())
            capabilities << "STLS";
        return reply("+OK capabilities follow\r\n" + capabilities.join("\r\n") + "\r\n.\r\n");
    }
    // STLS that was not offered, comes over TLS already, or arrives after login falls through to
    // "not logged in" or "unknown command".
    if (verb == "STLS" && m_stls && !tls->isEncrypted() && !m_loggedIn) {
        const TestCertificate &certificate = testCertificate();
        QFile keyFile(certificate.keyPath);
        if (!certificate.isValid() || !keyFile.open(QIODevice::ReadOnly))
            return reply("-ERR [SYS/TEMP] no certificate\r\n");
        // Straight out, in one piece, before the handshake begins.
        m_client->write("+OK Begin TLS negotiation now.\r\n" + m_injected);
        m_client->flush();
        // What came with STLS in plain text is not read after it.
        m_input.clear();
        tls->setLocalCertificate(certificate.certificate);
        tls->setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        // The handshake runs on the same socket; later commands arrive already decrypted through
        // readyRead.
        tls->startServerEncryption();
        return;
    }
    if (verb == "NOOP")
        return reply("+OK\r\n");
    if (!m_loggedIn) {
        if (verb == "USER") {
            m_userGiven = true;
            return reply(argument == m_user ? "+OK\r\n" : "-ERR [AUTH] unknown user\r\n");
        }
        if (verb == "PASS" && m_userGiven) {
            // The password is everything after "PASS ", spaces included.
            if (line.mid(5) != m_password)
                return reply("-ERR [AUTH] Authentication failed.\r\n");
            m_loggedIn = true;
            return reply("+OK Logged in.\r\n");
        }
        return reply("-ERR not logged in\r\n");
    }

    // Count and octet total cover only unmarked messages; they feed STAT and the LIST header.
    qint64 total = 0;
    int count = 0;
    for (int i = 0; i < m_messages.size(); ++i)
        if (!m_deleted.value(i)) {
            ++count;
            total += m_messages.at(i).size();
        }
    if (verb == "STAT")
        return reply("+OK " + QByteArray::number(count) + ' ' + QByteArray::number(total) + "\r\n");
    if (verb == "RSET") {
        m_deleted.fill(false);
        return reply("+OK\r\n");
    }
    if (verb == "LIST" && argument.isEmpty()) {
        QByteArray list = "+OK " + QByteArray::number(count) + " messages\r\n";
        for (int i = 0; i < m_messages.size(); ++i)
            if (!m_deleted.value(i))
                list += QByteArray::number(i + 1) + ' ' + QByteArray::number(m_messages.at(i).size()) + "\r\n";
        return reply(list + ".\r\n");
    }
    if (verb == "LIST" || verb == "RETR" || verb == "TOP" || verb == "DELE") {
        // Marked messages count as missing, so LIST, RETR, TOP and DELE with their number all
        // fail.
        const int index = messageIndex(argument);
        if (index < 0)
            return reply("-ERR no such message\r\n");
        const QByteArray &message = m_messages.at(index);
        if (verb == "LIST")
            return reply("+OK " + argument + ' ' + QByteArray::number(message.size()) + "\r\n");
        if (verb == "DELE") {
            m_deleted[index] = true;
            return reply("+OK marked\r\n");
        }
        if (verb == "TOP") {
            bool ok = false;
            // A missing line count fails toInt, so "TOP 1" is refused.
            const int lines = words.value(2).toInt(&ok);
            if (!ok || lines < 0)
                return reply("-ERR bad argument\r\n");
            return reply("+OK\r\n" + dotStuffed(topOf(message, lines)));
        }
        const QByteArray status = "+OK " + QByteArray::number(message.size()) + " octets\r\n";
        // The cut counts bytes of the dot-stuffed message after the status line: with 10, ten
        // stuffed bytes go out and then the connection closes.
        if (index + 1 == m_dropNumber)
            return reply(status + dotStuffed(message).left(m_dropBytes), true);
        return reply(status + dotStuffed(message));
    }
    reply("-ERR unknown command\r\n");
}

void FakePop3Server::reply(const QByteArray &bytes, bool closeAfter)
{
    if (!m_client)
        return;
    m_output += bytes;
    m_closeWhenSent = m_closeWhenSent || closeAfter;
    if (m_chunkSize <= 0) {
        m_client->write(std::exchange(m_output, {}));
        if (m_closeWhenSent)
            m_client->disconnectFromHost();
        return;
    }
    // At most one pump is scheduled; later replies only append to m_output.
    if (!m_pumping) {
        m_pumping = true;
        QTimer::singleShot(0, this, &FakePop3Server::pump);
    }
}

void FakePop3Server::pump()
{
    m_pumping = false;
    if (!m_client)
        return;
    m_client->write(m_output.left(m_chunkSize));
    // With a chunk size of 4 and 10 bytes queued, pieces of 4, 4 and 2 bytes go out on three
    // turns.
    m_output.remove(0, std::min(m_chunkSize, m_output.size()));
    // Flushed at once so each piece is handed to the system before the next turn.
    m_client->flush();
    if (!m_output.isEmpty()) {
        m_pumping = true;
        QTimer::singleShot(0, this, &FakePop3Server::pump);
    } else if (m_closeWhenSent) {
        m_client->disconnectFromHost();
    }
}

} // namespace qbtest
