/*
 * Checks that qb::sendFileByMail hands a file to an xdg-email program found on PATH and reports
 * its outcome. Each test gets a scratch PATH holding only what installFakeMailer writes there,
 * plus a log file that the fake appends its arguments to. loggedArguments reads that log back.
 * Tests then compare the logged arguments, or the absence of any log, with what the call returned.
 */
#include "platform/system/MailHandoff.h"

#include "SystemTestHelpers.h"

#include <support/TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A PATH holding only a fake xdg-email that logs its arguments, one per line, and exits
// with the code given in FAKE_MAIL_EXIT.
class MailHandoff : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_bin = qbtest::makeScratchDir(QStringLiteral("bin"));
        m_log = QDir(qbtest::makeScratchDir(QStringLiteral("log"))).filePath(QStringLiteral("args"));
        // PATH is replaced, not extended, so without installFakeMailer no xdg-email can be found;
        // the test that skips the install relies on this.
        m_path = std::make_unique<systest::ScopedEnv>("PATH", QFile::encodeName(m_bin));
        m_logEnv = std::make_unique<systest::ScopedEnv>("FAKE_MAIL_LOG", QFile::encodeName(m_log));
    }

    void installFakeMailer()
    {
        QFile script(QDir(m_bin).filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script starts through /bin/sh by absolute path, so it still runs with the narrowed
        // PATH; an unset FAKE_MAIL_EXIT makes it exit 0.
        script.write("#!/bin/sh\n"
                     "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$FAKE_MAIL_LOG\"; done\n"
                     "exit ${FAKE_MAIL_EXIT:-0}\n");
        script.close();
        // Owner execute permission is what lets a PATH lookup run the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QStringList loggedArguments() const
    {
        QFile log(m_log);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        // A missing log, meaning the fake never ran, gives an empty list. An argument containing a
        // newline would come back as several entries, and an empty argument as none.
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString attachment(const QString &name)
    {
        const QString path = QDir(qbtest::makeScratchDir(QStringLiteral("doc"))).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("{\\rtf1 hello}");
        return path;
    }

    QString m_bin, m_log;
    std::unique_ptr<systest::ScopedEnv> m_path, m_logEnv;
};

struct FileNameCase {
    const char *label;
    const char *name;
};

void PrintTo(const FileNameCase &c, std::ostream *os) { *os << c.label; }

class MailHandoffNames : public MailHandoff, public ::testing::WithParamInterface<FileNameCase> {};

// The path reaches the mail tool as one argument, untouched by any shell.
TEST_P(MailHandoffNames, PassesTheFileAsOneAttachArgument)
{
    installFakeMailer();
    const QString file = attachment(QString::fromUtf8(GetParam().name));
    EXPECT_TRUE(qb::sendFileByMail(file));
    // Exactly two arguments, the flag and the unchanged path. So for the operator, substitution
    // and quote cases nothing was split, expanded or run.
    EXPECT_EQ(loggedArguments(), (QStringList{QStringLiteral("--attach"), file}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, MailHandoffNames,
    ::testing::Values(FileNameCase{"Plain", "Document1.rtf"}, FileNameCase{"Space", "my letter.rtf"},
                      FileNameCase{"ShellOperators", "a;b&c|d.rtf"},
                      FileNameCase{"CommandSubstitution", "$(touch pwned).rtf"},
                      FileNameCase{"Quotes", "it's \"quoted\".rtf"},
                      FileNameCase{"Cyrillic", "Письмо.rtf"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(MailHandoff, AFailingMailToolIsReportedAsFailure)
{
    installFakeMailer();
    systest::ScopedEnv failing("FAKE_MAIL_EXIT", "3");
    EXPECT_FALSE(qb::sendFileByMail(attachment(QStringLiteral("Document1.rtf"))));
    // The fake still logged both arguments, so the false result comes from its exit code 3, not
    // from the call being skipped.
    EXPECT_EQ(loggedArguments().size(), 2);
}

TEST_F(MailHandoff, WithoutXdgEmailNothingRunsAndItFails)
{
    EXPECT_FALSE(qb::sendFileByMail(attachment(QStringLiteral("Document1.rtf"))));
}

TEST_F(MailHandoff, AMissingFileIsNotHandedOver)
{
    installFakeMailer();
    // A path in the fake's own folder that was never written.
    EXPECT_FALSE(qb::sendFileByMail(QDir(m_bin).filePath(QStringLiteral("missing.rtf"))));
    EXPECT_FALSE(qb::sendFileByMail(QString()));
    // No log file exists, so neither refused call started the fake.
    EXPECT_TRUE(loggedArguments().isEmpty());
}

} // namespace
