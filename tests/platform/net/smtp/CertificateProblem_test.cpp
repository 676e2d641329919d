/*
 * Tests qb::describeCertificateProblem, which turns a list of QSslError values and a host name
 * into one message. The message must start with plain clauses for what is wrong, naming the host
 * on a mismatch, and then list Qt's own error strings.
 */
#include "platform/net/CertificateProblem.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CertificateProblem, SaysWhatIsWrongFirstThenTheChecksThatFailed)
{
    const QString selfSigned = qb::describeCertificateProblem({QSslError(QSslError::SelfSignedCertificate)}, u"mail.test"_s);
    EXPECT_TRUE(selfSigned.startsWith(u"The server's certificate is not trusted: "_s)) << selfSigned.toStdString();
    EXPECT_TRUE(selfSigned.contains(QSslError(QSslError::SelfSignedCertificate).errorString()));

    const QString both = qb::describeCertificateProblem(
        {QSslError(QSslError::HostNameMismatch), QSslError(QSslError::CertificateExpired),
         QSslError(QSslError::HostNameMismatch)},
        u"mail.test"_s);
    // The clauses are joined with "; " in the order of the errors; the repeated mismatch must
    // appear once.
    EXPECT_TRUE(both.startsWith(u"The server's certificate is not made out to mail.test; the server's certificate has expired: "_s))
        << both.toStdString();
    // Each failed check once.
    EXPECT_EQ(both.count(QSslError(QSslError::HostNameMismatch).errorString()), 1);
}

} // namespace
