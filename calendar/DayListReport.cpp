/*
 * Prints one day's events from a schedule or to-do table as a paged report. The table counts as
 * the schedule when it has a TIME field. readDay collects the day's date text, the subjects and,
 * for the schedule, the times through a filtered TableView of its own. ReportBands then draws a
 * date title, column headings and a page number around one band per event, each band grown to fit
 * its wrapped subject. An invalid day, an empty day, a failed page start or a band that cannot be
 * placed returns false.
 */
#include "calendar/DayListReport.h"

#include "platform/db/TableView.h"
#include "shell/ReportPage.h"

#include <QDate>
#include <QList>

namespace qb {

namespace {

// Columns in millimetres from the band's left edge.
constexpr qreal TimeLeft = 0.3;
// Time column width: it ends at 19.1, leaving a gap before the schedule subject column at 21.2.
constexpr qreal TimeWidth = 18.8;
constexpr qreal ScheduleHeaderEventLeft = 21.7;
constexpr qreal ScheduleSubjectLeft = 21.2;
constexpr qreal ToDoSubjectLeft = 0.3;
// Every text of a band starts this far below the band's top.
constexpr qreal TextTop = 1.1;
// Font size in points for the whole report.
constexpr qreal PointSize = 8;

struct DayEvent {
    QString time;       // empty on the to-do list
    QString subject;
};

struct DayList {
    QString date;       // as the first record has it
    QList<DayEvent> events;
};

// Field index by name; throws DbError when the table lacks the field, before any record is read.
int requiredField(const Table &table, const char *name)
{
    const int field = table.fieldIndex(QString::fromLatin1(name));
    if (field < 0)
        throw DbError(QStringLiteral("Field %1 not found").arg(QString::fromLatin1(name)));
    return field;
}

DayList readDay(const Table &table, QDate day, bool withTime)
{
    // A view only reads; it registers with the table but changes nothing the table shows.
    TableView view(const_cast<Table &>(table));
    // Same index as the table, so events come out in the table's order.
    view.setIndexName(table.indexName());
    // Restricts the view to records whose DATE equals the day, written as the table's date
    // literal.
    view.setFilter(QStringLiteral("DATE='%1'").arg(Table::dateLiteral(day)));

    const int dateField = requiredField(table, "DATE");
    const int subjectField = requiredField(table, "SUBJECT");
    // -1 stands for no time column; it is read only when withTime is set.
    const int timeField = withTime ? requiredField(table, "TIME") : -1;
    DayList list;
    for (int position = 0; position < view.recordCount(); ++position) {
        // The title date is the first record's stored text; a day with no records leaves it empty.
        if (position == 0)
            list.date = view.textAt(position, dateField);
        list.events.append({withTime ? view.textAt(position, timeField) : QString(),
                            view.textAt(position, subjectField)});
    }
    return list;
}

// A column heading with a line under it, from `left` to `right`.
void heading(ReportPage &page, qreal left, qreal right, const QString &text)
{
    page.text(QRectF(left, TextTop, right - left, ReportBands::Height), text);
    // The heading's underline runs 0.3 mm below one line of text.
    const qreal under = TextTop + page.lineHeight() + 0.3;
    page.line(QPointF(left, under), QPointF(right, under));
}

} // namespace

bool printDayList(const Table &table, QDate day, QPrinter &printer)
{
    if (!day.isValid())
        return false;
    // Only a table with a TIME field is treated as the schedule, which picks the layout, the title
    // and the font.
    const bool schedule = table.fieldIndex(u"TIME") >= 0;
    const DayList list = readDay(table, day, schedule);
    // Nothing to print: returns before the page is begun.
    if (list.events.isEmpty())
        return false;

    ReportPage page(printer, schedule ? QStringLiteral("Schedule") : QStringLiteral("To-do list"));
    if (!page.begin())
        return false;
    // The schedule names Arial; the to-do list passes an empty family name.
    page.setFont(ReportPage::sansSerif(PointSize, QFont::Normal,
                                       schedule ? QStringLiteral("Arial") : QString()));

    constexpr qreal Width = ReportBands::Width;
    const qreal subjectLeft = schedule ? ScheduleSubjectLeft : ToDoSubjectLeft;
    const qreal subjectWidth = Width - subjectLeft;
    const qreal oneLine = page.lineHeight();

    // The three callbacks draw the day's date centred, the column headings (Time and Event, or
    // Event alone), and the page number aligned right.
    ReportBands bands(
        page,
        [&list](ReportPage &p) {
            p.text(QRectF(0, TextTop, Width, ReportBands::Height), list.date, Qt::AlignHCenter);
        },
        [schedule](ReportPage &p) {
            if (schedule) {
                heading(p, TimeLeft, TimeLeft + TimeWidth, QStringLiteral("Time"));
                heading(p, ScheduleHeaderEventLeft, Width, QStringLiteral("Event"));
            } else {
                heading(p, ToDoSubjectLeft, Width, QStringLiteral("Event"));
            }
        },
        [](ReportPage &p, int pageNumber) {
            p.text(QRectF(0, TextTop, Width, ReportBands::Height),
                   QStringLiteral("Page %1").arg(pageNumber), Qt::AlignRight);
        });

    for (const DayEvent &event : list.events) {
        // A subject that wraps makes its band higher by the lines it adds.
        const qreal height = ReportBands::Height + page.wrappedHeight(subjectWidth, event.subject) - oneLine;
        const bool placed = bands.add(height, [&](ReportPage &p) {
            if (schedule)
                p.text(QRectF(TimeLeft, TextTop, TimeWidth, ReportBands::Height), event.time);
            p.wrappedText(QPointF(subjectLeft, TextTop), subjectWidth, event.subject);
        });
        // A band that cannot be placed ends the report with false.
        if (!placed)
            return false;
    }
    // finish is called before page.end(), and the result of page.end() becomes the return value.
    bands.finish();
    return page.end();
}

} // namespace qb
