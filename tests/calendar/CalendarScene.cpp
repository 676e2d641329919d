/*
 * Builds a test scene on one data store. The constructor prepares and loads a scratch installation
 * folder, adds the calendar rules and selects a day. selectDay keeps the rules' day and the DATE
 * filter of both calendar tables in step. addEvent creates records on arbitrary days by raising a
 * DateGuard around the insert, and goToEvent finds a record again by switching the filter to its
 * day. The readers build Event values through a TableView, so the tables' cursors are not moved,
 * and series and event pick from that full list.
 */
#include "CalendarScene.h"

#include "data/InstallationFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

QVariant fieldOf(const qb::TableView &view, int row, QStringView name)
{
    // A field the table lacks gives a null QVariant, so the reader never asks for a field index
    // below zero.
    return view.table().fieldIndex(name) < 0 ? QVariant() : view.valueAt(row, name);
}

} // namespace

CalendarScene::CalendarScene(QDate selected)
{
    const QString installDir = qbtest::makeScratchDir(QStringLiteral("install"));
    // A constructor cannot use ASSERT_*, which needs a void function. So a non-fatal failure is
    // recorded and loading goes on.
    if (!qb::prepareInstallationFolder(installDir).ok)
        ADD_FAILURE() << "installation folder not prepared";
    store.loadAll(installDir);
    rules = &qb::CalendarRules::addTo(store);
    selectDay(selected);
}

void CalendarScene::selectDay(QDate day)
{
    rules->setSelectedDay(day);
    // Both tables get the same filter text, built by Table::dateLiteral, so only records of that
    // day pass.
    const QString filter = QStringLiteral("DATE='%1'").arg(qb::Table::dateLiteral(day));
    toDo().setFilter(filter);
    schedule().setFilter(filter);
}

int CalendarScene::addEvent(qb::Table &table, QDate day, const QString &subject,
                            const QList<std::pair<QString, QVariant>> &values)
{
    // Without the guard, the rules would replace `day` with the selected day when the record is
    // posted.
    qb::CalendarRules::DateGuard guard(*rules);
    table.append();
    table.setValue(u"DATE", day);
    table.setValue(u"SUBJECT", subject);
    for (const auto &[name, value] : values)
        table.setValue(name, value);
    // ID is read before post. After post the cursor sits where the table puts the record, which
    // may be a row outside the day filter.
    const int id = table.value(u"ID").toInt();
    table.post();
    return id;
}

void CalendarScene::goToEvent(qb::Table &table, int id)
{
    // Selecting the event's day first lets its record pass the filter, so the row search below can
    // reach it.
    selectDay(event(table, id).day);
    for (int row = 0; row < table.recordCount(); ++row) {
        if (table.valueAt(row, table.fieldIndex(u"ID")).toInt() == id) {
            table.moveTo(row);
            return;
        }
    }
    // Reached only when no row shown for that day has the ID.
    ADD_FAILURE() << "event " << id << " not shown on its day";
}

QList<CalendarScene::Event> CalendarScene::allEvents(qb::Table &table)
{
    qb::TableView view(table);
    QList<Event> events;
    for (int row = 0; row < view.recordCount(); ++row) {
        Event e;
        e.id = view.valueAt(row, u"ID").toInt();
        e.day = view.valueAt(row, u"DATE").toDate();
        e.subject = view.valueAt(row, u"SUBJECT").toString();
        e.rep = view.valueAt(row, u"REP");
        e.repId = view.valueAt(row, u"REPID");
        e.done = view.valueAt(row, u"DONE");
        e.notes = view.valueAt(row, u"NOTES");
        e.priority = view.valueAt(row, u"PRIORITY");
        e.time = fieldOf(view, row, u"TIME");
        e.notify = fieldOf(view, row, u"NOTIFY");
        events << e;
    }
    return events;
}

QList<CalendarScene::Event> CalendarScene::series(qb::Table &table, int repId)
{
    QList<Event> members;
    for (const Event &e : allEvents(table)) {
        // A null REPID would read as 0, so it is excluded first. Otherwise series(table, 0) would
        // match every record outside a series.
        if (!e.repId.isNull() && e.repId.toInt() == repId)
            members << e;
    }
    return members;
}

QList<QDate> CalendarScene::days(const QList<Event> &events)
{
    QList<QDate> result;
    for (const Event &e : events)
        result << e.day;
    return result;
}

CalendarScene::Event CalendarScene::event(qb::Table &table, int id)
{
    for (const Event &e : allEvents(table)) {
        if (e.id == id)
            return e;
    }
    ADD_FAILURE() << "no event " << id;
    // A default Event (id 0, null day) lets the caller go on after the recorded failure.
    return {};
}
