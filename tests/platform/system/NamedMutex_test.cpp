#include "platform/system/NamedMutex.h"

#include "SystemTestHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using systest::probePath;

// Starts a probe that takes `name` and keeps it; returns what it reported.
QString startHolder(QProcess &holder, const QString &name)
{
    holder.start(probePath(), {QStringLiteral("lock"), name});
    if (!holder.waitForStarted() || !holder.waitForReadyRead(60000))
        return QStringLiteral("no answer");
    return QString::fromUtf8(holder.readLine()).trimmed();
}

TEST(NamedMutex, SecondHolderInTheSameProcessFailsUntilTheFirstIsGone)
{
    auto first = std::make_unique<qb::NamedMutex>(QStringLiteral("QBK_MUTEX"));
    ASSERT_TRUE(first->isHeld());
    EXPECT_FALSE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());
    first.reset();
    EXPECT_TRUE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());
}

TEST(NamedMutex, ReleaseFreesTheName)
{
    qb::NamedMutex first(QStringLiteral("QBKS_MUTEX"));
    ASSERT_TRUE(first.isHeld());
    first.release();
    EXPECT_FALSE(first.isHeld());
    EXPECT_TRUE(qb::NamedMutex(QStringLiteral("QBKS_MUTEX")).isHeld());
}

TEST(NamedMutex, TheThreeProgramNamesAreIndependent)
{
    qb::NamedMutex book(QStringLiteral("QBK_MUTEX"));
    qb::NamedMutex schedule(QStringLiteral("QBKQS_MUTEX"));
    qb::NamedMutex synchronizer(QStringLiteral("QBKS_MUTEX"));
    EXPECT_TRUE(book.isHeld());
    EXPECT_TRUE(schedule.isHeld());
    EXPECT_TRUE(synchronizer.isHeld());
}

struct NameCase {
    const char *label;
    const char *name;
};

void PrintTo(const NameCase &c, std::ostream *os) { *os << c.label; }

class NamedMutexName : public ::testing::TestWithParam<NameCase> {};

// Whatever the name holds, its lock file is a plain file directly in the runtime folder.
TEST_P(NamedMutexName, MapsToAFileInsideTheRuntimeFolder)
{
    const QString name = QString::fromUtf8(GetParam().name);
    const QFileInfo file(qb::NamedMutex::lockFilePath(name));
    EXPECT_EQ(file.absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absolutePath());
    EXPECT_FALSE(file.fileName().contains(QLatin1Char('/')));

    qb::NamedMutex lock(name);
    EXPECT_TRUE(lock.isHeld());
    EXPECT_TRUE(file.exists());
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamedMutexName,
    ::testing::Values(NameCase{"Plain", "QBK_MUTEX"}, NameCase{"ParentEscape", "../../escape"},
                      NameCase{"Slash", "a/b"}, NameCase{"DotDot", ".."}, NameCase{"Empty", ""},
                      NameCase{"Cyrillic", "Быстрый график"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(NamedMutex, DistinctNamesGetDistinctFiles)
{
    const QStringList names{QStringLiteral("a/b"), QStringLiteral("a_b"), QStringLiteral("a%2Fb"),
                            QStringLiteral("ab")};
    QStringList paths;
    for (const QString &name : names)
        paths.append(qb::NamedMutex::lockFilePath(name));
    paths.removeDuplicates();
    EXPECT_EQ(paths.size(), names.size());
}

TEST(NamedMutex, WithoutRuntimeFolderTheTemporaryFolderHoldsAPerUserLock)
{
    systest::ScopedEnv noRuntime("XDG_RUNTIME_DIR", {}, true);
    const QFileInfo file(qb::NamedMutex::lockFilePath(QStringLiteral("QBK_MUTEX")));
    EXPECT_EQ(file.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    EXPECT_TRUE(file.fileName().contains(QString::number(::getuid())));
}

TEST(NamedMutex, AnotherProcessHoldingTheNameKeepsUsOut)
{
    QProcess holder;
    ASSERT_EQ(startHolder(holder, QStringLiteral("QBKQS_MUTEX")), QStringLiteral("held"));
    EXPECT_FALSE(qb::NamedMutex(QStringLiteral("QBKQS_MUTEX")).isHeld());
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(60000));
    EXPECT_TRUE(qb::NamedMutex(QStringLiteral("QBKQS_MUTEX")).isHeld());
}

TEST(NamedMutex, ALockLeftByAKilledProcessIsTakenOver)
{
    QProcess holder;
    ASSERT_EQ(startHolder(holder, QStringLiteral("QBK_MUTEX")), QStringLiteral("held"));
    ASSERT_FALSE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());

    holder.kill(); // SIGKILL: no destructor runs, the lock file stays behind
    ASSERT_TRUE(holder.waitForFinished(60000));
    EXPECT_TRUE(QFileInfo::exists(qb::NamedMutex::lockFilePath(QStringLiteral("QBK_MUTEX"))));
    EXPECT_TRUE(qb::NamedMutex(QStringLiteral("QBK_MUTEX")).isHeld());
}

TEST(NamedMutex, WhileWeHoldTheNameAnotherProcessIsRefused)
{
    qb::NamedMutex ours(QStringLiteral("QBKS_MUTEX"));
    ASSERT_TRUE(ours.isHeld());
    QProcess second;
    EXPECT_EQ(startHolder(second, QStringLiteral("QBKS_MUTEX")), QStringLiteral("busy"));
    second.closeWriteChannel();
    second.waitForFinished(60000);
}

} // namespace
