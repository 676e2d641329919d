/*
 * Builds the DATA block in one pass, remembering only whether the next byte starts a line, which
 * decides when a dot is doubled.
 */
#include "platform/net/SmtpData.h"

namespace qb {

QByteArray smtpDataBlock(QByteArrayView message)
{
    QByteArray out;
    out.reserve(message.size() + message.size() / 32 + 5);
    bool lineStart = true;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\r' || c == '\n') {
            // CRLF, LF and a lone CR each end one line.
            if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n')
                ++i;
            out.append("\r\n");
            lineStart = true;
            continue;
        }
        if (lineStart && c == '.')
            out.append('.');
        out.append(c);
        lineStart = false;
    }
    // Without this, "hi" would end as "hi.\r\n" and the closing dot would not stand on its own
    // line.
    if (!lineStart)
        out.append("\r\n");
    out.append(".\r\n");
    return out;
}

} // namespace qb
