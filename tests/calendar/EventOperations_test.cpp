/*
 * Tests the calendar's event operations on a real store with calendar rules attached: priority
 * stepping, toggling a flag on several rows, deleting finished events, setting priority, and
 * moving events to another day. The fixture selects `Day` on the rules; `add` posts records on any
 * date and then shows `Day`, so each table starts filtered to that day. Rows are named by
 * bookmarks taken from the visible positions, and results are read back through the day's view or,
 * with the filter off, through every day.
 */
#include "calendar/CalendarRules.h"
#include "calendar/EventOperations.h"
#include "data/InstallationFolder.h"
#include "shell/SelectedDay.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qb::DataStore;

namespace {

class EventOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString installDir = qbtest::makeScratchDir(QStringLiteral("install"));
        ASSERT_TRUE(qb::prepareInstallationFolder(installDir).ok);
        store.loadAll(installDir);
        // The selected day is what a newly posted record without its own date falls on, as the
        // priority test below shows.
        rules.setSelectedDay(Day);
    }

    // Appends posted events to a table, then shows `Day`.
    void add(qb::Table &t, std::initializer_list<std::tuple<const char *, QDate, bool>> events)
    {
        // The rules' date guard is held around each append and post so that the date given here is
        // stored, letting records be placed on days other than `Day`.
        for (const auto &[subject, day, done] : events) {
            const qb::CalendarRules::DateGuard guard(rules);
            t.append();
            t.setValue(u"SUBJECT", QString::fromUtf8(subject));
            t.setValue(u"DATE", day);
            t.setValue(u"DONE", done);
            t.post();
        }
        // This leaves the table showing only `Day`, which the later bookmark positions refer to.
        qb::showDay(t, Day);
    }

    QStringList subjects(qb::Table &t)
    {
        QStringList result;
        for (int pos = 0; pos < t.recordCount(); ++pos)
            result << t.textAt(pos, t.fieldIndex(u"SUBJECT"));
        return result;
    }

    inline static const QDate Day{2000, 3, 5};
    DataStore store;
    qb::CalendarRules &rules = qb::CalendarRules::addTo(store);
};

} // namespace

TEST(EventPriority, AClickStepsLowNormalHighAndStartsAnythingElseAtLow)
{
    // Priority 1 steps to 2, 2 to 3, and 3 wraps back to 1. Any other value, including 0,
    // negatives, 7 and null, starts at 1.
    const std::pair<QVariant, int> cases[] = {{1, 2}, {2, 3}, {3, 1}, {0, 1}, {7, 1}, {-1, 1}, {QVariant(), 1}};
    for (const auto &[value, next] : cases)
        EXPECT_EQ(qb::nextPriority(value), next) << value.toString().toStdString();
}

TEST_F(EventOperations, ToggleActsOnEveryGivenRowAndPostsTheLast)
{
    qb::Table &t = store.toDoTable();
    add(t, {{"a", Day, false}, {"b", Day, true}, {"c", Day, false}});
    const QList<qb::Bookmark> rows{t.bookmarkAt(0), t.bookmarkAt(2)};
    // Rows 0 and 2 go from false to true while row 1, not given, keeps its true. Toggling row 1
    // alone then turns it false, so each row is flipped on its own value.
    qb::toggleFlag(t, rows, u"DONE");
    EXPECT_FALSE(t.isEditing());
    EXPECT_TRUE(t.valueAt(0, t.fieldIndex(u"DONE")).toBool());
    EXPECT_TRUE(t.valueAt(1, t.fieldIndex(u"DONE")).toBool());
    EXPECT_TRUE(t.valueAt(2, t.fieldIndex(u"DONE")).toBool());
    qb::toggleFlag(t, {t.bookmarkAt(1)}, u"DONE");
    EXPECT_FALSE(t.valueAt(1, t.fieldIndex(u"DONE")).toBool());
}

TEST_F(EventOperations, PriorityLeavesAToDoBeingTypedUnpostedButPostsAnEditedOne)
{
    qb::Table &t = store.toDoTable();
    t.insert();
    t.setValue(u"SUBJECT", u"typing"_s);
    // With the last argument false, a record still being inserted gets the priority but is not
    // posted.
    qb::setPriority(t, {t.bookmark()}, 3, false);
    EXPECT_EQ(t.state(), qb::TableState::Insert);
    EXPECT_EQ(t.value(u"PRIORITY").toInt(), 3);
    // The schedule's rule posts it.
    qb::setPriority(t, {t.bookmark()}, 1, true);
    EXPECT_EQ(t.state(), qb::TableState::Browse);
    EXPECT_EQ(t.value(u"PRIORITY").toInt(), 1);
    EXPECT_EQ(t.value(u"DATE").toDate(), Day);

    // A record already in Browse is written and posted even with false; only an insert in progress
    // is left open.
    qb::setPriority(t, {t.bookmark()}, 2, false);
    EXPECT_EQ(t.state(), qb::TableState::Browse);
    EXPECT_EQ(t.value(u"PRIORITY").toInt(), 2);
}

TEST_F(EventOperations, DeleteFinishedSweepsEveryDayAndShowsTheDayAgain)
{
    qb::Table &t = store.scheduleTable();
    const QDate other(2000, 4, 1);
    add(t, {{"done 1", Day, true}, {"done 2", Day, true}, {"open", Day, false}, {"old done", other, true},
            {"old open", other, false}});
    // Three finished events are removed across both days. The table then still shows only `Day`,
    // so "open" is the one left visible, and turning the filter off shows "old open" survived too.
    EXPECT_EQ(qb::deleteFinished(t), 3);
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(subjects(t), QStringList{u"open"_s});
    t.setFiltered(false);
    EXPECT_EQ(subjects(t), (QStringList{u"open"_s, u"old open"_s}));
}

TEST_F(EventOperations, MoveKeepsTheChosenDayAgainstTheDayRuleAndLeavesTheRestAlone)
{
    qb::Table &t = store.scheduleTable();
    add(t, {{"stay", Day, false}, {"go", Day, false}, {"go too", Day, false}});
    const QDate target(2000, 3, 9);
    // Bookmarks are passed in reverse order; the moved events still show up on the target day in
    // table order. Afterwards the date guard must be lowered again.
    qb::moveEvents(t, {t.bookmarkAt(2), t.bookmarkAt(1)}, target, rules);
    EXPECT_FALSE(rules.isGuardRaised());
    EXPECT_EQ(subjects(t), QStringList{u"stay"_s});
    qb::showDay(t, target);
    EXPECT_EQ(subjects(t), (QStringList{u"go"_s, u"go too"_s}));
    // Moving to the day an event is on leaves it there.
    qb::moveEvents(t, {t.bookmarkAt(0)}, target, rules);
    EXPECT_EQ(t.recordCount(), 2);
}
