/*
 * Starts from the standard note panel variant and gives its widgets the calls window's names. The
 * pop-up menu is detached, the selection is not kept, and the failure message is set.
 */
#include "calls/CallsNotePanel.h"

namespace qb {

NotePanelVariant callsNotePanel()
{
    NotePanelVariant v = NotePanelVariant::standard(QStringLiteral("DialerNotes"));
    v.popupPrefix = QStringLiteral("CallsNotes");
    v.editorName = QStringLiteral("CallsDialerNoteMemo");
    v.toolBarName = QStringLiteral("CallsToolBar");
    v.rulerName = QStringLiteral("CallsRuler");
    v.popupMenuName = QStringLiteral("CallsNotesPopupMenu");
    v.fontItemName = QStringLiteral("CallsNotesFontItem");
    v.popupAttached = false;
    v.saveFailureMessage = QStringLiteral("Unable to open document");
    v.keepsSelection = false;
    return v;
}

} // namespace qb
