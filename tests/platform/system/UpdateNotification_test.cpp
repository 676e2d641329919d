/*
 * Tests the update broadcast over the D-Bus session bus. A probe process or this process posts,
 * and every live UpdateNotificationListener is called back and emits notified once. The bus tests
 * skip without a private session bus. The parameterized suite runs the probe with no usable bus
 * address and expects the post to report "not sent" and the listener to be "deaf", both with exit
 * code 0.
 */
#include "platform/system/UpdateNotification.h"

#include "SystemTestHelpers.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using systest::runProbe;

// Tests that count notifications get a bus of their own: other tests post on the shared one.
bool haveSessionBus()
{
    // Both the private bus must have been started and this process must be connected to it.
    return qbtest::usePrivateSessionBus() && QDBusConnection::sessionBus().isConnected();
}

TEST(UpdateNotification, APostFromAnotherProcessReachesOurListener)
{
    if (!haveSessionBus())
        GTEST_SKIP() << "needs dbus-daemon";
    qb::UpdateNotificationListener listener;
    ASSERT_TRUE(listener.isListening());
    QSignalSpy spy(&listener, &qb::UpdateNotificationListener::notified);

    int exitCode = -1;
    // The system environment carries the private bus address, so the probe posts on the same bus
    // this listener watches.
    EXPECT_EQ(runProbe({QStringLiteral("post")}, QProcessEnvironment::systemEnvironment(), &exitCode),
              QStringLiteral("sent"));
    EXPECT_EQ(exitCode, 0);
    // Checking count first avoids waiting for a second signal when the first already arrived,
    // since wait() only sees emissions made after it starts.
    ASSERT_TRUE(spy.count() > 0 || spy.wait(30000));
    EXPECT_EQ(spy.count(), 1);
}

// Broadcast means every listener, the sender's own included.
TEST(UpdateNotification, OurOwnPostCallsBackEveryListenerOnce)
{
    if (!haveSessionBus())
        GTEST_SKIP() << "needs dbus-daemon";
    int first = 0, second = 0;
    qb::UpdateNotificationListener a([&first] { ++first; });
    qb::UpdateNotificationListener b([&second] { ++second; });
    QSignalSpy spy(&b, &qb::UpdateNotificationListener::notified);

    ASSERT_TRUE(qb::postUpdateNotification());
    // Each listener gets its own queued delivery, in no set order.
    ASSERT_TRUE(qbtest::waitUntil([&] { return first > 0 && second > 0; }, 30000));
    // Gives any duplicate queued delivery the chance to run before the counts are checked, so a
    // second callback would show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The callback and the notified signal fire together for one post.
    EXPECT_EQ(spy.count(), 1);
}

TEST(UpdateNotification, AListenerThatIsGoneHearsNothing)
{
    if (!haveSessionBus())
        GTEST_SKIP() << "needs dbus-daemon";
    int gone = 0;
    auto early = std::make_unique<qb::UpdateNotificationListener>([&gone] { ++gone; });
    // The listener is destroyed before anything is posted.
    early.reset();
    qb::UpdateNotificationListener witness;
    QSignalSpy spy(&witness, &qb::UpdateNotificationListener::notified);

    ASSERT_TRUE(qb::postUpdateNotification());
    // The witness proves the post has reached this process, so a zero count afterwards means the
    // destroyed listener missed it and not that the post is still in flight.
    ASSERT_TRUE(spy.count() > 0 || spy.wait(30000));
    EXPECT_EQ(gone, 0);
}

struct NoBusCase {
    const char *label;
    // nullptr removes the variable; any other value replaces it with an address that points
    // nowhere.
    const char *address; // nullptr: variable removed
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NoBusCase &c, std::ostream *os) { *os << c.label; }

class UpdateNotificationWithoutBus : public ::testing::TestWithParam<NoBusCase> {};

TEST_P(UpdateNotificationWithoutBus, PostSendsNothingAndListenerStaysSilent)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY")); // no X11 autolaunch of a bus either
    if (GetParam().address)
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(GetParam().address));

    int exitCode = -1;
    EXPECT_EQ(runProbe({QStringLiteral("post")}, env, &exitCode), QStringLiteral("not sent"));
    EXPECT_EQ(exitCode, 0);
    // Having no bus is not an error exit: the probe still reports and exits 0.
    EXPECT_EQ(runProbe({QStringLiteral("listen")}, env, &exitCode), QStringLiteral("deaf"));
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buses, UpdateNotificationWithoutBus,
    ::testing::Values(NoBusCase{"Unset", nullptr},
                      NoBusCase{"Unreachable", "unix:path=/nonexistent/quillbook-test-bus"}),
    [](const auto &info) { return std::string(info.param.label); });

} // namespace
