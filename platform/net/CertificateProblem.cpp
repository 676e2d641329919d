/*
 * Describes a refused server certificate for a person. Each QSslError code maps to one of a few
 * plain verdicts. The distinct verdicts lead the text, and the distinct Qt error strings follow
 * after a colon.
 */
#include "platform/net/CertificateProblem.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace qb {

namespace {

// All chain-of-trust codes share one verdict, and only a name mismatch mentions `host`. Codes not
// listed here get the generic refusal.
QString verdict(QSslError::SslError error, const QString &host)
{
    switch (error) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::InvalidCaCertificate:
    case QSslError::CertificateRejected:
    case QSslError::CertificateSignatureFailed:
    case QSslError::InvalidPurpose:
    case QSslError::PathLengthExceeded:
        return u"The server's certificate is not trusted"_s;
    case QSslError::HostNameMismatch:
        return u"The server's certificate is not made out to %1"_s.arg(host);
    case QSslError::CertificateExpired:
        return u"The server's certificate has expired"_s;
    case QSslError::CertificateNotYetValid:
        return u"The server's certificate is not valid yet"_s;
    case QSslError::CertificateRevoked:
        return u"The server's certificate has been revoked"_s;
    case QSslError::NoPeerCertificate:
        return u"The server showed no certificate"_s;
    default:
        return u"The server's certificate was refused"_s;
    }
}

} // namespace

QString describeCertificateProblem(const QList<QSslError> &errors, const QString &host)
{
    // With no errors there are no details, so the text is the bare generic verdict without a
    // colon.
    if (errors.isEmpty())
        return u"The server's certificate was refused"_s;
    QStringList verdicts;
    QStringList details;
    // Duplicates are dropped while first-seen order is kept: a self-signed certificate and an
    // untrusted one give one verdict but two details.
    for (const QSslError &error : errors) {
        const QString said = verdict(error.error(), host);
        if (!verdicts.contains(said))
            verdicts.append(said);
        if (!details.contains(error.errorString()))
            details.append(error.errorString());
    }
    // The first verdict leads; others follow in lower case as part of the same sentence.
    for (qsizetype i = 1; i < verdicts.size(); ++i)
        verdicts[i][0] = verdicts[i][0].toLower();
    // For a host mismatch then an expired certificate with host h: "The server's certificate is
    // not made out to h; the server's certificate has expired: " followed by Qt's two strings
    // joined with "; ".
    return u"%1: %2"_s.arg(verdicts.join(u"; "_s), details.join(u"; "_s));
}

} // namespace qb
