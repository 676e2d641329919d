/*
 * Starts from the standard note panel named "NotesNote", renames its tool bar, ruler and font
 * item, and sets its save-failure text.
 */
#include "notes/NotesNotePanel.h"

namespace qb {

NotePanelVariant notesNotePanel()
{
    NotePanelVariant v = NotePanelVariant::standard(QStringLiteral("NotesNote"));
    v.toolBarName = QStringLiteral("NotesMemoToolBar");
    v.rulerName = QStringLiteral("NotesRuler");
    v.fontItemName = QStringLiteral("NotesFontPasteItem");
    v.saveFailureMessage = QStringLiteral("Unable to open document");
    return v;
}

} // namespace qb
