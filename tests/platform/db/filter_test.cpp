/*
 * Sets single-field filters on tables built from the real schemas and checks which records pass,
 * covering quoting, field-name case, spacing, numbers, empty fields and dates written in the
 * default locale's day/month/year form. Bad expressions must throw DbError and keep the old filter
 * and count. Filtered counts and order are checked as records are edited in or out of the filter,
 * switched on and off, and viewed through different indexes.
 */
#include "TableTestSupport.h"

#include "data/TableSchemas.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace qb;

namespace {

// Sets the default locale for one scope and restores the previous one on destruction, so locale
// changes do not leak into other tests.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &l) : m_old(QLocale()) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// Calls: a small log with dates, numbers, texts and empty fields.
Table *makeCalls(Table &t)
{
    struct Row {
        const char *ab;
        QDate date;
        const char *type;
    };
    // Null pointers and invalid dates leave the field unset, so the fourth record has empty AB,
    // DATE and TYPE; "OBrien" on 3 May tests that day and month are not swapped.
    const Row rows[] = {{"O'Brien", QDate(2000, 3, 5), "Incoming"},
                        {"Smith", QDate(2000, 3, 5), "Outcoming"},
                        {"O'Brien", QDate(2000, 3, 6), "Incoming"},
                        {nullptr, QDate(), nullptr},
                        {"OBrien", QDate(2000, 5, 3), "Incoming"}};
    for (const Row &r : rows) {
        t.append();
        if (r.ab)
            t.setValue(u"AB", QString::fromUtf8(r.ab));
        if (r.date.isValid())
            t.setValue(u"DATE", r.date);
        if (r.type)
            t.setValue(u"TYPE", QString::fromUtf8(r.type));
        t.post();
    }
    return &t;
}

struct FilterCase {
    const char *name;
    QString expression;
    QStringList expectedAb;
};

void PrintTo(const FilterCase &c, std::ostream *os) { *os << c.name; }


class FilterForms : public ::testing::TestWithParam<FilterCase> {};

// Each case checks the count, the AB values in view order, and that filter() returns the
// expression as given, spaces included.
TEST_P(FilterForms, PassExactlyTheMatchingRecords)
{
    Table t(schemas::calls());
    makeCalls(t);
    t.setFilter(GetParam().expression);
    EXPECT_EQ(t.recordCount(), GetParam().expectedAb.size());
    EXPECT_EQ(dbtest::viewNames(t, "AB"), GetParam().expectedAb);
    EXPECT_EQ(t.filter(), GetParam().expression);
}

// The empty-expression case lists "" for the record with no AB, and "05/03/2000" must match the
// two 5 March calls, not the 3 May one.
INSTANTIATE_TEST_SUITE_P(
    Forms, FilterForms,
    ::testing::Values(
        FilterCase{"QuoteInsideText", u"AB='O''Brien'"_s, {u"O'Brien"_s, u"O'Brien"_s}},
        FilterCase{"TextNeedsExactBytes", u"AB='obrien'"_s, {}},
        FilterCase{"FieldNameAnyCase", u"type='Outcoming'"_s, {u"Smith"_s}},
        FilterCase{"Spaces", u"  TYPE = 'Incoming' "_s, {u"O'Brien"_s, u"O'Brien"_s, u"OBrien"_s}},
        FilterCase{"Date", u"DATE='"_s + Table::dateLiteral(QDate(2000, 3, 5)) + u"'"_s, {u"O'Brien"_s, u"Smith"_s}},
        FilterCase{"DayAndMonthNotSwapped", u"DATE='05/03/2000'"_s, {u"O'Brien"_s, u"Smith"_s}},
        FilterCase{"EmptyLiteralPassesNothing", u"AB=''"_s, {}},
        FilterCase{"TooLongPassesNothing", u"TYPE='Incoming and more'"_s, {}},
        FilterCase{"EmptyExpressionPassesAll", u""_s,
                   {u"O'Brien"_s, u"Smith"_s, u"O'Brien"_s, u""_s, u"OBrien"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TableFilter, NumberFormsAndEmptyFields)
{
    Table t(schemas::mail());
    // STATE values 0, 1, NULL, 1 and 3, so STATE=1 passes two records and STATE=0 passes one.
    for (QVariant state : {QVariant(0), QVariant(1), QVariant(), QVariant(1), QVariant(3)}) {
        t.append();
        t.setValue(u"STATE", state);
        t.post();
    }
    t.setFilter(QStringLiteral("STATE=1"));
    EXPECT_EQ(t.recordCount(), 2);
    t.setFilter(QStringLiteral("STATE=0"));
    EXPECT_EQ(t.recordCount(), 1); // the empty STATE does not pass as 0
    t.setFilter(QStringLiteral("STATE=-5"));
    EXPECT_EQ(t.recordCount(), 0);
    // With nothing passing, the cursor is at end of file.
    EXPECT_TRUE(t.eof());
}

TEST(TableFilter, SwitchAndCountFollowEdits)
{
    Table t(schemas::contacts());
    // A contacts table starts filtered with an empty filter, which passes every record.
    EXPECT_TRUE(t.filtered());
    EXPECT_TRUE(t.filter().isEmpty());
    for (int folder : {3, 1, 3, 2}) {
        t.append();
        t.setValue(u"FOLDER", folder);
        t.setValue(u"NAME", QStringLiteral("n%1").arg(folder));
        t.post();
    }
    t.setFilter(QStringLiteral("FOLDER=3"));
    EXPECT_EQ(t.recordCount(), 2);
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 4);
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 2);

    // A record edited out of the filter leaves the view, one edited into it joins.
    t.first();
    // Posting moves the first folder-3 record out of the view; the cursor then lands on the other
    // folder-3 record, as the next check expects.
    t.setValue(u"FOLDER", 1);
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.value(u"FOLDER"), QVariant(3));
    t.setFiltered(false);
    // Unfiltered so findNearest can reach "n2", whose FOLDER 2 is outside the filter.
    t.findNearest(QStringLiteral("n2"));
    t.setValue(u"FOLDER", 3);
    t.post();
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 2);
    // A new record with the value appears, a deleted one goes.
    t.append();
    t.setValue(u"FOLDER", 3);
    t.post();
    EXPECT_EQ(t.recordCount(), 3);
    t.remove();
    EXPECT_EQ(t.recordCount(), 2);
}

// Every bad form must throw, leaving the filter text and the count of three Incoming calls as they
// were.
TEST(TableFilter, BadExpressionsRaiseAndKeepTheOldFilter)
{
    Table t(schemas::calls());
    makeCalls(t);
    t.setFilter(QStringLiteral("TYPE='Incoming'"));
    // Each is rejected for its own reason: unknown field, no value, open quote, two conditions,
    // another operator, a field that the calls table lacks, a date in the wrong form or not
    // quoted, an impossible day, a missing name, and text after the quote.
    for (const char *bad : {"NOSUCH=1", "TYPE", "TYPE='unclosed", "TYPE='a' AND AB='b'", "TYPE>'a'", "NOTE='x'",
                            "DATE='2000-03-05'", "DATE=5", "DATE='31/02/2000'", "=3", "AB='x'y"}) {
        EXPECT_THROW(t.setFilter(QString::fromLatin1(bad)), DbError) << bad;
        EXPECT_EQ(t.filter(), QStringLiteral("TYPE='Incoming'"));
        EXPECT_EQ(t.recordCount(), 3);
    }
}

TEST(TableFilter, DateLiteralUsesTheLocaleSeparator)
{
    LocaleScope scope{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_EQ(Table::dateLiteral(QDate(2000, 3, 5)), QStringLiteral("05.03.2000"));
    Table t(schemas::calls());
    makeCalls(t);
    t.setFilter(QStringLiteral("DATE='05.03.2000'"));
    EXPECT_EQ(dbtest::viewNames(t, "AB"), (QStringList{u"O'Brien"_s, u"Smith"_s}));
    // Under this locale the slash form no longer parses as a date.
    EXPECT_THROW(t.setFilter(QStringLiteral("DATE='05/03/2000'")), DbError);
}

TEST(TableFilter, DateLiteralOfOtherSeparators)
{
    {
        LocaleScope scope{QLocale(QLocale::English, QLocale::UnitedStates)};
        // Day still comes before month here; only the separator follows the locale.
        EXPECT_EQ(Table::dateLiteral(QDate(2000, 3, 5)), QStringLiteral("05/03/2000"));
    }
    {
        LocaleScope scope{QLocale(QLocale::Dutch, QLocale::Netherlands)}; // d-M-y
        EXPECT_EQ(Table::dateLiteral(QDate(2000, 3, 5)), QStringLiteral("05-03-2000"));
    }
}

} // namespace

namespace {

TEST(TableFilter, FilteredViewsFollowTheCurrentIndex)
{
    Table t(schemas::contacts()); // INDEX_NAME is current
    const char *names[] = {"Olga", "anna", "Boris", "Anna", "yuri", "Zoya", "boris"};
    // folder++ % 2 puts Olga, Boris, yuri and boris in folder 0 and anna, Anna and Zoya in folder
    // 1.
    int folder = 0;
    for (const char *n : names) {
        t.append();
        t.setValue(u"NAME", QString::fromLatin1(n));
        t.setValue(u"FOLDER", folder++ % 2);
        t.post();
    }
    // Before the index is built the share is sorted on its own; afterwards through the index.
    t.setFilter(QStringLiteral("FOLDER=0"));
    // The order shown puts lowercase "boris" before "Boris", and the same order must come back
    // after filtering is switched off and on.
    const QStringList unbuilt = dbtest::viewNames(t);
    EXPECT_EQ(unbuilt, (QStringList{u"boris"_s, u"Boris"_s, u"Olga"_s, u"yuri"_s}));
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 7);
    t.setFiltered(true);
    EXPECT_EQ(dbtest::viewNames(t), unbuilt);
    t.setIndexName(QStringLiteral("INDEX_NAMEDESC"));
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"yuri"_s, u"Olga"_s, u"Boris"_s, u"boris"_s}));

    // Edits move records within and across filtered views.
    t.first();
    // The first record in the descending view is yuri; renamed Abel it moves to the end of that
    // view.
    t.setValue(u"NAME", QStringLiteral("Abel"));
    t.post();
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"Olga"_s, u"Boris"_s, u"boris"_s, u"Abel"_s}));
    // Folder 1 in descending order: Zoya, Anna, anna; switching back to INDEX_NAME reverses it.
    t.setFilter(QStringLiteral("FOLDER=1"));
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"Zoya"_s, u"Anna"_s, u"anna"_s}));
    t.setIndexName(QStringLiteral("INDEX_NAME"));
    EXPECT_EQ(dbtest::viewNames(t), (QStringList{u"anna"_s, u"Anna"_s, u"Zoya"_s}));
}

} // namespace
