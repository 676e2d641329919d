#pragma once

#include <QSslCertificate>
#include <QString>

namespace qbtest {

// A self-signed certificate for "localhost" and 127.0.0.1, made with openssl in a fresh folder
// below the scratch root. Servers read the two PEM files; clients trust `certificate`.
struct TestCertificate {
    QString certPath;
    QString keyPath;
    QSslCertificate certificate;
    bool isValid() const { return !certificate.isNull(); }
};

// One certificate per process, made on first use; invalid when openssl failed.
const TestCertificate &testCertificate();

} // namespace qbtest
