#include "platform/dbui/CalendarPopup.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace qb {

namespace {
// The button labels, in NavButton order; the loop below relies on that order.
const char *const NavTexts[] = {"\u00AB", "\u2039", "\u203A", "\u00BB"};   // « ‹ › »
}

CalendarPopup::CalendarPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup), m_title(new QLabel(this)), m_caption(new QLabel(this)),
      m_calendar(new QCalendarWidget(this))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    m_title->setAutoFillBackground(true);
    m_title->setBackgroundRole(QPalette::Highlight);
    m_title->setForegroundRole(QPalette::HighlightedText);
    m_title->setContentsMargins(4, 2, 4, 2);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    // The title row stays hidden until setTitle is given non-empty text.
    m_title->hide();

    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFont(bold);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(1);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf8(NavTexts[i]));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(22, 20);
        // Holding a button down keeps stepping by month or year.
        b->setAutoRepeat(true);
        // The loop index is cast to NavButton, so m_nav[i] and the enum agree for each button.
        connect(b, &QToolButton::clicked, this, [this, i] { step(NavButton(i)); });
        m_nav[i] = b;
    }
    // The buttons are created in enum order but laid out as year, month, caption, month, year.
    bar->addWidget(m_nav[PrevYear]);
    bar->addWidget(m_nav[PrevMonth]);
    bar->addWidget(m_caption, 1);
    bar->addWidget(m_nav[NextMonth]);
    bar->addWidget(m_nav[NextYear]);

    // The widget's own navigation bar is hidden; the bar above and the caption take its place.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setGridVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addLayout(bar);
    layout->addWidget(m_calendar);

    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &CalendarPopup::updateCaption);
    // A mouse click and Enter on a day (activated) both end up in picked.
    connect(m_calendar, &QCalendarWidget::clicked, this, &CalendarPopup::picked);
    connect(m_calendar, &QCalendarWidget::activated, this, &CalendarPopup::picked);
    updateCaption();
}

void CalendarPopup::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

QString CalendarPopup::title() const { return m_title->text(); }

void CalendarPopup::setHints(const QString &prevYear, const QString &prevMonth, const QString &nextMonth,
                             const QString &nextYear)
{
    m_nav[PrevYear]->setToolTip(prevYear);
    m_nav[PrevMonth]->setToolTip(prevMonth);
    m_nav[NextMonth]->setToolTip(nextMonth);
    m_nav[NextYear]->setToolTip(nextYear);
}

void CalendarPopup::setSelectedDate(const QDate &date)
{
    m_calendar->setSelectedDate(date);
    // The page follows the date, so stepping to another month shows it; the caption is then set
    // directly as well, since the page may not have changed.
    m_calendar->setCurrentPage(date.year(), date.month());
    updateCaption();
}

QDate CalendarPopup::selectedDate() const { return m_calendar->selectedDate(); }

QString CalendarPopup::monthCaption() const { return m_caption->text(); }

void CalendarPopup::step(NavButton which)
{
    // The day of month is kept, or clamped to the length of the new month.
    const QDate from = selectedDate();
    // A day that does not exist in the new month is pulled back: day 31 stepping into a 30-day
    // month becomes day 30.
    QDate to;
    switch (which) {
    case PrevYear: to = from.addYears(-1); break;
    case PrevMonth: to = from.addMonths(-1); break;
    case NextMonth: to = from.addMonths(1); break;
    case NextYear: to = from.addYears(1); break;
    }
    setSelectedDate(to);
}

void CalendarPopup::updateCaption()
{
    // The month name comes from the default QLocale, in its standalone form, followed by the shown
    // year.
    const QLocale locale;
    m_caption->setText(locale.standaloneMonthName(m_calendar->monthShown()) + QLatin1Char(' ')
                       + QString::number(m_calendar->yearShown()));
}

void CalendarPopup::popupBelow(QWidget *anchor)
{
    adjustSize();
    QPoint pos = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // When the popup would run past the right edge, it is pushed left, but never past the left
        // edge.
        if (pos.x() + width() > area.right())
            pos.setX(std::max(area.left(), area.right() - width()));
        // With no room below, it opens above the anchor instead: for a popup 200 high, an anchor
        // bottom at 950 and a screen bottom at 1000, 1150 > 1000, so its top is the anchor's top
        // minus 200.
        if (pos.y() + height() > area.bottom())
            pos.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
    }
    move(pos);
    show();
    // The calendar gets focus, so the arrow keys move between days at once.
    m_calendar->setFocus();
}

void CalendarPopup::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the popup without picking a date.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace qb
