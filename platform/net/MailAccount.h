#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace qb {

// How a mail connection is secured. Ports 465 and 995 speak TLS from the first byte; on any
// other port the client upgrades with STARTTLS/STLS whenever the server offers it. Certificates
// are checked against the system's store plus `extraTrusted`.
struct MailTls {
    // Certificates trusted besides the system's (a self-hosted server's own certificate).
    QList<QSslCertificate> extraTrusted;
    // Whether a password may cross a connection that is not encrypted.
    bool allowPlainPassword = false;
};

// One server and who logs in to it.
struct MailAccount {
    QString host;
    quint16 port = 0;
    QString user;
    QString password;
    MailTls tls;
};

// Whether `port` is one where TLS starts before the protocol does.
bool isImplicitTlsPort(quint16 port);

} // namespace qb
