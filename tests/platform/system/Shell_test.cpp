/*
 * Tests qb::shellOpen and qb::startProgram. ScopedShellRecorder intercepts both while it lives: it
 * logs opened targets and started programs and answers in place of the real call. The shellOpen
 * cases check how text becomes the URL handed on. startProgram is also run for real against small
 * shell scripts written to a scratch folder. This shows which files it refuses and that it starts
 * a program detached, without arguments.
 */
#include "platform/system/Shell.h"

#include <support/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct OpenCase {
    const char *label;
    const char *input;
    const char *expected; // nullptr: relative file, expected = file URL of its absolute path
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.label; }

class ShellOpenTarget : public ::testing::TestWithParam<OpenCase> {};

TEST_P(ShellOpenTarget, ReachesTheDesktopAsTheRightUrl)
{
    const OpenCase c = GetParam();
    qb::ScopedShellRecorder shell;
    EXPECT_TRUE(qb::shellOpen(QString::fromUtf8(c.input)));
    const QString expected = c.expected
        ? QString::fromUtf8(c.expected)
        : QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromUtf8(c.input))).toString();
    // Each case opens exactly one target and starts no program.
    EXPECT_EQ(shell.openedTargets(), QStringList{expected});
    EXPECT_TRUE(shell.startedPrograms().isEmpty());
}

// Surrounding spaces are trimmed, and an absolute path becomes a file URL whose space toString
// leaves as plain text.
INSTANTIATE_TEST_SUITE_P(
    Targets, ShellOpenTarget,
    ::testing::Values(OpenCase{"Mailto", "mailto:info@veltrane.com", "mailto:info@veltrane.com"},
                      OpenCase{"Web", "http://www.veltrane.com/", "http://www.veltrane.com/"},
                      OpenCase{"Padded", "  https://example.org/a?b=1  ", "https://example.org/a?b=1"},
                      OpenCase{"AbsoluteFile", "/tmp/report file.pdf", "file:///tmp/report file.pdf"},
                      OpenCase{"RelativeFile", "notes.txt", nullptr}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(ShellOpen, EmptyTextOpensNothing)
{
    qb::ScopedShellRecorder shell;
    EXPECT_FALSE(qb::shellOpen(QString()));
    EXPECT_FALSE(qb::shellOpen(QStringLiteral("   ")));
    EXPECT_FALSE(qb::shellOpen(QUrl()));
    // Empty or blank input returns false and records no request at all.
    EXPECT_TRUE(shell.requests().isEmpty());
}

TEST(ShellOpen, RecorderReportsTheConfiguredFailureAndNestsCleanly)
{
    qb::ScopedShellRecorder outer;
    {
        // Set up to fail: the call returns false but is still recorded.
        qb::ScopedShellRecorder inner(false);
        EXPECT_FALSE(qb::shellOpen(QStringLiteral("mailto:nobody@example.org")));
        EXPECT_EQ(inner.requests().size(), 1);
    }
    // With the inner recorder gone, the outer one answers again and has seen only this call.
    EXPECT_TRUE(qb::shellOpen(QStringLiteral("mailto:somebody@example.org")));
    EXPECT_EQ(outer.openedTargets(), QStringList{QStringLiteral("mailto:somebody@example.org")});
}

QString writeScript(const QString &dir, const QString &name, const QByteArray &body,
                    bool executable = true)
{
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Owner-only permissions; without ExeOwner the script exists but cannot be run.
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        perms |= QFile::ExeOwner;
    file.setPermissions(perms);
    return path;
}

TEST(StartProgram, MissingOrNotExecutableFilesAreRefused)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("programs"));
    const QString plain = writeScript(dir, QStringLiteral("qbkrem"), "exit 0\n", false);
    // Refused in turn: a file never written, one without execute permission, a folder, and an
    // empty path.
    EXPECT_FALSE(qb::startProgram(QDir(dir).filePath(QStringLiteral("qbkqs"))));
    EXPECT_FALSE(qb::startProgram(plain));
    EXPECT_FALSE(qb::startProgram(dir));
    EXPECT_FALSE(qb::startProgram(QString()));
}

TEST(StartProgram, RunsTheProgramDetachedWithoutArguments)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("programs"));
    const QString marker = QDir(dir).filePath(QStringLiteral("ran"));
    // The script writes its argument count to a temporary name and then renames it. The marker
    // therefore appears only once it is complete, and the poll never reads a half-written file.
    const QString program = writeScript(
        dir, QStringLiteral("qbksynch"),
        QByteArray("echo \"$#\" > '") + QFile::encodeName(marker) + "'.tmp && mv '"
            + QFile::encodeName(marker) + "'.tmp '" + QFile::encodeName(marker) + "'\n");

    ASSERT_TRUE(qb::startProgram(program));
    // The program runs on its own; give it up to half a minute to leave its mark.
    for (int i = 0; i < 3000 && !QFileInfo::exists(marker); ++i)
        QTest::qWait(10);
    ASSERT_TRUE(QFileInfo::exists(marker));
    QFile ran(marker);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    // A count of 0 shows that the program got no arguments.
    EXPECT_EQ(ran.readAll().trimmed(), QByteArray("0"));
}

TEST(StartProgram, RecorderNotesTheRequestAndAnswersLikeTheRealStart)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("programs"));
    const QString present = writeScript(dir, QStringLiteral("qbkqs"), "exit 0\n");
    const QString missing = QDir(dir).filePath(QStringLiteral("qbkrem"));

    qb::ScopedShellRecorder shell;
    EXPECT_TRUE(qb::startProgram(present));
    EXPECT_FALSE(qb::startProgram(missing));
    // Both attempts are recorded, the missing one too, while the answers match the real start:
    // true for the executable script, false for the absent file.
    EXPECT_EQ(shell.startedPrograms(), (QStringList{present, missing}));
    EXPECT_TRUE(shell.openedTargets().isEmpty());
}

} // namespace
