#include "TableTestSupport.h"

#include "data/TableSchemas.h"
#include "platform/db/DbError.h"
#include "platform/db/TableView.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace qb;

namespace {

QString dayFilter(const QDate &day) { return QStringLiteral("DATE='%1'").arg(Table::dateLiteral(day)); }

void addEvent(Table &t, const QDate &day, const char *subject)
{
    t.append();
    t.setValue(u"DATE", day);
    t.setValue(u"SUBJECT", QString::fromUtf8(subject));
    t.post();
}

QStringList subjects(const TableView &v)
{
    QStringList out;
    for (int i = 0; i < v.recordCount(); ++i)
        out << v.valueAt(i, u"SUBJECT").toString();
    return out;
}

const QDate March5(2000, 3, 5);
const QDate March6(2000, 3, 6);

} // namespace

// The calendar's two lists: a day of the schedule and a day of the to-do list, each read
// through a view while the tables themselves are edited.
TEST(TableViews, DayViewsOfTwoTablesFollowTheirTablesWithoutTouchingTheirCursors)
{
    Table schedule(schemas::schedule());
    Table todo(schemas::toDo());
    addEvent(schedule, March5, "dentist");
    addEvent(schedule, March6, "train");
    addEvent(todo, March5, "buy flowers");
    addEvent(todo, March6, "call Ann");

    TableView scheduleDay(schedule);
    TableView todoDay(todo);
    scheduleDay.setFilter(dayFilter(March5));
    todoDay.setFilter(dayFilter(March6));
    EXPECT_EQ(subjects(scheduleDay), QStringList{u"dentist"_s});
    EXPECT_EQ(subjects(todoDay), QStringList{u"call Ann"_s});

    // The table's own cursor and filter are elsewhere, and a record is being typed.
    schedule.setFilter(dayFilter(March6));
    schedule.first();
    schedule.append();
    schedule.setValue(u"DATE", March5);
    schedule.setValue(u"SUBJECT", QStringLiteral("half typed"));
    QSignalSpy changed(&scheduleDay, &TableView::changed);
    EXPECT_EQ(subjects(scheduleDay), QStringList{u"dentist"_s});
    EXPECT_EQ(scheduleDay.recordCount(), 1);
    EXPECT_EQ(schedule.state(), TableState::Insert); // reading never posted it
    EXPECT_EQ(changed.count(), 0);

    schedule.post();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(subjects(scheduleDay), (QStringList{u"dentist"_s, u"half typed"_s}));
    EXPECT_EQ(schedule.filter(), dayFilter(March6)); // the table's own view is its own
    EXPECT_EQ(subjects(todoDay), QStringList{u"call Ann"_s});

    // Edits that move a record out of the day take it out of the view.
    todo.setFilter(QString());
    todo.last();
    todo.setValue(u"DATE", March5);
    todo.post();
    EXPECT_TRUE(todoDay.isEmpty());
    EXPECT_EQ(todoDay.position(), -1);
}

// Find-as-you-type through a view: the record being edited stays in edit, the table keeps its
// index, and the found record can then be made current through its bookmark.
TEST(TableViews, FindNearestThroughAViewNeitherPostsNorMovesTheTable)
{
    Table contacts(schemas::contacts());
    for (const char *name : {"Mark", "alice", "Bob", "Zoe", "martha"}) {
        contacts.append();
        contacts.setValue(u"NAME", QString::fromUtf8(name));
        contacts.post();
    }
    contacts.setIndexName(QStringLiteral("INDEX_NAMEDESC"));
    contacts.first();
    contacts.setValue(u"NAME", QStringLiteral("Zoe Edited"));
    ASSERT_EQ(contacts.state(), TableState::Edit);

    TableView finder(contacts);
    finder.setIndexName(QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(finder.indexName(), QStringLiteral("INDEX_NAME"));
    const int at = finder.findNearest(QStringLiteral("ma"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(finder.valueAt(at, u"NAME").toString(), QStringLiteral("Mark"));
    EXPECT_EQ(finder.valueAt(finder.findNearest(QStringLiteral("zz")), u"NAME").toString(), QStringLiteral("Zoe"));
    EXPECT_EQ(contacts.state(), TableState::Edit);
    EXPECT_EQ(contacts.indexName(), QStringLiteral("INDEX_NAMEDESC"));
    EXPECT_EQ(contacts.value(u"NAME").toString(), QStringLiteral("Zoe Edited"));

    const Bookmark found = finder.bookmarkAt(at);
    ASSERT_TRUE(contacts.gotoBookmark(found)); // the user picks it: now the edit is posted
    EXPECT_EQ(contacts.value(u"NAME").toString(), QStringLiteral("Mark"));
    EXPECT_EQ(finder.positionOf(found), at);

    TableView natural(contacts);
    EXPECT_THROW(natural.findNearest(QStringLiteral("a")), DbError);
    EXPECT_THROW(natural.setIndexName(QStringLiteral("NO_SUCH_INDEX")), DbError);
}

TEST(TableViews, APositionStaysOnItsRecordWhileOthersComeAndGo)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"b", "d", "f"});
    TableView a(t), b(t);
    a.setIndexName(QStringLiteral("BY_NAME"));
    b.setIndexName(QStringLiteral("BY_NAME_DESC"));
    ASSERT_TRUE(a.setPosition(1)); // d
    ASSERT_TRUE(b.setPosition(0)); // f
    EXPECT_FALSE(a.setPosition(3));

    dbtest::addNames(t, {"a", "c"});
    EXPECT_EQ(a.position(), 3);
    EXPECT_EQ(a.valueAt(a.position(), u"NAME").toString(), QStringLiteral("d"));
    EXPECT_EQ(b.position(), 0);

    t.setIndexName(QStringLiteral("BY_NAME"));
    t.findNearest(QStringLiteral("f"));
    t.remove();
    EXPECT_EQ(b.valueAt(b.position(), u"NAME").toString(), QStringLiteral("d")); // its record went: the first
    EXPECT_EQ(a.valueAt(a.position(), u"NAME").toString(), QStringLiteral("d"));
}

TEST(TableViews, ViewsStayTrueThroughLoadingAndEmptying)
{
    const QString dir = qbtest::makeScratchDir(QStringLiteral("views"));
    const QString path = QDir(dir).filePath(QStringLiteral("t.dat"));
    {
        Table source(dbtest::everyTypeSchema());
        dbtest::addNames(source, {"x", "y"});
        source.saveToFile(path);
    }
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"old"});
    TableView v(t);
    v.setIndexName(QStringLiteral("BY_NAME_DESC"));
    EXPECT_EQ(v.recordCount(), 1);
    QSignalSpy changed(&v, &TableView::changed);
    t.loadFromFile(path);
    EXPECT_GE(changed.count(), 1);
    ASSERT_EQ(v.recordCount(), 2);
    EXPECT_EQ(v.valueAt(0, u"NAME").toString(), QStringLiteral("y"));

    t.emptyTable();
    EXPECT_EQ(v.recordCount(), 0);
    EXPECT_EQ(v.position(), -1);
    dbtest::addNames(t, {"new"});
    EXPECT_EQ(v.recordCount(), 1);
}
