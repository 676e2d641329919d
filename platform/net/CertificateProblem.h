#pragma once

#include <QList>
#include <QSslError>
#include <QString>

namespace qb {

// Why a TLS handshake refused the server's certificate, for a person: what is wrong first
// ("The server's certificate is not trusted"), then the checks that failed in Qt's words.
// `host` is the name the certificate was checked against.
QString describeCertificateProblem(const QList<QSslError> &errors, const QString &host);

} // namespace qb
