/*
 * Runs one POP3 session at a time over a QSslSocket, driven entirely by socket and timer signals.
 * start() resets the state and connects; each reply then triggers the next login step (greeting,
 * CAPA, optional STLS and a second CAPA, USER, PASS, STAT) until the stage is Ready. Every command
 * carries its reply handler, and requests also carry a failure callback. `sent` holds written
 * commands in reply order, and `waiting` holds requests until the login ends or, without
 * PIPELINING, until the previous reply. The `session` counter and QPointer guards let code that
 * follows a handler notice that the handler ended, restarted or deleted the client.
 */
#include "platform/net/Pop3Client.h"

#include "platform/net/Pop3Reply.h"
#include "platform/net/CertificateProblem.h"
#include "platform/net/SystemCaCertificates.h"

#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

// Used when the account's port is 0.
constexpr quint16 kDefaultPort = 110;
// How long a connection being given up may take to say goodbye to the server.
constexpr int kGoodbyeMs = 10000;

// `answered` runs when the reply arrives. `failed` runs only if the connection ends first.
// Commands without `failed`, such as the login steps, are dropped without a call.
struct Command {
    QByteArray line; // empty for the greeting, which is awaited without asking
    bool multiLine = false;
    std::function<void(Pop3Reply &&)> answered;
    std::function<void(const QString &)> failed;
};

// The first number of a "+OK" text such as "2 320" (STAT) or "1 120" (LIST n): `index` 0 or 1.
std::optional<qint64> numberIn(const QByteArray &text, int index)
{
    // "2 320" gives 2 for index 0, and "1 120" gives 120 for index 1. A missing word, a non-number
    // or a negative value gives nullopt.
    const QList<QByteArray> words = text.simplified().split(' ');
    if (words.size() <= index)
        return std::nullopt;
    bool ok = false;
    const qint64 value = words.at(index).toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

bool hasLineBreak(const QString &text)
{
    // A CR, LF or NUL would end the USER or PASS line early and send the rest as another line.
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

} // namespace

struct Pop3Client::Private {
    // The login runs through these stages in declaration order. Stls and StlsHandshake are skipped
    // when TLS is already up or not offered.
    enum class Stage { Idle, Connecting, Greeting, Capa, Stls, StlsHandshake, CapaAgain, User, Pass, Stat, Ready, Quitting };
    // Chooses which of the three failure signals failLogin() emits.
    enum class Failure { Connection, Host, Authentication };

    explicit Private(Pop3Client *client) : q(client)
    {
        // One timer for whatever reply is owed; armTimer() restarts or stops it after each step.
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, q, [this] { onTimeout(); });
    }

    // True from Connecting through Stat, so true whenever the login has not yet reached Ready.
    bool loggingIn() const { return stage != Stage::Idle && stage != Stage::Ready && stage != Stage::Quitting; }
    // Shows the port actually dialled, which is 110 when the account says 0.
    QString serverName() const { return u"%1:%2"_s.arg(account.host).arg(port); }

    // Server texts could in theory echo what they were sent; the password goes no further.
    QString clean(QString text) const
    {
        // Skipped when the password is empty.
        if (!account.password.isEmpty())
            text.replace(account.password, u"********"_s);
        return text;
    }
    // Reply texts are decoded as UTF-8, then any password in them is masked.
    QString serverText(const Pop3Reply &reply) const { return clean(QString::fromUtf8(reply.text)); }

    void start(const MailAccount &newAccount);
    void onConnected();
    void startTls();
    void onEncrypted();
    void onReadyRead();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketClosed();
    void onTimeout();

    void process();
    void send(Command command);
    void enqueue(Command command, const std::function<void(const QString &)> &failNow);
    void flush();
    void armTimer();

    void greeted(const Pop3Reply &reply);
    void capabilitiesRead(const Pop3Reply &reply);
    void login();
    void statRead(const Pop3Reply &reply);

    std::vector<Command> takePending();
    void failLogin(Failure failure, const QString &detail, bool quit);
    void connectionLost(const QString &reason);
    void finishQuit();
    void endLater(std::vector<Command> pending, const QString &reason);
    void dropSocket();
    void retireSocket(bool writeQuit);

    Pop3Client *q;
    MailAccount account;
    quint16 port = kDefaultPort;
    QSslSocket *socket = nullptr;
    QList<QPointer<QSslSocket>> retired; // still saying goodbye to a server
    Pop3ReplyReader reader;
    std::deque<Command> sent;    // written, awaiting their replies in this order
    std::deque<Command> waiting; // queued until the login ends or, without PIPELINING, their turn
    Stage stage = Stage::Idle;
    QList<QByteArray> capabilities;
    QList<QSslError> certificateProblems;
    QString lastWords; // what the server said unasked, usually why it is about to close
    int count = 0;
    bool quitSent = false;
    bool trustReady = true; // the certificates to check the server's against are set
    bool tlsWanted = false; // TLS is to start as soon as they are
    quint64 session = 0; // tells the work of a connection from that of the next one
    QTimer timer;
    std::chrono::milliseconds timeout{60000};
};

Pop3Client::Pop3Client(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

Pop3Client::~Pop3Client()
{
    // Stops the timer, then the sockets, without calling any pending callbacks. Retired sockets
    // are cut off from their signals before the abort.
    d->timer.stop();
    d->dropSocket();
    for (const QPointer<QSslSocket> &gone : std::as_const(d->retired))
        if (gone) {
            gone->disconnect();
            gone->abort();
            gone->deleteLater();
        }
}

bool Pop3Client::isConnected() const
{
    // Quitting still counts as connected until the server closes.
    return d->stage == Private::Stage::Ready || d->stage == Private::Stage::Quitting;
}

int Pop3Client::messageCount() const { return d->count; }

void Pop3Client::setTimeout(std::chrono::milliseconds timeout)
{
    // Rearming applies a new value at once when a reply is owed.
    d->timeout = timeout;
    d->armTimer();
}

void Pop3Client::connectToServer(const MailAccount &account) { d->start(account); }

void Pop3Client::Private::start(const MailAccount &newAccount)
{
    // The old socket gets its own QUIT only if none was written yet. Its pending requests fail
    // later from the event loop.
    if (stage == Stage::Quitting) {
        // Let the old connection finish its QUIT on its own, so its deletions still happen.
        auto pending = takePending();
        retireSocket(!quitSent);
        stage = Stage::Idle;
        endLater(std::move(pending), u"The connection was closed"_s);
    } else if (stage != Stage::Idle) {
        q->abort();
    }
    // Callbacks still queued for the previous connection see a different session and do nothing.
    ++session;
    account = newAccount;
    port = account.port ? account.port : kDefaultPort;
    count = 0;
    capabilities.clear();
    certificateProblems.clear();
    lastWords.clear();
    reader.reset();
    quitSent = false;

    // The error is reported from the event loop, never inside connectToServer(), and is skipped if
    // another start came first. The stage stays Idle and there is no socket.
    if (account.host.trimmed().isEmpty()) {
        const quint64 attempt = session;
        QTimer::singleShot(0, q, [this, attempt] {
            if (attempt == session)
                emit q->invalidHost(u"No incoming mail server is set"_s);
        });
        return;
    }

    // Not a child: the client may be deleted from a callback that runs inside one of the
    // socket's signals, and the socket must outlive that signal (see dropSocket()).
    socket = new QSslSocket;
    // Without extra certificates, Qt's own store is used and the trust is ready at once.
    trustReady = account.tls.extraTrusted.isEmpty();
    tlsWanted = false;
    if (!trustReady) {
        // Naming certificates ends Qt's own reading of the system's store on demand, so the
        // store goes in with them; it is read once, elsewhere, while the connection is made.
        const quint64 attempt = session;
        // The callback is dropped if a newer session started or the socket is gone. Otherwise it
        // installs system plus extra certificates and starts TLS if a handshake was already asked
        // for.
        withSystemCaCertificates(q, [this, attempt](const QList<QSslCertificate> &system) {
            if (attempt != session || !socket)
                return;
            QSslConfiguration configuration = socket->sslConfiguration();
            configuration.setCaCertificates(system + account.tls.extraTrusted);
            socket->setSslConfiguration(configuration);
            trustReady = true;
            if (tlsWanted)
                startTls();
        });
    }
    // Verification failures arrive through sslErrors and abort the handshake; onSocketError() then
    // explains them.
    socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket->setPeerVerifyName(account.host);
    QObject::connect(socket, &QSslSocket::connected, q, [this] { onConnected(); });
    QObject::connect(socket, &QSslSocket::encrypted, q, [this] { onEncrypted(); });
    QObject::connect(socket, &QSslSocket::readyRead, q, [this] { onReadyRead(); });
    QObject::connect(socket, &QSslSocket::errorOccurred, q,
                     [this](QAbstractSocket::SocketError error) { onSocketError(error); });
    QObject::connect(socket, &QSslSocket::disconnected, q, [this] { onSocketClosed(); });
    // Collected so the handshake failure can be described; cleared on each start().
    QObject::connect(socket, &QSslSocket::sslErrors, q, [this](const QList<QSslError> &errors) {
        certificateProblems << errors;
    });

    // The timer also bounds how long the connection itself may take.
    stage = Stage::Connecting;
    armTimer();
    // TLS from the first byte is started by hand once connected, when the trust is set.
    socket->connectToHost(account.host, port);
}

void Pop3Client::Private::onConnected()
{
    // Turns off Nagle's algorithm so short command lines leave at once.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The stage stays Connecting here, which tells onEncrypted() that this is implicit TLS.
    if (isImplicitTlsPort(port))
        return startTls(); // the greeting comes once TLS is up
    stage = Stage::Greeting;
    // An empty line writes nothing; it only queues a single-line reply to match the greeting.
    send({{}, false, [this](Pop3Reply &&r) { greeted(r); }, {}});
}

void Pop3Client::Private::startTls()
{
    // `tlsWanted` remembers the request while the trust is not ready; the trust callback then
    // starts the handshake.
    tlsWanted = true;
    if (trustReady)
        socket->startClientEncryption();
}

void Pop3Client::Private::onEncrypted()
{
    // Connecting here means implicit TLS, so the unencrypted greeting was never read.
    if (stage == Stage::Connecting) {
        stage = Stage::Greeting;
        send({{}, false, [this](Pop3Reply &&r) { greeted(r); }, {}});
    } else if (stage == Stage::StlsHandshake) {
        // What the server offers may differ once the line is private (RFC 2595).
        stage = Stage::CapaAgain;
        send({"CAPA", true, [this](Pop3Reply &&r) { capabilitiesRead(r); }, {}});
    }
}

void Pop3Client::Private::greeted(const Pop3Reply &reply)
{
    // A "-ERR" greeting ends the login with a polite QUIT.
    if (!reply.ok)
        return failLogin(Failure::Connection, u"The server %1 refused the connection: %2"_s.arg(serverName(), serverText(reply)),
                         true);
    stage = Stage::Capa;
    send({"CAPA", true, [this](Pop3Reply &&r) { capabilitiesRead(r); }, {}});
}

void Pop3Client::Private::capabilitiesRead(const Pop3Reply &reply)
{
    // A server without CAPA answers "-ERR": it then has none of the extensions.
    capabilities.clear();
    if (reply.ok)
        for (const QByteArray &line : reply.data.split('\n'))
            if (const QByteArray word = line.simplified().split(' ').constFirst().toUpper(); !word.isEmpty())
                capabilities << word;
    // STLS is tried only after the first CAPA, not after CapaAgain, so it is never sent twice, and
    // only when this Qt build has TLS.
    if (stage == Stage::Capa && !socket->isEncrypted() && capabilities.contains("STLS") && QSslSocket::supportsSsl()) {
        stage = Stage::Stls;
        send({"STLS", false, [this](Pop3Reply &&r) {
                  // A refused STLS goes on to login(), which stops unless plain-text passwords are
                  // allowed.
                  if (!r.ok)
                      return login(); // the password rule decides whether to go on in plain text
                  // Nothing the server sent before TLS may be read as if it came after it.
                  reader.reset();
                  stage = Stage::StlsHandshake;
                  startTls();
              },
              {}});
        return;
    }
    login();
}

void Pop3Client::Private::login()
{
    // Checked before anything reaches the server, so no user name or password is sent unencrypted
    // without permission.
    if (!socket->isEncrypted() && !account.tls.allowPlainPassword)
        return failLogin(Failure::Authentication,
                         u"The server %1 offers no encryption. The password is only sent over an encrypted "
                         "connection unless plain-text passwords are allowed for this account."_s.arg(serverName()),
                         true);
    if (hasLineBreak(account.user) || hasLineBreak(account.password))
        return failLogin(Failure::Authentication, u"The user name or the password holds a line break"_s, true);
    stage = Stage::User;
    // Each step is sent only from the previous step's success handler. The password never appears
    // in messages, because failLogin() masks it.
    send({"USER " + account.user.toUtf8(), false,
          [this](Pop3Reply &&r) {
              if (!r.ok)
                  return failLogin(Failure::Authentication,
                                   u"The server %1 refused the user name %2: %3"_s.arg(serverName(), account.user, serverText(r)),
                                   true);
              stage = Stage::Pass;
              send({"PASS " + account.password.toUtf8(), false,
                    [this](Pop3Reply &&r) {
                        if (!r.ok)
                            return failLogin(Failure::Authentication,
                                             u"The server %1 refused the password of %2: %3"_s.arg(serverName(), account.user,
                                                                                                 serverText(r)),
                                             true);
                        stage = Stage::Stat;
                        send({"STAT", false, [this](Pop3Reply &&r) { statRead(r); }, {}});
                    },
                    {}});
          },
          {}});
}

void Pop3Client::Private::statRead(const Pop3Reply &reply)
{
    if (!reply.ok)
        return failLogin(Failure::Connection, u"The server %1 cannot open the mailbox: %2"_s.arg(serverName(), serverText(reply)),
                         true);
    // STAT answers "count size". A count above INT_MAX is refused because `count` is an int.
    const auto messages = numberIn(reply.text, 0);
    if (!messages || *messages > std::numeric_limits<int>::max())
        return failLogin(Failure::Connection,
                         u"The server %1 gave no message count: \"%2\""_s.arg(serverName(), serverText(reply)), true);
    count = int(*messages);
    stage = Stage::Ready;
    // The connected() handler may delete the client or start a new connection; the queued requests
    // go out only if neither happened.
    const QPointer<Pop3Client> alive(q);
    const quint64 current = session;
    emit q->connected();
    if (alive && current == session)
        flush();
}

void Pop3Client::Private::onReadyRead()
{
    // The socket may already be dropped, for example when a handler ended the connection during
    // onSocketError().
    if (!socket)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    // The reader buffers partial replies, so one read may complete none, one or several replies.
    reader.feed(bytes);
    process();
}

void Pop3Client::Private::process()
{
    const QPointer<Pop3Client> alive(q);
    const quint64 current = session;
    while (!sent.empty()) {
        // Whether the front command expects a multi-line reply tells the reader how to frame the
        // next reply.
        std::optional<Pop3Reply> reply = reader.next(sent.front().multiLine);
        if (!reply)
            break;
        // The command is removed before its handler runs, because the handler may send more
        // commands or clear the queues.
        Command command = std::move(sent.front());
        sent.pop_front();
        if (command.answered)
            command.answered(std::move(*reply));
        // A handler or callback may have ended the connection, started another or deleted us.
        if (!alive || current != session)
            return;
    }
    // Owed nothing, a server speaks only to say it is closing the connection.
    while (sent.empty() && !reader.failed() && reader.hasPendingBytes() && stage != Stage::StlsHandshake) {
        // Unsolicited lines are kept in `lastWords`, the last one winning, and are not read during
        // the STLS handshake.
        const std::optional<Pop3Reply> words = reader.next(false);
        if (!words)
            break;
        lastWords = serverText(*words);
    }
    // A framing error ends a login without QUIT, or reports a lost connection once Ready.
    if (reader.failed()) {
        const QString reason = u"%1: %2"_s.arg(serverName(), reader.error());
        if (loggingIn())
            return failLogin(Failure::Connection, reason, false);
        return connectionLost(reason);
    }
    // A reply just consumed may free the turn of the next waiting command when pipelining is off.
    flush();
    armTimer();
}

void Pop3Client::Private::send(Command command)
{
    if (!command.line.isEmpty()) {
        // Writing QUIT sets `quitSent`, so start() does not write a second one while retiring the
        // socket.
        socket->write(command.line + "\r\n");
        if (command.line == "QUIT")
            quitSent = true;
    }
    // Every command, the greeting included, goes into `sent`, so replies pair with commands by
    // position.
    sent.push_back(std::move(command));
    armTimer();
}

void Pop3Client::Private::enqueue(Command command, const std::function<void(const QString &)> &failNow)
{
    QString refusal;
    // Refusals are reported from the event loop, never inside retrieve(), remove() or summary().
    // During the login, requests wait in `waiting`.
    if (stage == Stage::Idle)
        refusal = u"Not connected to the incoming mail server"_s;
    else if (stage == Stage::Quitting)
        refusal = u"The connection to the incoming mail server is being closed"_s;
    if (!refusal.isEmpty()) {
        QTimer::singleShot(0, q, [failNow, refusal] { failNow(refusal); });
        return;
    }
    waiting.push_back(std::move(command));
    flush();
}

void Pop3Client::Private::flush()
{
    if (stage != Stage::Ready && stage != Stage::Quitting)
        return;
    // With PIPELINING, every waiting command is written at once. Otherwise one is written only
    // when nothing is outstanding, and process() sends the next after each reply.
    const bool pipelining = capabilities.contains("PIPELINING");
    while (!waiting.empty() && (pipelining || sent.empty())) {
        Command command = std::move(waiting.front());
        waiting.pop_front();
        send(std::move(command));
    }
    armTimer();
}

void Pop3Client::Private::armTimer()
{
    // A Ready connection with nothing outstanding never times out; the timer runs only while a
    // reply is owed.
    const bool owed = loggingIn() || stage == Stage::Quitting || (stage == Stage::Ready && !sent.empty());
    if (owed)
        timer.start(timeout);
    else
        timer.stop();
}

void Pop3Client::Private::onTimeout()
{
    // Shows seconds with decimals: 1500 ms gives "1.5".
    const QString reason = u"The server %1 did not answer within %2 seconds"_s.arg(serverName()).arg(timeout.count() / 1000.0);
    // The login fails outright. In Quitting with nothing owed, QUIT was answered and the close is
    // finished here. Any other non-Idle stage is a lost connection.
    if (loggingIn())
        failLogin(Failure::Connection, reason, false);
    else if (stage == Stage::Quitting && sent.empty() && waiting.empty())
        finishQuit(); // QUIT was answered; the server only failed to close
    else if (stage != Stage::Idle)
        connectionLost(reason);
}

void Pop3Client::Private::onSocketError(QAbstractSocket::SocketError error)
{
    // Errors from a dropped socket or an idle client are ignored.
    if (!socket || stage == Stage::Idle)
        return;
    // The last bytes may come with the close; the answer to QUIT among them.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // Reads the bytes that came with the close first; a handler run here may end the
        // connection, hence the check after.
        onReadyRead();
        if (!socket)
            return;
    }
    // QUIT answered and nothing left: the normal end of a session, not an error.
    if (stage == Stage::Quitting && sent.empty() && waiting.empty())
        return finishQuit();
    // After the login, any error is a lost connection. A remote close adds what the server last
    // said.
    if (!loggingIn()) {
        const QString reason = error == QAbstractSocket::RemoteHostClosedError
                                   ? u"The server %1 closed the connection"_s.arg(serverName())
                                         + (lastWords.isEmpty() ? QString() : u": "_s + lastWords)
                                   : u"The connection to %1 failed: %2"_s.arg(serverName(), socket->errorString());
        return connectionLost(reason);
    }
    // During the login, the error chooses the failure signal: an unknown host gives invalidHost,
    // and everything else gives connectionFailed.
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return failLogin(Failure::Host, u"The host name %1 could not be found: %2"_s.arg(account.host, socket->errorString()),
                         false);
    case QAbstractSocket::ConnectionRefusedError:
        return failLogin(Failure::Connection, u"%1 refused the connection"_s.arg(serverName()), false);
    case QAbstractSocket::SslHandshakeFailedError:
        // The collected verification errors give a readable reason. A handshake that failed
        // without them falls back to Qt's text.
        if (!certificateProblems.isEmpty())
            return failLogin(Failure::Connection, describeCertificateProblem(certificateProblems, account.host), false);
        return failLogin(Failure::Connection, u"TLS with %1 failed: %2"_s.arg(serverName(), socket->errorString()), false);
    case QAbstractSocket::RemoteHostClosedError:
        return failLogin(Failure::Connection,
                         u"The server %1 closed the connection during the login"_s.arg(serverName())
                             + (lastWords.isEmpty() ? QString() : u": "_s + lastWords),
                         false);
    default:
        return failLogin(Failure::Connection, u"Cannot connect to %1: %2"_s.arg(serverName(), socket->errorString()), false);
    }
}

void Pop3Client::Private::onSocketClosed()
{
    // Normally errorOccurred() came first and the socket is gone; this is a close without one.
    if (!socket || stage == Stage::Idle)
        return;
    // A close without an error is treated as a close by the server.
    onSocketError(QAbstractSocket::RemoteHostClosedError);
}

std::vector<Command> Pop3Client::Private::takePending()
{
    // Keeps commands that have a failure callback, `sent` before `waiting`, which is the order
    // they were issued in.
    std::vector<Command> pending;
    for (auto *queue : {&sent, &waiting})
        for (Command &command : *queue)
            if (command.failed)
                pending.push_back(std::move(command));
    sent.clear();
    waiting.clear();
    return pending;
}

void Pop3Client::Private::failLogin(Failure failure, const QString &detail, bool quit)
{
    auto pending = takePending();
    // Bumped before the callbacks, so process() stops and a callback that reconnects starts clean.
    ++session;
    stage = Stage::Idle;
    timer.stop();
    // `quit` is true when the server answered and the line still works; a timeout or socket error
    // only drops the socket.
    if (quit)
        retireSocket(true);
    else
        dropSocket();
    // The detail may quote the server, so it is masked once for every receiver.
    const QString text = clean(detail);
    const QPointer<Pop3Client> alive(q);
    // A callback may delete the client; then neither the remaining callbacks nor the signal run.
    for (Command &command : pending) {
        command.failed(text);
        if (!alive)
            return;
    }
    switch (failure) {
    case Failure::Connection:
        emit q->connectionFailed(text);
        break;
    case Failure::Host:
        emit q->invalidHost(text);
        break;
    case Failure::Authentication:
        emit q->authenticationFailed(text);
        break;
    }
}

void Pop3Client::Private::connectionLost(const QString &reason)
{
    // Same steps as failLogin() without QUIT, ending in disconnected().
    auto pending = takePending();
    ++session;
    stage = Stage::Idle;
    timer.stop();
    dropSocket();
    const QString text = clean(reason);
    const QPointer<Pop3Client> alive(q);
    for (Command &command : pending) {
        command.failed(text);
        if (!alive)
            return;
    }
    emit q->disconnected();
}

void Pop3Client::Private::finishQuit()
{
    // Reached only with both queues empty, so there is nothing to fail.
    ++session;
    stage = Stage::Idle;
    timer.stop();
    dropSocket();
    emit q->disconnected();
}

void Pop3Client::Private::endLater(std::vector<Command> pending, const QString &reason)
{
    // Reported from the event loop, never from inside the call that ended the connection.
    auto shared = std::make_shared<std::vector<Command>>(std::move(pending));
    // With q as context, the queued call is dropped if the client is deleted first.
    QTimer::singleShot(0, q, [this, shared, reason] {
        const QPointer<Pop3Client> alive(q);
        for (Command &command : *shared) {
            command.failed(reason);
            if (!alive)
                return;
        }
        emit q->disconnected();
    });
}

void Pop3Client::Private::dropSocket()
{
    if (!socket)
        return;
    QSslSocket *gone = std::exchange(socket, nullptr);
    // Cut off first, so signals raised by abort() reach nothing in this client.
    QObject::disconnect(gone, nullptr, q, nullptr);
    gone->abort();
    // This may run inside one of the socket's own signals.
    gone->deleteLater();
}

void Pop3Client::Private::retireSocket(bool writeQuit)
{
    if (!socket)
        return;
    // A socket that is not connected, or is still in its TLS handshake, cannot carry QUIT and is
    // dropped. An example is the StlsHandshake stage, where the mode is already client encryption
    // but nothing is encrypted yet.
    if (socket->state() != QAbstractSocket::ConnectedState || (socket->mode() != QSslSocket::UnencryptedMode && !socket->isEncrypted()))
        return dropSocket();
    // The server ends the session on QUIT; waiting for it to close (rather than closing with its
    // answers unread, which resets the connection) makes sure it has read the QUIT.
    QSslSocket *gone = std::exchange(socket, nullptr);
    QObject::disconnect(gone, nullptr, q, nullptr);
    // Removes entries whose sockets have already deleted themselves.
    retired.removeAll(nullptr);
    retired.append(gone);
    if (writeQuit)
        gone->write("QUIT\r\n");
    // The retired socket drains and discards replies, deletes itself when the server closes, and
    // is aborted after kGoodbyeMs whatever happens. Each connection uses the socket itself as
    // context.
    QObject::connect(gone, &QSslSocket::readyRead, gone, [gone] { gone->readAll(); });
    QObject::connect(gone, &QSslSocket::disconnected, gone, &QObject::deleteLater);
    QTimer::singleShot(kGoodbyeMs, gone, [gone] {
        gone->abort();
        gone->deleteLater();
    });
}

void Pop3Client::retrieve(int number, std::function<void(const QString &, const QByteArray &)> done)
{
    // Gives the error with empty data. It is used both when the request is refused now and when
    // the connection ends before the reply.
    auto fail = [done](const QString &error) { done(error, {}); };
    // The whole message arrives as the reply's data.
    d->enqueue({"RETR " + QByteArray::number(number), true,
                [this, number, done](Pop3Reply &&r) {
                    if (r.ok)
                        done({}, r.data);
                    else
                        done(u"The server could not give message %1: %2"_s.arg(number).arg(d->serverText(r)), {});
                },
                fail},
               fail);
}

void Pop3Client::remove(int number, std::function<void(const QString &)> done)
{
    // `done` gets an empty string on success.
    d->enqueue({"DELE " + QByteArray::number(number), false,
                [this, number, done](Pop3Reply &&r) {
                    done(r.ok ? QString() : u"The server could not delete message %1: %2"_s.arg(number).arg(d->serverText(r)));
                },
                done},
               done);
}

// Sends TOP n 0, then LIST n. Replies come in order, so the header is stored before the LIST
// handler runs.
void Pop3Client::summary(int number, std::function<void(const QString &, const QByteArray &, qint64)> done)
{
    // Two commands, one answer: the first failure answers, and whatever follows it is dropped.
    struct State {
        std::function<void(const QString &, const QByteArray &, qint64)> done;
        QByteArray header;
        bool answered = false;
    };
    auto state = std::make_shared<State>(State{std::move(done), {}, false});
    auto fail = [state](const QString &error) {
        if (!std::exchange(state->answered, true))
            state->done(error, {}, 0);
    };
    // A failed TOP answers at once; the LIST handler then sees `answered` and returns.
    d->enqueue({"TOP " + QByteArray::number(number) + " 0", true,
                [this, number, state, fail](Pop3Reply &&r) {
                    if (r.ok)
                        state->header = std::move(r.data);
                    else
                        fail(u"The server could not give the header of message %1: %2"_s.arg(number).arg(d->serverText(r)));
                },
                fail},
               fail);
    d->enqueue({"LIST " + QByteArray::number(number), false,
                [this, number, state, fail](Pop3Reply &&r) {
                    if (state->answered)
                        return;
                    // LIST n answers "n size", so the size is the second word.
                    const auto size = r.ok ? numberIn(r.text, 1) : std::nullopt;
                    if (!size)
                        return fail(u"The server could not give the size of message %1: %2"_s.arg(number).arg(d->serverText(r)));
                    state->answered = true;
                    state->done({}, state->header, *size);
                },
                fail},
               fail);
}

void Pop3Client::disconnectFromServer()
{
    // Nothing to do when idle or already quitting.
    if (d->stage == Private::Stage::Idle || d->stage == Private::Stage::Quitting)
        return;
    // A half-finished login is cut off without QUIT.
    if (d->loggingIn())
        return abort();
    d->stage = Private::Stage::Quitting;
    // QUIT is queued behind the waiting requests, so they are answered first. flush() still runs
    // in Quitting.
    d->waiting.push_back({"QUIT", false,
                          [this](Pop3Reply &&) {
                              // Whatever the answer, the session is over; the server closes too.
                              if (d->socket)
                                  d->socket->disconnectFromHost();
                          },
                          {}});
    d->flush();
}

void Pop3Client::quitBeforeExit(std::chrono::milliseconds limit)
{
    disconnectFromServer();
    QElapsedTimer clock;
    clock.start();
    // Blocks until the socket is gone, the server closes, or the limit runs out. finishQuit() sets
    // the socket to null, which ends the loop.
    while (d->socket && d->socket->state() != QAbstractSocket::UnconnectedState) {
        // What remains of the limit: with 2000 ms and 1500 elapsed, each wait gets at most 500 ms.
        const qint64 left = limit.count() - clock.elapsed();
        if (left <= 0)
            break;
        // The socket's signals come from inside these waits, so the replies are read as usual.
        if (d->socket->bytesToWrite() > 0)
            d->socket->waitForBytesWritten(int(left));
        else if (!d->socket->waitForReadyRead(int(left)))
            break;
    }
}

void Pop3Client::abort()
{
    if (d->stage == Private::Stage::Idle)
        return;
    // Requests fail, and disconnected() is emitted, only later from the event loop, never inside
    // abort().
    auto pending = d->takePending();
    ++d->session;
    d->stage = Private::Stage::Idle;
    d->timer.stop();
    d->dropSocket();
    d->endLater(std::move(pending), u"The connection to the incoming mail server was closed"_s);
}

} // namespace qb

// Compiled with its class, so that a program using only this client links only this client.
#include "moc_Pop3Client.cpp"
