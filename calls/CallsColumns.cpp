/*
 * Builds the read-only grid columns of the call lists. TIME and LENGTH get display callbacks that
 * format their values in the user's long time format, and the day list sizes its columns from
 * sample texts in the grid's font.
 */
#include "calls/CallsColumns.h"

#include "calls/CallTimes.h"

#include <QFontMetrics>
#include <QTime>

namespace qb {

namespace {

DBGridColumn column(const char *field, const char *title, int width)
{
    DBGridColumn c(QString::fromLatin1(field), QString::fromLatin1(title), width);
    c.readOnly = true;
    return c;
}

} // namespace

DBGridColumn callTimeColumn(int width)
{
    DBGridColumn c = column("TIME", "Time", width);
    c.displayText = [](const QVariant &v) { return timeOfDayText(v.toTime()); };
    return c;
}

DBGridColumn callLengthColumn(int width)
{
    DBGridColumn c = column("LENGTH", "Length", width);
    c.displayText = [](const QVariant &v) { return lengthText(v.toTime()); };
    return c;
}

QList<DBGridColumn> dayListColumns(const QFontMetrics &font)
{
    // Room for the text and the cell's margins.
    const auto fit = [&font](const QString &sample) { return font.horizontalAdvance(sample) + 14; };
    // 23:59:59 is measured as the widest time and length the fields hold; Abonent keeps a fixed
    // 120.
    return {callTimeColumn(fit(timeOfDayText(QTime(23, 59, 59)))), callLengthColumn(fit(lengthText(QTime(23, 59, 59)))),
            column("TYPE", "Type", fit(QStringLiteral("Outcoming"))),
            column("NUMBER", "Number", fit(QStringLiteral("8 (095) 123-45-67"))), column("AB", "Abonent", 120)};
}

QList<DBGridColumn> statisticsColumns()
{
    // These fixed widths add up to the 394 pixels that the statistics dialog subtracts for the
    // columns before Abonent.
    return {column("DATE", "Date", 86),  callTimeColumn(64),         callLengthColumn(64),
            column("TYPE", "Type", 80), column("NUMBER", "Number", 100), column("AB", "Abonent", 150)};
}

} // namespace qb
