/*
 * Exercises DBDateEdit, a date field that can be bound to the BORN field of the People fixture's
 * table, and the CalendarPopup it drops down. Bound tests build a BoundDate and check three
 * things: the edit follows the table's cursor, picking or typing a whole date puts the table into
 * Edit and writes the field, and text is shown in qb::dbui::dateFormat(). Unbound tests drive the
 * edit as a plain date field through setDate, pickDate and the accept hook. A parameterised suite
 * clicks the popup's navigation buttons from fixed dates and checks where the selection lands.
 */
#include "DbuiFixture.h"

#include "platform/dbui/CalendarPopup.h"
#include "platform/dbui/DBDateEdit.h"
#include "platform/dbui/FieldText.h"
#include "platform/system/MessageBoxRecorder.h"
#include "platform/system/Now.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace dbuitest;
using qb::CalendarPopup;
using qb::DBDateEdit;
using qb::TableState;

namespace {

// Renders a date the way the edit is expected to show it, so expectations follow the configured
// format instead of hard-coding one.
QString shown(const QDate &d) { return d.toString(qb::dbui::dateFormat()); }

// Binds a fresh DBDateEdit to the BORN field of a People table with `records` rows; the tests
// expect row 0 to hold 1970-01-01 and row 1 to hold 1970-01-02. Because people is declared before
// edit, it is built first and destroyed last, so the source outlives the edit bound to it.
struct BoundDate {
    explicit BoundDate(int records = 2) : people(records) { edit.bind(&people.source, QStringLiteral("BORN")); }
    People people;
    DBDateEdit edit;
};

} // namespace

TEST(DBDateEdit, ShowsTheRecordsDateAndFollowsTheCursor)
{
    BoundDate b;
    EXPECT_EQ(b.edit.text(), shown(QDate(1970, 1, 1)));
    EXPECT_EQ(b.edit.date(), QDate(1970, 1, 1));
    // Only the table moves here; the edit must pick up row 1's date through its binding, with no
    // call made on the edit itself.
    b.people.table->next();
    EXPECT_EQ(b.edit.date(), QDate(1970, 1, 2));
}

TEST(DBDateEdit, PickingADayEditsTheRecordAndPostsRoundTrip)
{
    BoundDate b;
    b.edit.pickDate(QDate(2000, 3, 5));
    EXPECT_EQ(b.people.table->state(), TableState::Edit);
    EXPECT_EQ(b.people.table->value(Born).toDate(), QDate(2000, 3, 5));
    EXPECT_EQ(b.edit.text(), shown(QDate(2000, 3, 5)));
    // Posting, then leaving the record and coming back, reads the date from the stored record,
    // which proves the post kept 2000-03-05 and not just the edit's own text.
    b.people.table->post();
    b.people.table->next();
    b.people.table->prior();
    EXPECT_EQ(b.edit.date(), QDate(2000, 3, 5));
}

TEST(DBDateEdit, TypingADateSetsTheFieldOnceItIsWhole)
{
    BoundDate b;
    b.edit.selectAll();
    const QString typed = shown(QDate(2001, 12, 24));
    // Only the first four characters of the formatted date are typed. That is enough to start the
    // edit but is not yet a whole date, so the field keeps its old value until the rest arrives.
    QTest::keyClicks(&b.edit, typed.left(4));
    EXPECT_EQ(b.people.table->state(), TableState::Edit);                      // typing started the edit
    EXPECT_EQ(b.people.table->value(Born).toDate(), QDate(1970, 1, 1));       // not a date yet
    QTest::keyClicks(&b.edit, typed.mid(4));
    EXPECT_EQ(b.people.table->value(Born).toDate(), QDate(2001, 12, 24));
}

TEST(DBDateEdit, EmptyDateShowsEmptyAndClearingEmptiesTheField)
{
    BoundDate b;
    // Setting a null value from the program puts the table into Edit; the cancel below must bring
    // the original date back into the edit.
    b.people.table->setValue(Born, QVariant());
    EXPECT_EQ(b.edit.text(), QString());
    EXPECT_FALSE(b.edit.date().isValid());
    b.people.table->cancel();
    EXPECT_EQ(b.edit.date(), QDate(1970, 1, 1));

    // Selecting everything and erasing it must store null, not an empty or invalid date, and the
    // null must survive the post.
    b.edit.selectAll();
    QTest::keyClick(&b.edit, Qt::Key_Backspace);
    EXPECT_TRUE(b.people.table->isNull(Born));
    b.people.table->post();
    EXPECT_TRUE(b.people.table->isNull(Born));
    EXPECT_EQ(b.edit.text(), QString());
}

TEST(DBDateEdit, OnlyDigitsAndTheSeparatorCanBeTyped)
{
    BoundDate b;
    BeepCounter beeps;
    // end(false) moves the cursor to the end without selecting, so refused keys cannot replace a
    // selection. Here 'a' and the blank are each refused with one beep, and no edit starts.
    b.edit.end(false);
    QTest::keyClicks(&b.edit, u"a "_s);
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(b.edit.text(), shown(QDate(1970, 1, 1)));
    EXPECT_EQ(b.people.table->state(), TableState::Browse);
}

TEST(DBDateEdit, ATextThatIsNoDateIsReportedAndTheRecordKeepsItsDate)
{
    BoundDate b;
    qb::ScopedMessageBoxRecorder boxes;
    const QString sep = qb::dbui::dateSeparator();
    // 31 February 2000 is built with the configured separator. It is made only of digits and
    // separators, so typing accepts every key, and only the check made on Return can reject it as
    // no real day.
    const QString bad = QStringLiteral("31") + sep + QStringLiteral("02") + sep + QStringLiteral("2000");
    b.edit.selectAll();
    QTest::keyClicks(&b.edit, bad);
    QTest::keyClick(&b.edit, Qt::Key_Return);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("'%1' is not a valid date").arg(bad));
    // After the rejection the record keeps its date and the edit shows it again, dropping the
    // typed text.
    EXPECT_EQ(b.people.table->value(Born).toDate(), QDate(1970, 1, 1));
    EXPECT_EQ(b.edit.text(), shown(QDate(1970, 1, 1)));
}

TEST(DBDateEdit, ReadOnlyWithoutARecord)
{
    // With zero records the edit is read-only, the popup refuses to open, and pickDate must not
    // append a record.
    BoundDate b(0);
    EXPECT_TRUE(b.edit.isReadOnly());
    b.edit.showPopup();
    EXPECT_FALSE(b.edit.popup()->isVisible());
    b.edit.pickDate(QDate(2000, 1, 1));
    EXPECT_EQ(b.people.table->recordCount(), 0);
}

TEST(DBDateEdit, UnboundItIsAPlainDateField)
{
    DBDateEdit edit;
    QSignalSpy changes(&edit, &DBDateEdit::dateChanged);
    EXPECT_EQ(edit.text(), QString());
    edit.setDate(QDate(2000, 3, 5));
    EXPECT_EQ(edit.date(), QDate(2000, 3, 5));
    EXPECT_EQ(edit.text(), shown(QDate(2000, 3, 5)));
    edit.pickDate(QDate(2000, 3, 6));
    EXPECT_EQ(edit.date(), QDate(2000, 3, 6));
    edit.setDate(QDate());
    EXPECT_EQ(edit.text(), QString());
    // Three dateChanged emissions are expected: one from setDate, one from pickDate carrying 6
    // March, and one from setDate(QDate()) carrying an invalid date.
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(1).at(0).toDate(), QDate(2000, 3, 6));
    EXPECT_FALSE(changes.at(2).at(0).toDate().isValid());
}

TEST(DBDateEdit, RefusedPickLeavesTheFieldUnchanged)
{
    DBDateEdit edit;
    edit.setDate(QDate(2000, 3, 5));
    QList<QDate> asked;
    // The hook is asked about each picked date and returns whether to accept it. Only days after 5
    // March pass, so 1 March is refused and 9 March is taken, and both were asked.
    edit.setAcceptDateHook([&](const QDate &d) {
        asked.append(d);
        return d > QDate(2000, 3, 5);
    });
    edit.pickDate(QDate(2000, 3, 1));
    EXPECT_EQ(edit.date(), QDate(2000, 3, 5));
    edit.pickDate(QDate(2000, 3, 9));
    EXPECT_EQ(edit.date(), QDate(2000, 3, 9));
    EXPECT_EQ(asked, (QList<QDate>{QDate(2000, 3, 1), QDate(2000, 3, 9)}));
}

TEST(DBDateEdit, DropDownHasTitleHintsAndOpensOnTheFieldsDate)
{
    DBDateEdit edit;
    edit.setCalendarTitle(QStringLiteral("Select date"));
    edit.setNavigationHints(QStringLiteral("Previous year"), QStringLiteral("Previous month"),
                            QStringLiteral("Next month"), QStringLiteral("Next year"));
    // The popup exists before the edit is shown, so the title and tooltips can be checked without
    // opening it.
    CalendarPopup *popup = edit.popup();
    EXPECT_EQ(popup->title(), u"Select date"_s);
    EXPECT_EQ(popup->navButton(CalendarPopup::PrevYear)->toolTip(), u"Previous year"_s);
    EXPECT_EQ(popup->navButton(CalendarPopup::PrevMonth)->toolTip(), u"Previous month"_s);
    EXPECT_EQ(popup->navButton(CalendarPopup::NextMonth)->toolTip(), u"Next month"_s);
    EXPECT_EQ(popup->navButton(CalendarPopup::NextYear)->toolTip(), u"Next year"_s);

    edit.setDate(QDate(1999, 12, 11));
    edit.show();
    edit.showPopup();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->selectedDate(), QDate(1999, 12, 11));
    popup->hide();

    // An empty field opens on today.
    qb::ScopedClockOverride clock(QDateTime(QDate(2004, 7, 9), QTime(10, 0)));
    // The clock override fixes "today" to 9 July 2004, so the popup opened on an empty field has a
    // known selection.
    edit.setDate(QDate());
    edit.showPopup();
    EXPECT_EQ(popup->selectedDate(), QDate(2004, 7, 9));
    popup->hide();
}

TEST(DBDateEdit, ClickingADayInTheDropDownPicksIt)
{
    DBDateEdit edit;
    edit.setDate(QDate(2000, 3, 5));
    edit.show();
    edit.showPopup();
    // Emitting the calendar's clicked signal runs the same path as clicking a day, without
    // depending on cell geometry; the popup must close and the edit must take the day.
    emit edit.popup()->calendar()->clicked(QDate(2000, 3, 17));
    EXPECT_FALSE(edit.popup()->isVisible());
    EXPECT_EQ(edit.date(), QDate(2000, 3, 17));
}

// One navigation case: the name used for the test instance, the selected date before, the button
// clicked, and the date expected after.
struct StepCase {
    const char *name;
    QDate from;
    CalendarPopup::NavButton button;
    QDate to;
};

class CalendarPopupSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(CalendarPopupSteps, KeepTheDayOrClampItToTheMonth)
{
    const StepCase &c = GetParam();
    CalendarPopup popup;
    popup.setSelectedDate(c.from);
    popup.navButton(c.button)->click();
    EXPECT_EQ(popup.selectedDate(), c.to);
    // The month caption must end with the new year, which shows the caption was refreshed along
    // with the selection.
    EXPECT_TRUE(popup.monthCaption().endsWith(QString::number(c.to.year())));
}

// Day 31 clamps to 28 February in 2001 and to 29 in the leap year 2000; PrevMonth from January
// crosses into December of the prior year; NextYear from 29 February 2000 clamps to 28 February
// 2001. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    , CalendarPopupSteps,
    ::testing::Values(StepCase{"NextMonthFrom31January", {2001, 1, 31}, CalendarPopup::NextMonth, {2001, 2, 28}},
                      StepCase{"NextMonthInALeapYear", {2000, 1, 31}, CalendarPopup::NextMonth, {2000, 2, 29}},
                      StepCase{"PrevMonthOverNewYear", {2000, 1, 15}, CalendarPopup::PrevMonth, {1999, 12, 15}},
                      StepCase{"NextYearFrom29February", {2000, 2, 29}, CalendarPopup::NextYear, {2001, 2, 28}},
                      StepCase{"PrevYear", {2000, 6, 1}, CalendarPopup::PrevYear, {1999, 6, 1}}),
    [](const auto &info) { return std::string(info.param.name); });
