/*
 * Checks the text order of TextCollator and of the BY_NAME indexes under the C, English, German
 * and Russian default locales. Letters decide first, and case only breaks ties, with lowercase
 * first. An index sorts the same way whether it holds few keys or many. Equal keys keep natural
 * order. Empty keys come first in an ascending index and last in a descending one.
 */
#include "TableTestSupport.h"

#include "platform/db/TextCollator.h"

#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace qb;

namespace {

// Runs with a given default locale and puts the previous one back.
class LocaleScope {
public:
    // The member initializer runs before the body, so m_old holds the previous default before it
    // is replaced; the destructor puts it back so later tests see it.
    explicit LocaleScope(const QLocale &l) : m_old(QLocale()) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

class TextOrder : public ::testing::TestWithParam<QLocale::Language> {};

// Each list is in the required order.
const QList<QStringList> kOrders = {
    {u""_s, u"a"_s, u"A"_s, u"ab"_s, u"Ab"_s, u"b"_s},
    {u"a"_s, u"Aaron"_s, u"abc"_s, u"Abd"_s, u"b"_s, u"B"_s, u"Bz"_s},
    {u"s"_s, u"S"_s, u"smith"_s, u"Smith"_s, u"SMITH"_s, u"smithe"_s},
};

TEST_P(TextOrder, LettersFirstThenCase)
{
    LocaleScope scope{QLocale(GetParam())};
    const TextCollator c;
    for (const QStringList &order : kOrders) {
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            // Each adjacent pair is checked in both directions, so compare must change sign when
            // its arguments swap.
            EXPECT_LT(c.compare(order[i], order[i + 1]), 0) << order[i].toStdString() << " < " << order[i + 1].toStdString();
            EXPECT_GT(c.compare(order[i + 1], order[i]), 0);
        }
        EXPECT_EQ(c.compare(order.last(), order.last()), 0);
    }
}

TEST_P(TextOrder, IndexesSortTheSameWayLargeOrSmall)
{
    LocaleScope scope{QLocale(GetParam())};
    // Over 64 keys the index is sorted through collation keys; both ways must agree.
    QStringList names;
    // 14 stems over 6 rounds give 84 names, above the 64-key threshold. Even rounds append the
    // round number and odd rounds append nothing, so "b" appears three times and the sort meets
    // equal keys.
    const QStringList stems = {u"b"_s, u"B"_s, u"a"_s, u"A"_s, u"ab"_s, u"Ab"_s, u"aB"_s,
                                u"é"_s, u"e"_s, u"E"_s, u"z"_s, u""_s, u"Zz"_s, u"ä"_s};
    for (int round = 0; round < 6; ++round)
        for (const QString &s : stems)
            names << s + (round % 2 ? QString() : QString::number(round));
    Table t(dbtest::everyTypeSchema());
    for (const QString &n : names) {
        t.append();
        t.setValue(u"NAME", n);
        t.post();
    }
    t.setIndexName(QStringLiteral("BY_NAME"));
    const QStringList sorted = dbtest::viewNames(t);
    const TextCollator c;
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i)
        EXPECT_LE(c.compare(sorted[i], sorted[i + 1]), 0) << sorted[i].toStdString() << " / " << sorted[i + 1].toStdString();
    // No record is lost or duplicated by the key-based sort.
    EXPECT_EQ(sorted.size(), names.size());
}

INSTANTIATE_TEST_SUITE_P(Locales, TextOrder,
                         ::testing::Values(QLocale::C, QLocale::English, QLocale::German, QLocale::Russian),
                         [](const auto &info) { return QLocale::languageToCode(info.param).toStdString() + "_" + std::to_string(info.index); });

TEST(TextOrder, OneLowercaseLetterComesBeforeEveryKeyStartingWithIt)
{
    LocaleScope scope{QLocale::c()};
    Table t(dbtest::everyTypeSchema());
    // "a" must lead because a single lowercase letter precedes "A" and every longer key that
    // starts with either case; "b" has no longer keys after it.
    dbtest::addNames(t, {"Ab", "b", "AB", "a", "ab", "A", "Aa"});
    t.setIndexName(QStringLiteral("BY_NAME"));
    const QStringList v = dbtest::viewNames(t);
    EXPECT_EQ(v.first(), QStringLiteral("a"));
    EXPECT_EQ(v.last(), QStringLiteral("b"));
    // findNearest uses the same order, so "a" lands on the lowercase record and not on "A" or
    // "Ab".
    t.findNearest(QStringLiteral("a"));
    EXPECT_EQ(t.value(u"NAME").toString(), QStringLiteral("a"));
}

TEST(TextOrder, EqualKeysKeepNaturalOrder)
{
    Table t(dbtest::everyTypeSchema());
    // addNames gives NUM 0 to 3 in order, so "other" has NUM 1 and the three "same" records have
    // NUM 0, 2 and 3.
    dbtest::addNames(t, {"same", "other", "same", "same"});
    t.setIndexName(QStringLiteral("BY_NAME"));
    QList<int> nums;
    for (int i = 0; i < t.recordCount(); ++i)
        nums << t.valueAt(i, t.fieldIndex(u"NUM")).toInt();
    // "other" sorts first, then the "same" records in the order they were added.
    EXPECT_EQ(nums, (QList<int>{1, 0, 2, 3}));
}

TEST(TextOrder, EmptyKeysComeFirst)
{
    Table t(dbtest::everyTypeSchema());
    dbtest::addNames(t, {"b", "", "a"});
    t.setIndexName(QStringLiteral("BY_NAME"));
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u""_s, u"a"_s, u"b"_s}));
    t.setIndexName(QStringLiteral("BY_NAME_DESC"));
    // The descending index reverses the whole order, so the empty key moves to the end.
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"b"_s, u"a"_s, u""_s}));
}

} // namespace
