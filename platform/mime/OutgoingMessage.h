#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qb {

// What the mail window hands over for one message to send.
struct OutgoingMessage {
    QString fromName;
    QString fromAddress;
    QStringList to;          // one address each
    QString subject;
    QString body;            // plain text; empty becomes a single space
    QStringList attachmentPaths;
    QString mailer;          // X-Mailer
};

struct BuiltMessage {
    enum Problem { None, HeaderIncomplete, AttachmentNotFound };
    Problem problem = None;
    QString detail;          // the missing header or the attachment path
    QByteArray bytes;        // RFC 5322 message with CRLF line ends, not dot-stuffed
};

// Composes the message with GMime: From, To, Subject, Date, Message-ID, X-Mailer,
// "Mime-Version: 1.0", a UTF-8 text part (7bit when it is plain ASCII, quoted-printable
// otherwise) and, with attachments, a multipart/mixed message whose file parts are base64.
// No recipient or no sender: HeaderIncomplete ("To" / "From"); a file that cannot be read:
// AttachmentNotFound with its path. Every file is read before the message is composed.
BuiltMessage buildMessage(const OutgoingMessage &message);

} // namespace qb
