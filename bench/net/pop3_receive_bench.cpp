// Receiving a mailbox of 1,000 messages (about 6 KB each) from one Dovecot on a loopback port:
// qb::Pop3Client (every RETR queued at once and sent ahead, as PIPELINING allows) against
// fetchmail (one command at a time), each connecting, logging in, retrieving every message and
// quitting without deleting, in plain text and over STLS. fetchmail writes what it gets into one
// BSMTP file, so no delivery program runs for it (the file is checked to hold every message); the
// client only counts the bytes.
#include "platform/net/Pop3Client.h"
#include "support/mailservers/Pop3TestServer.h"
#include "support/mailservers/TestCertificate.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using qbtest::Pop3TestServer;

namespace {

// Number of messages put into each mailbox; BM_Fetchmail's check needs at least this many DATA
// commands in its output, and both benchmarks report it as messages per iteration.
constexpr int MailboxSize = 1000;

// Builds message `n` deterministically, so each run of the benchmark serves the same mailbox: a
// header block, then body lines until the size reaches 5500 + (n % 11) * 100 bytes. For example, n
// = 1 stops at 5600 bytes or more and n = 11 stops at 5500 or more.
QByteArray message(int n)
{
    QByteArray m = "Return-Path: <sender" + QByteArray::number(n % 37) + "@example.org>\r\n"
                   "Received: from mx.example.org (mx.example.org [192.0.2.1])\r\n\tby mail.example.net with ESMTPS id "
                   + QByteArray::number(n * 7919) + "\r\n\tfor <alice@example.net>; Sun, 13 Dec 2026 10:00:00 +0000\r\n"
                   "From: Sender " + QByteArray::number(n % 37) + " <sender" + QByteArray::number(n % 37) + "@example.org>\r\n"
                   "To: Alice <alice@example.net>\r\nSubject: Message number " + QByteArray::number(n) + "\r\n"
                   "Date: Sun, 13 Dec 2026 10:00:00 +0000\r\nMessage-ID: <" + QByteArray::number(n) + "@example.org>\r\n"
                   "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
    // Ordinary lines are 62 to 74 bytes with CRLF, so a message overshoots its threshold by at
    // most 73 bytes. Every 23rd line (line % 23 == 5) starts with a dot, so the POP3 dot-stuffing
    // of RETR responses is exercised on both sides.
    for (int line = 0; m.size() < 5500 + (n % 11) * 100; ++line)
        m += line % 23 == 5 ? QByteArray(".a line that starts with a dot\r\n")
                            : QByteArray(60 + line % 13, char('a' + (n + line) % 26)) + "\r\n";
    return m;
}

// One test server per TLS mode, with the total size of the messages it was given and any error
// from starting it.
struct Mailbox {
    std::unique_ptr<Pop3TestServer> server;
    // Sum of the raw message sizes as added. BM_Pop3Client requires exactly this many bytes per
    // pass, while BM_Fetchmail requires at least this many in its BSMTP file.
    qint64 bytes = 0;
    // Non-empty once start() has failed; mailbox() then returns the entry as it is, without
    // retrying, and both benchmarks skip.
    QString error;
};

// Emptied before the application object goes, which Dovecot's stopping needs.
std::map<Pop3TestServer::Tls, Mailbox> &mailboxes()
{
    // Built lazily, one entry per Tls value, so each server and its 1,000 messages are set up once
    // and shared by every benchmark for that mode.
    static std::map<Pop3TestServer::Tls, Mailbox> boxes;
    return boxes;
}

Mailbox &mailbox(Pop3TestServer::Tls tls)
{
    // operator[] default-constructs an empty entry on the first request for a mode.
    Mailbox &box = mailboxes()[tls];
    // An existing server is reused; a failed start is also returned as it is, so the failure is
    // not retried.
    if (box.server || !box.error.isEmpty())
        return box;
    Pop3TestServer::Options options;
    options.tls = tls;
    box.server = std::make_unique<Pop3TestServer>(options);
    // Messages are added before start(), numbered 1 to MailboxSize, and their sizes are summed
    // into box.bytes.
    for (int n = 1; n <= MailboxSize; ++n) {
        const QByteArray m = message(n);
        box.bytes += m.size();
        box.server->addMessage(m);
    }
    // On failure the server object stays in place and only the error is recorded.
    if (!box.server->start())
        box.error = box.server->errorString();
    return box;
}

// One whole pass of the client; the bytes received, or -1 with `failure` set.
qint64 receiveWithClient(const qb::MailAccount &account, QString &failure)
{
    qb::Pop3Client client;
    QEventLoop loop;
    // Counts completed RETR callbacks, including failed ones, so the client still disconnects
    // after the last reply even if some retrievals failed.
    int received = 0;
    qint64 bytes = 0;
    // Each failure signal records its reason and leaves the loop; a non-empty failure turns the
    // result into -1.
    const auto fail = [&](const QString &why) {
        failure = why;
        loop.quit();
    };
    // Once connected, every RETR is queued in one go. Each callback adds its bytes, and the last
    // one to arrive calls disconnectFromServer, whose disconnected signal ends the loop.
    QObject::connect(&client, &qb::Pop3Client::connected, &loop, [&] {
        const int count = client.messageCount();
        // An empty mailbox disconnects at once, which returns 0 bytes.
        if (count == 0)
            return client.disconnectFromServer();
        // The callbacks capture the locals by reference; this holds because loop.exec() keeps this
        // frame alive until the loop quits.
        for (int n = 1; n <= count; ++n)
            client.retrieve(n, [&, count](const QString &error, const QByteArray &m) {
                // A retrieval error is kept but counting goes on, so the pass still finishes and
                // then reports -1.
                if (!error.isEmpty())
                    failure = error;
                bytes += m.size();
                if (++received == count)
                    client.disconnectFromServer();
            });
    });
    // This is the normal way out; the three failure signals below leave through `fail` instead.
    QObject::connect(&client, &qb::Pop3Client::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&client, &qb::Pop3Client::connectionFailed, &loop, fail);
    QObject::connect(&client, &qb::Pop3Client::authenticationFailed, &loop, fail);
    QObject::connect(&client, &qb::Pop3Client::invalidHost, &loop, fail);
    client.connectToServer(account);
    loop.exec();
    // Even with every message's bytes counted, a recorded error makes the result -1, which never
    // equals box.bytes.
    return failure.isEmpty() ? bytes : -1;
}

qb::MailAccount accountFor(const Pop3TestServer &server)
{
    qb::MailAccount account;
    account.host = server.host();
    account.port = server.port();
    account.user = server.user();
    account.password = server.password();
    // The test certificate is trusted in addition to the system roots, so STLS to the loopback
    // server can be verified.
    account.tls.extraTrusted = {qbtest::testCertificate().certificate};
    account.tls.allowPlainPassword = true;
    return account;
}

void BM_Pop3Client(benchmark::State &state, Pop3TestServer::Tls tls)
{
    Mailbox &box = mailbox(tls);
    if (!box.error.isEmpty())
        return state.SkipWithError(qPrintable(box.error));
    qb::MailAccount account = accountFor(*box.server);
    account.tls.allowPlainPassword = tls == Pop3TestServer::Tls::None; // over TLS it must be TLS
    // Every iteration builds a new client and a new connection, so connecting, logging in,
    // retrieving all messages and quitting are all timed.
    for (auto _ : state) {
        QString failure;
        // An exact comparison: a short, long or failed (-1) pass all skip the benchmark.
        if (receiveWithClient(account, failure) != box.bytes)
            return state.SkipWithError(qPrintable(u"the client got the wrong bytes: "_s + failure));
    }
    // Counts raw message bytes, not wire bytes. messages_per_s is an iteration-invariant rate: for
    // example, 5 iterations in 2 s of real time give 1000 × 5 / 2 = 2500 messages per second.
    state.SetBytesProcessed(state.iterations() * box.bytes);
    state.counters["messages_per_s"] = benchmark::Counter(MailboxSize, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Fetchmail(benchmark::State &state, Pop3TestServer::Tls tls)
{
    Mailbox &box = mailbox(tls);
    if (!box.error.isEmpty())
        return state.SkipWithError(qPrintable(box.error));
    // The temporary directory holds the run-control file, the ids file and the BSMTP output, and
    // serves as FETCHMAILHOME; it is removed when the function returns.
    QTemporaryDir home;
    const QString rc = QDir(home.path()).filePath(u"fetchmailrc"_s);
    // The local user the mail is assigned to; when the lookup returns null, "root" is used.
    const passwd *me = ::getpwuid(::geteuid());
    // `keep` leaves the messages on the server and `fetchall` fetches them again even though the
    // ids file remembers them, so every iteration retrieves the same 1,000 messages.
    QString poll = u"set no syslog\nset no bouncemail\n"
                   "poll %1 port %2 protocol POP3 timeout 60\n"
                   "  user \"%3\" there with password \"%4\" is \"%5\" here keep fetchall\n"_s
                       .arg(box.server->host())
                       .arg(box.server->port())
                       .arg(box.server->user(), box.server->password(), QString::fromLocal8Bit(me ? me->pw_name : "root"));
    // The plain run gets an empty sslproto so it stays unencrypted. The STLS run requires TLS 1.2
    // or later, verified against the test certificate file with the common name localhost.
    poll += tls == Pop3TestServer::Tls::None
                ? u"  sslproto ''\n"_s
                : u"  sslproto 'tls1.2+' sslcertck sslcertfile \"%1\" sslcommonname localhost\n"_s.arg(qbtest::testCertificate().certPath);
    QFile file(rc);
    if (!file.open(QIODevice::WriteOnly) || file.write(poll.toUtf8()) < 0)
        return state.SkipWithError("cannot write the fetchmail configuration");
    file.close();
    // Owner-only permissions, as fetchmail requires of its run-control file.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const QString bsmtp = QDir(home.path()).filePath(u"received.bsmtp"_s);
    // --bsmtp writes the mail to a file instead of delivering it, and --nodetach keeps fetchmail
    // in the foreground so waitForFinished sees its real exit.
    const QStringList arguments{u"-f"_s, rc, u"-i"_s, QDir(home.path()).filePath(u"ids"_s), u"--bsmtp"_s, bsmtp,
                                u"--nodetach"_s, u"--silent"_s};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FETCHMAILHOME"_s, home.path());
    for (auto _ : state) {
        QProcess fetchmail;
        fetchmail.setProcessEnvironment(environment);
        fetchmail.setProcessChannelMode(QProcess::MergedChannels);
        // A run that takes longer than 600,000 ms (ten minutes), crashes or exits non-zero skips
        // the benchmark; the merged channels put both outputs into the error message.
        fetchmail.start(u"fetchmail"_s, arguments);
        // Exit status 0: mail was retrieved.
        if (!fetchmail.waitForFinished(600000) || fetchmail.exitStatus() != QProcess::NormalExit || fetchmail.exitCode() != 0)
            return state.SkipWithError(qPrintable(u"fetchmail failed: "_s + QString::fromLocal8Bit(fetchmail.readAll())));
        // Reading and checking the BSMTP file is not timed.
        state.PauseTiming();
        QFile received(bsmtp);
        const QByteArray bytes = received.open(QIODevice::ReadOnly) ? received.readAll() : QByteArray();
        received.close();
        // Removing the file makes the next iteration's check see only what that iteration wrote.
        received.remove();
        // DATA commands are counted with CRLF or LF endings, plus one if the file begins with
        // DATA; 1,000 messages give at least 1000. The file also has to be at least as large as
        // the raw messages.
        if (bytes.count("\nDATA\r\n") + bytes.count("\nDATA\n") + bytes.startsWith("DATA") < MailboxSize || bytes.size() < box.bytes)
            return state.SkipWithError("fetchmail did not get every message");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * box.bytes);
    state.counters["messages_per_s"] = benchmark::Counter(MailboxSize, benchmark::Counter::kIsIterationInvariantRate);
}

// Each mode is measured with five iterations in wall-clock time, because the work happens in the
// server and in another process. A mode's mailbox is built by the first benchmark that asks for
// it, before its timed loop.
BENCHMARK_CAPTURE(BM_Pop3Client, plain, Pop3TestServer::Tls::None)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(BM_Fetchmail, plain, Pop3TestServer::Tls::None)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(BM_Pop3Client, stls, Pop3TestServer::Tls::Offered)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(BM_Fetchmail, stls, Pop3TestServer::Tls::Offered)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The application object exists before any benchmark runs, so the Qt event loops and processes
    // above have a core application.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mailboxes().clear();
    return 0;
}
