/*
 * Checks how holding an arrow repeats. Pressing starts the bar's repeat timer in that arrow's
 * direction, and each tick rotates the letters one place. Releasing stops the timer and adds one
 * more step only when the release lands on the arrow, as a completed click. Ticks are fired by
 * hand to get exact counts; one test uses the real timer instead.
 */
#include "IndexBarFixture.h"

#include "support/TestEnvironment.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace indexbartest;
using qb::TVertIndexBar;

namespace {

// One timer tick, delivered through the timer's own signal and the bar's connection to it.
void tick(TVertIndexBar &bar)
{
    // Emitting timeout directly runs the bar's slot at once, so step counts do not depend on real
    // time.
    ASSERT_TRUE(QMetaObject::invokeMethod(bar.repeatTimer(), "timeout", Qt::DirectConnection));
}

struct RepeatCase {
    const char *name;
    bool up;
    // Ticks fired while the arrow is held down.
    int ticks;
    bool releasedOnTheArrow;   // false: the mouse leaves the arrow before it is released
    int steps;                 // letters moved towards the bottom (up arrow) or top (down)
};

void PrintTo(const RepeatCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

class IndexBarRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(IndexBarRepeat, HoldingAnArrowStepsOncePerTickPlusTheClick)
{
    const RepeatCase &c = GetParam();
    TVertIndexBar bar;
    bar.SetIndexes(Alphabet);
    bar.SetVSize(300);
    bar.show();
    QAbstractButton *arrow = c.up ? bar.upButton() : bar.downButton();

    QTest::mousePress(arrow, Qt::LeftButton);
    EXPECT_TRUE(bar.repeatTimer()->isActive());
    EXPECT_EQ(bar.repeatsUp(), c.up);
    EXPECT_EQ(captions(bar), Alphabet);   // pressing alone moves nothing
    for (int i = 0; i < c.ticks; ++i)
        tick(bar);
    // A release at (-50, -50) falls outside the arrow, so the button emits no click and only the
    // ticks count.
    QTest::mouseRelease(arrow, Qt::LeftButton, {}, c.releasedOnTheArrow ? arrow->rect().center() : QPoint(-50, -50));

    EXPECT_FALSE(bar.repeatTimer()->isActive());
    // E.g. HeldUpThreeTicks: three ticks plus the click give 4 steps; rotated(Alphabet, -4) takes
    // k = 22 and yields wxyz followed by a to v.
    EXPECT_EQ(captions(bar), rotated(Alphabet, c.up ? -c.steps : c.steps));
}

INSTANTIATE_TEST_SUITE_P(
    , IndexBarRepeat,
    ::testing::Values(
        RepeatCase{"ShortClickUp", true, 0, true, 1},
        RepeatCase{"ShortClickDown", false, 0, true, 1},
        RepeatCase{"HeldUpThreeTicks", true, 3, true, 4},
        RepeatCase{"HeldDownFiveTicks", false, 5, true, 6},
        RepeatCase{"HeldUpAFullTurn", true, 25, true, 26},
        RepeatCase{"UpReleasedElsewhere", true, 2, false, 2},
        RepeatCase{"DownReleasedElsewhere", false, 4, false, 4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IndexBarRepeatTimer, DirectionFollowsTheLastArrowPressed)
{
    TVertIndexBar bar;
    bar.SetIndexes(QStringLiteral("abcd"));
    bar.StartTimerUp();
    bar.StartTimerDown();
    EXPECT_FALSE(bar.repeatsUp());
    bar.TimerDing();
    // The down direction moves abcd one place to bcda; two up ticks then go back to abcd and on to
    // dabc.
    EXPECT_EQ(captions(bar), QStringLiteral("bcda"));
    bar.StartTimerUp();
    bar.TimerDing();
    bar.TimerDing();
    EXPECT_EQ(captions(bar), QStringLiteral("dabc"));
    bar.StopTimer();
    EXPECT_FALSE(bar.repeatTimer()->isActive());
}

TEST(IndexBarRepeatTimer, RealTimerRepeatsWhileTheArrowIsHeld)
{
    TVertIndexBar bar;
    bar.SetIndexes(Alphabet);
    bar.SetVSize(300);
    bar.show();

    QTest::mousePress(bar.downButton(), Qt::LeftButton);
    // Waits for the real timer to move the letters at least once before releasing.
    const bool moved = qbtest::waitUntil([&] { return captions(bar) != Alphabet; });
    QTest::mouseRelease(bar.downButton(), Qt::LeftButton);

    ASSERT_TRUE(moved);
    EXPECT_FALSE(bar.repeatTimer()->isActive());
    // At least one tick and the click; the letters only ever move towards the top.
    const QString after = captions(bar);
    int steps = 0;
    // Finds the down-rotation that matches; if none matches, steps is left at 26 and the last
    // check fails.
    while (steps < Alphabet.size() && rotated(Alphabet, steps) != after)
        ++steps;
    // At least one tick plus the click.
    EXPECT_GE(steps, 2);
    EXPECT_LT(steps, Alphabet.size());
}
