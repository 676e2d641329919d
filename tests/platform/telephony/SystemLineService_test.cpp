/*
 * Tests SystemLineService, which places each call through a ModemManager voice modem when one
 * exists, and otherwise through a serial modem named by the setting or found by probing the
 * candidate patterns. The fixture holds two FakeModems, a fake ModemManager that starts only on
 * request, an optional private bus and a scratch device folder. service() builds the service
 * lazily, so a test can set the port, plug in devices and start ModemManager before the first
 * dial. Each dial() checks that no signal comes from inside placeCall(). Results are read from the
 * AT commands the fake modems received and from the fake ModemManager's method log.
 */
#include "platform/telephony/SystemLineService.h"
#include "platform/telephony/ModemManagerVoice.h"
#include "platform/telephony/TelephonySettings.h"

#include "TelephonyTestHelpers.h"
#include "support/FakeModem.h"
#include "support/FakeModemManager.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace Qt::StringLiterals;
using qbtest::FakeModem;
using qbtest::FakeModemManager;
using teltest::gotSignal;
using teltest::LineSpies;

namespace {

const QString kKeyPath = u"Software\\Veltrane\\Quillbook"_s;

class SystemLineServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (FakeModem *m : {&modem, &other})
            ASSERT_TRUE(m->isReady()) << qPrintable(m->errorString());
        // Without a private bus the service gets an unopened connection below, and only serial
        // modems can be tested.
        if (teltest::havePrivateBus())
            bus = teltest::serviceSide();
        // Tests share the settings file when they run in one process.
        setPort(QString());
    }

    // The service on the private bus when there is one (ModemManager absent until started),
    // else on no bus at all; serial modems are looked for in a folder of the test's own.
    qb::SystemLineService &service()
    {
        // Built on first use; settings written after that still take effect at the next dial, as
        // EachDialTriesAgainAfterAFailure shows.
        if (!m_service) {
            qb::SystemLineService::Options options;
            options.settingsKeyPath = kKeyPath;
            // Candidates are searched in the test's own folder, never in the real /dev.
            options.candidatePatterns = {devices + u"/ttyACM*"_s, devices + u"/ttyUSB*"_s};
            // A named connection that was never opened gives the service no way to reach any
            // ModemManager.
            m_service.emplace(bus.value_or(QDBusConnection(u"qbtest-no-bus"_s)), options);
            // Spies are created together with the service, so a dial made through service()
            // directly is still observed.
            spies.emplace(&*m_service);
        }
        return *m_service;
    }

    bool startModemManager(bool voice = true)
    {
        // Gives false without a bus; tests that need ModemManager skip, the others go on
        // serial-only.
        if (!bus)
            return false;
        mmModem = mm.addModem(voice);
        return mm.start(teltest::fakeSide());
    }

    void plugIn(const QString &name, const FakeModem &device) const
    {
        // An ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(QFile::link(device.devicePath(), devices + u'/' + name));
    }

    static void setPort(const QString &device) { ASSERT_TRUE(qb::setConfiguredModemPort(kKeyPath, device)); }

    // Places a call; nothing may be reported before placeCall() returns.
    void dial(const QString &dialString)
    {
        // Before the first service() call there are no spies yet, hence the fallback to 0;
        // service() creates them on the next line.
        const int before = spies ? spies->total() : 0;
        service().placeCall(dialString);
        EXPECT_EQ(spies->total(), before) << "nothing is reported from inside placeCall()";
    }

    FakeModem modem, other;
    FakeModemManager mm;
    QString mmModem;
    std::optional<QDBusConnection> bus;
    QString devices = qbtest::makeScratchDir(u"dev"_s);
    std::optional<qb::SystemLineService> m_service;
    std::optional<LineSpies> spies;
};

TEST_F(SystemLineServiceTest, WithNoLineDeviceAtAllTheDialFails)
{
    // No bus, no port and an empty folder, so the dial fails with a "No modem" message.
    dial(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies->failed));
    EXPECT_EQ(spies->total(), 1);
    EXPECT_TRUE(spies->failure().contains(u"No modem"_s)) << qPrintable(spies->failure());
}

TEST_F(SystemLineServiceTest, ModemManagerWithAVoiceModemTakesTheCall)
{
    if (!startModemManager())
        GTEST_SKIP() << "needs dbus-daemon";
    // A configured port does not outrank a ModemManager voice modem.
    setPort(modem.devicePath()); // there, but not needed

    dial(u"P9W8W095"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return mm.methodCount(u"Start"_s) == 1; }));
    const QString call = mm.calls().value(0);
    EXPECT_EQ(mm.numberOf(call), u"98095"_s);
    mm.setCallState(call, qb::mm::CallStateActive);
    ASSERT_TRUE(gotSignal(spies->connected));
    mm.setCallState(call, qb::mm::CallStateTerminated);
    ASSERT_TRUE(gotSignal(spies->disconnected));
    EXPECT_EQ(spies->total(), 2);
    // While ModemManager handles the call, the serial modem receives no command.
    EXPECT_EQ(modem.commands(), QStringList()) << "the serial modem is left alone";
}

TEST_F(SystemLineServiceTest, WithoutAVoiceModemTheSerialModemOfTheSettingDials)
{
    // May be false with no bus; the test then checks the serial path alone.
    const bool withModemManager = startModemManager(false);
    setPort(modem.devicePath());
    plugIn(u"ttyACM0"_s, other); // a candidate that is not looked at: the setting decides

    dial(u"P9W8W095"_s);
    ASSERT_TRUE(gotSignal(spies->connected));
    // The serial modem gets AT, then ATD with the dial string unchanged (P and W kept) and a
    // trailing semicolon, unlike the digits-only number given to ModemManager.
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s, u"ATDP9W8W095;"_s}));
    EXPECT_EQ(other.commands(), QStringList());
    if (withModemManager) {
        // One GetManagedObjects call, and no CreateCall, since the only modem there has no voice
        // interface.
        EXPECT_EQ(mm.methodCount(u"GetManagedObjects"_s), 1);
        EXPECT_EQ(mm.methodCount(u"CreateCall"_s), 0);
    }

    service().closeLine();
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"ATH"_s); }));
    EXPECT_TRUE(qbtest::waitUntil([&] { return modem.openCount() == 0; }));
    // Closing is not reported back; the single signal is the connection.
    EXPECT_EQ(spies->total(), 1);
}

TEST_F(SystemLineServiceTest, WithNoPortSetTheFirstCandidateThatAnswersDials)
{
    // An empty reply makes this device stay silent after AT, so it is passed over.
    other.setPlainReply({}); // a serial device that is no modem
    plugIn(u"ttyACM0"_s, other);
    plugIn(u"ttyUSB3"_s, modem);

    dial(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies->connected));
    EXPECT_TRUE(modem.received(u"ATDT555;"_s));
    EXPECT_EQ(other.commands(), QStringList({u"AT"_s}));
    EXPECT_EQ(other.openCount(), 0);
    // The probe closed its ports; the one still open is the line's.
    EXPECT_EQ(modem.openCount(), 1);
}

TEST_F(SystemLineServiceTest, EachDialTriesAgainAfterAFailure)
{
    dial(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies->failed)); // no device yet

    setPort(modem.devicePath());
    modem.setDialReply("BUSY");
    dial(u"T555"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies->failed.count() == 2; }));
    // The modem's BUSY reply appears in the second failure's message.
    EXPECT_TRUE(spies->failed.at(1).constFirst().toString().contains(u"BUSY"_s));

    modem.setDialReply("OK");
    dial(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies->connected));
    // Three signals: two failures and the connection.
    EXPECT_EQ(spies->total(), 3);
}

// The window may dial again from its own failure handler.
TEST_F(SystemLineServiceTest, ADialFromInsideAFailureReportWorks)
{
    bool again = true;
    QObject::connect(&service(), &qb::LineService::dialFailed, &service(), [&] {
        // std::exchange gives true only once, so only the first failure dials again.
        if (std::exchange(again, false)) {
            setPort(modem.devicePath());
            service().placeCall(u"T777"_s);
        }
    });
    dial(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies->connected));
    EXPECT_TRUE(modem.received(u"ATDT777;"_s));
    // Two signals: the first dial's failure and the second dial's connection.
    EXPECT_EQ(spies->total(), 2);
}

TEST_F(SystemLineServiceTest, ASecondDialWhileTheFirstRingsAbandonsTheFirst)
{
    // An empty dial reply leaves the call ringing with no result.
    modem.setDialReply({}); // rings on
    setPort(modem.devicePath());
    dial(u"T555"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"ATDT555;"_s); }));

    // The second dial goes to the other device, while the first modem still rings.
    setPort(other.devicePath());
    dial(u"T777"_s);
    ASSERT_TRUE(gotSignal(spies->connected));
    EXPECT_TRUE(qbtest::waitUntil([&] { return modem.openCount() == 0; })) << "the first line is closed";
    EXPECT_TRUE(modem.received(u"ATH"_s));
    EXPECT_TRUE(other.received(u"ATDT777;"_s));

    // A late reply on the abandoned line must cause no signal.
    modem.send("BUSY"); // too late: nobody listens to that line any more
    // NO CARRIER on the connected line ends the call as a disconnection.
    other.send("NO CARRIER");
    ASSERT_TRUE(gotSignal(spies->disconnected));
    EXPECT_EQ(spies->total(), 2);
    EXPECT_EQ(spies->failed.count(), 0);
}

TEST_F(SystemLineServiceTest, ASecondDialOnTheSameModemWhileTheFirstRings)
{
    modem.setDialReply({});
    setPort(modem.devicePath());
    dial(u"T555"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"ATDT555;"_s); }));

    modem.setDialReply("OK");
    dial(u"T777"_s);
    ASSERT_TRUE(gotSignal(spies->connected));
    // On the same device the first call is hung up with ATH, then the line starts over with AT
    // before dialling again.
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s, u"ATDT555;"_s, u"ATH"_s, u"AT"_s, u"ATDT777;"_s}));
    EXPECT_EQ(spies->total(), 1);
}

TEST_F(SystemLineServiceTest, ASecondDialWhileModemManagerRingsEndsTheFirstCall)
{
    if (!startModemManager())
        GTEST_SKIP() << "needs dbus-daemon";
    dial(u"T555"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return mm.methodCount(u"Start"_s) == 1; }));
    const QString first = mm.calls().value(0);
    mm.setCallState(first, qb::mm::CallStateRingingOut);

    dial(u"T777"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return mm.methodCount(u"Start"_s) == 2; }));
    // The first call must be hung up and deleted in the fake's log, with only the second left.
    ASSERT_TRUE(qbtest::waitUntil([&] { return mm.logged(u"DeleteCall %1 %2"_s.arg(mmModem, first)); }));
    EXPECT_TRUE(mm.logged(u"Hangup "_s + first));
    ASSERT_EQ(mm.calls().size(), 1);
    const QString second = mm.calls().constFirst();
    EXPECT_EQ(mm.numberOf(second), u"777"_s);
    mm.setCallState(second, qb::mm::CallStateActive);
    ASSERT_TRUE(gotSignal(spies->connected));
    EXPECT_EQ(spies->total(), 1);
}

TEST_F(SystemLineServiceTest, ASlowModemDoesNotHoldUpTheCaller)
{
    // Replies are held, so the probe cannot finish yet.
    modem.holdReplies();
    plugIn(u"ttyACM0"_s, modem);
    dial(u"T555"_s);
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    // The timer ran and the modem saw AT while the service reported nothing, so dialling did not
    // block the event loop.
    ASSERT_TRUE(qbtest::waitUntil([&] { return loopRan && modem.received(u"AT"_s); }));
    EXPECT_EQ(spies->total(), 0);

    modem.releaseReplies(); // the probe's AT, then the line's
    ASSERT_TRUE(gotSignal(spies->connected));
    // Two ATs: one from the probe and one from the line opening the port.
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s, u"AT"_s, u"ATDT555;"_s}));
}

TEST_F(SystemLineServiceTest, ClosingTheLineWhileLookingForAModemStopsEverything)
{
    modem.holdReplies();
    plugIn(u"ttyACM0"_s, modem);
    // Closing with no call or search in progress changes nothing and reports nothing.
    service().closeLine(); // nothing to close yet: harmless
    dial(u"T555"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"AT"_s); }));

    // Closing during the probe closes its port at once; the held reply, once released, leads to no
    // dial and no signal.
    service().closeLine();
    EXPECT_EQ(modem.openCount(), 0);
    modem.releaseReplies();
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    ASSERT_TRUE(qbtest::waitUntil([&] { return loopRan; }));
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s}));
    EXPECT_EQ(spies->total(), 0);
}

TEST(SystemLineServiceFactory, TestsPointItAtTheirOwnBusAndDevices)
{
    if (!teltest::havePrivateBus())
        GTEST_SKIP() << "needs dbus-daemon";
    FakeModem modem;
    ASSERT_TRUE(modem.isReady());
    const QString devices = qbtest::makeScratchDir(u"dev"_s);
    ASSERT_TRUE(QFile::link(modem.devicePath(), devices + u"/ttyUSB0"_s));

    QObject window;
    // While this object lives, the service made by the factory uses the private bus and these
    // candidate patterns.
    qb::ScopedSystemLineOverride scoped(teltest::serviceSide(), {devices + u"/ttyUSB*"_s});
    std::unique_ptr<qb::LineService> line = qb::createSystemLineService(&window, kKeyPath);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->parent(), &window);
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.connected));
    EXPECT_TRUE(modem.received(u"ATDT555;"_s));
    // Resetting the line closes its port and sends ATH, and leaves the window with no children.
    line.reset(); // before its parent, as a window's member is
    EXPECT_TRUE(qbtest::waitUntil([&] { return modem.openCount() == 0; }));
    EXPECT_TRUE(modem.received(u"ATH"_s));
    EXPECT_TRUE(window.children().isEmpty());
}

} // namespace
