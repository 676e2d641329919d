#pragma once

#include "platform/net/MailAccount.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

namespace qb {

// A POP3 client (RFC 1939, with CAPA, STLS and PIPELINING of RFC 2449/2595 where offered) that
// never blocks: every operation returns at once and reports through a signal or its callback
// from the event loop. Operations may be queued; with PIPELINING they are sent ahead.
//
// Connecting: greeting, CAPA, STLS when offered (TLS from the start on port 995), USER and PASS,
// then STAT, whose count stays the message count of the whole connection.
//
// Deletions take effect only when the server gets QUIT (disconnectFromServer); a connection that
// breaks or is abandoned deletes nothing, which is what keeps a broken pass from losing mail.
class Pop3Client : public QObject {
    Q_OBJECT

public:
    explicit Pop3Client(QObject *parent = nullptr);
    // Closes the socket without QUIT; callbacks still pending are dropped.
    ~Pop3Client() override;

    void connectToServer(const MailAccount &account);
    bool isConnected() const;
    // The count STAT gave when the connection was made.
    int messageCount() const;

    // Empty `error` means success; else the server's or the network's explanation.
    void retrieve(int number, std::function<void(const QString &error, const QByteArray &message)> done);
    void remove(int number, std::function<void(const QString &error)> done);
    // TOP number 0 and LIST number: the header lines and the size in bytes.
    void summary(int number,
                 std::function<void(const QString &error, const QByteArray &header, qint64 size)> done);

    // QUIT (deletions take effect), then disconnected(). Nothing when not connected.
    void disconnectFromServer();
    // Drops the connection without QUIT, then disconnected().
    void abort();

signals:
    void connected();
    void disconnected();
    void connectionFailed(const QString &detail);
    void invalidHost(const QString &detail);
    void authenticationFailed(const QString &detail);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace qb
