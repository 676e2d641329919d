#pragma once

#include <QWidget>

namespace qb {

// The inner panel of the index bar: holds the letter buttons and clips the ones below its
// bottom edge. Framed by a lowered outer and a raised inner bevel, with a light face so the
// column of letters reads as one strip.
class TIndexInnerPanel : public QWidget {
    Q_OBJECT

public:
    explicit TIndexInnerPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qb
