/*
 * Tests Table editing as a state machine. It records the order of state changes and signals for
 * insert, append, edit, post, cancel and delete, and for moves and filter or index changes made
 * mid-edit. It covers beforePost handlers that set fields or post again, and where inserted or
 * edited records land in natural and indexed order. It also checks what recordCount, viewRowCount
 * and isEmpty report while a row is pending, along with auto-increment IDs and change tracking.
 * Each event case starts on the first of two posted records with a fresh EventLog, so the setup's
 * own signals are not counted.
 */
#include "TableTestSupport.h"

#include "data/TableSchemas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace qb;
using dbtest::EventLog;

namespace {

// One event case: a name for the test, the action run on the table and the exact signal list it
// must produce.
struct EventCase {
    const char *name;
    std::function<void(Table &)> action;
    QStringList expected;
};

void PrintTo(const EventCase &c, std::ostream *os) { *os << c.name; }


class TableEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(TableEvents, AreDeliveredInDataSetOrder)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"alpha", "beta"});
    t.first();
    // The log is connected only after setup, so only the action's own signals are recorded.
    EventLog log(t);
    GetParam().action(t);
    EXPECT_EQ(log.events, GetParam().expected);
}

// Insert and append emit the same sequence: the state change first, then afterInsert, then
// afterScroll.
const QStringList kInsert = {u"state:insert"_s, u"afterInsert"_s, u"afterScroll"_s};

INSTANTIATE_TEST_SUITE_P(
    StateMachine, TableEvents,
    ::testing::Values(
        EventCase{"Insert", [](Table &t) { t.insert(); }, kInsert},
        EventCase{"Append", [](Table &t) { t.append(); }, kInsert},
        EventCase{"EditThenPost",
                  [](Table &t) {
                      // beforePost fires while the record is still in edit state. The state
                      // returns to browse before afterPost.
                      t.edit();
                      t.setValue(u"NAME", QStringLiteral("gamma"));
                      t.post();
                  },
                  {u"state:edit"_s, u"beforePost"_s, u"state:browse"_s, u"afterPost"_s}},
        EventCase{"SetValueFromBrowseEntersEdit",
                  [](Table &t) { t.setValue(u"NUM", 7); }, {u"state:edit"_s}},
        EventCase{"InsertThenPost",
                  [](Table &t) {
                      // Posting a new record emits no afterScroll, because the cursor stays on
                      // that record.
                      t.insert();
                      t.post();
                  },
                  kInsert + QStringList{u"beforePost"_s, u"state:browse"_s, u"afterPost"_s}},
        EventCase{"InsertThenCancel",
                  [](Table &t) {
                      // Cancelling an insert emits afterScroll after afterCancel because the
                      // pending row goes away. Cancelling an edit (the next case) does not,
                      // because the row stays.
                      t.insert();
                      t.cancel();
                  },
                  kInsert + QStringList{u"state:browse"_s, u"afterCancel"_s, u"afterScroll"_s}},
        EventCase{"EditThenCancel",
                  [](Table &t) {
                      t.edit();
                      t.cancel();
                  },
                  {u"state:edit"_s, u"state:browse"_s, u"afterCancel"_s}},
        EventCase{"Delete", [](Table &t) { t.remove(); }, {u"afterDelete"_s, u"afterScroll"_s}},
        EventCase{"MovingWhileEditingPostsFirst",
                  [](Table &t) {
                      // setValue in browse enters edit, and next posts that edit in full before it
                      // scrolls.
                      t.setValue(u"NUM", 9);
                      t.next();
                  },
                  {u"state:edit"_s, u"beforePost"_s, u"state:browse"_s, u"afterPost"_s, u"afterScroll"_s}},
        EventCase{"NextAtTheEndDoesNotScroll",
                  [](Table &t) {
                      // Only last's move from the first record to the second scrolls; next on the
                      // last record emits nothing.
                      t.last();
                      t.next();
                  },
                  {u"afterScroll"_s}},
        EventCase{"PostInBrowseIsNothing", [](Table &t) { t.post(); }, {}},
        EventCase{"FilterChangeScrolls", [](Table &t) { t.setFilter(QStringLiteral("NUM=5")); }, {u"afterScroll"_s}},
        EventCase{"IndexChangeKeepsTheRecord", [](Table &t) { t.setIndexName(QStringLiteral("BY_NAME")); }, {}},
        EventCase{"FilterChangePostsFirst",
                  [](Table &t) {
                      // A filter change posts the pending edit before it re-filters and scrolls.
                      t.setValue(u"NUM", 5);
                      t.setFilter(QStringLiteral("NUM=5"));
                  },
                  {u"state:edit"_s, u"beforePost"_s, u"state:browse"_s, u"afterPost"_s, u"afterScroll"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TableEditing, BeforePostHandlerMaySetFields)
{
    Table t(schemas::mail());
    // beforePost runs before the record is stored, so a value set there is posted with it. Only a
    // null STATE is filled in.
    QObject::connect(&t, &Table::beforePost, [&t] {
        if (t.isNull(t.fieldIndex(u"STATE")))
            t.setValue(u"STATE", 1);
    });
    t.append();
    t.setValue(u"SUBJECT", QStringLiteral("hello"));
    t.post();
    t.append();
    t.setValue(u"STATE", 3);
    t.post();
    ASSERT_EQ(t.recordCount(), 2);
    // The first record got 1 from the handler; the second kept the 3 it was given.
    EXPECT_EQ(t.valueAt(0, t.fieldIndex(u"STATE")), QVariant(1));
    EXPECT_EQ(t.valueAt(1, t.fieldIndex(u"STATE")), QVariant(3));
}

TEST(TableEditing, InsertShowsAtTheCursorAndIsPostedAfterEveryOtherRecord)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b", "c"});
    t.moveTo(1);
    // The pending row appears at the cursor's row 1 and pushes "b" down to row 2.
    t.insert();
    EXPECT_EQ(t.recNo(), 1);
    // The pending row is shown, but it is not a record yet.
    EXPECT_EQ(t.viewRowCount(), 4);
    EXPECT_EQ(t.recordCount(), 3);
    t.setValue(u"NAME", QStringLiteral("new"));
    EXPECT_EQ(t.textAt(1, t.fieldIndex(u"NAME")), QStringLiteral("new"));
    EXPECT_EQ(t.textAt(2, t.fieldIndex(u"NAME")), QStringLiteral("b"));
    t.post();
    // Natural order: the loaded records, then new ones in the order they were added.
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"new"_s}));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("new"));
    // After posting, the record moves to the end of natural order and the cursor follows it to row
    // 3.
    EXPECT_EQ(t.recNo(), 3);

    t.first();
    // An insert started at the first row still ends up after "new" once posted.
    t.insert();
    t.setValue(u"NAME", QStringLiteral("front"));
    t.post();
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"new"_s, u"front"_s}));
}

TEST(TableEditing, RecordCountLeavesOutARecordBeingInsertedAlsoAfterCancel)
{
    Table t(dbtest::everyTypeSchema());
    EXPECT_EQ(t.recordCount(), 0);
    // On an empty table, insert makes one view row but no record.
    t.insert();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.viewRowCount(), 1);
    EXPECT_FALSE(t.isEmpty()); // there is a row to show and to delete
    t.cancel();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.viewRowCount(), 0);
    EXPECT_TRUE(t.isEmpty());

    dbtest::addNames(t, {"a", "b"});
    // With the NAME='a' filter recordCount is 1. The appended record posts as "b", fails the
    // filter, and drops out, so the count stays 1.
    t.setFilter(QStringLiteral("NAME='a'"));
    t.append();
    EXPECT_EQ(t.recordCount(), 1);
    t.setValue(u"NAME", QStringLiteral("b")); // fails the filter once posted
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
}

TEST(TableEditing, InsertUnderIndexFallsWhereItsKeySays)
{
    Table t(dbtest::everyTypeSchema());
    // The index is set before the adds, so the view is b, d, f.
    t.setIndexName(QStringLiteral("BY_NAME"));
    dbtest::addNames(t, {"d", "b", "f"});
    t.first(); // b
    // Insert takes b's row 0. Once posted as "e", the record sorts to row 2 and stays current.
    t.insert();
    EXPECT_EQ(t.recNo(), 0);
    t.setValue(u"NAME", QStringLiteral("e"));
    t.post();
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"b"_s, u"d"_s, u"e"_s, u"f"_s}));
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("e"));
    // In natural order it follows every record added before it.
    t.setIndexName(QString());
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"d"_s, u"b"_s, u"f"_s, u"e"_s}));
}

TEST(TableEditing, EditUnderIndexMovesTheRecordAndKeepsItCurrent)
{
    Table t(dbtest::everyTypeSchema());
    t.setIndexName(QStringLiteral("BY_NAME"));
    dbtest::addNames(t, {"a", "b", "c"});
    t.first();
    // Renaming "a" to "z" moves the record to the end of the index, and the cursor moves with it
    // to row 2.
    t.setValue(u"NAME", QStringLiteral("z"));
    t.post();
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"b"_s, u"c"_s, u"z"_s}));
    EXPECT_EQ(t.recNo(), 2);
}

TEST(TableEditing, CancelRestoresTheRecord)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b"});
    t.first();
    t.setValue(u"NAME", QStringLiteral("x"));
    EXPECT_EQ(t.state(), TableState::Edit);
    // textAt shows the unposted value on the current row while the table is in edit state.
    EXPECT_EQ(t.textAt(0, t.fieldIndex(u"NAME")), QStringLiteral("x"));
    t.cancel();
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("a"));

    // Cancelling an append returns the cursor to the record it was on, "b".
    t.last();
    t.append();
    t.cancel();
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("b"));
}

TEST(TableEditing, DeleteMovesToTheNextRecordOrTheLast)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b", "c"});
    // Deleting "b" moves to the next record, "c". Deleting "c", the last, moves back to "a".
    // Deleting "a" empties the table, and a further remove throws.
    t.moveTo(1);
    t.remove();
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("c"));
    t.remove();
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("a"));
    t.remove();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
    EXPECT_THROW(t.remove(), DbError);
}

TEST(TableEditing, DeleteWhileInsertingCancelsTheInsert)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a"});
    t.append();
    // remove during an insert discards the pending row rather than deleting a stored record.
    t.remove();
    EXPECT_EQ(t.state(), TableState::Browse);
    EXPECT_EQ(dbtest::viewNames(t), QStringList{u"a"_s});
}

TEST(TableEditing, EditOnAnEmptyTableInserts)
{
    Table t(dbtest::everyTypeSchema());
    // With no record to edit, setValue starts an insert instead.
    t.setValue(u"NAME", QStringLiteral("first"));
    EXPECT_EQ(t.state(), TableState::Insert);
    t.post();
    EXPECT_EQ(dbtest::viewNames(t), QStringList{u"first"_s});
}

TEST(TableEditing, IdsAreAssignedAndReadOnly)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b"});
    EXPECT_EQ(t.valueAt(0, 0), QVariant(1));
    EXPECT_EQ(t.valueAt(1, 0), QVariant(2));
    t.first();
    // The ID field rejects writes with DbError, and the failed write does not enter edit state.
    EXPECT_THROW(t.setValue(u"ID", 99), DbError);
    EXPECT_EQ(t.state(), TableState::Browse);
    t.remove();
    dbtest::addNames(t, {"c"});
    // After "a" (ID 1) is deleted, "c" gets ID 3; freed IDs are not handed out again.
    EXPECT_EQ(t.valueAt(1, 0), QVariant(3)); // never reused
}

TEST(TableEditing, ChangeTracking)
{
    Table t(dbtest::everyTypeSchema());
    EXPECT_FALSE(t.hasChanges());
    dbtest::addNames(t, {"a"});
    // Posted records count as changes until mergeChangeLog. An edit posted with nothing changed
    // adds no change, but a delete does.
    EXPECT_TRUE(t.hasChanges());
    t.mergeChangeLog();
    EXPECT_FALSE(t.hasChanges());
    t.first();
    t.edit();
    t.post(); // nothing changed
    EXPECT_FALSE(t.hasChanges());
    t.remove();
    EXPECT_TRUE(t.hasChanges());
}

TEST(TableEditing, EmptyTableKeepsCounting)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a", "b"});
    const Bookmark bm = t.bookmark();
    t.emptyTable();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(t.bookmarkStatus(bm), BookmarkStatus::Gone);
    dbtest::addNames(t, {"c"});
    // emptyTable drops every record and bookmark but keeps the ID counter, so the next record gets
    // 3.
    EXPECT_EQ(t.valueAt(0, 0), QVariant(3));
}

} // namespace

namespace {

TEST(TableEditing, PostingFromBeforePostDoesNotRecurse)
{
    Table t(dbtest::everyTypeSchema());
    int calls = 0;
    // The post called inside the handler does not start a second post. The handler runs once, and
    // the NUM it sets is stored by the outer post.
    QObject::connect(&t, &Table::beforePost, [&] {
        ++calls;
        t.setValue(u"NUM", 5);
        t.post();
    });
    t.append();
    t.post();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.state(), TableState::Browse);
    EXPECT_EQ(t.value(u"NUM"), QVariant(5));
}

} // namespace
