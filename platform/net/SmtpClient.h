#pragma once

#include "platform/net/MailAccount.h"

#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace qb {

// An SMTP client (RFC 5321) that never blocks: every operation returns at once and reports
// through a signal or its callback from the event loop. A connection lives across sends.
//
// Connecting: greeting, EHLO with the account's user name as its argument (HELO when
// EHLO is refused), STARTTLS when offered (TLS from the start on port 465), then AUTH PLAIN or
// LOGIN with the account's user and password when the server advertises AUTH and a password is
// given, only over TLS unless the account allows plain passwords. Certificates are checked
// against the system's store and the account's extra trusted ones, for the account's host name.
//
// A connection attempt ends with exactly one of connected(), connectionFailed(), invalidHost()
// or authenticationFailed(); disconnected() follows connected() once the connection is over,
// however it ended. A send that fails or a connection that breaks gives every callback still
// waiting its error first, then disconnected(). The password never appears in any text.
class SmtpClient : public QObject {
    Q_OBJECT

public:
    explicit SmtpClient(QObject *parent = nullptr);
    // Closes the socket without QUIT; callbacks still pending are dropped.
    ~SmtpClient() override;

    // A connection still open or being made is dropped first, as by the destructor but with
    // its callbacks and disconnected() still reported.
    void connectToServer(const MailAccount &account);
    bool isConnected() const;

    // How long the server may take over any one answer (the connection, the greeting, a
    // reply) before the operation fails; 60 seconds unless set.
    void setReplyTimeout(std::chrono::milliseconds timeout);
    // TLS from the first byte, or not, whatever the port of the next connections; until this is
    // called, isImplicitTlsPort() decides. For servers on unusual ports.
    void setImplicitTls(bool on);

    // Empty when the operation succeeded, else the server's or the network's explanation.
    using Done = std::function<void(const QString &error)>;

    // MAIL FROM:<envelopeFrom>, RCPT TO for each recipient, DATA with `message` (CRLF or LF
    // lines; dot-stuffed here). Must be connected or connecting. Sends may be queued one after
    // another. A refusal of the sender, of any recipient or of the message fails the whole send
    // with the server's words and leaves the connection ready for the next.
    void send(const QString &envelopeFrom, const QStringList &recipients, const QByteArray &message,
              Done done);

    // QUIT, then disconnected(). Nothing when not connected. A send in progress ends first; sends
    // still queued fail. While connecting the attempt is abandoned, then disconnected().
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
