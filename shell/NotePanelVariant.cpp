/*
 * Builds the usual note panel description by deriving the editor, pop-up menu and font item names
 * from one prefix; for example, the prefix Note gives NoteDBMemo. The tool bar and ruler names
 * stay empty, and the flags keep their defaults.
 */
#include "shell/NotePanelVariant.h"

namespace qb {

NotePanelVariant NotePanelVariant::standard(const QString &prefix)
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

} // namespace qb
