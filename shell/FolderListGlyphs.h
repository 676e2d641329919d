#pragma once

#include <QIcon>

class QPainter;

namespace qb {

// The pictures of the buttons every window with a folder tree and a record list has, drawn at
// 16 x 16. New and Delete record lay a plus or a cross over the window's own record picture.
enum class FolderListGlyph {
    NewFolder,
    DeleteFolder,
    Move,
    Print,
    SortAscending,
    SortDescending,
    NewBookmark,
    GotoBookmark,
};

QIcon folderListGlyph(FolderListGlyph glyph);
QIcon newRecordGlyph(void (*drawRecord)(QPainter &));
QIcon deleteRecordGlyph(void (*drawRecord)(QPainter &));

} // namespace qb
