#pragma once

#include "platform/net/MailAccount.h"

#include <QString>

namespace qb {

// The mail settings beyond the preferences dialog, in the sub-key "Mail" of the program's key:
//   AllowPlainPassword (number, 0)   1 lets passwords cross connections without encryption
//   TrustedCertificates (text, "")   a PEM file of certificates to trust besides the system's,
//                                    for a server with a certificate of its own
QString mailSettingsKey(const QString &settingsKeyPath);
MailTls readMailTls(const QString &settingsKeyPath);

} // namespace qb
