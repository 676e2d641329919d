#include "shell/NotePanelVariant.h"

namespace qb {

namespace {

NotePanelVariant standard(const QString &prefix)
{
    NotePanelVariant v;
    v.buttonPrefix = prefix;
    v.popupPrefix = prefix;
    v.editorName = prefix + QStringLiteral("DBMemo");
    v.popupMenuName = prefix + QStringLiteral("PopupMenu");
    v.fontItemName = prefix + QStringLiteral("FontItem");
    v.leftAlignHint = QStringLiteral("Left align");
    v.middleAlignHint = QStringLiteral("Right align");
    v.rightAlignHint = QStringLiteral("Center");
    v.saveFailureMessage = QStringLiteral("Unable to save document");
    v.copyItemHint = QStringLiteral("Copy selected item to clipboard");
    return v;
}

} // namespace

NotePanelVariant NotePanelVariant::contacts()
{
    NotePanelVariant v = standard(QStringLiteral("ContactsNotes"));
    v.toolBarName = QStringLiteral("ContactsNotesToolBar");
    v.rulerName = QStringLiteral("ContactsRuler");
    return v;
}

NotePanelVariant NotePanelVariant::notes()
{
    NotePanelVariant v = standard(QStringLiteral("NotesNote"));
    v.toolBarName = QStringLiteral("NotesMemoToolBar");
    v.rulerName = QStringLiteral("NotesRuler");
    v.fontItemName = QStringLiteral("NotesFontPasteItem");
    v.saveFailureMessage = QStringLiteral("Unable to open document");
    return v;
}

NotePanelVariant NotePanelVariant::calendar()
{
    NotePanelVariant v = standard(QStringLiteral("CalendarNotes"));
    v.toolBarName = QStringLiteral("CalendarMemoToolBar");
    v.rulerName = QStringLiteral("CalendarRuler");
    v.leftAlignHint = QStringLiteral("Align left");
    v.middleAlignHint = QStringLiteral("Align right");
    v.copyItemHint = QStringLiteral("Copy selected item to clipoard");
    return v;
}

NotePanelVariant NotePanelVariant::calls()
{
    NotePanelVariant v = standard(QStringLiteral("DialerNotes"));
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
