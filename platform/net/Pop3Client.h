#pragma once

#include "platform/net/MailAccount.h"

#include <QByteArray>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace qb {

// A POP3 client (RFC 1939, with CAPA, STLS and PIPELINING of RFC 2449/2595 where offered) that
// never blocks: every operation returns at once and reports through a signal or its callback
// from the event loop. Operations may be queued; with PIPELINING they are sent ahead, so a caller
// that queues all its retrieve() calls at once gets them at the speed of the line. Callbacks come
// in the order the operations were queued, each exactly once (none after the client is gone).
//
// Connecting: greeting, CAPA, STLS when offered (TLS from the start on port 995), USER and PASS,
// then STAT, whose count stays the message count of the whole connection. A password is sent
// only over TLS unless the account allows plain-text passwords. The attempt ends with connected()
// or with one of connectionFailed(), invalidHost() and authenticationFailed(); disconnected()
// follows only a connection that came up, disconnectFromServer() and abort().
//
// A network error, a server that closes the connection or one that stays silent longer than the
// time-out gives every pending callback the error, then disconnected(). A "-ERR" fails only the
// operation it answers. Error texts never hold the password.
//
// Deletions take effect only when the server gets QUIT (disconnectFromServer); a connection that
// breaks or is abandoned deletes nothing, which is what keeps a broken pass from losing mail.
// Because commands are sent ahead, a remove() queued behind a retrieve() of the same message is
// sent before that message has arrived: call it from the retrieve() callback once the message is
// stored.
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

    // Empty `error` means success; else the server's or the network's explanation. The message is
    // given as the server sent it, dot-unstuffed, with its line ends as received (CRLF).
    // Operations asked for while the login is still going on wait for it.
    void retrieve(int number, std::function<void(const QString &error, const QByteArray &message)> done);
    void remove(int number, std::function<void(const QString &error)> done);
    // TOP number 0 and LIST number: the header lines (with the empty line that ends them, as the
    // server sent them) and the size in bytes.
    void summary(int number,
                 std::function<void(const QString &error, const QByteArray &header, qint64 size)> done);

    // QUIT (deletions take effect) after the operations already queued, then disconnected() once
    // the server has closed. Nothing when not connected; an attempt still logging in is dropped
    // as by abort().
    void disconnectFromServer();
    // For the program's exit, when no event loop will run again: QUIT as disconnectFromServer(),
    // then waits here, at most `limit`, until the server has answered the commands still owed
    // and closed, so that its deletions take effect.
    void quitBeforeExit(std::chrono::milliseconds limit);
    // Drops the connection or the attempt without QUIT, then disconnected(). Nothing when idle.
    void abort();

    // How long the server may stay silent while an answer is owed; 60 s unless set.
    void setTimeout(std::chrono::milliseconds timeout);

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
