#pragma once

#include <QCalendarWidget>

namespace qb {

// The month calendar a window picks its day with: weeks from Sunday, the system's short day
// names, no grid lines and no navigation bar of its own (the window's step bar moves months and
// years). Only the days of the shown month are drawn and can be picked.
class MonthCalendar : public QCalendarWidget {
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget *parent = nullptr);

    // Shows the month of `day` and selects it.
    void showDay(const QDate &day);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
};

} // namespace qb
