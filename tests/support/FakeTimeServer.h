#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

namespace qbtest {

// A time server on a free loopback port that answers each connection as told: the four bytes
// of RFC 868 for a number, any other bytes, those bytes one at a time, or nothing at all.
class FakeTimeServer : public QObject {
    Q_OBJECT

public:
    enum class Mode { Answer, OneByteAtATime, Silent };

    explicit FakeTimeServer(QObject *parent = nullptr);

    bool listen();
    // Listens on a free loopback port from 500 down, for dialogs that take no higher one (root,
    // or a lowered net.ipv4.ip_unprivileged_port_start, is needed for them).
    bool listenOnLowPort();
    quint16 port() const { return m_server.serverPort(); }
    void close() { m_server.close(); }

    // The bytes sent to each connection before closing it.
    void setAnswer(const QByteArray &bytes) { m_answer = bytes; }
    void setSeconds(quint32 secondsSince1900);
    void setMode(Mode mode) { m_mode = mode; }

    int connectionCount() const { return m_connections; }
    // Connections still open (a silent server keeps them until the client goes).
    int openConnections() const;

    static QByteArray bigEndian(quint32 value);

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QByteArray m_answer;
    Mode m_mode = Mode::Answer;
    int m_connections = 0;
    QList<QTcpSocket *> m_open;
};

// The time service of a real inetd (xinetd's own "time"), with a configuration of its own on a
// free loopback port; never the system's.
class XinetdTimeServer {
public:
    XinetdTimeServer();
    ~XinetdTimeServer();
    XinetdTimeServer(const XinetdTimeServer &) = delete;
    XinetdTimeServer &operator=(const XinetdTimeServer &) = delete;

    // Empty when it runs; otherwise why not.
    QString start();
    quint16 port() const { return m_port; }

private:
    qint64 m_pid = 0;
    quint16 m_port = 0;
};

} // namespace qbtest
