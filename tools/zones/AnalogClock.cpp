/*
 * Paints a fixed-size clock face with a grey rim, sixty ticks (every fifth heavier) and the
 * numerals 3, 6, 9 and 12, then the hands when a time is set. setTime and clearTime only store the
 * time and ask for a repaint. paintEvent redraws everything from m_time on each paint. Every
 * position is given as a fraction of a full turn clockwise from twelve and turned into a point by
 * along.
 */
#include "tools/zones/AnalogClock.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace qb {

namespace {

// The middle of the 127-pixel square: 127 / 2 = 63.5.
constexpr QPointF Centre(63.5, 63.5);
constexpr qreal FaceRadius = 62;
constexpr qreal HourHand = 35;
constexpr qreal MinuteHand = 52;
constexpr qreal SecondHand = 57;
constexpr qreal SecondTail = 8;

// The point `length` from the centre at `turns` of a full turn clockwise from twelve.
QPointF along(qreal turns, qreal length)
{
    const qreal a = turns * 2 * M_PI;
    // Screen y grows downward, so the negated cosine puts 0 turns at the top; 0.25 turns gives
    // (63.5 + length, 63.5), at three o'clock.
    return Centre + QPointF(length * qSin(a), -length * qCos(a));
}

// Fills a thin triangle whose base, `width` wide, lies 6 pixels behind the centre and whose tip
// lies `length` out along the direction.
void drawHand(QPainter &p, qreal turns, qreal length, qreal width)
{
    const qreal a = turns * 2 * M_PI;
    const QPointF dir(qSin(a), -qCos(a));
    // The direction rotated a quarter turn and scaled to half the width, so the base spans `width`
    // across the hand.
    const QPointF side(-dir.y() * width / 2, dir.x() * width / 2);
    QPainterPath hand;
    hand.moveTo(Centre - dir * 6 + side);
    hand.lineTo(Centre + dir * length);
    hand.lineTo(Centre - dir * 6 - side);
    hand.closeSubpath();
    p.drawPath(hand);
}

} // namespace

AnalogClock::AnalogClock(QWidget *parent) : QWidget(parent)
{
    setFixedSize(Side, Side);
}

void AnalogClock::setTime(const QTime &time)
{
    // The form refreshes every second, so an unchanged time skips the repaint.
    if (time == m_time)
        return;
    m_time = time;
    update();
}

void AnalogClock::clearTime()
{
    // An invalid time makes paintEvent stop after the face.
    m_time = QTime();
    update();
}

void AnalogClock::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    p.setBrush(QColor(0xfb, 0xfb, 0xf6));
    // Radius 61 with a 2-pixel pen reaches 63.5 + 62 = 125.5, which stays inside the 127-pixel
    // widget.
    p.drawEllipse(Centre, FaceRadius - 1, FaceRadius - 1);

    for (int i = 0; i < 60; ++i) {
        const bool hour = i % 5 == 0;
        p.setPen(QPen(hour ? Qt::black : QColor(0x70, 0x70, 0x70), hour ? 2.5 : 1));
        // Hour ticks run from radius 52 to 59 (7 px) and the others from 56 to 59 (3 px).
        p.drawLine(along(i / 60.0, FaceRadius - (hour ? 10 : 6)), along(i / 60.0, FaceRadius - 3));
    }
    QFont numbers = font();
    numbers.setPixelSize(11);
    p.setFont(numbers);
    p.setPen(Qt::black);
    for (int h = 3; h <= 12; h += 3) {
        const QPointF at = along(h / 12.0, FaceRadius - 19);
        // A 20 by 16 box centred on the point at radius 43 holds each numeral.
        p.drawText(QRectF(at.x() - 10, at.y() - 8, 20, 16), Qt::AlignCenter, QString::number(h));
    }

    if (!m_time.isValid())
        return;

    const qreal seconds = m_time.second();
    const qreal minutes = m_time.minute() + seconds / 60;
    // For 15:30:45 this gives minutes = 30.75 and hours = 3 + 0.5125, so the hour hand sits 3.5125
    // / 12 ≈ 0.293 turns round.
    const qreal hours = (m_time.hour() % 12) + minutes / 60;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    drawHand(p, hours / 12, HourHand, 5);
    drawHand(p, minutes / 60, MinuteHand, 3.5);
    p.setPen(QPen(QColor(0xc0, 0x10, 0x10), 1));
    // The tail starts half a turn from the hand, 8 px behind the centre.
    p.drawLine(along(seconds / 60 + 0.5, SecondTail), along(seconds / 60, SecondHand));
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    // The hub is drawn last to cover where the hands meet.
    p.drawEllipse(Centre, 3, 3);
}

} // namespace qb
