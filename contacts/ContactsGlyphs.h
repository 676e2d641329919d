#pragma once

#include <QIcon>

namespace qb {

// The pictures of the Contacts window's buttons, drawn at 16 x 16.
enum class ContactsGlyph {
    NewFolder,
    DeleteFolder,
    NewContact,
    DeleteContact,
    Move,
    Print,
    SortAscending,
    SortDescending,
    NewBookmark,
    GotoBookmark,
    Dial,
    SendMail,
    OpenUrl,
    CreateEvent,
    EditBall,     // the "Edit" marker of the overview rows
};

QIcon contactsGlyph(ContactsGlyph glyph);

} // namespace qb
