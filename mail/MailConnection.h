#pragma once

#include "platform/net/MailAccount.h"

#include <QObject>
#include <functional>

namespace qb {

class Pop3Client;
class SmtpClient;

// The two mail servers of the window: the incoming one (POP3) whose connection the window
// shows, and the outgoing one (SMTP), tracked by a mark alone. Turns the clients' events into
// the window's texts.
class MailConnection : public QObject {
    Q_OBJECT

public:
    explicit MailConnection(QObject *parent = nullptr);
    ~MailConnection() override;

    Pop3Client &incoming() const { return *m_pop; }
    SmtpClient &outgoing() const { return *m_smtp; }
    bool isIncomingConnected() const;
    bool isOutgoingConnected() const { return m_smtpConnected; }
    bool isConnecting() const { return m_phase != Phase::Idle; }

    // Connects the incoming server, then the outgoing one, and calls `then` once both attempts
    // have ended, whether or not they succeeded (a failure has been reported by then).
    void connectServers(const MailAccount &incoming, const MailAccount &outgoing, std::function<void()> then);
    // QUIT to both servers.
    void disconnectServers();

    // The program's message for a failure, with the explanation of the server or network.
    static QString problemText(const QString &message, const QString &detail);

signals:
    void incomingConnectionChanged(bool connected);
    // A failure to show the user: the program's message and the explanation.
    void problem(const QString &text);

private:
    enum class Phase { Idle, Incoming, Outgoing };
    void incomingAttemptEnded();
    void outgoingAttemptEnded();

    Pop3Client *m_pop;
    SmtpClient *m_smtp;
    bool m_smtpConnected = false;
    Phase m_phase = Phase::Idle;
    MailAccount m_outgoingAccount;
    std::function<void()> m_then;
};

} // namespace qb
