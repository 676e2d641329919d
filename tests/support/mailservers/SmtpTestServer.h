#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qbtest {

// One message as the server received it: the envelope and the bytes after DATA, with the dot
// transparency undone (CRLF line ends, as they went over the wire).
struct SmtpTestMessage {
    QString from;
    QStringList recipients;
    QByteArray bytes;
};

// A real SMTP server (aiosmtpd, tests/support/mailservers/smtp_server.py) on a free port of
// 127.0.0.1, started by the constructor and stopped by the destructor. Its certificate, when
// it speaks TLS, is testCertificate().
class SmtpTestServer {
public:
    struct Options {
        bool startTls = false;    // offer STARTTLS
        bool requireTls = false;  // refuse every command but EHLO, NOOP and QUIT before STARTTLS
        bool implicitTls = false; // TLS from the first byte, as on port 465
        // With a user, the server offers AUTH (over TLS only, unless authOverPlain) and takes
        // no message before a login.
        QString user;
        QString password;
        bool authOverPlain = false;
        QStringList mechanisms{QStringLiteral("PLAIN"), QStringLiteral("LOGIN")};
        QStringList rejectedRecipients; // answered 550
    };

    SmtpTestServer();
    explicit SmtpTestServer(const Options &options);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer &) = delete;
    SmtpTestServer &operator=(const SmtpTestServer &) = delete;

    bool isReady() const { return m_port != 0; }
    // Why the server did not start.
    QString errorString() const { return m_error; }
    quint16 port() const { return m_port; }

    // Every message accepted so far, in the order they arrived.
    QList<SmtpTestMessage> messages() const;

private:
    QProcess m_process;
    QString m_spool;
    QString m_error;
    quint16 m_port = 0;
};

} // namespace qbtest
