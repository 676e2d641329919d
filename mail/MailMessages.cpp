/*
 * Converts between the mail table's records and the MIME layer's message types. Outgoing records
 * become OutgoingMessage, with lists parsed from one-per-line fields. Received attachments are
 * written to disk before a record is built.
 */
#include "mail/MailMessages.h"

#include "platform/mime/AttachmentFolder.h"

#include <QDir>
#include <QFile>

namespace qb {

QStringList fieldLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

OutgoingMessage outgoingMessage(const StoredOutgoing &stored, const QString &returnAddress)
{
    OutgoingMessage message;
    message.fromName = stored.from;
    // An empty return address falls back to the record's FROM, so the name and address match.
    message.fromAddress = returnAddress.isEmpty() ? stored.from : returnAddress;
    message.to = fieldLines(stored.to);
    message.subject = stored.subject;
    message.body = stored.body;
    message.attachmentPaths = fieldLines(stored.attachment);
    message.mailer = QStringLiteral("Quillbook 1.05");
    return message;
}

ReceivedStore storeReceived(const ReceivedMessage &message, const AttachmentFolder &folder)
{
    QStringList names;
    for (const ReceivedPart &part : message.attachments) {
        const AttachmentFolder::Stored stored = folder.store(part.fileName, part.content);
        // An empty file name marks a failed write. Files already stored for this message are
        // deleted, and no record is returned.
        if (stored.fileName.isEmpty()) {
            for (const QString &name : std::as_const(names))
                QFile::remove(QDir(folder.path()).filePath(name));
            return {std::nullopt, stored.error};
        }
        names << stored.fileName;
    }
    // The names that store returned, not the parts' own, are joined one per line.
    return {StoredIncoming{message.from, message.subject, message.head, message.body, names.join(QLatin1Char('\n'))},
            QString()};
}

} // namespace qb
