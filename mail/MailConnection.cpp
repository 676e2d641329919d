/*
 * Owns one POP3 client and one SMTP client and runs a two-step connection. connectServers starts
 * the incoming attempt; however that attempt ends, the outgoing one starts, or is skipped when
 * SMTP is already connected. When the outgoing attempt ends, the stored callback runs once.
 * m_phase drives the order: client events outside their phase do not move the sequence. Failures
 * become problem() signals carrying a fixed message plus the client's detail.
 */
#include "mail/MailConnection.h"

#include "platform/net/Pop3Client.h"
#include "platform/net/SmtpClient.h"

namespace qb {

MailConnection::MailConnection(QObject *parent)
    : QObject(parent), m_pop(new Pop3Client(this)), m_smtp(new SmtpClient(this))
{
    // Builds a handler that emits problem() with the fixed message and the failure's detail text.
    const auto report = [this](const char *message) {
        return [this, message](const QString &detail) {
            emit problem(problemText(QString::fromUtf8(message), detail));
        };
    };

    connect(m_pop, &Pop3Client::connected, this, [this] {
        emit incomingConnectionChanged(true);
        incomingAttemptEnded();
    });
    connect(m_pop, &Pop3Client::disconnected, this, [this] {
        emit incomingConnectionChanged(false);
        incomingAttemptEnded();
    });
    connect(m_pop, &Pop3Client::authenticationFailed, this, report("Incoming mail server: identification error"));
    connect(m_pop, &Pop3Client::connectionFailed, this, report("Incoming mail server: unable to connect"));
    connect(m_pop, &Pop3Client::invalidHost, this, report("Incoming mail server: invalid host name"));
    // Connected after the report handlers, so Qt runs them after the problem has been emitted, and
    // the sequence's callback comes after the failure is shown.
    for (auto failure : {&Pop3Client::authenticationFailed, &Pop3Client::connectionFailed, &Pop3Client::invalidHost})
        connect(m_pop, failure, this, [this] { incomingAttemptEnded(); });

    connect(m_smtp, &SmtpClient::connected, this, [this] {
        m_smtpConnected = true;
        outgoingAttemptEnded();
    });
    connect(m_smtp, &SmtpClient::disconnected, this, [this] {
        m_smtpConnected = false;
        outgoingAttemptEnded();
    });
    // Only a connection failure clears the mark; an identification failure or a bad host leaves it
    // as it was.
    connect(m_smtp, &SmtpClient::connectionFailed, this, [this] { m_smtpConnected = false; });
    connect(m_smtp, &SmtpClient::authenticationFailed, this, report("Outcoming mail server: identification error"));
    connect(m_smtp, &SmtpClient::connectionFailed, this, report("Outcoming mail server: unable to connect"));
    connect(m_smtp, &SmtpClient::invalidHost, this, report("Outcoming mail server: invalid host name"));
    for (auto failure : {&SmtpClient::authenticationFailed, &SmtpClient::connectionFailed, &SmtpClient::invalidHost})
        connect(m_smtp, failure, this, [this] { outgoingAttemptEnded(); });
}

MailConnection::~MailConnection() = default;

bool MailConnection::isIncomingConnected() const
{
    return m_pop->isConnected();
}

QString MailConnection::problemText(const QString &message, const QString &detail)
{
    // For example, a message and a detail give the message, a blank line, then the detail; an
    // empty detail gives the message alone.
    return detail.isEmpty() ? message : message + QStringLiteral("\n\n") + detail;
}

void MailConnection::connectServers(const MailAccount &incoming, const MailAccount &outgoing, std::function<void()> then)
{
    // A call while a sequence runs is dropped, and its callback never runs.
    if (m_phase != Phase::Idle)
        return;
    m_then = std::move(then);
    m_outgoingAccount = outgoing;
    m_phase = Phase::Incoming;
    m_pop->connectToServer(incoming);
}

void MailConnection::incomingAttemptEnded()
{
    // POP3 events outside the sequence, such as a later disconnect, change no phase.
    if (m_phase != Phase::Incoming)
        return;
    m_phase = Phase::Outgoing;
    // SMTP is already connected, so no new attempt is made and the sequence ends at once.
    if (m_smtpConnected) {
        outgoingAttemptEnded();
        return;
    }
    m_smtp->connectToServer(m_outgoingAccount);
}

void MailConnection::outgoingAttemptEnded()
{
    if (m_phase != Phase::Outgoing)
        return;
    m_phase = Phase::Idle;
    // Phase is Idle and m_then is emptied before the call, so the callback may start a new
    // sequence without losing its own callback.
    if (auto then = std::exchange(m_then, {}))
        then();
}

void MailConnection::disconnectServers()
{
    // Only asks both clients to quit; the phase is untouched, and the clients' disconnected
    // signals report the outcome.
    m_pop->disconnectFromServer();
    m_smtp->disconnectFromServer();
}

} // namespace qb
