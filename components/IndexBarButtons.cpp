/*
 * Implements the index bar's two flat buttons, which paint themselves and take no keyboard focus.
 * Both share paintFlatBackground, a highlight-coloured wash shown under the pointer or while
 * pressed. Letter buttons lay a marked tint under that wash and limit their hit area to the
 * holder's contents rectangle. Arrow buttons centre a pixmap and add letGo on each left release.
 */
#include "components/IndexBarButtons.h"

#include "components/IndexBarPictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace qb {

namespace {

constexpr int ButtonSide = 20;
constexpr int LetterPointSize = 8;
constexpr qreal CornerRadius = 3.0;

// Background of a flat button: nothing at rest, a light wash under the pointer, a firmer one
// while pressed.
void paintFlatBackground(QPainter &p, const QAbstractButton &button, const QRectF &area)
{
    const bool hot = button.isEnabled() && button.underMouse();
    if (!hot && !button.isDown())
        return;
    QColor wash = button.palette().color(QPalette::Highlight);
    // Alpha 70 while down and 35 while only hovered, so pressing visibly deepens the wash.
    wash.setAlpha(button.isDown() ? 70 : 35);
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawRoundedRect(area, CornerRadius, CornerRadius);
}

QFont eightPointFont(const QFont &base)
{
    QFont font = base;
    font.setPointSize(LetterPointSize);
    return font;
}

} // namespace

TIndexLetterButton::TIndexLetterButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // WA_Hover makes entering and leaving repaint the button, so the wash follows the pointer.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setFont(eightPointFont(font()));
    resize(ButtonSide, ButtonSide);
}

void TIndexLetterButton::setLetterColor(const QColor &color)
{
    if (m_letterColor == color)
        return;
    m_letterColor = color;
    update();
}

void TIndexLetterButton::setMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

QSize TIndexLetterButton::sizeHint() const
{
    return {ButtonSide, ButtonSide};
}

void TIndexLetterButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixels put the rounded edge on pixel centres; on the 20 x 20 button this leaves a
    // 15 x 17 area.
    const QRectF area = QRectF(rect()).adjusted(2.5, 1.5, -2.5, -1.5);

    if (m_marked) {
        QColor tint = m_letterColor;
        tint.setAlpha(40);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(area, CornerRadius, CornerRadius);
    }
    // The wash goes over the mark tint, so a hovered marked button shows both.
    paintFlatBackground(p, *this, area);

    QFont letterFont = font();
    letterFont.setBold(m_marked);
    p.setFont(letterFont);
    p.setPen(isEnabled() ? m_letterColor : palette().color(QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect(), Qt::AlignCenter, text());
}

bool TIndexLetterButton::hitButton(const QPoint &pos) const
{
    if (!QAbstractButton::hitButton(pos))
        return false;
    const QWidget *holder = parentWidget();
    if (!holder)
        return true;
    // mapToParent gives the point in the holder's coordinates, where contentsRect leaves out the
    // frame margins.
    return holder->contentsRect().contains(mapToParent(pos));
}

TIndexArrowButton::TIndexArrowButton(bool up, QWidget *parent)
    : QAbstractButton(parent)
    , m_up(up)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setFont(eightPointFont(font()));
}

QSize TIndexArrowButton::sizeHint() const
{
    return {ButtonSide, 16};
}

void TIndexArrowButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    // letGo is emitted after the base handler, so released() and clicked() of the same release
    // come first.
    QAbstractButton::mouseReleaseEvent(event);
    if (left)
        emit letGo();
}

void TIndexArrowButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintFlatBackground(p, *this, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));

    const qreal ratio = devicePixelRatioF();
    const QPixmap picture = m_up ? indexBarUpPicture(ratio) : indexBarDownPicture(ratio);
    // With the 20-pixel picture in a 16-pixel-high button, the top offset is (16 - 20) / 2 = -2,
    // so two rows spill past each edge and are clipped; the triangle spans under six rows around
    // the middle.
    const QPoint topLeft((width() - IndexArrowPictureSize) / 2, (height() - IndexArrowPictureSize) / 2);
    if (!isEnabled())
        p.setOpacity(0.4);
    // Pressed pictures sink by a pixel, as flat buttons traditionally do.
    p.drawPixmap(topLeft + (isDown() ? QPoint(0, 1) : QPoint()), picture);
}

} // namespace qb
