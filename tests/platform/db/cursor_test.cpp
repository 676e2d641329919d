/*
 * Exercises the Table cursor. It walks the view with first, next, last and prior, checks the bof
 * and eof flags, and checks that moveTo refuses out-of-range rows. It switches between an
 * ascending index, a descending index and natural order, and tries an unknown index name.
 * findNearest is tried under text, descending and numeric indexes and under a filter. Bookmarks
 * keep pointing at their record through index and filter changes and report Visible, Hidden or
 * Gone.
 */
#include "TableTestSupport.h"

#include "data/TableSchemas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace qb;

namespace {

TEST(TableCursor, WalksTheViewWithBofAndEof)
{
    Table t(dbtest::everyTypeSchema());
    // An empty table is at both ends at once and has no current record, so recNo is -1.
    EXPECT_TRUE(t.bof());
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), -1);
    dbtest::addNames(t, {"a", "b", "c"});
    QStringList seen;
    for (t.first(); !t.eof(); t.next())
        seen << t.value(u"NAME").toString();
    EXPECT_EQ(seen, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // next past the end sets eof but leaves the cursor on the last record.
    EXPECT_EQ(t.recNo(), 2);
    seen.clear();
    for (t.last(); !t.bof(); t.prior())
        seen << t.value(u"NAME").toString();
    EXPECT_EQ(seen, (QStringList{u"c"_s, u"b"_s, u"a"_s}));
    EXPECT_TRUE(t.moveTo(1));
    EXPECT_FALSE(t.bof());
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("b"));
    // moveTo returns false for a row outside 0 to 2 and does not move, so recNo stays at 1.
    EXPECT_FALSE(t.moveTo(3));
    EXPECT_FALSE(t.moveTo(-1));
    EXPECT_EQ(t.recNo(), 1);
}

TEST(TableCursor, SwitchingTheIndexKeepsTheCurrentRecordAndTheData)
{
    Table t(schemas::contacts());
    // The contacts schema opens with INDEX_NAME active, so added names show sorted right away.
    EXPECT_EQ(t.indexName(), QStringLiteral("INDEX_NAME"));
    dbtest::addNames(t, {"Smith", "Adams", "Jones"});
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"Adams"_s, u"Jones"_s, u"Smith"_s}));
    t.findNearest(QStringLiteral("Jones"));
    // Switching the index re-sorts the view but keeps "Jones" as the current record.
    t.setIndexName(QStringLiteral("INDEX_NAMEDESC"));
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"Smith"_s, u"Jones"_s, u"Adams"_s}));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("Jones"));
    t.setIndexName(QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("Jones"));
    // An empty index name means natural order, which is the order the records were added.
    t.setIndexName(QString());
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"Smith"_s, u"Adams"_s, u"Jones"_s}));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("Jones"));
    EXPECT_THROW(t.setIndexName(QStringLiteral("NO_SUCH_INDEX")), DbError);
    // The contacts schema offers twelve index names in all.
    EXPECT_EQ(t.indexNames().size(), 12);
}

// One findNearest case: a test name, the index to use, the key to seek and the NAME the cursor
// must land on.
struct NearestCase {
    const char *name;
    const char *index;
    QVariant key;
    const char *expected;
};

// gtest prints a parameter through PrintTo; printing only the name keeps failure output short.
void PrintTo(const NearestCase &c, std::ostream *os) { *os << c.name; }


class FindNearest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(FindNearest, GoesToTheFirstKeyNotBeforeTheGivenOneOrTheLast)
{
    Table t(dbtest::everyTypeSchema());
    // addNames gives NUM 0 to 4 in this order: delta 0, Bravo 1, alpha 2, Charlie 3, echo 4.
    // BY_NAME orders them alpha, Bravo, Charlie, delta, echo.
    dbtest::addNames(t, {"delta", "Bravo", "alpha", "Charlie", "echo"});
    t.setIndexName(QString::fromLatin1(GetParam().index));
    t.findNearest(GetParam().key);
    EXPECT_EQ(t.value(u"NAME").toString(), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    BothDirections, FindNearest,
    ::testing::Values(NearestCase{"ExactAscending", "BY_NAME", QStringLiteral("charlie"), "Charlie"},
                      NearestCase{"BetweenAscending", "BY_NAME", QStringLiteral("c"), "Charlie"},
                      NearestCase{"PrefixCaseAscending", "BY_NAME", QStringLiteral("b"), "Bravo"},
                      NearestCase{"PastTheEndAscending", "BY_NAME", QStringLiteral("zulu"), "echo"},
                      NearestCase{"EmptyKeyAscending", "BY_NAME", QString(), "alpha"},
                      NearestCase{"ExactDescending", "BY_NAME_DESC", QStringLiteral("Charlie"), "Charlie"},
                      NearestCase{"BetweenDescending", "BY_NAME_DESC", QStringLiteral("c"), "Bravo"},
                      NearestCase{"BeforeAllDescending", "BY_NAME_DESC", QStringLiteral("zulu"), "echo"},
                      NearestCase{"PastTheEndDescending", "BY_NAME_DESC", QStringLiteral("a"), "alpha"},
                      NearestCase{"NumberKey", "BY_NUM", 3, "Charlie"},
                      NearestCase{"NumberKeyBetween", "BY_NUM", QStringLiteral("2"), "alpha"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TableCursor, FindNearestNeedsAnIndex)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"a"});
    // The table is in natural order with no index set, so there is no key to search and
    // findNearest throws.
    EXPECT_THROW(t.findNearest(QStringLiteral("a")), DbError);
}

TEST(TableCursor, FindNearestHonoursTheFilter)
{
    Table t(schemas::contacts());
    for (auto [name, folder] : {std::pair{"Adams", 1}, {"Baker", 2}, {"Carter", 1}, {"Davis", 2}}) {
        t.append();
        t.setValue(u"NAME", QString::fromLatin1(name));
        t.setValue(u"FOLDER", folder);
        t.post();
    }
    // Only Baker and Davis pass the filter. Carter would match "C" but is hidden, so the cursor
    // lands on Davis.
    t.setFilter(QStringLiteral("FOLDER=2"));
    t.findNearest(QStringLiteral("C"));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("Davis"));
}

TEST(TableBookmarks, SurviveIndexAndFilterChangesAndReportDeletion)
{
    Table t(schemas::contacts());
    for (auto [name, folder] : {std::pair{"Carter", 1}, {"Adams", 2}, {"Baker", 1}}) {
        t.append();
        t.setValue(u"NAME", QString::fromLatin1(name));
        t.setValue(u"FOLDER", folder);
        t.post();
    }
    t.findNearest(QStringLiteral("Baker"));
    // Under INDEX_NAME the view is Adams, Baker, Carter, so Baker sits at row 1, as the bookmarkAt
    // check expects.
    const Bookmark baker = t.bookmark();
    t.findNearest(QStringLiteral("Adams"));
    const Bookmark adams = t.bookmark();
    ASSERT_FALSE(baker.isNull());
    EXPECT_EQ(t.bookmarkAt(1), baker);

    // Descending, the view is Carter, Baker, Adams; Baker is still at row 1, which the recNo check
    // relies on.
    t.setIndexName(QStringLiteral("INDEX_NAMEDESC"));
    EXPECT_EQ(t.bookmarkStatus(baker), BookmarkStatus::Visible);
    EXPECT_TRUE(t.gotoBookmark(baker));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("Baker"));
    EXPECT_EQ(t.recNo(), 1);

    t.setFilter(QStringLiteral("FOLDER=1"));
    // Adams is in folder 2, so the FOLDER=1 filter hides it without deleting it.
    EXPECT_EQ(t.bookmarkStatus(adams), BookmarkStatus::Hidden);
    t.first();
    // A failed gotoBookmark leaves the cursor where first() put it, on Carter.
    EXPECT_FALSE(t.gotoBookmark(adams));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("Carter")); // cursor kept
    EXPECT_TRUE(t.gotoBookmark(baker));

    t.remove();
    EXPECT_EQ(t.bookmarkStatus(baker), BookmarkStatus::Gone);
    EXPECT_FALSE(t.gotoBookmark(baker));
    // With the filter off, Adams shows again. A default-constructed bookmark counts as Gone.
    t.setFiltered(false);
    EXPECT_EQ(t.bookmarkStatus(adams), BookmarkStatus::Visible);
    EXPECT_EQ(t.bookmarkStatus(Bookmark()), BookmarkStatus::Gone);
}

TEST(TableBookmarks, OfOneTableMeanNothingToAnother)
{
    Table a(dbtest::everyTypeSchema());
    Table b(dbtest::everyTypeSchema());
    dbtest::addNames(a, {"x"});
    dbtest::addNames(b, {"x"});
    // A bookmark only has meaning in the table that made it, even when the other table holds a
    // matching record "x".
    EXPECT_EQ(b.bookmarkStatus(a.bookmark()), BookmarkStatus::Gone);
}

} // namespace
