/*
 * Runs the mail window tests against servers the test starts itself. startServers launches the
 * POP3 test server, seeded first with the messages queued in waiting, then the SMTP test server,
 * and copies their ports and credentials into account. writeAccount must come after that and
 * before startMail, because it stores account in the settings the mail window reads when it opens.
 * START_SERVERS wraps startServers so that a test either skips with the recorded reason or returns
 * after a failure that has already been reported.
 */
#pragma once

#include "MailFixture.h"

#include "mail/MailSecurity.h"
#include "mail/MailSummaryForm.h"
#include "platform/net/Pop3Client.h"
#include "shell/Settings.h"
#include "support/mailservers/FakePop3Server.h"
#include "support/mailservers/Pop3TestServer.h"
#include "support/mailservers/SmtpTestServer.h"
#include "support/mailservers/TestCertificate.h"

// The mail window against servers the test runs: a real Dovecot or a scripted fake for POP3,
// aiosmtpd for SMTP, each on a free loopback port named in the settings before the start.
class MailServersFixture : public MailFixture {
protected:
    // The hosts default to loopback and the ports to 0. A test takes the ports from startServers,
    // or sets them by hand to a fake server or a closed port, before calling writeAccount.
    struct Account {
        QString popHost = QStringLiteral("127.0.0.1");
        quint16 popPort = 0;
        QString smtpHost = QStringLiteral("127.0.0.1");
        quint16 smtpPort = 0;
        QString user;
        QString password;
        QString sender = QStringLiteral("me@example.org");
        QString returnAddress;
        bool deleteOnRead = true;
        bool disconnect = false;
    };

    // Every write is asserted, and a failed ASSERT in a void helper returns from this helper, not
    // from the test. The password is stored scrambled with the default mail key, and the two flags
    // are stored as 1 or 0.
    void writeAccount(const Account &a)
    {
        qb::RegistryKey key = settingsKey();
        ASSERT_TRUE(key.writeString(QStringLiteral("POPMailHost"), a.popHost));
        ASSERT_TRUE(key.writeInt(QStringLiteral("POPMailPort"), a.popPort));
        ASSERT_TRUE(key.writeString(QStringLiteral("SMTPMailHost"), a.smtpHost));
        ASSERT_TRUE(key.writeInt(QStringLiteral("SMTPMailPort"), a.smtpPort));
        ASSERT_TRUE(key.writeString(QStringLiteral("MailUser"), a.user));
        ASSERT_TRUE(key.writeString(QStringLiteral("MailPass"),
                                    qb::SettingsStore::scramblePassword(a.password, qb::Settings::kDefaultMailPassKey)));
        ASSERT_TRUE(key.writeString(QStringLiteral("SMTPMailSender"), a.sender));
        ASSERT_TRUE(key.writeString(QStringLiteral("SMTPMailAddress"), a.returnAddress));
        ASSERT_TRUE(key.writeInt(QStringLiteral("MailDeleteOnRead"), a.deleteOnRead ? 1 : 0));
        ASSERT_TRUE(key.writeInt(QStringLiteral("MailDisconnect"), a.disconnect ? 1 : 0));
        // The servers of the tests prove themselves with the test's own certificate.
        auto mail = qb::RegistryKey::create(qb::mailSettingsKey(qb::SettingsStore::keyPath()));
        ASSERT_TRUE(mail.has_value());
        ASSERT_TRUE(mail->writeString(QStringLiteral("TrustedCertificates"), qbtest::testCertificate().certPath));
    }

    // Sets AllowPlainPassword in the mail settings key. Tests against a server without encryption,
    // or against the fake POP3 server, call it before the command that must log in.
    void allowPlainPasswords()
    {
        auto mail = qb::RegistryKey::create(qb::mailSettingsKey(qb::SettingsStore::keyPath()));
        ASSERT_TRUE(mail.has_value());
        ASSERT_TRUE(mail->writeInt(QStringLiteral("AllowPlainPassword"), 1));
    }

    // Dovecot with STLS offered and aiosmtpd; skips when Dovecot is not installed.
    bool startServers(const qbtest::Pop3TestServer::Options &pop = {}, const qbtest::SmtpTestServer::Options &smtp = {})
    {
        // An empty reason means the POP3 server can run. A non-empty reason is kept in skipReason,
        // so START_SERVERS turns the false return into a skip rather than a failure.
        if (const QString why = qbtest::Pop3TestServer::unavailableReason(); !why.isEmpty()) {
            skipReason = why;
            return false;
        }
        dovecot = std::make_unique<qbtest::Pop3TestServer>(pop);
        // Queued messages are added before start, so they are in the mailbox from the first
        // session.
        for (const QByteArray &m : std::as_const(waiting))
            EXPECT_TRUE(dovecot->addMessage(m));
        // Start and readiness failures are reported with ADD_FAILURE and leave skipReason empty,
        // so START_SERVERS returns without skipping and the test ends as failed.
        if (!dovecot->start()) {
            ADD_FAILURE() << dovecot->errorString().toStdString();
            return false;
        }
        aiosmtpd = std::make_unique<qbtest::SmtpTestServer>(smtp);
        if (!aiosmtpd->isReady()) {
            ADD_FAILURE() << aiosmtpd->errorString().toStdString();
            return false;
        }
        // Only the ports and credentials come from the servers; the hosts stay at the Account
        // defaults.
        account.popPort = dovecot->port();
        account.smtpPort = aiosmtpd->port();
        account.user = dovecot->user();
        account.password = dovecot->password();
        return true;
    }

    // Waits for the command to end: nothing runs, no server is being asked.
    bool settled(int timeoutMs = 30000)
    {
        // Polls the form's busy flag and returns false if it is still busy after timeoutMs, which
        // is 30000 ms by default.
        return qbtest::waitUntil([this] { return !form().state().busy; }, timeoutMs);
    }

    QString attachPath(const QString &name) const { return installDir + QStringLiteral("/Attach/") + name; }

    QList<QByteArray> waiting;   // messages in the Maildir before Dovecot starts
    Account account;
    QString skipReason;
    std::unique_ptr<qbtest::Pop3TestServer> dovecot;
    std::unique_ptr<qbtest::SmtpTestServer> aiosmtpd;
};

// The do/while(false) makes the macro a single statement. Its return leaves the calling test body,
// which a helper function could not do, and GTEST_SKIP likewise has to run in the test itself.
#define START_SERVERS(...)                                                                                   \
    do {                                                                                                     \
        if (!startServers(__VA_ARGS__)) {                                                                    \
            if (!skipReason.isEmpty())                                                                       \
                GTEST_SKIP() << skipReason.toStdString();                                                    \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
