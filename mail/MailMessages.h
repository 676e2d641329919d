#pragma once

#include "platform/mime/OutgoingMessage.h"
#include "platform/mime/ReceivedMessage.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qb {

class AttachmentFolder;

// An outgoing message as the mail table holds it.
struct StoredOutgoing {
    QString from;
    QString to;            // one address per line
    QString subject;
    QString body;
    QString attachment;    // one full path per line
};

// The message handed to the server: the return address is `returnAddress` when set, else the
// message's own FROM.
OutgoingMessage outgoingMessage(const StoredOutgoing &stored, const QString &returnAddress);

// The lines of a one-per-line field, each trimmed, blank ones left out.
QStringList fieldLines(const QString &text);

// A received message as the mail table takes it.
struct StoredIncoming {
    QString from;
    QString subject;
    QString head;
    QString body;
    QString attachment;    // names of the files written, one per line
};

// Writes the message's attachments into `folder` and gives the record's fields. When a file
// cannot be written, those written for this message are removed again and the error is
// returned instead, so a message is stored whole or not at all.
struct ReceivedStore {
    std::optional<StoredIncoming> stored;
    QString error;
};
ReceivedStore storeReceived(const ReceivedMessage &message, const AttachmentFolder &folder);

} // namespace qb
