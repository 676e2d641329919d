/*
 * Builds a day selector's step bar and month calendar as children of the owner window. The
 * constructor adds the step buttons in their left-to-right order and files each one under its
 * DayStep in m_buttons, so button() finds them whatever the order. The calendar's selectionChanged
 * is passed on as dayPicked, except while showDay itself moves the calendar; the m_showing flag
 * tells the two apart.
 */
#include "shell/DaySelector.h"

#include "shell/DrawnIcon.h"
#include "shell/GlyphParts.h"
#include "shell/MonthCalendar.h"
#include "shell/SelectedDay.h"
#include "shell/WindowParts.h"

#include <QLabel>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace qb {

namespace {

// One chevron steps a month, two step a year.
QIcon chevrons(bool forward, int count)
{
    // Drawn in a glyph::Side square, at the scales drawnIcon provides.
    return drawnIcon(glyph::Side, [forward, count](QPainter &p) {
        p.setPen(QPen(glyph::Outline, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const qreal width = 4;
        // Each chevron is 4 wide. One chevron spans x 6 to 10, and two span 4 to 8 and 8 to 12, so
        // either kind sits near the middle of the icon.
        const qreal start = count == 1 ? 6 : 4;
        for (int i = 0; i < count; ++i) {
            const qreal x = start + i * width;
            if (forward)
                p.drawPolyline(QPolygonF({QPointF(x, 4), QPointF(x + width, 8), QPointF(x, 12)}));
            else
                p.drawPolyline(QPolygonF({QPointF(x + width, 4), QPointF(x, 8), QPointF(x + width, 12)}));
        }
    });
}

} // namespace

DaySelector::DaySelector(const DaySelectorNames &names, QWidget *owner) : QObject(owner)
{
    m_bar = new QToolBar(owner);
    m_bar->setObjectName(QString::fromLatin1(names.bar));
    m_bar->setIconSize(QSize(16, 16));
    m_bar->setMovable(false);
    // Each arrow repeats while held down and is stored at its DayStep's index.
    const auto arrow = [this](DayStep step, const char *name, const QIcon &icon, const char *hint) {
        QToolButton *b = parts::addToolButton(m_bar, name, icon, hint);
        b->setAutoRepeat(true);
        m_buttons[size_t(step)] = b;
    };
    // The order of these calls sets the left-to-right order on the bar.
    arrow(DayStep::PreviousYear, names.previousYear, chevrons(false, 2), "Previous year");
    arrow(DayStep::PreviousMonth, names.previousMonth, chevrons(false, 1), "Previous month");
    m_datePanel = new QLabel(m_bar);
    m_datePanel->setObjectName(QString::fromLatin1(names.datePanel));
    m_datePanel->setAlignment(Qt::AlignCenter);
    QFont bold = m_datePanel->font();
    bold.setBold(true);
    m_datePanel->setFont(bold);
    // Room for the longest caption, so the arrows beside it stay where they are.
    m_datePanel->setMinimumWidth(m_datePanel->fontMetrics().horizontalAdvance(QStringLiteral("30 September 2000 y.")) + 16);
    m_bar->addWidget(m_datePanel);
    arrow(DayStep::NextMonth, names.nextMonth, chevrons(true, 1), "Next month");
    arrow(DayStep::NextYear, names.nextYear, chevrons(true, 2), "Next year");
    m_bar->addSeparator();
    auto *today = new QToolButton(m_bar);
    today->setObjectName(QString::fromLatin1(names.today));
    today->setText(QStringLiteral("Today"));
    // Clicking Today leaves keyboard focus where it was.
    today->setFocusPolicy(Qt::NoFocus);
    m_bar->addWidget(today);
    m_buttons[size_t(DayStep::Today)] = today;

    m_calendar = new MonthCalendar(owner);
    m_calendar->setObjectName(QString::fromLatin1(names.calendar));
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        // m_showing is true only inside showDay, so only the user's own picks are emitted.
        if (!m_showing)
            emit dayPicked(m_calendar->selectedDate());
    });
}

void DaySelector::showDay(const QDate &day)
{
    // The earlier flag is restored rather than cleared, so a showDay reached from within another
    // showDay does not reopen emission early.
    const bool wasShowing = m_showing;
    m_showing = true;
    m_calendar->showDay(day);
    m_showing = wasShowing;
    // The caption shows the day that was passed in, which is the day the calendar was just moved
    // to.
    m_datePanel->setText(dayCaption(day));
}

} // namespace qb
