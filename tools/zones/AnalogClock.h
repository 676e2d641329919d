#pragma once

#include <QTime>
#include <QWidget>

namespace qb {

// A clock face 127 pixels square with hour, minute and second hands; without a time it shows
// the face alone.
class AnalogClock : public QWidget
{
    Q_OBJECT
public:
    explicit AnalogClock(QWidget *parent = nullptr);

    void setTime(const QTime &time);
    void clearTime();
    QTime time() const { return m_time; }

    QSize sizeHint() const override { return {Side, Side}; }

    static constexpr int Side = 127;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTime m_time;
};

} // namespace qb
