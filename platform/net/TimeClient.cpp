/*
 * Runs one RFC 868 exchange at a time over a QTcpSocket that request() creates and finish() hands
 * to deleteLater(). The socket's readyRead, disconnected and errorOccurred signals, and the
 * single-shot timer, all end in readAnswer() or fail(). Either one sets m_done, tears the socket
 * down and posts the outcome with a queued call. Each posted outcome carries the m_generation it
 * was made in, and abort() bumps that counter, so an outcome queued before an abort or a new
 * request is dropped instead of emitted.
 */
#include "platform/net/TimeClient.h"

#include <QTcpSocket>
#include <QTimeZone>
#include <QtEndian>
#include <utility>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

// Four bytes of seconds; readAnswer() never reads beyond them, so any extra bytes the server sends
// stay unread.
constexpr int kAnswerSize = 4;

} // namespace

TimeClient::TimeClient(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // The timer covers look-up, connection and answer together; when it fires with no request
    // running, fail() finds no socket and does nothing.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(Error::TimedOut, u"%1 did not answer in time"_s.arg(m_host));
    });
}

TimeClient::~TimeClient()
{
    abort();
}

QDateTime TimeClient::toDateTime(quint32 seconds)
{
    // Seconds are added to midnight UTC at the start of 1900, so 86400 gives exactly one day after
    // that start.
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(seconds));
}

void TimeClient::request(const QString &host, quint16 port, int timeoutMs)
{
    // Drops any running request and its already posted outcomes before the fields are reset.
    abort();
    m_host = host.trimmed();
    m_port = port;
    m_answer.clear();
    m_done = false;
    m_socket = new QTcpSocket;
    QTcpSocket *socket = m_socket;
    connect(socket, &QTcpSocket::readyRead, this, &TimeClient::readAnswer);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        // Whatever came before the close is still in the buffer.
        readAnswer();
        // Only reached when readAnswer() could not complete the four bytes, so the message reports
        // how many arrived.
        if (!m_done)
            fail(Error::ShortAnswer,
                 u"%1 closed the connection after %2 of the 4 bytes of the time"_s.arg(m_host).arg(m_answer.size()));
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (m_done)
            return;
        switch (error) {
        case QAbstractSocket::RemoteHostClosedError:
            return; // handled by disconnected()
        case QAbstractSocket::HostNotFoundError:
            return fail(Error::HostNotFound, u"Host %1 not found"_s.arg(m_host));
        case QAbstractSocket::ConnectionRefusedError:
            return fail(Error::ConnectionRefused,
                        u"%1 refused the connection on port %2"_s.arg(m_host).arg(m_port));
        case QAbstractSocket::SocketTimeoutError:
            return fail(Error::TimedOut, u"%1 did not answer in time"_s.arg(m_host));
        default:
            return fail(Error::Network, m_socket ? m_socket->errorString() : QString());
        }
    });
    m_timer.start(timeoutMs);
    if (m_host.isEmpty()) {
        // Posted like every other outcome, so the caller never gets a signal from inside request().
        QMetaObject::invokeMethod(this, [this, socket] {
            // Comparing with the captured socket drops this failure once abort() or a newer
            // request has cleared or replaced m_socket.
            if (m_socket == socket)
                fail(Error::HostNotFound, u"No time server given"_s);
        }, Qt::QueuedConnection);
        return;
    }
    // Read-only, since the protocol never sends anything to the server.
    socket->connectToHost(m_host, port, QIODevice::ReadOnly);
}

void TimeClient::abort()
{
    // Outcomes already posted for the abandoned request are dropped.
    ++m_generation;
    finish();
}

void TimeClient::readAnswer()
{
    if (!m_socket || m_done)
        return;
    // Reads only what is still missing, so an answer split over several readyRead signals, say one
    // byte and then three, is gathered in m_answer.
    m_answer += m_socket->read(kAnswerSize - m_answer.size());
    if (m_answer.size() < kAnswerSize)
        return;
    // The answer is big-endian, so the bytes 00 00 01 00 give 256.
    const quint32 seconds = qFromBigEndian<quint32>(m_answer.constData());
    m_done = true;
    // The socket is torn down before the outcome is posted, so isBusy() is already false when
    // received is emitted.
    finish();
    // The queued call emits only if no abort() or request() came in between; Qt drops it entirely
    // if the client is destroyed first, since the client is its context object.
    QMetaObject::invokeMethod(this, [this, seconds, generation = m_generation] {
        if (generation == m_generation)
            emit received(seconds);
    }, Qt::QueuedConnection);
}

void TimeClient::fail(Error error, const QString &message)
{
    // Keeps only the first outcome: a later error, timeout or close is ignored.
    if (m_done || !m_socket)
        return;
    m_done = true;
    finish();
    QMetaObject::invokeMethod(this, [this, error, message, generation = m_generation] {
        if (generation == m_generation)
            emit failed(error, message);
    }, Qt::QueuedConnection);
}

// Not deleted in place: this may run inside one of the socket's own signals.
void TimeClient::finish()
{
    // Stopping the timer here keeps a late timeout from reporting against the next request.
    m_timer.stop();
    if (QTcpSocket *socket = std::exchange(m_socket, nullptr)) {
        // Disconnecting first means the abort() below raises no disconnected or error signal back
        // into this client.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

} // namespace qb
