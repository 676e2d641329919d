/*
 * Runs the Python SMTP script as a child process, with command-line flags built from Options. It
 * then polls its standard output for up to 60000 ms until it prints "READY <port>", and keeps
 * either that port or an error text. Accepted messages are read back from the spool folder, where
 * each one is an .eml file beside a .json envelope of the same base name. The destructor closes
 * the script's input to stop it and kills it if it has not exited within 10000 ms.
 */
#include "support/mailservers/SmtpTestServer.h"

#include "support/TestEnvironment.h"
#include "support/mailservers/TestCertificate.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qbtest {

// Default Options: no TLS, no AUTH and no rejected recipients.
SmtpTestServer::SmtpTestServer() : SmtpTestServer(Options{}) {}

SmtpTestServer::SmtpTestServer(const Options &options)
{
    // The spool folder is created before anything can fail, so messages() always has a folder to
    // list, even when the server never started.
    m_spool = makeScratchDir(u"smtp-spool"_s);
    QStringList arguments{u"-W"_s, u"ignore"_s, QStringLiteral(QB_MAIL_SERVERS_DIR "/smtp_server.py"),
                          u"--spool"_s, m_spool};
    // Both TLS modes need the certificate. Without it the constructor returns before starting the
    // process, so m_port stays 0 and isReady() is false.
    if (options.startTls || options.implicitTls) {
        const TestCertificate &certificate = testCertificate();
        if (!certificate.isValid()) {
            m_error = u"openssl could not make the test certificate"_s;
            return;
        }
        arguments << u"--cert"_s << certificate.certPath << u"--key"_s << certificate.keyPath;
    }
    if (options.startTls)
        arguments << u"--starttls"_s;
    if (options.requireTls)
        arguments << u"--require-tls"_s;
    if (options.implicitTls)
        arguments << u"--implicit-tls"_s;
    // AUTH flags are passed only when a user is set. The mechanisms are joined with commas, so the
    // default list becomes "PLAIN,LOGIN".
    if (!options.user.isEmpty()) {
        arguments << u"--user"_s << options.user << u"--password"_s << options.password << u"--mechanisms"_s
                  << options.mechanisms.join(u',');
        if (options.authOverPlain)
            arguments << u"--auth-over-plain"_s;
    }
    // Each rejected recipient gets its own --reject flag pair.
    for (const QString &recipient : options.rejectedRecipients)
        arguments << u"--reject"_s << recipient;

    // Python's own errors go to the test's output, where a failing test shows them.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's python with python3-aiosmtpd, not whatever python3 comes first on PATH.
    m_process.start(u"/usr/bin/python3"_s, arguments);

    // Output accumulates across polls because one read may stop mid-line. The regex is matched
    // against everything read so far, so "READY 41234" split over two reads still sets m_port to
    // 41234.
    QByteArray output;
    // MultilineOption lets ^ and $ match at line breaks, so lines printed before READY do not
    // block the match.
    static const QRegularExpression ready(u"^READY (\\d+)$"_s, QRegularExpression::MultilineOption);
    waitUntil(
        [&] {
            output += m_process.readAllStandardOutput();
            if (const auto match = ready.match(QString::fromUtf8(output)); match.hasMatch())
                m_port = quint16(match.captured(1).toUInt());
            // The wait ends as soon as the port is known or the script has exited; an exited
            // script cannot print READY any more.
            return m_port != 0 || m_process.state() == QProcess::NotRunning;
        },
        60000);
    // A zero port covers all three failures: timeout, early exit and failure to launch. The
    // script's output so far is kept for the test's message.
    if (m_port == 0)
        m_error = u"the SMTP test server did not start (%1): %2"_s.arg(m_process.errorString(), QString::fromUtf8(output));
}

SmtpTestServer::~SmtpTestServer()
{
    // Covers the early return in the constructor, where no process was ever started, and a script
    // that already exited.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The server stops when its input closes.
    m_process.closeWriteChannel();
    // After a kill, the second wait lets the process finish before m_process is destroyed.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QList<SmtpTestMessage> SmtpTestServer::messages() const
{
    QList<SmtpTestMessage> found;
    const QDir spool(m_spool);
    // The envelope is written after the message, so each one listed here is complete.
    const QStringList envelopes = spool.entryList({u"*.json"_s}, QDir::Files, QDir::Name);
    for (const QString &name : envelopes) {
        // A malformed envelope parses to an empty object, so that message comes back with an empty
        // sender and no recipients instead of failing.
        const QJsonObject envelope = QJsonDocument::fromJson(fileBytes(spool.filePath(name))).object();
        SmtpTestMessage message;
        message.from = envelope.value(u"from"_s).toString();
        for (const QJsonValue &to : envelope.value(u"to"_s).toArray())
            message.recipients.append(to.toString());
        // chopped(5) drops ".json", so "msg.json" pairs with "msg.eml".
        message.bytes = fileBytes(spool.filePath(name.chopped(5) + u".eml"_s));
        found.append(message);
    }
    return found;
}

} // namespace qbtest
