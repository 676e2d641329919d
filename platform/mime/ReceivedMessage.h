#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qb {

struct ReceivedPart {
    QString fileName;        // as the message names it (not yet made safe); empty when nameless
    QByteArray content;      // decoded
};

struct ReceivedMessage {
    QString from;            // the From header, encoded words decoded
    QString subject;
    QString head;            // the header lines as received (folded lines as they came), CRLF -> LF
    QString body;            // the text of the first text/plain part, LF line ends; no charset
                             // declared (or one nobody knows) means Windows-1251; a message with
                             // HTML only gives the text of its HTML
    QList<ReceivedPart> attachments;  // MIME parts (base64, quoted-printable, x-uuencode),
                                      // forwarded messages (as .eml) and inline "begin 644"
                                      // uuencode blocks, in message order
};

struct ReadMessageResult {
    bool ok = false;
    QString error;
    ReceivedMessage message;
};

// Reads a message as retrieved from a server (GMime). Headers alone (TOP n 0) read too. Empty
// input, input without a header, and input built to exhaust the reader (parts nested more than
// 50 deep, over 200 boundaries) give ok = false and an error to show.
ReadMessageResult readMessage(const QByteArray &raw);

} // namespace qb
