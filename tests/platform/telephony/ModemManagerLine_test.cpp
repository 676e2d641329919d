/*
 * Tests how a voice modem is chosen from ModemManager's object list, and the line that places
 * calls through ModemManager, against a fake ModemManager served on a private D-Bus.
 * ModemManagerTest connects the service side of the bus in SetUp and skips when there is no
 * private bus. The fake starts only when a test calls startFake, so behaviour with no ModemManager
 * present can be checked first. ModemManagerLineTest adds one modem, starts the fake, and builds
 * the line and spies on its three signals. Tests then drive call states through the fake and check
 * the emitted signals and the methods (Start, Hangup, DeleteCall) recorded in the fake's log.
 */
#include "platform/telephony/ModemManagerLine.h"
#include "platform/telephony/ModemManagerVoice.h"

#include "TelephonyTestHelpers.h"
#include "support/FakeModemManager.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using qbtest::FakeModemManager;
using teltest::gotSignal;
using teltest::LineSpies;

namespace {

// The modem findVoiceModem() settles on, once it has.
QString findVoiceModem(const QDBusConnection &bus)
{
    // A local QObject serves as the callback's context; it lives only while this helper waits for
    // the answer.
    QObject context;
    std::optional<QString> found;
    qb::mm::findVoiceModem(bus, &context, [&](const QString &modem) { found = modem; });
    // Checked before any waiting, so a callback run from inside findVoiceModem() fails here.
    EXPECT_FALSE(found.has_value()) << "the answer comes from the event loop";
    // The sentinel differs from both an empty string and a modem path, so a timeout fails the
    // caller's EXPECT_EQ instead of passing as "none".
    if (!qbtest::waitUntil([&] { return found.has_value(); }, 15000))
        return u"(no answer)"_s;
    return *found;
}

class ModemManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP only leaves this SetUp; derived fixtures must check IsSkipped() themselves.
        if (!teltest::havePrivateBus())
            GTEST_SKIP() << "needs dbus-daemon";
        // Held in std::optional so the fixture exists before the connection is made.
        bus = teltest::serviceSide();
        ASSERT_TRUE(bus->isConnected());
    }

    bool startFake()
    {
        return fake.start(teltest::fakeSide());
    }

    bool logged(const QString &entry)
    {
        // The fake records method calls as they arrive through the event loop, so the check is
        // polled rather than made once.
        return qbtest::waitUntil([&] { return fake.logged(entry); });
    }

    std::optional<QDBusConnection> bus;
    FakeModemManager fake;
};

TEST_F(ModemManagerTest, FindsTheVoiceModemOrNone)
{
    // The fake is not started yet, so nothing answers for ModemManager on the bus.
    EXPECT_EQ(findVoiceModem(*bus), QString()) << "no ModemManager on the bus";
    // A named connection that was never opened stands for having no bus at all.
    EXPECT_EQ(findVoiceModem(QDBusConnection(u"qbtest-no-such-connection"_s)), QString()) << "no bus";

    // The false argument adds a modem without a voice interface, which is never chosen.
    fake.addModem(false);
    ASSERT_TRUE(startFake());
    EXPECT_EQ(findVoiceModem(*bus), QString()) << "a modem for data only";

    // The second argument is the modem's State; ChooseVoiceModem's test below shows how such
    // values rank.
    const QString disabled = fake.addModem(true, 3);
    EXPECT_EQ(findVoiceModem(*bus), disabled) << "better than none";
    const QString enabled = fake.addModem(true, 8);
    EXPECT_EQ(findVoiceModem(*bus), enabled) << "an enabled modem first";

    // After this the fake answers GetManagedObjects in a shape the lookup does not accept, and the
    // lookup then gives no modem.
    fake.breakObjectList();
    EXPECT_EQ(findVoiceModem(*bus), QString()) << "an answer of another shape";
}

TEST(ModemManagerChoice, EnabledVoiceModemsFirstThenByNumber)
{
    // Builds one object's interface map: the modem interface with its State always, and the voice
    // interface only when asked for.
    const auto modem = [](bool voice, int state) {
        qb::mm::InterfaceProperties interfaces;
        interfaces.insert(qb::mm::modemInterface(), QVariantMap{{u"State"_s, state}});
        if (voice)
            interfaces.insert(qb::mm::voiceInterface(), QVariantMap());
        return interfaces;
    };
    const auto path = [](int n) { return QDBusObjectPath(u"/org/freedesktop/ModemManager1/Modem/%1"_s.arg(n)); };

    qb::mm::ManagedObjects objects;
    // An empty object list gives an empty path.
    EXPECT_EQ(qb::mm::chooseVoiceModem(objects), QString());
    // Path 1 has the highest State but no voice interface, so it must never win.
    objects.insert(path(1), modem(false, 11));
    objects.insert(path(10), modem(true, 8));
    objects.insert(path(2), modem(true, 3));
    // Path 10 (state 8) beats path 2 (state 3): state 8 is in the preferred group and state 3 is
    // not.
    EXPECT_EQ(qb::mm::chooseVoiceModem(objects), path(10).path());
    objects.insert(path(3), modem(true, 6));
    // Path 3 (state 6) now beats path 10 (state 8), so within the preferred group the lower modem
    // number wins, and numerically: as plain strings "/Modem/10" would sort before "/Modem/3".
    EXPECT_EQ(qb::mm::chooseVoiceModem(objects), path(3).path());
    objects.insert(path(0), modem(true, -1));
    objects.remove(path(3));
    objects.remove(path(10));
    // Paths 0 (state -1) and 2 (state 3) are both outside the preferred group, and the lower
    // number still decides.
    EXPECT_EQ(qb::mm::chooseVoiceModem(objects), path(0).path()) << "a failed modem is still a voice modem";
}

class ModemManagerLineTest : public ModemManagerTest
{
protected:
    void SetUp() override
    {
        ModemManagerTest::SetUp();
        // The base SetUp may have skipped; nothing below can run without the bus.
        if (IsSkipped())
            return;
        modem = fake.addModem();
        ASSERT_TRUE(startFake());
        // The line is built only after the fake serves, so it talks to a live ModemManager from
        // the start.
        line = std::make_unique<qb::ModemManagerLine>(*bus, modem);
        // LineSpies needs the line's address, so it is emplaced into the optional here.
        spies.emplace(line.get());
    }

    // Places a call and waits until ModemManager was asked to start it; its call object.
    QString startCall(const QString &dialString)
    {
        // Counts taken first, so a later Start is recognised even when earlier calls in the same
        // test already started one.
        const int started = fake.methodCount(u"Start"_s);
        const int reported = spies->total();
        line->placeCall(dialString);
        EXPECT_EQ(spies->total(), reported) << "nothing is reported from inside placeCall()";
        if (!qbtest::waitUntil([&] { return fake.methodCount(u"Start"_s) > started; }))
            return QString();
        // From the log: a call that failed to start may be deleted already.
        return fake.log().filter(u"Start "_s).constLast().mid(6);
    }

    QString modem;
    std::unique_ptr<qb::ModemManagerLine> line;
    std::optional<LineSpies> spies;
};

TEST_F(ModemManagerLineTest, DialsTheDigitsAndFollowsTheCallToItsEnd)
{
    const QString call = startCall(u"P9W8W095"_s);
    ASSERT_FALSE(call.isEmpty());
    // Trace: P is dropped, then 9, W dropped, 8, W dropped, 095, giving 98095.
    EXPECT_EQ(fake.numberOf(call), u"98095"_s) << "pulse, tone and waits mean nothing to ModemManager";
    EXPECT_TRUE(fake.logged(u"CreateCall %1 98095"_s.arg(modem)));
    EXPECT_EQ(line->callPath(), call);

    // RingingOut then Active: only reaching Active produces callConnected.
    fake.setCallState(call, qb::mm::CallStateRingingOut);
    fake.setCallState(call, qb::mm::CallStateActive);
    ASSERT_TRUE(gotSignal(spies->connected));

    // A call that ends after connecting reports callDisconnected, and the line deletes the object
    // without hanging up.
    fake.setCallState(call, qb::mm::CallStateTerminated);
    ASSERT_TRUE(gotSignal(spies->disconnected));
    EXPECT_TRUE(logged(u"DeleteCall %1 %2"_s.arg(modem, call)));
    EXPECT_EQ(fake.methodCount(u"Hangup"_s), 0) << "the call was over already";
    EXPECT_EQ(fake.calls(), QStringList());
    // Two signals in all: one connected, one disconnected.
    EXPECT_EQ(spies->total(), 2);
    EXPECT_EQ(line->callPath(), QString());
}

TEST_F(ModemManagerLineTest, ClosingTheLineHangsUpAndThenDeletesTheCall)
{
    const QString call = startCall(u"T555"_s);
    ASSERT_FALSE(call.isEmpty());
    fake.setCallState(call, qb::mm::CallStateActive);
    ASSERT_TRUE(gotSignal(spies->connected));

    line->closeLine();
    ASSERT_TRUE(logged(u"DeleteCall %1 %2"_s.arg(modem, call)));
    const QStringList log = fake.log();
    // Hangup must appear in the fake's log before DeleteCall.
    EXPECT_LT(log.indexOf(u"Hangup "_s + call), log.indexOf(u"DeleteCall %1 %2"_s.arg(modem, call)));
    EXPECT_EQ(fake.calls(), QStringList());
    EXPECT_EQ(spies->total(), 1) << "a hang-up the user asked for is not reported back";
}

TEST_F(ModemManagerLineTest, ACallEndedBeforeItConnectedIsAFailedDial)
{
    const QString call = startCall(u"T555"_s);
    ASSERT_FALSE(call.isEmpty());
    fake.setCallState(call, qb::mm::CallStateRingingOut);
    // Terminated without ever reaching Active is reported as a failed dial, not a disconnection.
    fake.setCallState(call, qb::mm::CallStateTerminated, 5 /* refused or busy */);
    ASSERT_TRUE(gotSignal(spies->failed));
    EXPECT_EQ(spies->total(), 1);
    EXPECT_TRUE(logged(u"DeleteCall %1 %2"_s.arg(modem, call)));
}

TEST_F(ModemManagerLineTest, ErrorsOfCreateCallAndStartFailTheDial)
{
    // With CreateCall failing, no call object exists, so Start is never reached.
    fake.setCreateCallError(u"org.freedesktop.ModemManager1.Error.Core.WrongState"_s);
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies->failed));
    EXPECT_TRUE(spies->failure().contains(u"Cannot create the call"_s)) << qPrintable(spies->failure());
    EXPECT_EQ(fake.methodCount(u"Start"_s), 0);

    // An empty error name restores normal CreateCall replies; only Start fails now.
    fake.setCreateCallError({});
    fake.setStartError(u"org.freedesktop.ModemManager1.Error.Core.Failed"_s);
    const QString call = startCall(u"T555"_s);
    ASSERT_FALSE(call.isEmpty());
    // Two failures in all, since the CreateCall failure above is still in the spy.
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies->failed.count() == 2; }));
    EXPECT_TRUE(logged(u"DeleteCall %1 %2"_s.arg(modem, call))) << "no call object is left behind";
    EXPECT_EQ(spies->total(), 2);
}

TEST_F(ModemManagerLineTest, ALineClosedBeforeTheCallExistedDeletesItOnceItDoes)
{
    // CreateCall replies are held back, so the line has no call path yet when it is closed.
    fake.holdCreateCalls();
    line->placeCall(u"T555"_s);
    bool loopRan = false;
    // A zero timer firing shows the event loop ran at least once after placeCall(), so the
    // CreateCall request has gone out.
    QTimer::singleShot(0, [&] { loopRan = true; });
    ASSERT_TRUE(qbtest::waitUntil([&] { return loopRan; }));
    line->closeLine();

    // When the held reply finally arrives, the closed line deletes the new call instead of
    // starting it, and reports nothing.
    fake.releaseCreateCalls();
    ASSERT_TRUE(qbtest::waitUntil([&] { return fake.methodCount(u"DeleteCall"_s) == 1; }));
    EXPECT_EQ(fake.calls(), QStringList());
    EXPECT_EQ(fake.methodCount(u"Start"_s), 0);
    EXPECT_EQ(spies->total(), 0);
}

TEST_F(ModemManagerLineTest, ANewCallWhileRingingEndsTheFirstAndReportsOnlyTheSecond)
{
    const QString first = startCall(u"T555"_s);
    ASSERT_FALSE(first.isEmpty());
    fake.setCallState(first, qb::mm::CallStateRingingOut);

    // A second placeCall() while the first rings makes the line hang up and delete the first call.
    const QString second = startCall(u"T777"_s);
    ASSERT_FALSE(second.isEmpty());
    ASSERT_NE(first, second);
    EXPECT_TRUE(logged(u"Hangup "_s + first));
    EXPECT_TRUE(logged(u"DeleteCall %1 %2"_s.arg(modem, first)));
    fake.setCallState(second, qb::mm::CallStateActive);
    ASSERT_TRUE(gotSignal(spies->connected));
    // Only the second call's connection is reported; the first call's end produces no signal.
    EXPECT_EQ(spies->total(), 1);
    EXPECT_EQ(fake.calls(), QStringList({second}));
}

// Anyone on the bus may send a signal with the call's path; only ModemManager's count.
TEST_F(ModemManagerLineTest, StateChangesFromAnotherSenderAreIgnored)
{
    const QString call = startCall(u"T555"_s);
    ASSERT_FALSE(call.isEmpty());
    // A separate connection on the same bus, so its signal comes from a sender other than the
    // fake.
    QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"qbtest-stranger"_s);
    QDBusMessage forged = QDBusMessage::createSignal(call, qb::mm::callInterface(), u"StateChanged"_s);
    // Arguments are the old state, the new state and a reason; this one claims the call became
    // Active.
    forged << int(qb::mm::CallStateDialing) << int(qb::mm::CallStateActive) << uint(0);
    ASSERT_TRUE(stranger.send(forged));
    // The real one sent after it arrives after it.
    fake.setCallState(call, qb::mm::CallStateTerminated);
    // The call counts as a failed dial because the line never saw Active, which shows the other
    // sender's signal was dropped.
    ASSERT_TRUE(gotSignal(spies->failed));
    EXPECT_EQ(spies->connected.count(), 0);
    QDBusConnection::disconnectFromBus(u"qbtest-stranger"_s);
}

TEST_F(ModemManagerLineTest, ModemManagerStoppingEndsTheCall)
{
    const QString call = startCall(u"T555"_s);
    ASSERT_FALSE(call.isEmpty());
    fake.setCallState(call, qb::mm::CallStateActive);
    ASSERT_TRUE(gotSignal(spies->connected));

    // The fake leaving the bus ends the connected call, is reported as a disconnection, and clears
    // the line's call path.
    fake.stop();
    ASSERT_TRUE(gotSignal(spies->disconnected));
    EXPECT_EQ(spies->total(), 2);
    EXPECT_EQ(line->callPath(), QString());
}

} // namespace
