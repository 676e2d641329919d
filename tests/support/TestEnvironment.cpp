/*
 * Gives each test process a private scratch tree, its own XDG folders, the offscreen platform
 * unless another is set, and optionally its own session bus daemon, along with small file and
 * waiting helpers. The scratch tree is one temporary folder created on first use and removed at
 * normal exit. isolateEnvironment() and usePrivateSessionBus() change environment variables, so
 * they must run before anything reads those variables.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qbtest {

namespace {
QTemporaryDir &root()
{
    // A function-local static, so the folder is made on the first call and deleted by its
    // destructor at normal process exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/qbtest-XXXXXX"));
    return dir;
}
} // namespace

QString scratchRoot() { return root().path(); }

void isolateEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QDir base(scratchRoot());
    for (const char *name : {"config", "runtime", "state"})
        base.mkpath(QString::fromLatin1(name));
    // Qt insists on a private runtime folder.
    QFile::setPermissions(base.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base.filePath(QStringLiteral("runtime"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(base.filePath(QStringLiteral("state"))));
}

QString makeScratchDir(const QString &name)
{
    QDir base(scratchRoot());
    QString candidate = name;
    // Appends 1, 2, … until the name is free: with "out" and "out1" taken, the folder made is
    // "out2".
    for (int n = 1; base.exists(candidate); ++n)
        candidate = name + QString::number(n);
    base.mkpath(candidate);
    return base.filePath(candidate);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool blockFile(const QString &path)
{
    QFile::remove(path);
    // The child folder keeps the folder non-empty, so removing or overwriting it as a file fails.
    return QDir().mkpath(path + QStringLiteral("/blocker"));
}

bool unblockFile(const QString &path) { return QDir(path).removeRecursively(); }

QString binaryDir()
{
    return QStringLiteral(QB_PROGRAM_DIR);
}

} // namespace qbtest

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace qbtest {

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        // Checks once more after the deadline, so a condition that became true during the last
        // sleep still counts.
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace qbtest

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace qbtest {

namespace {
QProcess *g_busDaemon = nullptr;
} // namespace

bool usePrivateSessionBus()
{
    // The lambda runs once per process; every later call returns the first outcome, failure
    // included.
    static const bool running = [] {
        g_busDaemon = new QProcess;
        // The daemon must not outlive a test process that crashes.
        g_busDaemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        g_busDaemon->start(QStringLiteral("dbus-daemon"),
                           {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!g_busDaemon->waitForStarted(10000))
            return false;
        // Stops the daemon when the application object is destroyed.
        qAddPostRoutine([] {
            g_busDaemon->kill();
            g_busDaemon->waitForFinished(2000);
        });
        QByteArray address;
        QDeadlineTimer deadline(10000);
        // --print-address=1 writes the address and a newline to standard output; reading stops at
        // that newline, after ten seconds, or when the daemon exits.
        while (!address.contains('\n') && !deadline.hasExpired() && g_busDaemon->state() == QProcess::Running) {
            g_busDaemon->waitForReadyRead(100);
            address += g_busDaemon->readAllStandardOutput();
        }
        address = address.trimmed();
        if (address.isEmpty())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return true;
    }();
    return running;
}

} // namespace qbtest
