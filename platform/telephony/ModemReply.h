#pragma once

#include <QByteArrayView>
#include <QString>

namespace qb {

// What one line a Hayes modem sends means to a caller.
enum class ModemReplyKind {
    Other,   // the echo of our command, RING, an unsolicited report: nothing to act on
    Ok,      // OK (numeric 0)
    Connect, // CONNECT with or without a speed, VCON (numeric 1)
    Failure, // NO CARRIER, BUSY, NO DIALTONE, NO ANSWER, ERROR, +CME ERROR, DELAYED, BLACKLISTED
};

struct ModemReply {
    ModemReplyKind kind = ModemReplyKind::Other;
    QString text; // the result in words, also for numeric results ("BUSY" for "7")
};

// Classifies one line of a modem's output, without its line end. Both verbose and numeric
// (ATV0) results are understood, in any letter case.
ModemReply classifyModemReply(QByteArrayView line);

} // namespace qb
