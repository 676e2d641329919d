#include "QbookFixture.h"

#include "platform/system/NamedMutex.h"
#include "platform/system/UpdateNotification.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {

// Whether process `pid` holds a lock on `path`, read from the kernel's lock table so that the
// test never takes the lock itself.
bool holdsLock(qint64 pid, const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inodeSuffix = ':' + QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields[4].toLongLong() == pid && fields[5].endsWith(inodeSuffix))
            return true;
    }
    return false;
}

class QbookProcess : public QbookFixture {
protected:
    void SetUp() override
    {
        QbookFixture::SetUp();
        program = qbtest::binaryDir() + QStringLiteral("/qbook");
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
        ASSERT_TRUE(settingsKey().writeInt(QStringLiteral("Splash"), 0));
    }

    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.kill();
            first.waitForFinished(10000);
        }
    }

    void startFirst()
    {
        first.start(program, {});
        ASSERT_TRUE(first.waitForStarted(10000));
        const QString lock = qb::NamedMutex::lockFilePath(QStringLiteral("QBK_MUTEX"));
        ASSERT_TRUE(qbtest::waitUntil([&] { return holdsLock(first.processId(), lock); }, 30000));
    }

    QString program;
    QProcess first;
};

} // namespace

TEST_F(QbookProcess, ASecondInstanceEndsAtOnceWithExitCodeZero)
{
    startFirst();
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(QbookProcess, TerminationSignalClosesInOrderAndSaves)
{
    qbtest::usePrivateSessionBus();
    qb::UpdateNotificationListener listener;
    QSignalSpy announced(&listener, &qb::UpdateNotificationListener::notified);
    ASSERT_FALSE(settingsKey().hasValue(QStringLiteral("CWinState")));

    startFirst();
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // The layout is stored only by the orderly shutdown, after the tables were saved.
    EXPECT_TRUE(settingsKey().hasValue(QStringLiteral("CWinState")));
    if (listener.isListening()) {
        EXPECT_TRUE(announced.count() > 0 || announced.wait(5000));
    }
}
