#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace qb {

// The address a contact's URL field may be opened at: an http, https or ftp address, or a bare
// host name (with an optional port and path), which is taken as http. Anything else the field
// may hold (javascript:, file:, mailto:, data:, a local path) is never handed to the desktop,
// since the desktop would run or open it rather than browse to it.
std::optional<QUrl> webAddress(const QString &text);

// "mailto:" + the address, with the address kept whole as the recipient: characters such as
// '?' and '&' cannot add header fields or attachments to the message.
QUrl mailtoUrl(const QString &address);

} // namespace qb
