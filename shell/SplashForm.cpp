/*
 * Draws the start-up picture once into a pixmap: a white ground, a gradient-filled quill blade
 * with a shaft line across it, a bold title and two lines of smaller text. The picture is shown in
 * a frameless, always-on-top splash window that is sized to the picture and centred on the primary
 * screen's available area. showNow paints at once and processes pending events, so the picture
 * appears before the caller goes on with its start-up work.
 */
#include "shell/SplashForm.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace qb {

QPixmap splashPicture()
{
    QPixmap pixmap(TSplashForm::PictureSize);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // A quill: a feather blade and its shaft, slanting up to the right.
    QLinearGradient feather(20, 110, 80, 20);
    feather.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    feather.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    QPainterPath blade;
    blade.moveTo(28, 112);
    blade.cubicTo(30, 70, 60, 35, 92, 18);
    blade.cubicTo(84, 52, 62, 88, 28, 112);
    p.fillPath(blade, feather);
    p.setPen(QPen(QColor(0x10, 0x2a, 0x43), 2));
    // The shaft runs from (22, 122) to (88, 24), a little beyond both ends of the blade.
    p.drawLine(QPointF(22, 122), QPointF(88, 24));

    QFont title = QApplication::font();
    title.setPointSize(22);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x1f, 0x4e, 0x79));
    // The text starts at x = 100, to the right of the quill.
    p.drawText(QRect(100, 30, 180, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillbook"));

    QFont small = QApplication::font();
    small.setPointSize(9);
    p.setFont(small);
    p.setPen(QColor(0x59, 0x59, 0x59));
    p.drawText(QRect(102, 70, 180, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Personal information manager"));
    p.drawText(QRect(102, 90, 180, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 1.05"));
    return pixmap;
}

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(splashPicture())
{
    setObjectName(QStringLiteral("SplashForm"));
    // Closing only hides the window; its owner decides when it is destroyed.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(PictureSize);
    // For the 290 x 137 picture, rect().center() is (144, 68), so the window's top left lands 144
    // px left of and 68 px above the screen centre.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashForm::showNow()
{
    show();
    raise();
    // repaint paints synchronously instead of scheduling a paint event.
    repaint();
    // Lets the window system map and draw the window before control returns to the caller.
    QApplication::processEvents();
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

} // namespace qb
