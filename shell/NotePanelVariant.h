#pragma once

#include <QString>

namespace qb {

// What differs between the rich-text note panels of the module windows: the names of their
// controls and a few behaviours. Each module describes its own panel.
struct NotePanelVariant {
    QString buttonPrefix;       // tool buttons: prefix + "LoadButton", … "BulletsButton"
    QString popupPrefix;        // pop-up items: prefix + "CutItem", … "FontItem"
    QString editorName;
    QString toolBarName;
    QString rulerName;
    QString popupMenuName;
    QString fontItemName;       // the pop-up's font item
    bool popupAttached = true;  // otherwise the editor shows no pop-up menu at all
    // Hints of the alignment buttons, left to right. The middle button aligns to the centre
    // and the right one to the right, whatever their hints say.
    QString leftAlignHint;
    QString middleAlignHint;
    QString rightAlignHint;
    QString saveFailureMessage;
    // The selection stays visible without the focus and Tab types a tab; otherwise the
    // selection hides and Tab moves the focus on.
    bool keepsSelection = true;
    QString copyItemHint;

    // The usual panel: every name starts with `prefix` ("<prefix>DBMemo", "<prefix>PopupMenu",
    // "<prefix>FontItem", ...); the tool bar and ruler names are the module's.
    static NotePanelVariant standard(const QString &prefix);
};

} // namespace qb
