// Receiving 1,000 messages of about 50 KB, one in ten with a 1 MB attachment (about 150 MB in
// all), from one Dovecot on a loopback port: the Mail window's whole "Recieve all" (connect, every
// message parsed by GMime into a record of the mail table, the attachments written into the
// Attach folder, the table written to its file, QUIT) against fetchmail handing each message to
// a delivery program (`--mda`) that appends it to a file, as a local delivery does. Neither
// deletes, so every run finds the same mailbox.
#include "data/DataStore.h"
#include "data/InstallationFolder.h"
#include "mail/MailConnection.h"
#include "mail/MailForm.h"
#include "mail/MailModule.h"
#include "mail/MailSecurity.h"
#include "platform/net/Pop3Client.h"
#include "platform/registry/RegistryKey.h"
#include "platform/system/MessageBoxRecorder.h"
#include "shell/SettingsStore.h"
#include "shell/StandaloneModule.h"
#include "support/mailservers/Pop3TestServer.h"
#include "support/mailservers/SmtpTestServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using qbtest::Pop3TestServer;

namespace {

// The mailbox holds exactly this many messages, and each run checks that this many records arrive.
constexpr int MailboxSize = 1000;
// Messages whose number divides by 10 carry the attachment (10, 20 … 1000), so a full receive
// writes 100 attachment files.
constexpr int AttachmentEvery = 10;

QByteArray message(int n)
{
    QByteArray text;
    // The size is tested before appending, so the text stops at the first line that takes it to
    // 50,000 bytes or more.
    for (int line = 0; text.size() < 50'000; ++line)
        text += line % 31 == 7 ? QByteArray(".a line that starts with a dot\r\n")
                               : QByteArray(60 + line % 13, char('a' + (n + line) % 26)) + "\r\n";
    QByteArray head = "Return-Path: <sender" + QByteArray::number(n % 37) + "@example.org>\r\n"
                      "From: Sender " + QByteArray::number(n % 37) + " <sender" + QByteArray::number(n % 37)
                      + "@example.org>\r\nTo: Alice <alice@example.net>\r\nSubject: Message number "
                      + QByteArray::number(n) + "\r\nDate: Sun, 13 Dec 2026 10:00:00 +0000\r\nMessage-ID: <"
                      + QByteArray::number(n) + "@example.org>\r\nMIME-Version: 1.0\r\n";
    if (n % AttachmentEvery != 0)
        return head + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + text;
    // The byte pattern depends on n, so no two attachments have the same content.
    QByteArray file(1'000'000, '\0');
    for (qsizetype i = 0; i < file.size(); ++i)
        file[i] = char((i * 7 + n) % 251);
    // One million bytes encode to 1,333,336 characters, split into 76-character CRLF lines.
    QByteArray encoded = file.toBase64();
    QByteArray lines;
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76) + "\r\n";
    return head + "Content-Type: multipart/mixed; boundary=\"part\"\r\n\r\n--part\r\n"
                  "Content-Type: text/plain; charset=utf-8\r\n\r\n"
           + text + "--part\r\nContent-Type: application/octet-stream\r\nContent-Transfer-Encoding: base64\r\n"
                    "Content-Disposition: attachment; filename=\"data.bin\"\r\n\r\n"
           + lines + "--part--\r\n";
}

// One instance is shared by both benchmarks. bytes is the total size of all generated messages,
// used for throughput. A non-empty error means the server did not start; the other members may
// then be null, and each benchmark skips.
struct Scene {
    QTemporaryDir dir;
    QString install;
    std::unique_ptr<Pop3TestServer> dovecot;
    std::unique_ptr<qbtest::SmtpTestServer> smtp;
    std::unique_ptr<qb::StandaloneModule> module;
    qint64 bytes = 0;
    QString error;
};

Scene &scene()
{
    // The scene is built on the first call and never deleted; main releases its members by hand at
    // the end.
    static Scene *s = [] {
        auto *scene = new Scene;
        Pop3TestServer::Options options;
        options.tls = Pop3TestServer::Tls::None;
        scene->dovecot = std::make_unique<Pop3TestServer>(options);
        for (int n = 1; n <= MailboxSize; ++n) {
            const QByteArray m = message(n);
            scene->bytes += m.size();
            scene->dovecot->addMessage(m);
        }
        if (!scene->dovecot->start()) {
            scene->error = scene->dovecot->errorString();
            return scene;
        }
        // Only the port of this SMTP server is used here, to fill the settings.
        scene->smtp = std::make_unique<qbtest::SmtpTestServer>();
        scene->install = QDir(scene->dir.path()).filePath(u"install"_s);
        qb::prepareInstallationFolder(scene->install);
        // A server on the loopback without TLS: the password may go in plain text.
        qb::RegistryKey::create(qb::mailSettingsKey(qb::SettingsStore::keyPath()))
            ->writeInt(u"AllowPlainPassword"_s, 1);
        // The module is created after the installation folder and the registry value exist.
        scene->module = std::make_unique<qb::StandaloneModule>(qb::mailModule(), scene->install);
        qb::Settings &settings = scene->module->settings();
        settings.popMailHost = scene->dovecot->host();
        settings.popMailPort = scene->dovecot->port();
        settings.smtpMailHost = u"127.0.0.1"_s;
        settings.smtpMailPort = scene->smtp->port();
        settings.mailUser = scene->dovecot->user();
        settings.mailPass = scene->dovecot->password();
        // Messages stay on the server, so every iteration and the fetchmail run find the same
        // mailbox.
        settings.mailDeleteOnRead = false;
        return scene;
    }();
    return *s;
}

qb::TMailForm &window()
{
    return static_cast<qb::TMailForm &>(scene().module->window());
}

// Blocks in the event loop until the predicate holds. WaitForMoreEvents sleeps instead of
// spinning, and there is no timeout, so an event that never comes hangs the run.
void runUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void BM_MailWindowReceive(benchmark::State &state)
{
    Scene &s = scene();
    if (!s.error.isEmpty())
        return state.SkipWithError(qPrintable(s.error));
    // Message boxes are recorded instead of shown, and checked after each iteration.
    qb::ScopedMessageBoxRecorder boxes;
    qb::TMailForm &w = window();
    w.setHangUp([] {});
    qb::Table &mail = s.module->data().mailTable();
    for (auto _ : state) {
        // The table and the Attach folder are reset outside the timing, so each iteration stores
        // all records and files anew.
        state.PauseTiming();
        mail.emptyTable();
        QDir(w.attachFolder()).removeRecursively();
        QDir().mkpath(w.attachFolder());
        state.ResumeTiming();

        w.receiveAll();
        runUntil([&w] { return !w.state().busy; });
        bool saved = false;
        // The save of the changed tables lies inside the timed span; the callback only sets the
        // flag that runUntil waits on.
        s.module->host().saveChangedTables([&saved](const QStringList &) { saved = true; });
        runUntil([&saved] { return saved; });
        w.disconnectServers();
        // The wait for the incoming connection to close means the next iteration starts
        // disconnected.
        runUntil([&w] { return !w.connection().isIncomingConnected(); });

        state.PauseTiming();
        if (!boxes.isEmpty())
            return state.SkipWithError(qPrintable(u"the window said: "_s + boxes.last().text));
        // Success requires exactly 1000 records and 1000 / 10 = 100 attachment files.
        if (mail.recordCount() != MailboxSize
            || QDir(w.attachFolder()).entryList(QDir::Files).size() != MailboxSize / AttachmentEvery)
            return state.SkipWithError("the window did not store every message");
        state.ResumeTiming();
    }
    // Throughput counts the raw size of all messages per iteration, and the rate counter reports
    // 1000 messages per iteration.
    state.SetBytesProcessed(state.iterations() * s.bytes);
    state.counters["messages_per_s"] = benchmark::Counter(MailboxSize, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FetchmailWithMda(benchmark::State &state)
{
    Scene &s = scene();
    if (!s.error.isEmpty())
        return state.SkipWithError(qPrintable(s.error));
    QTemporaryDir home;
    const QString rc = QDir(home.path()).filePath(u"fetchmailrc"_s);
    const QString mbox = QDir(home.path()).filePath(u"mbox"_s);
    // The local user becomes the "is … here" name; if the lookup fails, it falls back to root.
    const passwd *me = ::getpwuid(::geteuid());
    // keep and fetchall make fetchmail take every message each run without deleting any; the mda
    // appends each message to mbox.
    const QString poll = u"set no syslog\nset no bouncemail\n"
                         "poll %1 port %2 protocol POP3 timeout 60\n"
                         "  user \"%3\" there with password \"%4\" is \"%5\" here keep fetchall\n"
                         "  sslproto ''\n  mda \"cat >> %6\"\n"_s
                             .arg(s.dovecot->host())
                             .arg(s.dovecot->port())
                             .arg(s.dovecot->user(), s.dovecot->password(),
                                  QString::fromLocal8Bit(me ? me->pw_name : "root"), mbox);
    QFile file(rc);
    if (!file.open(QIODevice::WriteOnly) || file.write(poll.toUtf8()) < 0)
        return state.SkipWithError("cannot write the fetchmail configuration");
    file.close();
    // fetchmail refuses a run-control file that others can read, hence owner-only permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FETCHMAILHOME"_s, home.path());
    // The ids file lives in the temporary home. --nodetach keeps fetchmail in the foreground, so
    // waitForFinished covers the whole fetch.
    const QStringList arguments{u"-f"_s, rc, u"-i"_s, QDir(home.path()).filePath(u"ids"_s), u"--nodetach"_s,
                                u"--silent"_s};
    for (auto _ : state) {
        state.PauseTiming();
        // The mailbox file is removed untimed, so the count below sees only this run's delivery.
        QFile::remove(mbox);
        state.ResumeTiming();
        QProcess fetchmail;
        fetchmail.setProcessEnvironment(environment);
        fetchmail.setProcessChannelMode(QProcess::MergedChannels);
        fetchmail.start(u"fetchmail"_s, arguments);
        // The run gets 600000 ms (ten minutes) and must exit normally with code 0.
        if (!fetchmail.waitForFinished(600000) || fetchmail.exitStatus() != QProcess::NormalExit
            || fetchmail.exitCode() != 0)
            return state.SkipWithError(qPrintable(u"fetchmail failed: "_s + QString::fromLocal8Bit(fetchmail.readAll())));
        state.PauseTiming();
        // fetchmail hands messages on with LF line ends, so they are counted, not measured.
        QFile delivered(mbox);
        const QByteArray all = delivered.open(QIODevice::ReadOnly) ? delivered.readAll() : QByteArray();
        // Counts header lines after a newline; the body lines never contain this text, so the
        // count is only compared against the message total.
        if (all.count("\nSubject: Message number ") < MailboxSize)
            return state.SkipWithError("fetchmail did not deliver every message");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
    state.counters["messages_per_s"] = benchmark::Counter(MailboxSize, benchmark::Counter::kIsIterationInvariantRate);
}

// Each benchmark runs three fixed iterations in wall-clock time, because most of the work happens
// in other processes and in waiting on sockets.
BENCHMARK(BM_MailWindowReceive)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FetchmailWithMda)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Settings of this run only, never the user's.
    QTemporaryDir config;
    // This is set before QApplication exists, so every setting written in this run lands in the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // A platform the caller already chose is kept; otherwise offscreen lets the window run without
    // a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Since the scene itself is never destroyed, its members are released here: the module first,
    // then the servers it was configured to use, all while QApplication still exists.
    scene().module.reset();
    scene().smtp.reset();
    scene().dovecot.reset();
    return 0;
}
