/*
 * Builds the tool-bar icons of the folder-list windows. Each icon is made by drawnIcon at size
 * Side from a lambda that paints a base picture and then, for some icons, a mark over it.
 */
#include "shell/FolderListGlyphs.h"

#include "shell/DrawnIcon.h"
#include "shell/GlyphParts.h"

#include <QPainter>

namespace qb {

namespace {

using namespace glyph;

// The base picture is painted first and the mark second, so the plus, cross or arrow lands on top
// of it. A glyph value with no case here paints nothing.
void draw(QPainter &p, FolderListGlyph which)
{
    switch (which) {
    case FolderListGlyph::NewFolder:
        drawFolder(p);
        drawPlus(p);
        break;
    case FolderListGlyph::DeleteFolder:
        drawFolder(p);
        drawCross(p);
        break;
    case FolderListGlyph::Move:
        drawFolder(p);
        drawArrow(p, QPointF(4, 10), QPointF(14, 10));
        break;
    case FolderListGlyph::Print:
        drawPrinter(p);
        break;
    case FolderListGlyph::SortAscending:
        drawSort(p, true);
        break;
    case FolderListGlyph::SortDescending:
        drawSort(p, false);
        break;
    case FolderListGlyph::NewBookmark:
        drawBookmark(p);
        drawPlus(p);
        break;
    case FolderListGlyph::GotoBookmark:
        drawBookmark(p);
        drawArrow(p, QPointF(8, 12), QPointF(15, 12));
        break;
    }
}

} // namespace

QIcon folderListGlyph(FolderListGlyph which)
{
    return drawnIcon(Side, [which](QPainter &p) { draw(p, which); });
}

// The module's own record picture is painted first and the plus goes over it; deleteRecordGlyph
// does the same with a cross.
QIcon newRecordGlyph(void (*drawRecord)(QPainter &))
{
    return drawnIcon(Side, [drawRecord](QPainter &p) {
        drawRecord(p);
        drawPlus(p);
    });
}

QIcon deleteRecordGlyph(void (*drawRecord)(QPainter &))
{
    return drawnIcon(Side, [drawRecord](QPainter &p) {
        drawRecord(p);
        drawCross(p);
    });
}

} // namespace qb
