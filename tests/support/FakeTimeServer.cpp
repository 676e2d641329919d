/*
 * FakeTimeServer accepts loopback connections and, depending on its mode, writes m_answer and
 * closes, sends it one byte per timer tick, or stays silent. It counts every connection and keeps
 * the sockets that are still open in m_open until they disconnect. XinetdTimeServer writes its own
 * xinetd configuration for the built-in stream time service on a port it has just found free. It
 * then starts xinetd detached and waits until that port accepts connections; its destructor stops
 * the process and waits until it is gone.
 */
#include "support/FakeTimeServer.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace qbtest {

FakeTimeServer::FakeTimeServer(QObject *parent) : QObject(parent)
{
    // Drains every pending connection, since one signal may stand for several.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

bool FakeTimeServer::listen()
{
    // Port 0 lets the system pick a free port, which port() then reports.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

bool FakeTimeServer::listenOnLowPort()
{
    // Tries 500, 499 and so on down to 300, and keeps the first port that binds.
    for (quint16 port = 500; port >= 300; --port)
        if (m_server.listen(QHostAddress::LocalHost, port))
            return true;
    return false;
}

// For example, 0x01020304 becomes the bytes 01 02 03 04.
QByteArray FakeTimeServer::bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

void FakeTimeServer::setSeconds(quint32 secondsSince1900)
{
    m_answer = bigEndian(secondsSince1900);
}

int FakeTimeServer::openConnections() const
{
    int open = 0;
    for (QTcpSocket *socket : m_open)
        if (socket->state() == QAbstractSocket::ConnectedState)
            ++open;
    return open;
}

void FakeTimeServer::serve(QTcpSocket *socket)
{
    ++m_connections;
    // Parented to the server, so a socket that never disconnects is deleted with it.
    socket->setParent(this);
    m_open << socket;
    // Deleted later rather than inside its own signal.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_open.removeOne(socket);
        socket->deleteLater();
    });
    switch (m_mode) {
    case Mode::Silent:
        return;
    case Mode::Answer:
        // disconnectFromHost() waits until the answer has been written out before it closes.
        socket->write(m_answer);
        socket->disconnectFromHost();
        return;
    case Mode::OneByteAtATime: {
        // Each byte in a write of its own, a turn of the event loop apart.
        auto *timer = new QTimer(socket);
        // Index of the next byte, shared by the timer's calls; the socket is the context and owns
        // the timer, so both end with it.
        auto sent = std::make_shared<int>(0);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent] {
            if (*sent < m_answer.size()) {
                socket->write(m_answer.mid((*sent)++, 1));
                socket->flush();
                return;
            }
            // After the last byte, or at the first tick if the answer is empty, the timer stops
            // and the socket closes.
            timer->stop();
            socket->disconnectFromHost();
        });
        timer->start(1);
        return;
    }
    }
}

XinetdTimeServer::XinetdTimeServer() = default;

XinetdTimeServer::~XinetdTimeServer()
{
    // m_pid is only set once xinetd has started, so a server that never started sends no signal.
    if (m_pid > 0) {
        // Started detached, so not a child to wait for: gone when it no longer takes signals.
        ::kill(pid_t(m_pid), SIGTERM);
        waitUntil([pid = m_pid] { return ::kill(pid_t(pid), 0) != 0; });
    }
}

QString XinetdTimeServer::start()
{
    const QString program = u"/usr/sbin/xinetd"_s;
    if (!QFileInfo(program).isExecutable())
        return u"xinetd is not installed"_s;
    // A free port: taken, noted and let go again just before xinetd binds it.
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return u"no free loopback port"_s;
        // Only the port number is kept; the probe closes at the end of the block and frees the
        // port.
        m_port = probe.serverPort();
    }
    const QString dir = makeScratchDir(u"xinetd"_s);
    QFile config(dir + u"/xinetd.conf"_s);
    if (!config.open(QIODevice::WriteOnly))
        return u"cannot write the xinetd configuration"_s;
    // INTERNAL with id time-stream picks xinetd's built-in stream time service; UNLISTED lets it
    // be used without an entry in the system's service list; wait = no serves each connection
    // separately.
    QByteArray text = "defaults\n{\n}\nservice time\n{\n"
                      "  type = INTERNAL UNLISTED\n  id = time-stream\n  socket_type = stream\n"
                      "  protocol = tcp\n  wait = no\n  bind = 127.0.0.1\n";
    text += "  port = " + QByteArray::number(m_port) + "\n";
    // As root xinetd insists on a user for the service; otherwise it runs as whoever started it.
    if (::geteuid() == 0)
        text += "  user = nobody\n";
    text += "}\n";
    config.write(text);
    config.close();

    qint64 pid = 0;
    // -dontfork keeps xinetd as the process started here, so `pid` is the server's own and the
    // destructor can signal it.
    if (!QProcess::startDetached(program,
                                 {u"-dontfork"_s, u"-f"_s, config.fileName(), u"-pidfile"_s, dir + u"/pid"_s},
                                 dir, &pid))
        return u"xinetd did not start"_s;
    m_pid = pid;
    // Each try waits up to 200 ms for a connection on the configured port.
    const bool listening = waitUntil([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_port);
        return socket.waitForConnected(200);
    });
    return listening ? QString() : u"xinetd does not listen on port %1"_s.arg(m_port);
}

} // namespace qbtest
