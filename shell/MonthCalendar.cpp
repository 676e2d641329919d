#include "shell/MonthCalendar.h"

#include <QPainter>

namespace qb {

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setFirstDayOfWeek(Qt::Sunday);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(false);
    setNavigationBarVisible(false);
    setFixedHeight(108);
    // Days are picked by a click; keys move nothing the window does not see.
    setSelectionMode(QCalendarWidget::SingleSelection);
}

void MonthCalendar::showDay(const QDate &day)
{
    // The other months' days are out of range: they show empty and cannot be picked.
    const QDate first(day.year(), day.month(), 1);
    setDateRange(first, first.addDays(first.daysInMonth() - 1));
    setCurrentPage(day.year(), day.month());
    setSelectedDate(day);
}

void MonthCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (date.month() != monthShown() || date.year() != yearShown()) {
        painter->fillRect(rect, palette().color(QPalette::Base));
        return;
    }
    QCalendarWidget::paintCell(painter, rect, date);
}

} // namespace qb
