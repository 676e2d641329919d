#pragma once

#include <QIcon>

namespace qb {

// The pictures of the mail window's tool buttons and status images, drawn at 16 x 16.
enum class MailGlyph {
    NewMessage,
    DeleteMessage,
    Attachments,
    Header,
    Connect,
    Disconnect,
    Summary,
    Deliver,
    Send,
    Receive,
    Connected,
    Disconnected,
    Active,
    Inactive
};

QIcon mailGlyph(MailGlyph glyph);

} // namespace qb
