#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qbtest {

// A real Dovecot serving POP3 on free loopback ports, with a configuration, state, log and
// Maildir of its own in a temporary folder: it never reads /etc/dovecot nor touches the system's
// service. One user with a password; messages go straight into the Maildir.
//
// Works as root (the mail processes then run as "nobody", which Dovecot wants rather than root)
// and as a normal user (everything runs as that user).
class Pop3TestServer
{
public:
    enum class Tls {
        None,     // ssl = no: STLS is not offered at all
        Offered,  // STLS offered with the test certificate
        Required, // ssl = required: no login before STLS
    };
    struct Options {
        Tls tls = Tls::Offered;
        // Also listen on a second port that speaks TLS from the first byte.
        bool implicitTlsPort = false;
        QString user = QStringLiteral("alice");
        QString password = QStringLiteral("pa55-w0rd!");
    };

    // Why the tests cannot run here (empty when Dovecot is installed), for GTEST_SKIP.
    static QString unavailableReason();

    explicit Pop3TestServer(const Options &options);
    Pop3TestServer() : Pop3TestServer(Options{}) {}
    // Stops Dovecot: terminates the master, which ends its processes, and waits for it.
    ~Pop3TestServer();
    Pop3TestServer(const Pop3TestServer &) = delete;
    Pop3TestServer &operator=(const Pop3TestServer &) = delete;

    // Starts Dovecot and waits until it greets on its port; false with errorString() when not.
    bool start();
    QString errorString() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    quint16 implicitTlsPort() const { return m_tlsPort; }
    QString user() const { return m_options.user; }
    QString password() const { return m_options.password; }

    // Puts a message into the Maildir's new/ under a unique name, as a delivery agent does
    // (written in tmp/, then renamed); before start() or while the server runs.
    bool addMessage(const QByteArray &bytes);
    // The messages still in the Maildir (new/ and cur/).
    int messageCount() const;
    // Dovecot's log so far, for failure messages and to see how a client logged in.
    QString log() const;

private:
    bool writeConfiguration();
    bool startOnce();

    Options m_options;
    QTemporaryDir m_dir;
    QString m_error;
    QProcess m_dovecot;
    quint16 m_port = 0;
    quint16 m_tlsPort = 0;
    uint m_mailUid = 0;
    uint m_mailGid = 0;
    int m_added = 0;
};

} // namespace qbtest
