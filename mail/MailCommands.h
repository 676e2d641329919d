#pragma once

#include <QStringList>
#include <array>

namespace qb {

// The folders of the mail table: a message's STATE is the number of its folder.
enum class MailFolder { Incoming = 0, Outcoming = 1, Sended = 2, Deleted = 3 };

// The folder's name in the folder list, and the filter that shows it.
QString mailFolderName(MailFolder folder);
QString mailFolderFilter(MailFolder folder);

// Every command of the mail window.
enum class MailCommand {
    New,
    Delete,
    Attachments,
    Header,
    Koi8,
    Connect,
    Disconnect,
    Summary,
    Deliver,
    Send,
    Receive,
    Count
};

QStringList mailCommandNames();

// What the enabling follows.
struct MailState {
    MailFolder folder = MailFolder::Outcoming;
    bool messages = false;       // the folder shown holds at least one
    bool popConnected = false;
    bool busy = false;           // a pass, a connection or the mailbox listing is under way

    friend bool operator==(const MailState &, const MailState &) = default;
};

using MailEnabling = std::array<bool, size_t(MailCommand::Count)>;

// New only in "Outcoming"; the message commands only with messages; Connect while the incoming
// server is not connected, Disconnect and the mailbox contents while it is. While busy, nothing
// that talks to a server or changes the table can start, so a pass never meets a second one.
MailEnabling enabling(const MailState &state);

// Whether the list and the body can be edited: outgoing messages, and not while a pass runs.
bool isEditable(const MailState &state);

} // namespace qb
