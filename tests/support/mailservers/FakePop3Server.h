#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace qbtest {

// A POP3 server on a free loopback port whose behaviour a test scripts, for what a real server
// will not do on request: break the connection in the middle of a message, refuse one command,
// send its replies in tiny pieces, stay silent. It serves one client at a time.
//
// It knows USER, PASS, STAT, LIST, TOP, RETR, DELE, RSET, NOOP, CAPA, QUIT and, once offered,
// STLS with the test certificate. Each session starts from the current messages; DELE marks, and
// only QUIT removes what was marked (committedDeletions()). Every command line is recorded as
// received, PASS with its password, and whether it came over TLS, so a test can see what crossed
// the line and how.
class FakePop3Server : public QObject
{
    Q_OBJECT

public:
    explicit FakePop3Server(QObject *parent = nullptr);
    ~FakePop3Server() override;

    // Listens on 127.0.0.1 on a free port; false when it cannot.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QString host() const { return QStringLiteral("127.0.0.1"); }

    // The messages served, numbered from 1, each with CRLF line ends; dot-stuffed when sent.
    void setMessages(const QList<QByteArray> &messages) { m_messages = messages; }
    QList<QByteArray> messages() const { return m_messages; }
    void setCredentials(const QByteArray &user, const QByteArray &password);
    // The CAPA list; "-ERR" to CAPA when empty. USER, TOP and PIPELINING by default.
    void setCapabilities(const QList<QByteArray> &capabilities) { m_capabilities = capabilities; }
    void setGreeting(const QByteArray &line) { m_greeting = line; }
    // Offers STLS (with TestCertificate) until TLS is up; `injected` is sent in the same write as
    // the "+OK" to STLS, in plain text, as an attacker in the middle would.
    void offerStls(const QByteArray &injected = {});

    // The command whose line is exactly `command` ("RETR 2", "PASS x") is answered "-ERR <text>".
    void failCommand(const QByteArray &command, const QByteArray &text);
    // RETR `number` sends the status line and `bytes` bytes of the message, then closes.
    void dropDuringRetrieve(int number, qsizetype bytes);
    // Every reply goes out in pieces of `size` bytes, one piece per turn of the event loop.
    void setChunkSize(qsizetype size) { m_chunkSize = size; }
    // From now on commands are read and recorded, but not answered, until releaseReplies().
    void holdReplies() { m_holding = true; }
    void releaseReplies();
    // Closes the client's connection at once.
    void closeConnection();

    QStringList commands() const { return m_commands; }
    bool received(const QString &command) const { return m_commands.contains(command); }
    // Whether `command` was received, and over TLS.
    bool receivedOverTls(const QString &command) const;
    // The most commands that were waiting for their reply at one moment: 1 for a client that
    // waits for every answer, more for one that sends ahead.
    int mostOutstanding() const { return m_mostOutstanding; }
    // The messages (numbers of the session that deleted them) removed by QUIT.
    QList<int> committedDeletions() const { return m_committed; }
    int sessions() const { return m_sessions; }
    bool clientConnected() const { return m_client != nullptr; }

signals:
    void commandReceived(const QString &command);

private:
    // Makes every connection a QSslSocket, so that STLS can start TLS on it.
    class Listener : public QTcpServer
    {
    protected:
        void incomingConnection(qintptr descriptor) override;
    };

    void onNewConnection();
    void onReadyRead();
    void answer(const QByteArray &line);
    void reply(const QByteArray &bytes, bool closeAfter = false);
    void pump();
    void endSession();
    int messageIndex(const QByteArray &argument, bool allowDeleted = false) const;

    Listener m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_input;
    QByteArray m_output;
    bool m_closeWhenSent = false;
    bool m_pumping = false;

    QList<QByteArray> m_messages;
    QByteArray m_user = "alice";
    QByteArray m_password = "secret";
    QList<QByteArray> m_capabilities{"USER", "TOP", "PIPELINING"};
    QByteArray m_greeting = "+OK fake POP3 server ready";
    QHash<QByteArray, QByteArray> m_failures;
    int m_dropNumber = 0;
    qsizetype m_dropBytes = 0;
    qsizetype m_chunkSize = 0;
    bool m_holding = false;
    QList<QByteArray> m_held;
    bool m_stls = false;
    QByteArray m_injected;

    // The session.
    bool m_userGiven = false;
    bool m_loggedIn = false;
    QList<bool> m_deleted;

    QStringList m_commands;
    QList<bool> m_overTls;
    int m_outstanding = 0;
    int m_mostOutstanding = 0;
    QList<int> m_committed;
    int m_sessions = 0;
};

} // namespace qbtest
