/*
 * Takes the standard note-panel setup named ContactsNotes and renames only its tool bar and ruler
 * for the Contacts window.
 */
#include "contacts/ContactsNotePanel.h"

namespace qb {

NotePanelVariant contactsNotePanel()
{
    NotePanelVariant v = NotePanelVariant::standard(QStringLiteral("ContactsNotes"));
    v.toolBarName = QStringLiteral("ContactsNotesToolBar");
    v.rulerName = QStringLiteral("ContactsRuler");
    return v;
}

} // namespace qb
