#pragma once

#include "calendar/CalendarRules.h"
#include "data/DataStore.h"
#include "platform/db/TableView.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QVariant>

// A data store of a fresh installation folder with the calendar's rules, showing one day: both
// calendar tables carry that day's filter, as they do under the Calendar window.
class CalendarScene {
public:
    explicit CalendarScene(QDate selected = QDate(1999, 12, 6));

    qb::DataStore store;
    qb::CalendarRules *rules = nullptr;

    qb::Table &schedule() { return store.scheduleTable(); }
    qb::Table &toDo() { return store.toDoTable(); }

    // Shows another day, as a click in the month calendar does.
    void selectDay(QDate day);
    QDate selectedDay() const { return *rules->selectedDay(); }

    // Adds an event on `day` (any day) with the subject and the values given, posts it and leaves
    // the cursor where the table puts it. Returns the new record's ID.
    int addEvent(qb::Table &table, QDate day, const QString &subject,
                 const QList<std::pair<QString, QVariant>> &values = {});
    // Makes the event with this ID current, showing its day first.
    void goToEvent(qb::Table &table, int id);

    // One stored record, read without moving the table's cursor.
    struct Event {
        int id = 0;
        QDate day;
        QString subject;
        QVariant rep;
        QVariant repId;
        QVariant done;
        QVariant notes;
        QVariant priority;
        QVariant time;      // schedule only
        QVariant notify;    // schedule only
    };
    // Every record of the table, on every day, in natural order.
    static QList<Event> allEvents(qb::Table &table);
    // The records whose REPID is `repId`, in natural order.
    static QList<Event> series(qb::Table &table, int repId);
    static QList<QDate> days(const QList<Event> &events);
    static Event event(qb::Table &table, int id);
};
