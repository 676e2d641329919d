#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QLabel;
class QToolButton;

namespace qb {

// The drop-down month calendar of a date editor: an optional title, buttons for the previous
// and next year and month around the month's name, and the days of the month. A click on a
// day (or Enter) picks it.
class CalendarPopup : public QFrame {
    Q_OBJECT

public:
    enum NavButton { PrevYear, PrevMonth, NextMonth, NextYear };

    explicit CalendarPopup(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    void setHints(const QString &prevYear, const QString &prevMonth, const QString &nextMonth, const QString &nextYear);
    QToolButton *navButton(NavButton which) const { return m_nav[which]; }

    void setSelectedDate(const QDate &date);
    QDate selectedDate() const;
    QCalendarWidget *calendar() const { return m_calendar; }
    QString monthCaption() const;

    // Opens below `anchor`, kept on its screen.
    void popupBelow(QWidget *anchor);

signals:
    void picked(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(NavButton which);
    void updateCaption();

    QLabel *m_title;
    QLabel *m_caption;
    QToolButton *m_nav[4]{};
    QCalendarWidget *m_calendar;
};

} // namespace qb
