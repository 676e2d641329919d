#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPixmap>

namespace qb {

// One flat letter button of the index bar: the letter in its own colour, a soft background when
// the pointer is over it or it is pressed, and a tinted background while it carries the chosen
// letter's highlight.
class TIndexLetterButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TIndexLetterButton(QWidget *parent = nullptr);

    // The button's fixed place in the column, 0 at the top.
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    QColor letterColor() const { return m_letterColor; }
    void setLetterColor(const QColor &color);

    bool isMarked() const { return m_marked; }
    void setMarked(bool marked);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // Only the part inside the holding panel's frame answers the mouse, so the pixel row of a
    // clipped letter that lies under the frame cannot choose a letter the user cannot see.
    bool hitButton(const QPoint &pos) const override;

private:
    int m_tag = 0;
    QColor m_letterColor = Qt::black;
    bool m_marked = false;
};

// A flat arrow button of the index bar showing a 20 x 20 picture centred in it.
class TIndexArrowButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit TIndexArrowButton(bool up, QWidget *parent = nullptr);

    bool pointsUp() const { return m_up; }
    QSize sizeHint() const override;

signals:
    // Every release of the left button that this button had grabbed, wherever it happens;
    // released() is not emitted when the pointer is let go outside the button.
    void letGo();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_up;
};

} // namespace qb
