/*
 * Draws the ruler and turns mouse drags into new marker and margin positions. The five positions
 * live in plain ints, and setPosition is the one place that stores them, repainting only when a
 * value changes. A press picks a part with partAt and records where it and the pointer were. Moves
 * shift the part by the distance dragged through dragTo. A release emits a change signal only if
 * the part ended somewhere new. A stored right margin below zero means the margin follows the
 * widget's right edge, so margin() reports width() for it.
 */
#include "platform/richtext/Ruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace qb {

namespace {

// Geometry of the ruler, top to bottom: the first-line marker hangs into the band from above,
// the left and right markers stand on its lower edge.
constexpr int RulerHeight = 28;
// The band covers rows 6 to 20 inclusive; its middle row, 13, divides the top zone (first-line
// marker) from the bottom zone (left and right markers).
constexpr int BandTop = 6;
constexpr int BandBottom = 20;
constexpr int MarkerHalfWidth = 4;
constexpr int MarkerHeight = 6;
// How far left or right of a marker, in pixels, the pointer may be and still grab it.
constexpr int GrabSlack = 5;
constexpr int PixelsPerInch = 96;
// 96 / 8 puts a tick every 12 pixels.
constexpr int TicksPerInch = 8;
// The ruler's zero: an indent of nothing is drawn two pixels in, where the note panels put it.
constexpr int Origin = 2;

// A triangle pointing down with its tip at tipY and its base MarkerHeight above, 2 *
// MarkerHalfWidth wide.
QPolygonF downTriangle(qreal x, qreal tipY)
{
    return QPolygonF({QPointF(x - MarkerHalfWidth, tipY - MarkerHeight), QPointF(x + MarkerHalfWidth, tipY - MarkerHeight),
                      QPointF(x, tipY)});
}

// The mirror of downTriangle: tip at tipY, base MarkerHeight below it.
QPolygonF upTriangle(qreal x, qreal tipY)
{
    return QPolygonF({QPointF(x, tipY), QPointF(x + MarkerHalfWidth, tipY + MarkerHeight),
                      QPointF(x - MarkerHalfWidth, tipY + MarkerHeight)});
}

} // namespace

Ruler::Ruler(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // paintEvent fills the whole rectangle first, so Qt need not clear the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events then arrive with no button held, which the hover cursor in mouseMoveEvent needs.
    setMouseTracking(true);
}

QSize Ruler::sizeHint() const { return {300, RulerHeight}; }
QSize Ruler::minimumSizeHint() const { return {40, RulerHeight}; }

int Ruler::indent(Indent which) const
{
    switch (which) {
    case Indent::First: return m_first;
    case Indent::Left: return m_left;
    case Indent::Right: return m_right;
    }
    // Reached only for a value outside the enum.
    return 0;
}

void Ruler::setIndent(Indent which, int pixels)
{
    setPosition(which == Indent::First ? Part::FirstIndent : which == Indent::Left ? Part::LeftIndent : Part::RightIndent,
                pixels);
}

int Ruler::margin(Margin which) const
{
    if (which == Margin::Left)
        return m_leftMargin;
    // Any negative value stands for the right edge, so the margin tracks resizes until a real
    // position is stored.
    return m_rightMargin < 0 ? width() : m_rightMargin;
}

void Ruler::setMargin(Margin which, int pixels)
{
    setPosition(which == Margin::Left ? Part::LeftMargin : Part::RightMargin, pixels);
}

int Ruler::position(Part part) const
{
    switch (part) {
    case Part::FirstIndent: return m_first;
    case Part::LeftIndent: return m_left;
    case Part::RightIndent: return m_right;
    case Part::LeftMargin: return margin(Margin::Left);
    case Part::RightMargin: return margin(Margin::Right);
    case Part::None: break;
    }
    return 0;
}

void Ruler::setPosition(Part part, int pixels)
{
    int *slot = nullptr;
    switch (part) {
    case Part::FirstIndent: slot = &m_first; break;
    case Part::LeftIndent: slot = &m_left; break;
    case Part::RightIndent: slot = &m_right; break;
    case Part::LeftMargin: slot = &m_leftMargin; break;
    case Part::RightMargin: slot = &m_rightMargin; break;
    case Part::None: return;
    }
    // Skipping unchanged values avoids needless repaints during a drag.
    if (*slot == pixels)
        return;
    *slot = pixels;
    update();
}

QPoint Ruler::grabPoint(Indent which) const
{
    const int x = indent(which);
    // The first-line marker is grabbed just above the band (y 4); the left and right markers just
    // below it (y 23).
    return which == Indent::First ? QPoint(x, BandTop - 2) : QPoint(x, BandBottom + 3);
}

QPoint Ruler::grabPoint(Margin which) const
{
    return {margin(which), (BandTop + BandBottom) / 2};
}

Ruler::Part Ruler::partAt(const QPoint &pos) const
{
    const auto near = [&pos](int x) { return std::abs(pos.x() - x) <= GrabSlack; };
    const int middle = (BandTop + BandBottom) / 2;
    // Above row 11 only the first-line marker counts, below row 15 only the left and right
    // markers, and margins only inside the band within 2 pixels. Indents are tested first, so a
    // marker over a margin handle takes the grab.
    if (pos.y() < middle - 2 && near(m_first))
        return Part::FirstIndent;
    if (pos.y() > middle + 2) {
        // Of two markers on one spot, the one nearer the pointer wins.
        const bool left = near(m_left);
        const bool right = near(m_right);
        if (left && right)
            return std::abs(pos.x() - m_left) <= std::abs(pos.x() - m_right) ? Part::LeftIndent : Part::RightIndent;
        if (left)
            return Part::LeftIndent;
        if (right)
            return Part::RightIndent;
    }
    if (pos.y() >= BandTop && pos.y() <= BandBottom) {
        // Left is tested first, so when both margins sit on one spot the left margin is grabbed.
        if (std::abs(pos.x() - margin(Margin::Left)) <= 2)
            return Part::LeftMargin;
        if (std::abs(pos.x() - margin(Margin::Right)) <= 2)
            return Part::RightMargin;
    }
    return Part::None;
}

int Ruler::clamped(int pixels) const
{
    // std::max keeps the upper bound from falling below 0 on a zero-width widget, which std::clamp
    // would not allow.
    return std::clamp(pixels, 0, std::max(0, width() - 1));
}

void Ruler::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press on empty space gives Part::None; setPosition ignores it and mouseReleaseEvent
    // returns early, so nothing moves.
    m_dragged = partAt(event->position().toPoint());
    m_dragStart = position(m_dragged);
    // Keeps -1 for a right margin at the edge, so dropping it back where it was leaves it
    // following the edge.
    m_dragStartRaw = m_dragged == Part::RightMargin ? m_rightMargin : m_dragStart;
    m_pressX = qRound(event->position().x());
}

void Ruler::dragTo(int pointerX)
{
    // The part moves by the distance dragged, so grabbing it beside its centre does not make it
    // jump; back at the press point it is exactly where it was (the right margin keeps
    // following the edge).
    if (pointerX == m_pressX)
        setPosition(m_dragged, m_dragStartRaw);
    else
        setPosition(m_dragged, clamped(m_dragStart + pointerX - m_pressX));
}

void Ruler::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragged == Part::None) {
        const Part hover = partAt(event->position().toPoint());
        // Only the margin handles get the resize cursor when hovered.
        setCursor(hover == Part::LeftMargin || hover == Part::RightMargin ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    dragTo(qRound(event->position().x()));
}

void Ruler::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_dragged == Part::None)
        return;
    dragTo(qRound(event->position().x()));
    // The drag state is cleared before any signal is emitted, so a slot that reads or sets
    // positions never sees a drag in progress.
    const Part dropped = std::exchange(m_dragged, Part::None);
    // A part dropped where it started, even after clamping brought it back, gets its stored value
    // restored and emits nothing.
    if (position(dropped) == m_dragStart) {
        setPosition(dropped, m_dragStartRaw);
        return;
    }
    switch (dropped) {
    case Part::FirstIndent: emit indentChanged(Indent::First); break;
    case Part::LeftIndent: emit indentChanged(Indent::Left); break;
    case Part::RightIndent: emit indentChanged(Indent::Right); break;
    case Part::LeftMargin: emit marginChanged(Margin::Left); break;
    case Part::RightMargin: emit marginChanged(Margin::Right); break;
    case Part::None: break;
    }
}

void Ruler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.window());

    // The band: grey outside the margins, paper white between them.
    const QRect band(0, BandTop, width(), BandBottom - BandTop + 1);
    p.fillRect(band, pal.mid());
    const int leftMargin = margin(Margin::Left);
    const int rightMargin = margin(Margin::Right);
    // Rectangle given by two corner points, so both margin columns are painted white.
    p.fillRect(QRect(QPoint(leftMargin, BandTop), QPoint(rightMargin, BandBottom)), QColor(Qt::white));
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(band.topLeft(), band.topRight());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(band.bottomLeft(), band.bottomRight());

    // Ticks every eighth of an inch, longer at the half inch, numbers at whole inches.
    QFont small = font();
    small.setPixelSize(8);
    p.setFont(small);
    p.setPen(QColor(Qt::black));
    const int middle = (BandTop + BandBottom) / 2;
    for (int i = 1;; ++i) {
        // x = 2 + 12i; i = 8 gives 98 and the number 1, i = 4 gives 50 and a long half-inch tick.
        const int x = Origin + i * PixelsPerInch / TicksPerInch;
        if (x >= width())
            break;
        if (i % TicksPerInch == 0) {
            const QString number = QString::number(i / TicksPerInch);
            // A 16-pixel box centred on the tick holds the inch number in place of a tick line.
            const QRect box(x - 8, BandTop, 16, BandBottom - BandTop + 1);
            p.drawText(box, Qt::AlignCenter, number);
        } else if (i % (TicksPerInch / 2) == 0) {
            p.drawLine(x, middle - 3, x, middle + 3);
        } else {
            p.drawLine(x, middle - 1, x, middle + 1);
        }
    }

    // The markers.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(pal.button());
    // The half-pixel offset puts the antialiased edges on pixel boundaries; the tip is at row 11,
    // the base at row 5 above the band.
    p.drawPolygon(downTriangle(m_first + 0.5, BandTop + MarkerHeight - 1));
    p.drawPolygon(upTriangle(m_left + 0.5, BandBottom - MarkerHeight + 1));
    // The small box under the left marker's triangle, from row 21.5 to 25.5, tells it apart from
    // the right marker.
    p.drawRect(QRectF(m_left + 0.5 - MarkerHalfWidth, BandBottom + 1.5, 2 * MarkerHalfWidth, 4));
    p.drawPolygon(upTriangle(m_right + 0.5, BandBottom - MarkerHeight + 1));
}

} // namespace qb
