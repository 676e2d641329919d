/*
 * Drives the dialer of the calls window through CallsFixture: the keypad, dialling through a
 * FakeLineService held in `line`, timing incoming calls, saving to the calls log and clearing.
 * Controls are clicked or triggered by object name, and message boxes are read back from `boxes`.
 * Timer ticks are made by calling DialerTimerTimer directly, and each call adds one second to the
 * length, so lengths do not depend on wall time. startCalls(false) gives the window the program's
 * own SystemLineService instead of the fake.
 */
#include "CallsFixture.h"

#include "calls/NoLineService.h"
#include "platform/telephony/SystemLineService.h"

#include <QLocale>
#include <QMdiArea>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Save and Clear, as buttons and as main-menu items.
const char *const CallControls[] = {"CallsDialerSaveButton", "MMCallsSaveItem", "CallsDialerClearButton",
                                    "MMCallsClearItem"};

// Parses the length edit back into a QTime with the locale's long time format passed through
// qb::lengthFormat. Checks can then compare times instead of locale-dependent text.
QTime shownLength(const QString &text)
{
    return QLocale().toTime(text, qb::lengthFormat(QLocale().timeFormat(QLocale::LongFormat)));
}

} // namespace

TEST_F(CallsFixture, OpensIdleOnToday)
{
    qb::TCallsForm &f = startCalls();
    EXPECT_EQ(f.windowTitle(), u"Calls"_s);
    EXPECT_EQ(f.selectedDay(), Today);
    EXPECT_EQ(f.selector()->selectedDate(), Today);
    // The date text follows from the fixture's Today.
    EXPECT_EQ(widget<QLabel>("CallsDatePanel")->text(), u"25 March 2021 y."_s);
    EXPECT_EQ(stateLine(), u"Calls: 0 rec."_s);
    EXPECT_TRUE(menu("MMCallsItem")->menuAction()->isEnabled());
    // While idle there is no call to save or clear, so both command pairs are off.
    for (const char *name : CallControls)
        EXPECT_FALSE(isOn(name)) << name;
    for (const char *name : {"CallsDialerGoButton", "MMCallsDialItem", "CallsDialerOuterButton", "MMCallsOuterItem",
                             "CallsDialerEdit", "CallsDialerToEdit", "CallsDialerB5", "CallDialerClearNumB"})
        EXPECT_TRUE(isOn(name)) << name;
    EXPECT_FALSE(isOn("CallsDialerLengthEdit"));
    EXPECT_TRUE(text("CallsDialerEdit").isEmpty());
    EXPECT_TRUE(text("CallsDialerLengthEdit").isEmpty());
    // The dialer's timer exists from the start but stays stopped until a call is dialled or marked
    // incoming, and it ticks once a second.
    ASSERT_TRUE(timer());
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 1000);
}

TEST_F(CallsFixture, TheKeypadAppendsOneCharacterEachAndClearNumberEmptiesOnlyTheNumber)
{
    startCalls();
    // The wait key appends the same W that dialString puts after each prefix.
    for (const char *key : {"CallsDialerB1", "CallsDialerB2", "CallsDialerWaitSignalButton", "CallsDialerB0"})
        click(key);
    EXPECT_EQ(text("CallsDialerEdit"), u"12W0"_s);
    for (int digit = 3; digit <= 9; ++digit)
        click(QStringLiteral("CallsDialerB%1").arg(digit).toLatin1().constData());
    EXPECT_EQ(text("CallsDialerEdit"), u"12W03456789"_s);
    EXPECT_EQ(button("CallsDialerB7")->text(), u"&7"_s);
    EXPECT_EQ(button("CallsDialerWaitSignalButton")->toolTip(), u"Wait for signal"_s);

    type("CallsDialerToEdit", u"Anna"_s);
    // Clear number empties only the number field. It keeps the name and does not start timing.
    click("CallDialerClearNumB");
    EXPECT_TRUE(text("CallsDialerEdit").isEmpty());
    EXPECT_EQ(text("CallsDialerToEdit"), u"Anna"_s);
    EXPECT_FALSE(timer()->isActive());
    // Typed text is kept as typed, keys append to it.
    type("CallsDialerEdit", u"+7 (095)"_s);
    click("CallsDialerB1");
    EXPECT_EQ(text("CallsDialerEdit"), u"+7 (095)1"_s);
}

// The settings are read at each dial, not when the window opens. The first dial is tone with no
// prefixes, which gives "T555". The second is pulse with both prefixes, which gives "P9W8W095".
TEST_F(CallsFixture, EachDialBuildsTheDialStringFromTheSettingsOfThatMoment)
{
    qb::TCallsForm &f = startCalls();
    qb::Settings &settings = main->settings();
    settings.pulseDial = false;
    type("CallsDialerEdit", u"555"_s);
    click("CallsDialerGoButton");
    settings.pulseDial = true;
    settings.useOutPrefics = true;
    settings.outPrefics = u"9"_s;
    settings.useCityPrefics = true;
    settings.cityPrefics = u"8"_s;
    type("CallsDialerEdit", u"095"_s);
    // The menu item dials exactly as the button does.
    action("MMCallsDialItem")->trigger();
    EXPECT_EQ(line->dialled, (QStringList{u"T555"_s, u"P9W8W095"_s}));
    // The number field keeps the number without the prefixes.
    EXPECT_EQ(f.dialer().number(), u"095"_s);
}

TEST_F(CallsFixture, ACallThatIsAnsweredAndHungUpClosesTheLineAndKeepsTiming)
{
    startCalls();
    type("CallsDialerEdit", u"555"_s);
    type("CallsDialerToEdit", u"Anna"_s);
    click("CallsDialerGoButton");
    EXPECT_TRUE(line->open);
    EXPECT_TRUE(timer()->isActive());
    for (const char *name : CallControls)
        EXPECT_TRUE(isOn(name)) << name;

    // Answering closes the line, so the fake's open flag clears, but the call keeps timing. The
    // hang-up that follows stops nothing and raises no message.
    line->answer();
    EXPECT_FALSE(line->open);
    EXPECT_TRUE(timer()->isActive());
    // One tick, so the saved LENGTH is 0:00:01.
    dialer().DialerTimerTimer();
    line->hangUp();
    EXPECT_FALSE(line->open);
    EXPECT_TRUE(timer()->isActive());
    EXPECT_TRUE(isOn("CallsDialerSaveButton"));
    EXPECT_TRUE(boxes.isEmpty());

    click("CallsDialerSaveButton");
    const QList<QVariantMap> log = wholeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][u"TYPE"_s].toString(), u"Outcoming"_s);
    EXPECT_EQ(log[0][u"LENGTH"_s].toTime(), QTime(0, 0, 1));
    EXPECT_EQ(log[0][u"AB"_s].toString(), u"Anna"_s);
}

TEST_F(CallsFixture, ABusyLineEndsTheAttemptQuietlyAndTheCallCanStillBeLogged)
{
    startCalls();
    type("CallsDialerEdit", u"555"_s);
    click("CallsDialerGoButton");
    // With no answer before the hang-up, the attempt ends with no message box, and the call can
    // still be saved or cleared.
    line->hangUp();   // busy: over before it was answered
    EXPECT_FALSE(line->open);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(timer()->isActive());
    for (const char *name : CallControls)
        EXPECT_TRUE(isOn(name)) << name;
}

TEST_F(CallsFixture, WithoutALineDeviceTheDialFailsButTheCallIsTimedAndSavedAsOutgoing)
{
    // The line the program itself gives the window, on a machine with no modem at all.
    qb::TCallsForm &f = startCalls(false);
    ASSERT_TRUE(dynamic_cast<qb::SystemLineService *>(&f.lineService()));
    type("CallsDialerEdit", u"555"_s);
    click("CallsDialerGoButton");
    ASSERT_TRUE(qbtest::waitUntil([&] { return !boxes.isEmpty(); }));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, u"Quillbook"_s);
    EXPECT_EQ(boxes.last().text, u"Unable to dial number"_s);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    EXPECT_TRUE(timer()->isActive());
    // Three ticks give 0:00:03, both shown and stored.
    for (int i = 0; i < 3; ++i)
        dialer().DialerTimerTimer();
    EXPECT_EQ(shownLength(text("CallsDialerLengthEdit")), QTime(0, 0, 3));
    for (const char *name : CallControls)
        EXPECT_TRUE(isOn(name)) << name;
    click("CallsDialerSaveButton");
    const QList<QVariantMap> log = wholeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][u"TYPE"_s].toString(), u"Outcoming"_s);
    EXPECT_EQ(log[0][u"LENGTH"_s].toTime(), QTime(0, 0, 3));
    EXPECT_EQ(log[0][u"NUMBER"_s].toString(), u"555"_s);
}

TEST_F(CallsFixture, ASecondDialAfterAFailureTriesAgainFromTheStart)
{
    startCalls();
    type("CallsDialerEdit", u"555"_s);
    click("CallsDialerGoButton");
    // The fail message is shown once. After it, the line is closed and timing goes on.
    line->fail();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_FALSE(line->open);
    dialer().DialerTimerTimer();

    // Dialling again sends the same string a second time and resets the seconds to 0. Answering
    // that attempt raises no further box, so the count stays at 1.
    click("CallsDialerGoButton");
    EXPECT_TRUE(line->open);
    EXPECT_EQ(line->dialled, (QStringList{u"P555"_s, u"P555"_s}));
    // A new call: the length starts again.
    EXPECT_EQ(dialer().seconds(), 0);
    line->answer();
    EXPECT_FALSE(line->open);
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(CallsFixture, AFailureReportedForAnAbandonedAttemptIsNotShownTwice)
{
    // The line the program gives the window reports only the latest attempt.
    startCalls(false);
    click("CallsDialerGoButton");
    click("CallsDialerGoButton");
    // Both quick dials fail, but a report for the abandoned first attempt does not add a second
    // box. The extra processEvents lets any late report arrive before the count is checked.
    ASSERT_TRUE(qbtest::waitUntil([&] { return !boxes.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.count(), 1);
}

TEST_F(CallsFixture, WithoutAnyLineGivenEveryDialFails)
{
    qb::TCallsForm &f = startCalls();
    f.setLineService(nullptr);
    line = nullptr;   // gone with the window's old line
    // With no line at all, dialling still shows the same failure message and still starts timing.
    click("CallsDialerGoButton");
    ASSERT_TRUE(qbtest::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_EQ(boxes.last().text, u"Unable to dial number"_s);
    EXPECT_TRUE(timer()->isActive());
}

TEST_F(CallsFixture, IncomingTimesACallWithoutTouchingTheLineAndLogsItAsIncoming)
{
    startCalls();
    type("CallsDialerEdit", u"777"_s);
    type("CallsDialerToEdit", u"Boris"_s);
    // The incoming button times a call without dialling or opening the line. 75 ticks give
    // 0:01:15, and Save stores TYPE "Incoming".
    click("CallsDialerOuterButton");
    EXPECT_TRUE(line->dialled.isEmpty());
    EXPECT_FALSE(line->open);
    EXPECT_TRUE(timer()->isActive());
    for (const char *name : CallControls)
        EXPECT_TRUE(isOn(name)) << name;
    for (int i = 0; i < 75; ++i)
        dialer().DialerTimerTimer();
    EXPECT_EQ(shownLength(text("CallsDialerLengthEdit")), QTime(0, 1, 15));
    action("MMCallsSaveItem")->trigger();
    const QList<QVariantMap> log = wholeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][u"TYPE"_s].toString(), u"Incoming"_s);
    EXPECT_EQ(log[0][u"LENGTH"_s].toTime(), QTime(0, 1, 15));
    EXPECT_EQ(log[0][u"AB"_s].toString(), u"Boris"_s);
    EXPECT_EQ(log[0][u"NUMBER"_s].toString(), u"777"_s);
}

TEST_F(CallsFixture, DialOrIncomingDuringACallStartsTheLengthAgainAndDecidesTheType)
{
    startCalls();
    click("CallsDialerOuterButton");
    for (int i = 0; i < 5; ++i)
        dialer().DialerTimerTimer();
    // Dialling during an incoming call resets the length to 0 and empties the length edit. The
    // button pressed last decides the type, so one tick later the call is saved as "Outcoming"
    // lasting 0:00:01.
    click("CallsDialerGoButton");
    EXPECT_EQ(dialer().seconds(), 0);
    EXPECT_TRUE(text("CallsDialerLengthEdit").isEmpty());
    dialer().DialerTimerTimer();
    EXPECT_EQ(shownLength(text("CallsDialerLengthEdit")), QTime(0, 0, 1));
    click("CallsDialerSaveButton");
    ASSERT_EQ(wholeLog().size(), 1);
    EXPECT_EQ(wholeLog()[0][u"TYPE"_s].toString(), u"Outcoming"_s);
    EXPECT_EQ(wholeLog()[0][u"LENGTH"_s].toTime(), QTime(0, 0, 1));
}

TEST_F(CallsFixture, SaveStampsTheCallWhenSavedAndLeavesTheDialerIdle)
{
    qb::TCallsForm &f = startCalls();
    type("CallsDialerEdit", u"12W0"_s);
    type("CallsDialerToEdit", u"Anna"_s);
    click("CallsDialerGoButton");
    // TIME is read from the fixture clock at the moment of saving, after this advance, so it comes
    // out as 14:31:35.
    clock.advance(90'000);   // the call began 90 s before it is saved
    // Saved before the first tick: stored with a length of zero.
    click("CallsDialerSaveButton");

    const QList<QVariantMap> log = wholeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0][u"DATE"_s].toDate(), Today);
    EXPECT_EQ(log[0][u"TIME"_s].toTime(), QTime(14, 31, 35));
    EXPECT_EQ(log[0][u"LENGTH"_s].toTime(), QTime(0, 0));
    EXPECT_EQ(log[0][u"NUMBER"_s].toString(), u"12W0"_s);
    EXPECT_EQ(log[0][u"AB"_s].toString(), u"Anna"_s);
    // After Save the log record is posted, the timer is stopped, the three edits are empty and the
    // call commands are off again.
    EXPECT_FALSE(calls().isEditing());

    EXPECT_FALSE(timer()->isActive());
    for (const char *edit : {"CallsDialerEdit", "CallsDialerToEdit", "CallsDialerLengthEdit"})
        EXPECT_TRUE(text(edit).isEmpty()) << edit;
    for (const char *name : CallControls)
        EXPECT_FALSE(isOn(name)) << name;
    // Today is shown: the call is in the list and the log commands are on.
    EXPECT_EQ(stateLine(), u"Calls: 1 rec."_s);
    EXPECT_EQ(column("AB"), QStringList{u"Anna"_s});
    EXPECT_TRUE(isOn("CallsDeleteButton"));
    EXPECT_EQ(f.grid()->model()->rowCount(), 1);
}

TEST_F(CallsFixture, ACallSavedWhileAnotherDayIsShownGoesUnderTodayOutOfSight)
{
    qb::TCallsForm &f = startCalls();
    // The saved call is dated Today whatever day is selected. On 10 March the list stays at 0
    // records, and the log commands stay off.
    f.selectDay(QDate(2021, 3, 10));
    EXPECT_EQ(stateLine(), u"Calls: 0 rec."_s);
    click("CallsDialerOuterButton");
    click("CallsDialerSaveButton");
    ASSERT_EQ(wholeLog().size(), 1);
    EXPECT_EQ(wholeLog()[0][u"DATE"_s].toDate(), Today);
    EXPECT_EQ(calls().recordCount(), 0);
    EXPECT_EQ(stateLine(), u"Calls: 0 rec."_s);
    for (const char *name : {"CallsDeleteButton", "CallsStatButton", "MMCallsDeleteItem", "MMCallsStatItemAction"})
        EXPECT_FALSE(isOn(name)) << name;
}

TEST_F(CallsFixture, ClearWritesNothingAndLeavesTheDialerIdle)
{
    startCalls();
    type("CallsDialerEdit", u"555"_s);
    type("CallsDialerToEdit", u"Anna"_s);
    click("CallsDialerGoButton");
    // Even after a tick, Clear writes nothing to the log and resets the dialer like Save does.
    dialer().DialerTimerTimer();
    action("MMCallsClearItem")->trigger();
    EXPECT_TRUE(wholeLog().isEmpty());
    EXPECT_FALSE(timer()->isActive());
    for (const char *edit : {"CallsDialerEdit", "CallsDialerToEdit", "CallsDialerLengthEdit"})
        EXPECT_TRUE(text(edit).isEmpty()) << edit;
    for (const char *name : CallControls)
        EXPECT_FALSE(isOn(name)) << name;
}

TEST_F(CallsFixture, ACallTheLogRefusesStaysInTheDialerToBeSavedAgain)
{
    startCalls();
    bool refuse = true;
    // The handler throws qb::DbError from beforePost while `refuse` is set. Its text appears in a
    // box, the pending edit is dropped, and the dialer keeps its number, timer and Save button. A
    // second Save after `refuse` is cleared writes the call with its 1-second length.
    QObject::connect(&calls(), &qb::Table::beforePost, [&refuse] {
        if (refuse)
            throw qb::DbError(u"The disk said no"_s);
    });
    type("CallsDialerEdit", u"555"_s);
    click("CallsDialerOuterButton");
    dialer().DialerTimerTimer();
    click("CallsDialerSaveButton");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"The disk said no"_s);
    EXPECT_TRUE(wholeLog().isEmpty());
    EXPECT_FALSE(calls().isEditing());
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(text("CallsDialerEdit"), u"555"_s);
    EXPECT_TRUE(isOn("CallsDialerSaveButton"));

    refuse = false;
    click("CallsDialerSaveButton");
    ASSERT_EQ(wholeLog().size(), 1);
    EXPECT_EQ(wholeLog()[0][u"LENGTH"_s].toTime(), QTime(0, 0, 1));
}

TEST_F(CallsFixture, TheLengthStopsAtTheLongestTheLogHolds)
{
    startCalls();
    click("CallsDialerOuterButton");
    // Two ticks past qb::LongestCallSeconds still show and store 23:59:59, so the length stops at
    // that value.
    for (int i = 0; i < qb::LongestCallSeconds + 2; ++i)
        dialer().DialerTimerTimer();
    EXPECT_EQ(shownLength(text("CallsDialerLengthEdit")), QTime(23, 59, 59));
    click("CallsDialerSaveButton");
    EXPECT_EQ(wholeLog()[0][u"LENGTH"_s].toTime(), QTime(23, 59, 59));
}
