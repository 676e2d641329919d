#pragma once

#include <QIcon>

class QPainter;

namespace qb {

// The pictures of the Contacts window's own buttons, drawn at 16 x 16.
enum class ContactsGlyph {
    Dial,
    SendMail,
    OpenUrl,
    CreateEvent,
    EditBall,     // the "Edit" marker of the overview rows
};

QIcon contactsGlyph(ContactsGlyph glyph);
// A person: the record picture of the New and Delete contact buttons.
void drawContact(QPainter &p);
// The module's picture on the main tool bar, the Window menu and the window's caption.
QIcon contactsModuleIcon();

} // namespace qb
