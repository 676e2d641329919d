/*
 * Checks the day selector built from a set of control names: each control takes its objectName
 * from DaySelectorNames, all four arrow buttons auto-repeat while Today does not, and every button
 * sits on the bar. showDay updates the calendar and the caption panel without emitting dayPicked.
 * A date selected in the calendar itself emits dayPicked and leaves the panel unchanged.
 */
#include "shell/DaySelector.h"

#include "shell/MonthCalendar.h"
#include "shell/SelectedDay.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qb::DayStep;

namespace {

// Aggregate initialisation fills these in the declaration order of DaySelectorNames, so the tests
// expect the bar as "Bar", the date panel as "Panel" and the calendar as "Month".
const qb::DaySelectorNames Names{"Bar", "PrevY", "PrevM", "Panel", "NextM", "NextY", "Today", "Month"};

} // namespace

TEST(DaySelector, NamesItsControlsAsTheWindowSaysAndTheArrowsRepeat)
{
    QWidget owner;
    qb::DaySelector days(Names, &owner);
    EXPECT_EQ(days.bar()->objectName(), u"Bar"_s);
    EXPECT_EQ(days.calendar()->objectName(), u"Month"_s);
    EXPECT_EQ(days.datePanel()->objectName(), u"Panel"_s);
    struct Button {
        DayStep step;
        const char *name;
        const char *hint;
        bool repeats;
    };
    // Today has an empty tooltip and is the one button without auto-repeat; its caption is checked
    // separately after the loop.
    const Button buttons[] = {{DayStep::PreviousYear, "PrevY", "Previous year", true},
                              {DayStep::PreviousMonth, "PrevM", "Previous month", true},
                              {DayStep::NextMonth, "NextM", "Next month", true},
                              {DayStep::NextYear, "NextY", "Next year", true},
                              {DayStep::Today, "Today", "", false}};
    for (const Button &b : buttons) {
        SCOPED_TRACE(b.name);
        QToolButton *button = days.button(b.step);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->objectName(), QString::fromLatin1(b.name));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.hint));
        EXPECT_EQ(button->autoRepeat(), b.repeats);
        // Every button must be a child of the widget returned by bar(), not of the selector or its
        // owner.
        EXPECT_EQ(button->parentWidget(), days.bar());
    }
    EXPECT_EQ(days.button(DayStep::Today)->text(), u"Today"_s);
}

TEST(DaySelector, ShowingADayIsSilentAndAPickInTheCalendarIsTold)
{
    QWidget owner;
    qb::DaySelector days(Names, &owner);
    QSignalSpy picked(&days, &qb::DaySelector::dayPicked);
    // 2000 is a leap year, so 29 February is valid and is also the last day of February, which the
    // maximumDate check relies on.
    days.showDay(QDate(2000, 2, 29));
    EXPECT_EQ(days.calendar()->selectedDate(), QDate(2000, 2, 29));
    EXPECT_EQ(days.datePanel()->text(), qb::dayCaption(QDate(2000, 2, 29)));
    EXPECT_EQ(picked.count(), 0);
    // Only the shown month's days can be picked.
    EXPECT_EQ(days.calendar()->minimumDate(), QDate(2000, 2, 1));
    EXPECT_EQ(days.calendar()->maximumDate(), QDate(2000, 2, 29));

    // The date is selected through the calendar rather than through showDay, and only this path
    // must emit dayPicked, carrying the chosen date as its first argument.
    days.calendar()->setSelectedDate(QDate(2000, 2, 3));
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toDate(), QDate(2000, 2, 3));
    // The window decides what is shown: the panel waits for it.
    EXPECT_EQ(days.datePanel()->text(), qb::dayCaption(QDate(2000, 2, 29)));
}
