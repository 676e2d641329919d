/*
 * Maps the mail folders to their list names and table filters, names the window's commands, and
 * derives from one MailState both which commands are enabled and whether the list and body can be
 * edited. The window rebuilds the state after each change and calls enabling(), so every enabling
 * rule lives here.
 */
#include "mail/MailCommands.h"

namespace qb {

QString mailFolderName(MailFolder folder)
{
    switch (folder) {
    case MailFolder::Incoming: return QStringLiteral("Incoming");
    case MailFolder::Outcoming: return QStringLiteral("Outcoming");
    case MailFolder::Sended: return QStringLiteral("Sended");
    case MailFolder::Deleted: return QStringLiteral("Deleted");
    }
    // Reached only for a value outside the four enumerators, which gives an empty name.
    return {};
}

QString mailFolderFilter(MailFolder folder)
{
    // The folder's number is its STATE value; for example, Sended gives "STATE=2".
    return QStringLiteral("STATE=%1").arg(int(folder));
}

QStringList mailCommandNames()
{
    // The names are in MailCommand order, so the name at index i is that of command i.
    return {QStringLiteral("New"),     QStringLiteral("Delete"),     QStringLiteral("Attachments"),
            QStringLiteral("Header"),  QStringLiteral("Koi8"),       QStringLiteral("Connect"),
            QStringLiteral("Disconnect"), QStringLiteral("Summary"), QStringLiteral("Deliver"),
            QStringLiteral("Send"),    QStringLiteral("Receive")};
}

MailEnabling enabling(const MailState &state)
{
    MailEnabling on{};
    // Every entry starts false, and each command is set once below, using its enumerator as the
    // index; Header and Koi8 ignore idle and stay on while busy.
    const auto set = [&on](MailCommand c, bool value) { on[size_t(c)] = value; };
    const bool idle = !state.busy;
    set(MailCommand::New, state.folder == MailFolder::Outcoming && idle);
    set(MailCommand::Delete, state.messages && idle);
    set(MailCommand::Attachments, state.messages && idle);
    set(MailCommand::Header, state.messages);
    set(MailCommand::Koi8, state.messages);
    set(MailCommand::Connect, !state.popConnected && idle);
    set(MailCommand::Disconnect, state.popConnected && idle);
    set(MailCommand::Summary, state.popConnected && idle);
    set(MailCommand::Deliver, idle);
    set(MailCommand::Send, idle);
    set(MailCommand::Receive, idle);
    return on;
}

bool isEditable(const MailState &state)
{
    return state.folder == MailFolder::Outcoming && !state.busy;
}

} // namespace qb
