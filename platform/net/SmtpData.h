#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace qb {

// The bytes that follow DATA for `message` (RFC 5321, 4.5.2): every line end made CRLF (a bare
// LF or a bare CR as well), a dot at the start of a line doubled, a line end added after the
// last line when it has none, then the closing ".\r\n".
QByteArray smtpDataBlock(QByteArrayView message);

} // namespace qb
