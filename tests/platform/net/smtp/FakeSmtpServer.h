#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>

// A scripted SMTP server on 127.0.0.1 for the corner cases a real one will not show: replies cut
// into odd pieces, a refused EHLO, silence, a connection dropped in the middle of a message.
// Unless told otherwise it answers as a plain ESMTP server would (220 greeting, EHLO with
// 8BITMIME, 250 to MAIL/RCPT/RSET/NOOP, 354 to DATA and 250 after the message, 221 to QUIT).
class FakeSmtpServer : public QObject
{
    Q_OBJECT

public:
    FakeSmtpServer();

    quint16 port() const { return m_server.serverPort(); }

    // The reply to a command, by its first word in upper case ("EHLO", "MAIL", ...), or to the
    // connection ("" for the greeting), or to a whole message ("END"). Each piece is written on
    // its own, one after the other.
    void setReply(const QByteArray &verb, const QByteArrayList &pieces) { m_replies.insert(verb, pieces); }
    // Never answers this command.
    void stayQuietOn(const QByteArray &verb) { m_quiet = verb; }
    // Closes the connection as soon as the first bytes of a message arrive after DATA.
    void dropDuringData() { m_dropInData = true; }
    // Offers STARTTLS (with the test certificate) in the EHLO reply until TLS is up, and writes
    // `injected` in the clear right behind its 220, as an attacker on the way would.
    void offerStartTls(const QByteArray &injected = {})
    {
        m_startTls = true;
        m_injected = injected;
    }

    // Every command line received, without its line end, in order.
    QByteArrayList commands() const { return m_commands; }
    // The bytes of each message received, as sent (dot-stuffed, closing dot included).
    QByteArrayList messages() const { return m_messages; }
    bool clientConnected() const { return m_client && m_client->state() == QAbstractSocket::ConnectedState; }

private:
    // Hands out QSslSocket connections, so that one can turn to TLS.
    class Listener : public QTcpServer
    {
    protected:
        void incomingConnection(qintptr descriptor) override;
    };

    void onConnection();
    void onReadable();
    void answer(const QByteArray &verb, const QByteArray &standard);
    void writePieces(QByteArrayList pieces);

    Listener m_server;
    QPointer<QSslSocket> m_client;
    QHash<QByteArray, QByteArrayList> m_replies;
    QByteArray m_quiet;
    bool m_dropInData = false;
    bool m_startTls = false;
    QByteArray m_injected;
    bool m_inData = false;
    QByteArray m_input;
    QByteArrayList m_commands;
    QByteArrayList m_messages;
    QByteArrayList m_toWrite;
};
