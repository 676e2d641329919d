/*
 * Makes a self-signed RSA key and certificate with the openssl command line in a fresh scratch
 * folder, then loads the certificate back with QSslCertificate. A function-local static makes it
 * once per process, and every caller shares it. On failure the paths are still set, but the
 * certificate stays null.
 */
#include "support/mailservers/TestCertificate.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QProcess>

namespace qbtest {

namespace {

TestCertificate makeCertificate()
{
    TestCertificate made;
    const QDir dir(makeScratchDir(QStringLiteral("certificate")));
    made.certPath = dir.filePath(QStringLiteral("cert.pem"));
    made.keyPath = dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                   QStringLiteral("-keyout"), made.keyPath, QStringLiteral("-out"), made.certPath});
    // -nodes leaves the key unencrypted, so servers read it without a passphrase. A timeout or a
    // nonzero exit returns with a null certificate, which isValid() reports.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return made;
    const auto certs = QSslCertificate::fromPath(made.certPath);
    if (!certs.isEmpty())
        made.certificate = certs.first();
    return made;
}

} // namespace

const TestCertificate &testCertificate()
{
    // The static is initialised once, on first call; a failed attempt is not retried later.
    static const TestCertificate made = makeCertificate();
    return made;
}

} // namespace qbtest
