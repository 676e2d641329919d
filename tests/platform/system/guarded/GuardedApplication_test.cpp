/*
 * Tests that GuardedApplication catches exceptions thrown from widget event handlers and timers.
 * It shows one critical box per throw and keeps the event loop running, so later queued events are
 * still delivered. The boxes are captured by ScopedMessageBoxRecorder rather than shown. The
 * checked caption matches the display name that guarded_main sets on the application.
 */
#include "platform/db/DbError.h"
#include "platform/system/GuardedApplication.h"
#include "platform/system/MessageBoxRecorder.h"

#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A widget whose mouse handler raises whatever it is given.
class ThrowingWidget : public QWidget
{
public:
    explicit ThrowingWidget(std::function<void()> raise) : m_raise(std::move(raise)) {}
    // Counted before the handler raises, so a press whose handler throws still shows as delivered.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        ++presses;
        m_raise();
    }

private:
    std::function<void()> m_raise;
};

// The press is posted, not sent, so it is delivered from inside the event loop where the guard
// applies. Qt owns and deletes posted events.
void postPress(QWidget *target)
{
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

// Runs an event loop over what is queued now and then some; false when the loop did not end
// by itself (an exception would have left it).
bool runQueuedEvents()
{
    QEventLoop loop;
    // This becomes true only if the zero-timer's lambda ran and quit the loop itself.
    bool ended = false;
    QTimer::singleShot(0, &loop, [&] {
        ended = true;
        loop.quit();
    });
    loop.exec();
    return ended;
}

struct RaiseCase {
    const char *label;
    std::function<void()> raise;
    QString shown;
};

void PrintTo(const RaiseCase &c, std::ostream *os) { *os << c.label; }

// A standard exception shows its what() text, and a DbError shows its message with non-ASCII
// characters intact. Anything that is not an exception class gets the generic text.
const RaiseCase raiseCases[] = {
    {"StandardException", [] { throw std::runtime_error("The disk is full"); }, QStringLiteral("The disk is full")},
    {"TableError",
     [] { throw qb::DbError(QStringLiteral("Cannot open file /data/контакты.dat")); },
     QStringLiteral("Cannot open file /data/контакты.dat")},
    {"AnythingElse", [] { throw 42; }, QStringLiteral("An unexpected error occurred.")},
};

class GuardedHandler : public ::testing::TestWithParam<RaiseCase> {};

TEST_P(GuardedHandler, ShowsTheErrorBoxAndTheEventLoopGoesOn)
{
    // Without the guarded application, the throw would not be caught by it, and the test would
    // prove nothing.
    ASSERT_TRUE(qobject_cast<qb::GuardedApplication *>(QCoreApplication::instance()));
    qb::ScopedMessageBoxRecorder boxes;
    ThrowingWidget throwing(GetParam().raise);
    ThrowingWidget quiet([] {});

    postPress(&throwing);
    postPress(&quiet);   // queued behind the failing one
    // Both presses and the quitting timer must run for the loop to end normally.
    ASSERT_TRUE(runQueuedEvents());

    ASSERT_EQ(boxes.count(), 1);
    // The caption is the application display name, the icon is critical and the only button is Ok.
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
    EXPECT_EQ(boxes.last().text, GetParam().shown);
    EXPECT_EQ(boxes.last().icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(throwing.presses, 1);
    EXPECT_EQ(quiet.presses, 1);

    // The same handler fails again the next time, and is reported again.
    postPress(&throwing);
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(throwing.presses, 2);
    // Each throw is reported on its own, so a second box appears.
    EXPECT_EQ(boxes.count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Raises, GuardedHandler, ::testing::ValuesIn(raiseCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(GuardedApplication, HandlersThatDoNotRaiseShowNothing)
{
    qb::ScopedMessageBoxRecorder boxes;
    ThrowingWidget quiet([] {});
    int fired = 0;
    // Timers and posted events both run normally when nothing throws.
    QTimer::singleShot(0, &quiet, [&] { ++fired; });
    postPress(&quiet);
    ASSERT_TRUE(runQueuedEvents());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(quiet.presses, 1);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST(GuardedApplication, ARaisingTimerIsReportedAndOtherTimersStillFire)
{
    qb::ScopedMessageBoxRecorder boxes;
    QObject owner;
    int later = 0;
    // Both timers share one owner and fire in the same pass; the first one throws.
    QTimer::singleShot(0, &owner, [] { throw std::runtime_error("Unable to dial number"); });
    QTimer::singleShot(0, &owner, [&] { ++later; });
    ASSERT_TRUE(runQueuedEvents());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Unable to dial number"));
    // The throw did not stop the second timer from firing.
    EXPECT_EQ(later, 1);
}

} // namespace
