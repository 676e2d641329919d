#include "programs/qbook/fixture/QbookFixture.h"

#include "data/DataStore.h"
#include "data/FolderFile.h"
#include "data/FolderTree.h"
#include "data/RecoveryCopy.h"
#include "platform/system/NamedMutex.h"
#include "platform/system/UpdateNotification.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using qb::DataStore;
using qbtest::fileBytes;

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
    if (!listener.isListening())
        GTEST_SKIP() << "no session bus to listen on: the announcement was not checked";
    EXPECT_TRUE(announced.count() > 0 || announced.wait(5000));
}

// Killed without any warning once the work was posted and a moment went by, the program leaves
// both the folder and the contact on disk, in files that read.
TEST_F(QbookProcess, PostedWorkSurvivesAKillOnceTheAutosaveDelayHasPassed)
{
    QProcess child;
    child.start(qbtest::binaryDir() + QStringLiteral("/qbook_autosave_child"), {});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said;
    ASSERT_TRUE(qbtest::waitUntil([&] {
        said += child.readAllStandardOutput();
        return said.contains("posted") || child.state() == QProcess::NotRunning;
    }, 60000));
    ASSERT_TRUE(said.contains("posted")) << child.readAllStandardError().toStdString();

    const QString folders = qb::folderFilePath(installDir, QStringLiteral("contacts.fld"));
    const auto contactOnDisk = [&] {
        DataStore reread;
        try {
            reread.load(DataStore::Contacts, installDir);
        } catch (const qb::DbError &) {
            return false;
        }
        qb::Table &t = reread.contactsTable();
        return t.recordCount() == 1 && t.value(u"NAME").toString() == QStringLiteral("Killed Kate")
               && t.value(u"FOLDER").toInt() == 1;
    };
    ASSERT_TRUE(qbtest::waitUntil(
        [&] { return contactOnDisk() && fileBytes(folders) == QByteArray("All\r\n\tNew folder\r\n"); }, 30000));

    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    DataStore reread;
    reread.loadAll(installDir); // every table file reads
    EXPECT_TRUE(contactOnDisk());
    qb::FolderTree tree;
    EXPECT_EQ(qb::loadFolderFile(folders, tree).status, qb::FolderReadResult::Complete);
    EXPECT_EQ(tree.captions(), (QStringList{u"All"_s, u"New folder"_s}));
}

// A termination signal leaves nobody to ask: what cannot be saved goes into a recovery copy.
TEST_F(QbookProcess, TerminationWithAFileThatCannotBeWrittenLeavesARecoveryCopy)
{
    // A folder file that is missing reads as the single root; a directory in its place also
    // keeps it from being written at the end.
    const QString folders = qb::folderFilePath(installDir, QStringLiteral("notes.fld"));
    ASSERT_TRUE(qbtest::blockFile(folders));
    startFirst();
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);

    const QStringList copies = QDir(qb::recoveryRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = qb::recoveryRoot() + QLatin1Char('/') + copies[0];
    EXPECT_EQ(fileBytes(copy + QStringLiteral("/notes.fld")), QByteArray("All\r\n"));
    EXPECT_EQ(qb::takeRecoveryNotice(), std::optional<QString>(copy));
}
