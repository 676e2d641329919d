/*
 * Checks the calendar rules attached to a DataStore. Once a selected day is set, posting a new
 * to-do or schedule record replaces its DATE with that day. A DateGuard held on the rules suspends
 * this, and other tables keep their dates. Each test gets a store loaded from a freshly prepared
 * installation folder and calls CalendarRules::addTo before setting a day. It then appends a
 * record, sets DATE and posts, to see which date survives.
 */
#include "calendar/CalendarRules.h"
#include "data/InstallationFolder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using qb::DataStore;

namespace {

class CalendarRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString installDir = qbtest::makeScratchDir(QStringLiteral("install"));
        // An ASSERT failing in SetUp ends the fixture before loadAll, and gtest then skips the
        // test body, so no test runs on an unprepared store.
        ASSERT_TRUE(qb::prepareInstallationFolder(installDir).ok);
        store.loadAll(installDir);
    }

    DataStore store;
};

} // namespace

TEST_F(CalendarRulesTest, RecordsTakeTheAnsweredDayUnlessTheGuardIsRaised)
{
    const QDate selected(2000, 3, 5);
    qb::CalendarRules &rules = qb::CalendarRules::addTo(store);
    rules.setSelectedDay(selected);
    for (DataStore::TableId id : {DataStore::ToDo, DataStore::Schedule}) {
        SCOPED_TRACE(id);
        qb::Table &t = store.table(id);
        t.append();
        t.setValue(u"DATE", QDate(1999, 1, 1));
        t.post();
        // The record was posted with 1999-01-01 but reads back as 2000-03-05, because the rules
        // put the selected day in its place.
        EXPECT_EQ(t.value(u"DATE").toDate(), selected);

        {
            qb::CalendarRules::DateGuard outer(rules);
            {
                qb::CalendarRules::DateGuard inner(rules);
            }
            // Guards nest: the outer one still holds.
            EXPECT_TRUE(rules.isGuardRaised());
            // With a guard raised, the same append and post keep 1999-01-01.
            t.append();
            t.setValue(u"DATE", QDate(1999, 1, 1));
            t.post();
            EXPECT_EQ(t.value(u"DATE").toDate(), QDate(1999, 1, 1));
        }
        // Leaving the outer scope lowers the guard, so the next pass of the loop starts with the
        // rules active again.
        EXPECT_FALSE(rules.isGuardRaised());
    }
}

TEST_F(CalendarRulesTest, WithoutAnAnswerRecordsKeepTheirDayAndOtherTablesAreLeftAlone)
{
    qb::CalendarRules &rules = qb::CalendarRules::addTo(store);
    // Adding them twice gives the same rules, not a second set.
    EXPECT_EQ(&qb::CalendarRules::addTo(store), &rules);
    EXPECT_EQ(qb::CalendarRules::of(store), &rules);

    qb::Table &schedule = store.scheduleTable();
    schedule.append();
    schedule.setValue(u"DATE", QDate(1999, 1, 1));
    schedule.post();
    // No day has been selected yet, so the posted date is kept.
    EXPECT_EQ(schedule.value(u"DATE").toDate(), QDate(1999, 1, 1));

    rules.setSelectedDay(QDate(2001, 2, 3));
    qb::Table &calls = store.callsTable();
    calls.append();
    calls.setValue(u"DATE", QDate(1999, 1, 1));
    calls.post();
    // Even with a day selected, the calls table keeps 1999-01-01: the rules act only on the
    // calendar tables.
    EXPECT_EQ(calls.value(u"DATE").toDate(), QDate(1999, 1, 1));
}

TEST_F(CalendarRulesTest, AnImportSetFillsTheTablesRecordOnlyWhileItIsBeingEdited)
{
    qb::CalendarRules::addTo(store).setSelectedDay(QDate(2002, 6, 7));
    qb::Table importSet(DataStore::schema(DataStore::ToDo));
    store.attachRules(importSet, DataStore::ToDo);
    qb::Table &todo = store.toDoTable();
    todo.append();
    importSet.append();
    importSet.post();
    // Posting in importSet filled DATE of the to-do record being inserted, not a row of importSet
    // itself.
    EXPECT_EQ(todo.value(u"DATE").toDate(), QDate(2002, 6, 7));
    todo.cancel();
    importSet.append();
    importSet.post();
    // Once the to-do insert is cancelled, the same post leaves the to-do table out of edit state.
    EXPECT_FALSE(todo.isEditing());
}
