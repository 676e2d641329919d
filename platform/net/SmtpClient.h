#pragma once

#include "platform/net/MailAccount.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

namespace qb {

// An SMTP client (RFC 5321) that never blocks: every operation returns at once and reports
// through a signal or its callback from the event loop. A connection lives across sends.
//
// Connecting: greeting, EHLO with the account's user name as its argument (HELO when
// EHLO is refused), STARTTLS when offered (TLS from the start on port 465), then AUTH PLAIN or
// LOGIN with the account's user and password when the server advertises AUTH and a password is
// given, only over TLS unless the account allows plain passwords.
class SmtpClient : public QObject {
    Q_OBJECT

public:
    explicit SmtpClient(QObject *parent = nullptr);
    // Closes the socket without QUIT; callbacks still pending are dropped.
    ~SmtpClient() override;

    void connectToServer(const MailAccount &account);
    bool isConnected() const;

    // Empty when the operation succeeded, else the server's or the network's explanation.
    using Done = std::function<void(const QString &error)>;

    // MAIL FROM:<envelopeFrom>, RCPT TO for each recipient, DATA with `message` (CRLF or LF
    // lines; dot-stuffed here). Must be connected. Sends may be queued one after another.
    void send(const QString &envelopeFrom, const QStringList &recipients, const QByteArray &message,
              Done done);

    // QUIT, then disconnected(). Nothing when not connected.
    void disconnectFromServer();

signals:
    void connected();
    void disconnected();
    // The connection attempt ended; `detail` says why in the words of the server or network.
    void connectionFailed(const QString &detail);
    void invalidHost(const QString &detail);
    void authenticationFailed(const QString &detail);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace qb
