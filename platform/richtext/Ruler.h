#pragma once

#include <QWidget>

namespace qb {

// A word processor's horizontal ruler: a page band between two margin handles, tick marks every
// eighth of an inch, and three indent markers (first line on top, left and right below). All
// positions are pixels from the ruler's left edge. Markers and handles can be dragged; the change
// events fire when one is dropped at a new place, never for positions set by the program.
class Ruler : public QWidget {
    Q_OBJECT

public:
    enum class Indent { First, Left, Right };
    Q_ENUM(Indent)
    enum class Margin { Left, Right };
    Q_ENUM(Margin)

    explicit Ruler(QWidget *parent = nullptr);

    int indent(Indent which) const;
    void setIndent(Indent which, int pixels);
    int firstIndent() const { return indent(Indent::First); }
    int leftIndent() const { return indent(Indent::Left); }
    int rightIndent() const { return indent(Indent::Right); }

    // The right margin follows the right edge until it is set (or dragged).
    int margin(Margin which) const;
    void setMargin(Margin which, int pixels);

    // Where each part can be grabbed, for drawing and for tests that drag them.
    QPoint grabPoint(Indent which) const;
    QPoint grabPoint(Margin which) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void indentChanged(qb::Ruler::Indent which);
    void marginChanged(qb::Ruler::Margin which);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Part { None, FirstIndent, LeftIndent, RightIndent, LeftMargin, RightMargin };

    Part partAt(const QPoint &pos) const;
    int position(Part part) const;
    void setPosition(Part part, int pixels);
    int clamped(int pixels) const;
    void dragTo(int pointerX);

    int m_first = 0;
    int m_left = 0;
    int m_right = 250;
    int m_leftMargin = 0;
    int m_rightMargin = -1;     // -1: at the right edge
    Part m_dragged = Part::None;
    int m_dragStart = 0;        // where the dragged part was
    int m_dragStartRaw = 0;     // the same as stored (-1 for a right margin at the edge)
    int m_pressX = 0;
};

} // namespace qb
