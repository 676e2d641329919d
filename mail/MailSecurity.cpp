/*
 * Reads the mail TLS options from the "Mail" sub-key of the program's registry key, keeping
 * MailTls defaults when the key or a value is absent.
 */
#include "mail/MailSecurity.h"

#include "platform/registry/RegistryKey.h"

namespace qb {

QString mailSettingsKey(const QString &settingsKeyPath)
{
    return settingsKeyPath + QStringLiteral("\\Mail");
}

MailTls readMailTls(const QString &settingsKeyPath)
{
    MailTls tls;
    const auto key = RegistryKey::open(mailSettingsKey(settingsKeyPath));
    if (!key)
        return tls;
    // Any non-zero number allows plain passwords.
    if (const auto plain = key->readInt(QStringLiteral("AllowPlainPassword")); plain.ok())
        tls.allowPlainPassword = plain.value != 0;
    // An empty path loads nothing; the path is trimmed before the PEM file is read.
    if (const auto path = key->readString(QStringLiteral("TrustedCertificates")); path.ok() && !path.value.isEmpty())
        tls.extraTrusted = QSslCertificate::fromPath(path.value.trimmed(), QSsl::Pem);
    return tls;
}

} // namespace qb
