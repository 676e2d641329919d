#pragma once

#include <QDate>
#include <QLineEdit>
#include <functional>

namespace qb {

class CalendarPopup;
class DataSource;
class FieldLink;
class ValidCharsGuard;

// A date field with a drop-down month calendar. Bound to a Date field it edits the current
// record (typing or picking puts the table into edit state); unbound it is a plain date editor
// for dialogs. An empty value shows an empty field. Only digits and the date separator can be
// typed.
class DBDateEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DBDateEdit(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString dataField() const;

    // The date in the field: invalid when it is empty or does not hold a whole date.
    QDate date() const;
    void setDate(const QDate &date);       // an invalid date empties the field

    // The drop-down's title and the hints of its four buttons.
    void setCalendarTitle(const QString &title);
    QString calendarTitle() const;
    void setNavigationHints(const QString &prevYear, const QString &prevMonth, const QString &nextMonth,
                            const QString &nextYear);

    // Asked before a day picked in the drop-down is taken; false leaves the field unchanged.
    using AcceptDateHook = std::function<bool(const QDate &)>;
    void setAcceptDateHook(AcceptDateHook hook) { m_acceptDate = std::move(hook); }

    void setReadOnly(bool on);
    bool readOnlyWanted() const { return m_readOnly; }

    CalendarPopup *popup() const { return m_popup; }
    void showPopup();
    // What picking a day in the drop-down does.
    void pickDate(const QDate &date);

signals:
    void dateChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    void onTextEdited();
    void commitText(bool reportErrors);
    void showDate(const QDate &date);
    void noteDate();

    FieldLink *m_link;
    ValidCharsGuard *m_guard;
    CalendarPopup *m_popup;
    QAction *m_dropAction;
    AcceptDateHook m_acceptDate;
    bool m_readOnly = false;
    QString m_shown;          // text of the value last shown or written
    QDate m_lastDate;         // last date announced by dateChanged
};

} // namespace qb
