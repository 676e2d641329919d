/*
 * Sends mail over SMTP without blocking, as a stage machine that runs from Idle through Connecting
 * (greeting, EHLO or HELO, STARTTLS, login) to Ready and then Quitting. Only one reply is owed at
 * a time: `pending` holds the handler for the next reply, command() sets it and onReply() takes
 * it. Sends are queued as jobs and run one at a time through MAIL FROM, RCPT TO and DATA, each
 * step started by the handler of the previous reply. Every failure ends in endAttempt(), lose() or
 * finishQuit(), which close the socket, fail the jobs left and post the matching signal through
 * the event loop.
 */
#include "platform/net/SmtpClient.h"

#include "platform/net/CertificateProblem.h"
#include "platform/net/SystemCaCertificates.h"
#include "platform/net/SmtpData.h"
#include "platform/net/SmtpReply.h"

#include <QHostInfo>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include <deque>
#include <optional>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

// Used when the account gives port 0.
constexpr quint16 kSmtpPort = 25;

// An address goes between angle brackets on a command line: nothing in it may end the line,
// close the brackets or hide in control characters.
bool isSendableAddress(const QString &address)
{
    // Below 0x20 covers CR and LF, so an address such as "a@b\r\nRCPT TO:<x>" is refused before it
    // could add a line to the command stream.
    for (QChar c : address)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'<' || c == u'>')
            return false;
    return true;
}

// Decides both whether a message asks for BODY=8BITMIME and whether its addresses need SMTPUTF8.
bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The EHLO/HELO argument: one word, whatever the user name holds.
QByteArray helloName(const QString &user)
{
    QString name = user;
    // Blanks and control characters are removed, not replaced: "Ann Lee" gives "AnnLee"; if
    // nothing is left, the local host name is cleaned the same way, and "localhost" is the last
    // resort.
    name.removeIf([](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; });
    if (name.isEmpty()) {
        name = QHostInfo::localHostName();
        name.removeIf([](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7f; });
    }
    return name.isEmpty() ? QByteArrayLiteral("localhost") : name.toUtf8();
}

QString secondsText(std::chrono::milliseconds timeout)
{
    // Milliseconds shown as seconds for error texts: 60000 gives "60", 1500 gives "1.5".
    return QString::number(double(timeout.count()) / 1000.0);
}

} // namespace

struct SmtpClient::Private {
    using Handler = std::function<void(const SmtpReply &)>;

    enum class Stage {
        Idle,       // no connection
        Connecting, // from connectToServer() to connected(): greeting, EHLO, TLS, login
        Ready,      // connected: sending or waiting for sends
        Quitting,   // QUIT sent
    };
    // Chooses which signal endAttempt() emits: connectionFailed(), invalidHost() or
    // authenticationFailed().
    enum class AttemptEnd { Connection, Host, Login };

    // One send, waiting in `queued` or running as `current`.
    struct Job {
        QString from;
        QStringList recipients;
        QByteArray data; // the DATA block, dot-stuffed and closed
        // Set when the message holds a byte of 0x80 or more; BODY=8BITMIME is asked for only if
        // the server also offers it.
        bool eightBit = false;
        bool utf8Addresses = false;
        Done done;
    };

    // The timer's time-out is tied to q, so no time-out is handled once the client is gone.
    explicit Private(SmtpClient *owner) : q(owner)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, q, [this] { onTimeout(); });
    }

    SmtpClient *q;
    Stage stage = Stage::Idle;
    MailAccount account;
    QString host;
    quint16 port = kSmtpPort;
    // Unset means the port decides, through isImplicitTlsPort(); setImplicitTls() overrides that.
    std::optional<bool> implicitTls;
    std::chrono::milliseconds replyTimeout{60000};

    QSslSocket *socket = nullptr;
    SmtpReplyReader reader;
    SmtpExtensions extensions;
    QList<QSslError> certificateErrors;
    bool handshaking = false; // STARTTLS answered, TLS not yet up
    // Why no login was sent although the server advertised AUTH; explains a later 530.
    QString loginWithheld;

    Handler pending; // what the next reply answers; empty when none is owed
    // Names the step being waited for, so a time-out can say what the server did not answer.
    QString waitingFor;
    QTimer timer;

    // At most one job has commands in flight; startNextJob() starts another only when this is
    // empty.
    std::optional<Job> current;
    std::deque<Job> queued;
    // Set by disconnectFromServer() while Ready: QUIT goes out once the running job has finished.
    bool quitRequested = false;

    // Every report leaves through the event loop: no callback or signal runs inside one of our
    // own functions or inside a socket's signal, whatever the caller does in it.
    template <typename F>
    void post(F &&f)
    {
        // Queued to q, so a report posted just before the client is destroyed is dropped with it
        // instead of running.
        QMetaObject::invokeMethod(q, std::forward<F>(f), Qt::QueuedConnection);
    }

    void postDone(Done done, const QString &error)
    {
        // An empty callback posts nothing.
        if (done)
            post([done = std::move(done), error] { done(error); });
    }

    // --- connection -------------------------------------------------------------------------

    void connect(const MailAccount &newAccount)
    {
        // All per-connection state is reset before the checks below, so even an attempt that fails
        // at once leaves nothing from the last connection.
        account = newAccount;
        host = account.host.trimmed();
        port = account.port != 0 ? account.port : kSmtpPort;
        extensions = {};
        loginWithheld.clear();
        certificateErrors.clear();
        reader.clear();
        handshaking = false;
        quitRequested = false;
        // No socket is made and the stage stays Idle; only invalidHost() is posted.
        if (host.isEmpty())
            return post([q = q] { emit q->invalidHost(u"No outgoing mail server is set"_s); });
        const bool tlsFirst = implicitTls.value_or(isImplicitTlsPort(port));
        if (tlsFirst && !QSslSocket::supportsSsl())
            return post([q = q] { emit q->connectionFailed(noTlsText()); });

        stage = Stage::Connecting;
        // The socket is a child of q, so it goes with the client at the latest.
        socket = new QSslSocket(q);
        if (QSslSocket::supportsSsl()) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
            socket->setSslConfiguration(tls);
            socket->setPeerVerifyName(host);
        }
        QObject::connect(socket, &QSslSocket::readyRead, q, [this] { onReadyRead(); });
        // On a plain connection the server speaks first; with TLS from the start, onEncrypted()
        // begins the wait for the greeting once the handshake is done.
        QObject::connect(socket, &QSslSocket::connected, q, [this, tlsFirst] {
            if (stage == Stage::Connecting)
                waitFor(tlsFirst ? u"the TLS handshake"_s : u"with a greeting"_s);
        });
        QObject::connect(socket, &QSslSocket::encrypted, q, [this] { onEncrypted(); });
        QObject::connect(socket, &QSslSocket::sslErrors, q,
                         [this](const QList<QSslError> &errors) { certificateErrors = errors; });
        QObject::connect(socket, &QSslSocket::errorOccurred, q,
                         [this](QAbstractSocket::SocketError error) { onSocketError(error); });
        QObject::connect(socket, &QSslSocket::disconnected, q, [this] { onSocketClosed(); });

        // Set before connecting, so the first reply is taken as the greeting.
        pending = [this](const SmtpReply &reply) { onGreeting(reply); };
        waitFor(u"a connection request"_s);
        // connect() may run again before `go` does; the check in `go` lets only the newest socket
        // connect.
        QSslSocket *const attempt = socket;
        const auto go = [this, attempt, tlsFirst] {
            if (socket != attempt)
                return;
            if (tlsFirst)
                attempt->connectToHostEncrypted(host, port);
            else
                attempt->connectToHost(host, port);
        };
        // With no extra certificates the attempt starts at once; otherwise it starts only after
        // the system certificates are known.
        if (!QSslSocket::supportsSsl() || account.tls.extraTrusted.isEmpty())
            return go();
        // Naming certificates ends Qt's loading of the system's on demand, so the system's are
        // named with the extra ones; they are read once, elsewhere, while the attempt waits.
        withSystemCaCertificates(attempt, [this, attempt, go](const QList<QSslCertificate> &system) {
            QSslConfiguration tls = attempt->sslConfiguration();
            tls.setCaCertificates(system + account.tls.extraTrusted);
            attempt->setSslConfiguration(tls);
            go();
        });
    }

    static QString noTlsText()
    {
        return u"TLS is not available on this system (%1)"_s.arg(QSslSocket::sslLibraryBuildVersionString());
    }

    void onGreeting(const SmtpReply &reply)
    {
        // Anything but 220, for example 554, ends the attempt as connectionFailed().
        if (reply.code != 220)
            return endAttempt(AttemptEnd::Connection, u"%1 refused the connection: %2"_s.arg(host, serverText(reply)));
        hello();
    }

    void hello()
    {
        command("EHLO " + helloName(account.user), u"EHLO"_s, [this](const SmtpReply &reply) {
            if (reply.isPositive()) {
                extensions = SmtpExtensions(reply);
                return afterHello();
            }
            // A 4xx refusal ends the attempt; a 5xx such as 500 or 502 is taken as EHLO not being
            // understood, and HELO is tried.
            if (reply.code < 500)
                return endAttempt(AttemptEnd::Connection, u"%1 refused EHLO: %2"_s.arg(host, serverText(reply)));
            // An old server: plain SMTP, no extensions.
            command("HELO " + helloName(account.user), u"HELO"_s, [this](const SmtpReply &reply) {
                if (!reply.isPositive())
                    return endAttempt(AttemptEnd::Connection,
                                      u"%1 refused HELO: %2"_s.arg(host, serverText(reply)));
                // After HELO no extension is known, so no STARTTLS, AUTH, SIZE or SMTPUTF8 is
                // used.
                extensions = {};
                afterHello();
            });
        });
    }

    void afterHello()
    {
        // STARTTLS is skipped when the link is already encrypted or the server does not offer it.
        if (socket->isEncrypted() || !extensions.has("STARTTLS"))
            return logIn();
        // An offered STARTTLS that cannot be used ends the attempt rather than going on in the
        // clear.
        if (!QSslSocket::supportsSsl())
            return endAttempt(AttemptEnd::Connection, noTlsText());
        command("STARTTLS", u"STARTTLS"_s, [this](const SmtpReply &reply) {
            if (reply.code != 220)
                return endAttempt(AttemptEnd::Connection,
                                  u"%1 offered STARTTLS and then refused it: %2"_s.arg(host, serverText(reply)));
            // Whatever came in the clear after the 220 is not the server's answer to anything.
            reader.clear();
            // While this is set, onReadyRead() hands no replies on, so nothing sent before the
            // handshake is taken as an answer.
            handshaking = true;
            waitFor(u"the TLS handshake"_s);
            socket->startClientEncryption();
        });
    }

    void onEncrypted()
    {
        // A handshake that completes after the attempt was dropped or finished does nothing.
        if (stage != Stage::Connecting)
            return;
        if (!handshaking) // TLS from the first byte: the greeting comes now
            return waitFor(u"with a greeting"_s);
        handshaking = false;
        // The wait for the handshake ends here; hello() starts the next wait through command().
        timer.stop();
        // The server's extensions may differ once encrypted (AUTH is often offered only then).
        hello();
    }

    void logIn()
    {
        // Without a password, or when AUTH is not offered, the connection becomes ready without a
        // login.
        if (account.password.isEmpty() || !extensions.has("AUTH"))
            return becomeReady();
        if (!socket->isEncrypted() && !account.tls.allowPlainPassword) {
            loginWithheld = u"The server wants a login, but the password is only sent over an encrypted "
                            u"connection and this one is not encrypted"_s;
            return becomeReady();
        }
        // The mechanisms named after AUTH in the EHLO reply; PLAIN is preferred over LOGIN.
        const QByteArrayList mechanisms = extensions.parameters("AUTH");
        const QByteArray user = account.user.toUtf8();
        const QByteArray password = account.password.toUtf8();
        if (mechanisms.contains("PLAIN")) {
            // The PLAIN token is NUL, user, NUL, password: user "u" and password "p" give the
            // bytes 00 75 00 70, sent as "AHUAcA==".
            const QByteArray token = '\0' + user + '\0' + password;
            return command("AUTH PLAIN " + token.toBase64(), u"the login"_s,
                           [this](const SmtpReply &reply) { afterLogin(reply); });
        }
        if (mechanisms.contains("LOGIN")) {
            // LOGIN is three steps: each 334 challenge is answered in turn with the user, then the
            // password, both in Base64.
            return command("AUTH LOGIN", u"the login"_s, [this, user, password](const SmtpReply &reply) {
                if (reply.code != 334)
                    return loginRefused(reply);
                command(user.toBase64(), u"the login"_s, [this, password](const SmtpReply &reply) {
                    if (reply.code != 334)
                        return loginRefused(reply);
                    command(password.toBase64(), u"the login"_s,
                            [this](const SmtpReply &reply) { afterLogin(reply); });
                });
            });
        }
        // No usable mechanism: the connection is still used without a login, and the reason is
        // kept to explain a later 530.
        loginWithheld = mechanisms.isEmpty()
            ? u"The server wants a login but names no way to log in"_s
            : u"The server wants a login by %1, but this program logs in only with PLAIN or LOGIN"_s.arg(
                  QString::fromLatin1(mechanisms.join(' ')));
        becomeReady();
    }

    void afterLogin(const SmtpReply &reply)
    {
        if (!reply.isPositive())
            return loginRefused(reply);
        becomeReady();
    }

    void loginRefused(const SmtpReply &reply)
    {
        const QString detail = u"%1 refused the login of \"%2\": %3"_s.arg(host, account.user, serverText(reply));
        // QUIT is written before closing; endAttempt() closes politely here, so it can reach the
        // server.
        if (socket)
            socket->write("QUIT\r\n");
        endAttempt(AttemptEnd::Login, detail, true);
    }

    void becomeReady()
    {
        // connected() is posted before the first job starts, and posts run in order, so it reaches
        // the caller before any send result.
        stage = Stage::Ready;
        timer.stop();
        post([q = q] { emit q->connected(); });
        startNextJob();
    }

    // --- sending ----------------------------------------------------------------------------

    void startNextJob()
    {
        // Runs only while Ready, with no job running and no reply owed; a job that fails at once
        // is skipped by `continue` and the next is tried.
        while (stage == Stage::Ready && !current && !pending) {
            if (queued.empty()) {
                // The queue is empty: QUIT now if disconnectFromServer() asked for it, else wait
                // for send().
                if (quitRequested)
                    quit();
                return;
            }
            current = std::move(queued.front());
            queued.pop_front();
            // A job with non-ASCII addresses fails if SMTPUTF8 is not offered; no command is sent
            // for it.
            if (current->utf8Addresses && !extensions.has("SMTPUTF8")) {
                finishJob(u"%1 cannot take addresses with letters outside ASCII (it does not offer SMTPUTF8)"_s.arg(host));
                continue;
            }
            // The size of the message as it goes, without the closing dot.
            const qint64 size = current->data.size() - 3;
            // The first SIZE parameter, e.g. "10240000"; missing or 0 means no limit is checked.
            const qint64 limit = extensions.parameters("SIZE").value(0).toLongLong();
            if (limit > 0 && size > limit) {
                finishJob(u"The message is %1 bytes long; %2 takes at most %3"_s.arg(QString::number(size), host,
                                                                                     QString::number(limit)));
                continue;
            }
            QByteArray mail = "MAIL FROM:<" + current->from.toUtf8() + '>';
            if (extensions.has("SIZE"))
                mail += " SIZE=" + QByteArray::number(size);
            if (current->eightBit && extensions.has("8BITMIME"))
                mail += " BODY=8BITMIME";
            if (current->utf8Addresses)
                mail += " SMTPUTF8";
            command(mail, u"MAIL FROM"_s, [this](const SmtpReply &reply) { onMailReply(reply); });
        }
    }

    void onMailReply(const SmtpReply &reply)
    {
        if (reply.isPositive())
            return sendRecipient(0);
        // A 530 after a login was withheld is reported with the reason it was withheld.
        if (reply.code == 530 && !loginWithheld.isEmpty())
            return refuse(u"%1 (%2)"_s.arg(loginWithheld, serverText(reply)));
        refuse(u"%1 refused the sender <%2>: %3"_s.arg(host, current->from, serverText(reply)));
    }

    void sendRecipient(qsizetype index)
    {
        // Recipients go one per reply; the first one refused fails the whole send.
        const QString recipient = current->recipients.at(index);
        command("RCPT TO:<" + recipient.toUtf8() + '>', u"RCPT TO"_s, [this, index, recipient](const SmtpReply &reply) {
            if (!reply.isPositive())
                return refuse(u"%1 refused the recipient <%2>: %3"_s.arg(host, recipient, serverText(reply)));
            if (index + 1 < current->recipients.size())
                return sendRecipient(index + 1);
            sendData();
        });
    }

    void sendData()
    {
        command("DATA", u"DATA"_s, [this](const SmtpReply &reply) {
            if (reply.code != 354)
                return refuse(u"%1 refused to take the message: %2"_s.arg(host, serverText(reply)));
            // The message block is not a command line, so the handler for the final reply is set
            // here and the block is written without command().
            pending = [this](const SmtpReply &reply) {
                if (!reply.isPositive())
                    return refuse(u"%1 did not accept the message: %2"_s.arg(host, serverText(reply)));
                // Success is reported before the next job's MAIL FROM is sent.
                finishJob({});
                startNextJob();
            };
            if (write(current->data))
                waitFor(u"the end of the message"_s);
        });
    }

    // The send fails with `error`; RSET clears what the server holds of it before the next.
    void refuse(const QString &error)
    {
        // The result is reported at once; the answer to RSET is not looked at and only starts the
        // next job.
        finishJob(error);
        command("RSET", u"RSET"_s, [this](const SmtpReply &) { startNextJob(); });
    }

    void finishJob(const QString &error)
    {
        // The callback is moved out before the job is dropped.
        postDone(std::move(current->done), error);
        current.reset();
    }

    void failJobs(const QString &error)
    {
        if (current)
            finishJob(error);
        for (Job &job : queued)
            postDone(std::move(job.done), error);
        queued.clear();
    }

    void quit()
    {
        // From here any reply, a time-out, an error or a close all lead to finishQuit().
        stage = Stage::Quitting;
        quitRequested = false;
        command("QUIT", u"QUIT"_s, [this](const SmtpReply &) { finishQuit(); });
    }

    void finishQuit()
    {
        // Closing politely lets the socket finish before it is deleted; jobs still around fail,
        // then disconnected() is posted.
        closeSocket(true);
        failJobs(u"The connection to %1 was closed before the message was sent"_s.arg(host));
        post([q = q] { emit q->disconnected(); });
    }

    // --- replies and the socket -------------------------------------------------------------

    void command(const QByteArray &line, const QString &what, Handler handler)
    {
        // The handler is set before writing; if the write fails, breakDown() clears it again
        // through closeSocket().
        pending = std::move(handler);
        if (write(line + "\r\n"))
            waitFor(what);
    }

    bool write(const QByteArray &bytes)
    {
        // A partial write counts as a failure and ends the connection.
        if (socket->write(bytes) == bytes.size())
            return true;
        breakDown(u"Cannot send to %1: %2"_s.arg(host, socket->errorString()));
        return false;
    }

    void waitFor(const QString &what)
    {
        waitingFor = what;
        // Each command restarts the time-out, so it measures the silence of one reply, not the
        // whole exchange.
        timer.start(replyTimeout);
    }

    void onReadyRead()
    {
        if (!socket || stage == Stage::Idle)
            return;
        reader.feed(socket->readAll());
        // A reply may close the connection or start TLS; either ends this round.
        while (socket && !handshaking && reader.hasReply())
            onReply(reader.takeReply());
        if (socket && reader.failed())
            breakDown(QString(reader.error())); // a copy: closing clears the reader
    }

    void onReply(const SmtpReply &reply)
    {
        // Any reply ends the wait, whatever it answers.
        timer.stop();
        // 421 may answer anything: the server is going away.
        if (reply.code == 421)
            return breakDown(u"%1 closed the connection: %2"_s.arg(host, serverText(reply)));
        // A reply when none is owed means the dialogue is out of step, so the connection ends.
        if (!pending)
            return breakDown(u"%1 sent a reply to no command: %2"_s.arg(host, serverText(reply)));
        // pending is cleared before the handler runs, so the handler can set the next one through
        // command().
        const Handler handler = std::exchange(pending, {});
        handler(reply);
    }

    void onTimeout()
    {
        // The server did not answer QUIT in time: the connection is closed anyway.
        if (stage == Stage::Quitting)
            return finishQuit();
        // Still looking up the name when time runs out is reported as invalidHost(), not as a
        // failed connection.
        if (stage == Stage::Connecting && socket && socket->state() == QAbstractSocket::HostLookupState)
            return endAttempt(AttemptEnd::Host,
                              u"The name %1 could not be looked up within %2 seconds"_s.arg(host, secondsText(replyTimeout)));
        breakDown(u"%1 did not answer %2 within %3 seconds"_s.arg(host, waitingFor, secondsText(replyTimeout)));
    }

    void onSocketError(QAbstractSocket::SocketError error)
    {
        if (!socket || stage == Stage::Idle)
            return;
        if (stage == Stage::Quitting)
            return finishQuit();
        // Once Ready, any error loses the connection; before that, the kind of error chooses the
        // report.
        if (stage == Stage::Ready)
            return lose(u"The connection to %1 was lost: %2"_s.arg(host, socket->errorString()));
        switch (error) {
        case QAbstractSocket::HostNotFoundError:
            return endAttempt(AttemptEnd::Host, u"The server \"%1\" was not found: %2"_s.arg(host, socket->errorString()));
        case QAbstractSocket::ConnectionRefusedError:
            return endAttempt(AttemptEnd::Connection, u"%1 refused the connection on port %2"_s.arg(host, QString::number(port)));
        case QAbstractSocket::SslHandshakeFailedError:
            // certificateErrors holds what sslErrors gave during the handshake and explains the
            // failure better than the socket's error text.
            if (!certificateErrors.isEmpty())
                return endAttempt(AttemptEnd::Connection, describeCertificateProblem(certificateErrors, host));
            return endAttempt(AttemptEnd::Connection,
                              u"The TLS handshake with %1 failed: %2"_s.arg(host, socket->errorString()));
        case QAbstractSocket::RemoteHostClosedError:
            return endAttempt(AttemptEnd::Connection, u"%1 closed the connection before it was ready"_s.arg(host));
        default:
            return endAttempt(AttemptEnd::Connection,
                              u"Cannot connect to %1 on port %2: %3"_s.arg(host, QString::number(port), socket->errorString()));
        }
    }

    void onSocketClosed()
    {
        if (!socket || stage == Stage::Idle)
            return;
        if (stage == Stage::Quitting)
            return finishQuit();
        breakDown(stage == Stage::Ready ? u"%1 closed the connection"_s.arg(host)
                                        : u"%1 closed the connection before it was ready"_s.arg(host));
    }

    // The connection cannot go on: as an attempt that failed or a connection that was lost.
    void breakDown(QString why)
    {
        // Idle ignores the call, so a second failure after the socket is closed reports nothing
        // more.
        switch (stage) {
        case Stage::Idle:
            return;
        case Stage::Connecting:
            return endAttempt(AttemptEnd::Connection, why);
        case Stage::Ready:
            return lose(why);
        case Stage::Quitting:
            return finishQuit();
        }
    }

    void endAttempt(AttemptEnd end, QString detail, bool polite = false)
    {
        // Polite only from loginRefused(), where QUIT was written; everywhere else the socket is
        // aborted.
        closeSocket(polite);
        failJobs(detail);
        post([q = q, end, detail] {
            switch (end) {
            case AttemptEnd::Connection:
                emit q->connectionFailed(detail);
                break;
            case AttemptEnd::Host:
                emit q->invalidHost(detail);
                break;
            case AttemptEnd::Login:
                emit q->authenticationFailed(detail);
                break;
            }
        });
    }

    void lose(QString why)
    {
        closeSocket(false);
        failJobs(why);
        post([q = q] { emit q->disconnected(); });
    }

    void closeSocket(bool polite)
    {
        // The stage becomes Idle first, so socket signals still arriving are ignored by the checks
        // in the handlers.
        stage = Stage::Idle;
        timer.stop();
        pending = {};
        handshaking = false;
        reader.clear();
        if (!socket)
            return;
        // socket is null from here on, which ends the read loop and makes the handlers return.
        QSslSocket *closing = std::exchange(socket, nullptr);
        closing->disconnect(q);
        if (polite) {
            // Lets what was written (QUIT) go out before the socket goes away.
            QObject::connect(closing, &QSslSocket::disconnected, closing, &QObject::deleteLater);
            closing->disconnectFromHost();
            // A socket already unconnected sends no disconnected(), so it is deleted here.
            if (closing->state() == QAbstractSocket::UnconnectedState)
                closing->deleteLater();
        } else {
            closing->abort();
            closing->deleteLater();
        }
    }

    // The server's words, with nothing of the password even if the server repeats it.
    QString serverText(const SmtpReply &reply) const
    {
        QString text = reply.text();
        if (account.password.isEmpty())
            return text;
        const QByteArray password = account.password.toUtf8();
        const QByteArray user = account.user.toUtf8();
        // Three forms are hidden: the password itself, its Base64 as sent by LOGIN, and the PLAIN
        // token.
        for (const QByteArray &secret : {password, password.toBase64(), ('\0' + user + '\0' + password).toBase64()})
            text.replace(QString::fromUtf8(secret), u"****"_s);
        return text;
    }
};

SmtpClient::SmtpClient(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

// No QUIT is sent; posted reports are queued to this object and are dropped with it.
SmtpClient::~SmtpClient()
{
    if (d->socket) {
        d->socket->disconnect(this);
        delete d->socket;
    }
}

void SmtpClient::connectToServer(const MailAccount &account)
{
    // A ready connection is dropped without QUIT, so its queued sends fail; an attempt still
    // logging in is given up through disconnectFromServer().
    if (d->stage == Private::Stage::Ready)
        d->lose(u"The connection to %1 was closed for a new one"_s.arg(d->host));
    else if (d->stage != Private::Stage::Idle)
        disconnectFromServer();
    d->connect(account);
}

// False once QUIT is asked for, even while the last job still runs.
bool SmtpClient::isConnected() const { return d->stage == Private::Stage::Ready && !d->quitRequested; }

void SmtpClient::setReplyTimeout(std::chrono::milliseconds timeout) { d->replyTimeout = timeout; }

void SmtpClient::setImplicitTls(bool on) { d->implicitTls = on; }

void SmtpClient::send(const QString &envelopeFrom, const QStringList &recipients, const QByteArray &message,
                      Done done)
{
    // Every refusal is reported through the event loop too, never from inside send().
    const auto fail = [&](const QString &error) { d->postDone(std::move(done), error); };
    if (d->stage == Private::Stage::Idle)
        return fail(u"Not connected to the outgoing mail server"_s);
    if (d->stage == Private::Stage::Quitting || d->quitRequested)
        return fail(u"The connection to %1 is being closed"_s.arg(d->host));
    if (recipients.isEmpty())
        return fail(u"The message has no recipient"_s);
    if (!isSendableAddress(envelopeFrom))
        return fail(u"\"%1\" cannot be the sender's address"_s.arg(envelopeFrom));
    // SMTPUTF8 is needed if the sender or any recipient has a byte of 0x80 or more in UTF-8.
    bool utf8 = !isAscii(envelopeFrom.toUtf8());
    for (const QString &recipient : recipients) {
        if (recipient.isEmpty() || !isSendableAddress(recipient))
            return fail(u"\"%1\" is not an address a message can be sent to"_s.arg(recipient));
        utf8 = utf8 || !isAscii(recipient.toUtf8());
    }
    Private::Job job;
    job.from = envelopeFrom;
    job.recipients = recipients;
    job.data = smtpDataBlock(message);
    job.eightBit = !isAscii(message);
    job.utf8Addresses = utf8;
    job.done = std::move(done);
    d->queued.push_back(std::move(job));
    // While Connecting the job only waits; becomeReady() starts it.
    d->startNextJob();
}

void SmtpClient::disconnectFromServer()
{
    switch (d->stage) {
    case Private::Stage::Idle:
    case Private::Stage::Quitting:
        return;
    // No QUIT while logging in: the attempt is cut off and its queued sends fail.
    case Private::Stage::Connecting:
        d->closeSocket(false);
        d->failJobs(u"The connection to %1 was given up before the message was sent"_s.arg(d->host));
        d->post([this] { emit disconnected(); });
        return;
    case Private::Stage::Ready:
        // Queued sends fail now, but the running one is finished before QUIT goes out.
        for (Private::Job &job : d->queued)
            d->postDone(std::move(job.done), u"The connection to %1 was closed before the message was sent"_s.arg(d->host));
        d->queued.clear();
        d->quitRequested = true;
        d->startNextJob();
        return;
    }
}

} // namespace qb

// The meta-object code lives with the class, so that a program linking the client needs
// nothing else of this library.
#include "moc_SmtpClient.cpp"
