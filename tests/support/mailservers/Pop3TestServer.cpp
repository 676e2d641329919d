/*
 * Starts a real Dovecot POP3 service for one test inside a private temporary folder. The
 * constructor builds the run, state, home and Maildir folders and picks the mail owner. start()
 * checks the binaries and retries startOnce() up to three times. startOnce() picks loopback ports,
 * writes a password file and a configuration built from Options, runs the daemon in the
 * foreground, and waits until it greets with +OK. Messages go straight into the Maildir, failures
 * are described in m_error, and the destructor terminates the daemon, killing it if it hangs.
 */
#include "support/mailservers/Pop3TestServer.h"

#include "support/mailservers/TestCertificate.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace qbtest {

namespace {

const QString kDovecot = u"/usr/sbin/dovecot"_s;
const QString kPop3Service = u"/usr/lib/dovecot/pop3"_s;

// The probe closes on return, leaving the port free but unreserved; 0 means no port could be
// bound.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString userName(uid_t uid)
{
    const passwd *entry = ::getpwuid(uid);
    // Empty when the id has no entry in the user database.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString groupName(gid_t gid)
{
    const group *entry = ::getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

bool userExists(const char *name) { return ::getpwnam(name) != nullptr; }

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the whole content was written and flushed.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

// Dovecot's sockets live in the folder, and a socket's path may not be longer than 107 bytes.
QString shortTempPath()
{
    const QString temp = QDir::tempPath();
    return temp.size() <= 40 ? temp : u"/tmp"_s;
}

} // namespace

QString Pop3TestServer::unavailableReason()
{
    if (!QFileInfo(kDovecot).isExecutable() || !QFileInfo(kPop3Service).isExecutable())
        return u"Dovecot's POP3 server is not installed (%1 and %2, Debian package dovecot-pop3d); "
               "the tests against a real POP3 server cannot run"_s.arg(kDovecot, kPop3Service);
    return {};
}

// The XXXXXX part of the folder name is filled in randomly; if the folder cannot be made, start()
// reports it through m_dir.isValid().
Pop3TestServer::Pop3TestServer(const Options &options)
    : m_options(options), m_dir(shortTempPath() + u"/qb-dovecot-XXXXXX"_s)
{
    // Output and errors arrive as one stream, read into the error text when startup fails.
    m_dovecot.setProcessChannelMode(QProcess::MergedChannels);
    // Dovecot must not outlive a test process that crashes.
    m_dovecot.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });

    const QDir dir(m_dir.path());
    for (const char *sub : {"run", "state", "home", "Maildir/new", "Maildir/cur", "Maildir/tmp"})
        dir.mkpath(QString::fromLatin1(sub));
    if (::geteuid() == 0) {
        // Dovecot refuses to read mail as root; "nobody" owns the mail and may pass through the
        // folder to reach it.
        const passwd *nobody = ::getpwnam("nobody");
        // Without a "nobody" entry, a fixed id is used instead.
        m_mailUid = nobody ? nobody->pw_uid : 65534;
        m_mailGid = nobody ? nobody->pw_gid : 65534;
        // Others may pass through the folder (execute) but not list it.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        for (const char *sub : {"home", "Maildir", "Maildir/new", "Maildir/cur", "Maildir/tmp"})
            if (::chown(QFile::encodeName(dir.filePath(QString::fromLatin1(sub))).constData(), m_mailUid, m_mailGid) != 0)
                m_error = u"Cannot give the Maildir to the mail user"_s;
    } else {
        m_mailUid = ::getuid();
        m_mailGid = ::getgid();
    }
}

Pop3TestServer::~Pop3TestServer()
{
    // A daemon that never started or has already exited needs no stopping.
    if (m_dovecot.state() == QProcess::NotRunning)
        return;
    // SIGTERM first, with time to shut down; kill only if it hangs.
    m_dovecot.terminate();
    if (!m_dovecot.waitForFinished(20000)) {
        m_dovecot.kill();
        m_dovecot.waitForFinished(5000);
    }
}

bool Pop3TestServer::writeConfiguration()
{
    const QDir dir(m_dir.path());
    const bool root = ::geteuid() == 0;
    const TestCertificate &certificate = testCertificate();
    // The certificate is needed only with TLS; a plain server starts without it.
    if (m_options.tls != Tls::None && !certificate.isValid()) {
        m_error = u"No test certificate: openssl failed"_s;
        return false;
    }
    if (!writeFile(dir.filePath(u"passwd"_s), (m_options.user + u":{PLAIN}"_s + m_options.password + u"::::::\n"_s).toUtf8()))
        return false;
    QFile::setPermissions(dir.filePath(u"passwd"_s), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // As root Dovecot switches to its own users where they exist; otherwise it runs as whoever
    // started it, which needs every chroot off.
    const QString me = userName(::geteuid());
    const QString loginUser = !root ? me : userExists("dovenull") ? u"dovenull"_s : u"nobody"_s;
    const QString internalUser = !root ? me : userExists("dovecot") ? u"dovecot"_s : u"nobody"_s;
    const QString chroot = root ? QString() : u"  chroot =\n"_s;

    QString conf;
    conf += u"# Written by the tests for one run; nothing here comes from /etc/dovecot.\n"_s;
    conf += u"base_dir = %1\n"_s.arg(dir.filePath(u"run"_s));
    conf += u"state_dir = %1\n"_s.arg(dir.filePath(u"state"_s));
    // Eight zero-padded hex digits of a random number keep instances running side by side apart.
    conf += u"instance_name = qbtest-%1\n"_s.arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
    conf += u"log_path = %1\ninfo_log_path = %1\n"_s.arg(dir.filePath(u"dovecot.log"_s));
    conf += u"protocols = pop3\nlisten = 127.0.0.1\n"_s;
    conf += u"default_login_user = %1\ndefault_internal_user = %2\n"_s.arg(loginUser, internalUser);
    if (!root)
        conf += u"default_internal_group = %1\n"_s.arg(groupName(::getegid()));
    // Set to the mail owner's id, with gid 0, so the static userdb ids below fall inside the valid
    // range.
    conf += u"first_valid_uid = %1\nfirst_valid_gid = 0\n"_s.arg(m_mailUid);
    switch (m_options.tls) {
    case Tls::None:
        conf += u"ssl = no\n"_s;
        break;
    case Tls::Offered:
    case Tls::Required:
        // Required maps to "required" and Offered to "yes"; both use the shared test certificate
        // files.
        conf += u"ssl = %1\nssl_cert = <%2\nssl_key = <%3\n"_s.arg(m_options.tls == Tls::Required ? u"required"_s : u"yes"_s,
                                                                   certificate.certPath, certificate.keyPath);
        break;
    }
    // Refused logins are answered at once, not after Dovecot's usual two seconds.
    conf += u"disable_plaintext_auth = no\nauth_mechanisms = plain\nauth_failure_delay = 0\n"_s;
    // %u is not an arg() placeholder, so it reaches the configuration unchanged.
    conf += u"passdb {\n  driver = passwd-file\n  args = scheme=PLAIN username_format=%u %1\n}\n"_s.arg(dir.filePath(u"passwd"_s));
    conf += u"userdb {\n  driver = static\n  args = uid=%1 gid=%2 home=%3\n}\n"_s.arg(m_mailUid).arg(m_mailGid).arg(dir.filePath(u"home"_s));
    conf += u"mail_location = maildir:%1\n"_s.arg(dir.filePath(u"Maildir"_s));
    conf += u"service pop3-login {\n"_s + chroot;
    conf += u"  inet_listener pop3 {\n    address = 127.0.0.1\n    port = %1\n  }\n"_s.arg(m_port);
    // The pop3s listener is always written; its port is 0 when implicit TLS was not asked for.
    conf += u"  inet_listener pop3s {\n    address = 127.0.0.1\n    port = %1\n    ssl = yes\n  }\n}\n"_s.arg(m_tlsPort);
    if (!root)
        conf += u"service anvil {\n"_s + chroot + u"}\n"_s;
    if (!writeFile(dir.filePath(u"dovecot.conf"_s), conf.toUtf8())) {
        m_error = u"Cannot write the Dovecot configuration in %1"_s.arg(dir.path());
        return false;
    }
    return true;
}

bool Pop3TestServer::start()
{
    if (const QString reason = unavailableReason(); !reason.isEmpty()) {
        m_error = reason;
        return false;
    }
    // A folder that could not be made, or a chown failure from the constructor, stops start()
    // before any attempt.
    if (!m_dir.isValid() || !m_error.isEmpty()) {
        if (m_error.isEmpty())
            m_error = u"No temporary folder for Dovecot"_s;
        return false;
    }
    // A free port may be taken between looking and binding; then try others.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (startOnce())
            return true;
    return false;
}

bool Pop3TestServer::startOnce()
{
    m_port = freeLoopbackPort();
    // A second port only when implicit TLS is asked for and TLS is on.
    m_tlsPort = m_options.implicitTlsPort && m_options.tls != Tls::None ? freeLoopbackPort() : 0;
    if (m_port == 0 || !writeConfiguration())
        return false;
    // The old log is removed so log() shows only this attempt.
    QFile::remove(QDir(m_dir.path()).filePath(u"dovecot.log"_s));
    // -F keeps the daemon in the foreground, so QProcess follows the real process and sees it
    // exit.
    m_dovecot.start(kDovecot, {u"-F"_s, u"-c"_s, QDir(m_dir.path()).filePath(u"dovecot.conf"_s)});
    if (!m_dovecot.waitForStarted(10000)) {
        m_error = u"Dovecot did not start: %1"_s.arg(m_dovecot.errorString());
        return false;
    }
    // Ready once it greets on its port; a configuration it refuses makes it exit.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // waitForFinished(0) also picks up an exit that has not been processed yet.
        if (m_dovecot.state() == QProcess::NotRunning || m_dovecot.waitForFinished(0))
            break;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(1000)) {
            QByteArray greeting;
            // The greeting may arrive in pieces; reading stops at the first newline or after two
            // seconds of silence.
            while (!greeting.contains('\n') && probe.waitForReadyRead(2000))
                greeting += probe.readAll();
            if (greeting.startsWith("+OK"))
                return true;
        }
        QThread::msleep(50);
    }
    m_error = u"Dovecot did not come up on port %1: %2 %3"_s.arg(m_port).arg(QString::fromLocal8Bit(m_dovecot.readAll()), log());
    // A daemon still running after a failed attempt is killed so the next attempt can start
    // m_dovecot again.
    if (m_dovecot.state() != QProcess::NotRunning) {
        m_dovecot.kill();
        m_dovecot.waitForFinished(5000);
    }
    return false;
}

bool Pop3TestServer::addMessage(const QByteArray &bytes)
{
    const QDir maildir(QDir(m_dir.path()).filePath(u"Maildir"_s));
    // Seconds, the millisecond part as microseconds (123 ms gives 123000), the process id and a
    // per-object counter, so messages added within one second still get different names.
    const QString name = u"%1.M%2P%3Q%4.qbtest"_s.arg(QDateTime::currentSecsSinceEpoch())
                             .arg(QDateTime::currentMSecsSinceEpoch() % 1000 * 1000)
                             .arg(::getpid())
                             .arg(++m_added);
    // Written under tmp and then renamed into new, so the server never sees a half-written
    // message.
    const QString draft = maildir.filePath(u"tmp/"_s + name);
    if (!writeFile(draft, bytes))
        return false;
    // As root the file must belong to the mail user, like the Maildir itself.
    if (::geteuid() == 0 && ::chown(QFile::encodeName(draft).constData(), m_mailUid, m_mailGid) != 0)
        return false;
    return QFile::rename(draft, maildir.filePath(u"new/"_s + name));
}

int Pop3TestServer::messageCount() const
{
    const QDir maildir(QDir(m_dir.path()).filePath(u"Maildir"_s));
    int count = 0;
    // new holds messages not yet seen by the server and cur those it has seen; drafts in tmp are
    // not counted.
    for (const char *sub : {"new", "cur"})
        count += int(QDir(maildir.filePath(QString::fromLatin1(sub))).entryList(QDir::Files).size());
    return count;
}

QString Pop3TestServer::log() const
{
    QFile file(QDir(m_dir.path()).filePath(u"dovecot.log"_s));
    // Empty when no log has been written yet.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace qbtest
