/*
 * Draws the folder-tree pictures into transparent pixmaps with QPainter paths and wraps them as
 * icons. folderPicture picks a drawing routine by index, and makeIcon renders that routine at
 * scales 1 and 2 through paint. paint scales the painter, so every routine draws in the same 16×16
 * units whatever the pixmap size. The open and root pictures reuse the closed-folder routine at
 * other offsets and sizes and draw over or around it.
 */
#include "shell/FolderPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qb {

namespace {

const QColor Outline(0xa8, 0x7a, 0x1e);
const QColor BackLight(0xf3, 0xcf, 0x74);
const QColor BackDark(0xe0, 0xaa, 0x3a);
const QColor FrontLight(0xfc, 0xe3, 0x9c);
const QColor FrontDark(0xf0, 0xc2, 0x55);

// A closed folder in a 16-unit square, its body starting `dx`, `dy` from the top left.
void drawClosedFolder(QPainter &p, qreal dx, qreal dy, qreal width, qreal height)
{
    // Tab corners sit on half units, so at scale 1 the 1-unit pen covers whole pixel rows and
    // columns instead of smearing over two.
    QPainterPath tab;
    tab.moveTo(dx + 0.5, dy + 2.5);
    tab.lineTo(dx + 0.5, dy + 1.5);
    tab.quadTo(dx + 0.5, dy + 0.5, dx + 1.5, dy + 0.5);
    tab.lineTo(dx + 5.0, dy + 0.5);
    tab.lineTo(dx + 6.5, dy + 2.0);
    tab.lineTo(dx + 6.5, dy + 2.5);
    tab.closeSubpath();
    p.setPen(QPen(Outline, 1.0));
    p.setBrush(BackDark);
    p.drawPath(tab);

    // The body starts at dy + 2.0, above the tab's bottom edge at dy + 2.5, so drawing it second
    // covers that edge. width − 1 keeps a half-unit inset on each side: width 15 at dx 0 spans 0.5
    // to 14.5.
    const QRectF body(dx + 0.5, dy + 2.0, width - 1.0, height - 2.5);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, FrontLight);
    fill.setColorAt(1.0, FrontDark);
    p.setBrush(fill);
    p.drawRoundedRect(body, 1.2, 1.2);
    // A semi-transparent white line one unit inside the top edge gives the body its highlight; it
    // is drawn last so the fill does not cover it.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    p.drawLine(QPointF(body.left() + 1.0, body.top() + 1.0), QPointF(body.right() - 1.0, body.top() + 1.0));
}

void drawOpenFolder(QPainter &p)
{
    // The paper and then the flap are drawn over the shortened closed folder. The flap (8.5 to
    // 14.5) comes last so it hides the lower part of the paper (5.5 to 11.5).
    drawClosedFolder(p, 0.0, 2.0, 15.0, 12.0);
    // A sheet of paper sticking out, then the front flap falling forward.
    p.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1.0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 5.5, 10.0, 6.0));
    QPainterPath flap;
    flap.moveTo(0.5, 14.5);
    flap.lineTo(3.0, 8.5);
    flap.lineTo(15.5, 8.5);
    flap.lineTo(13.0, 14.5);
    flap.closeSubpath();
    QLinearGradient fill(QPointF(0, 8.5), QPointF(0, 14.5));
    fill.setColorAt(0.0, FrontLight);
    fill.setColorAt(1.0, BackLight);
    p.setPen(QPen(Outline, 1.0));
    p.setBrush(fill);
    p.drawPath(flap);
}

void drawRootFolder(QPainter &p)
{
    // Two folders, one behind the other: every folder at once.
    p.setOpacity(0.85);
    // The back folder is drawn first and faded, so the front one overlaps it. Opacity goes back to
    // 1.0 before the front folder; otherwise it would be faded too.
    drawClosedFolder(p, 3.0, 1.0, 13.0, 10.0);
    p.setOpacity(1.0);
    drawClosedFolder(p, 0.0, 4.0, 13.0, 11.0);
}

QPixmap paint(int scale, void (*draw)(QPainter &))
{
    // At scale 2 the pixmap is 32×32 and the painter is scaled by 2, so the routines' 0–16
    // coordinates still fill it.
    QPixmap pm(16 * scale, 16 * scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    return pm;
}

QIcon makeIcon(void (*draw)(QPainter &))
{
    QIcon icon;
    // The same colours on the selection bar, as in a file manager's tree.
    for (int scale : {1, 2}) {
        const QPixmap pm = paint(scale, draw);
        // The selected mode gets the very same pixmap, so the view does not substitute its own
        // tinted version on the selection bar.
        icon.addPixmap(pm, QIcon::Normal);
        icon.addPixmap(pm, QIcon::Selected);
    }
    return icon;
}

} // namespace

QIcon folderPicture(int index)
{
    // The cases follow the FolderPicture values. Any other index, including FolderPictureCount,
    // gives a null icon. The closed picture uses body height 13, while the open one shortens it to
    // 12 to make room for the flap.
    switch (index) {
    case FolderPictureClosed:
        return makeIcon([](QPainter &p) { drawClosedFolder(p, 0.0, 2.0, 15.0, 13.0); });
    case FolderPictureRoot:
        return makeIcon(&drawRootFolder);
    case FolderPictureOpen:
        return makeIcon(&drawOpenFolder);
    default:
        return QIcon();
    }
}

} // namespace qb
