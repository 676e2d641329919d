/*
 * Tests the day helpers. dayCaption writes a date as day, month name, four-digit year and a "y."
 * suffix, and monthsAway and yearsAway shift a date, clamping to the last day of a shorter target
 * month. showDay and dayFilter narrow a table to the records whose DATE is exactly one day.
 */
#include "shell/SelectedDay.h"

#include "data/TableSchemas.h"
#include "platform/db/Table.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SelectedDay, DatePanelReadsDayMonthYear)
{
    EXPECT_EQ(qb::dayCaption(QDate(1999, 12, 11)), u"11 December 1999 y."_s);
    // No leading zero on the day.
    EXPECT_EQ(qb::dayCaption(QDate(2000, 1, 1)), u"1 January 2000 y."_s);
    // Year 812 is padded to four digits, giving "0812".
    EXPECT_EQ(qb::dayCaption(QDate(812, 5, 30)), u"30 May 0812 y."_s);
}

TEST(SelectedDay, MonthsAndYearsKeepTheDayOrTakeTheMonthsLast)
{
    struct Case {
        QDate from;
        int months;
        int years;
        QDate expected;
    };
    // For example, 31 January 2001 plus one month has no 31 February, so it clamps to the 28th,
    // while from 2000 it gives the 29th. 29 February 2000 plus one year becomes 28 February 2001,
    // but plus four years it stays 29 February 2004.
    const Case cases[] = {
        {QDate(2001, 1, 31), 1, 0, QDate(2001, 2, 28)},
        {QDate(2000, 1, 31), 1, 0, QDate(2000, 2, 29)},
        {QDate(2000, 3, 31), -1, 0, QDate(2000, 2, 29)},
        {QDate(1999, 12, 15), 1, 0, QDate(2000, 1, 15)},
        {QDate(2000, 1, 15), -1, 0, QDate(1999, 12, 15)},
        {QDate(2000, 2, 29), 0, 1, QDate(2001, 2, 28)},
        {QDate(2000, 2, 29), 0, -1, QDate(1999, 2, 28)},
        {QDate(2000, 2, 29), 0, 4, QDate(2004, 2, 29)},
        {QDate(1999, 12, 11), 0, 1, QDate(2000, 12, 11)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        // A case with a non-zero month count is a month shift; every other case is a year shift,
        // and no case shifts both.
        const QDate got = c.months ? qb::monthsAway(c.from, c.months) : qb::yearsAway(c.from, c.years);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(SelectedDay, TheDayFilterShowsExactlyThatDaysRecords)
{
    qb::Table t(qb::schemas::toDo());
    // 5 March 2000 is stored twice and 3 May 2000 once, so a filter that mixed up day and month
    // would give the wrong counts. 5 March 2001 checks that the year is part of the match too.
    for (const QDate &day : {QDate(2000, 3, 5), QDate(2000, 5, 3), QDate(2000, 3, 5), QDate(2001, 3, 5)}) {
        t.append();
        t.setValue(u"DATE", day);
        t.setValue(u"SUBJECT", day.toString(Qt::ISODate));
        t.post();
    }
    qb::showDay(t, QDate(2000, 3, 5));
    EXPECT_TRUE(t.filtered());
    EXPECT_EQ(t.recordCount(), 2);
    // Day and month are not swapped, whatever the separator.
    qb::showDay(t, QDate(2000, 5, 3));
    EXPECT_EQ(t.recordCount(), 1);
    qb::showDay(t, QDate(1999, 1, 1));
    EXPECT_EQ(t.recordCount(), 0);
    // The filter compares DATE with text that begins with the two-digit day, so the day comes
    // first in the formatted date.
    EXPECT_TRUE(qb::dayFilter(QDate(2000, 3, 5)).startsWith(u"DATE='05"_s));
}
