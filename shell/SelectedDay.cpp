#include "shell/SelectedDay.h"

#include "platform/db/Table.h"

#include <QLocale>

namespace qb {

QString dayCaption(const QDate &day)
{
    // English month names whatever the system's language, as the window always showed them.
    return QStringLiteral("%1 %2 %3 y.")
        .arg(day.day())
        .arg(QLocale(QLocale::English).standaloneMonthName(day.month(), QLocale::LongFormat))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QDate monthsAway(const QDate &day, int months)
{
    // QDate clamps the day of month to the new month's length.
    return day.addMonths(months);
}

QDate yearsAway(const QDate &day, int years)
{
    return day.addYears(years);
}

QString dayFilter(const QDate &day)
{
    return QStringLiteral("DATE='%1'").arg(Table::dateLiteral(day));
}

void showDay(Table &table, const QDate &day)
{
    table.setFilter(dayFilter(day));
    table.setFiltered(true);
}

} // namespace qb
