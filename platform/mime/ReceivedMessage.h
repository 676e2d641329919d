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
    QString head;            // the header lines as received, unfolded lines kept, CRLF -> LF
    QString body;            // the text of the text part; no charset declared means Windows-1251
    QList<ReceivedPart> attachments;  // MIME parts (base64, quoted-printable, x-uuencode) and
                                      // inline "begin 644" uuencode blocks, in message order
};

struct ReadMessageResult {
    bool ok = false;
    QString error;
    ReceivedMessage message;
};

// Reads a message as retrieved from a server (GMime). Headers alone (TOP n 0) read too.
ReadMessageResult readMessage(const QByteArray &raw);

} // namespace qb
