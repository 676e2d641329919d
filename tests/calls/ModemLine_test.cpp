#include "CallsFixture.h"

#include "platform/telephony/ModemManagerVoice.h"
#include "platform/telephony/SystemLineService.h"
#include "platform/telephony/TelephonySettings.h"
#include "shell/SettingsStore.h"
#include "support/FakeModem.h"
#include "support/FakeModemManager.h"
#include "support/TestEnvironment.h"

#include <QDBusConnection>

using namespace Qt::StringLiterals;

// The dialer on the program's own line service, with a modem on a pseudo-terminal as the line
// device: what the user sees is what a real modem makes of the call.
class ModemLineTest : public CallsFixture {
protected:
    void SetUp() override
    {
        CallsFixture::SetUp();
        ASSERT_TRUE(modem.isReady()) << modem.errorString().toStdString();
        ASSERT_TRUE(qb::setConfiguredModemPort(qb::SettingsStore::keyPath(), modem.devicePath()));
    }

    qbtest::FakeModem modem;
};

TEST_F(ModemLineTest, ACallThatConnectsAndIsHungUpClosesTheLineAndKeepsTiming)
{
    startCalls(false);
    type("CallsDialerEdit", u"555"_s);
    click("CallsDialerGoButton");
    // The modem was asked to dial the string the settings make (pulse dialling by default), and
    // answered: the line closes.
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"ATDP555;"_s); }));
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.openCount() == 0; }));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(timer()->isActive());
    EXPECT_TRUE(isOn("CallsDialerSaveButton"));
}

TEST_F(ModemLineTest, ABusyLineSaysUnableToDialAndASecondDialWorks)
{
    startCalls(false);
    modem.setDialReply("BUSY");
    type("CallsDialerEdit", u"555"_s);
    click("CallsDialerGoButton");
    ASSERT_TRUE(qbtest::waitUntil([&] { return !boxes.isEmpty(); }));
    EXPECT_EQ(boxes.last().text, u"Unable to dial number"_s);
    // The call is still timed; the next dial goes out again.
    EXPECT_TRUE(timer()->isActive());
    boxes.clear();
    modem.setDialReply("OK");
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.openCount() == 0; }));
    click("CallsDialerGoButton");
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.commands().count(u"ATDP555;"_s) == 2; }));
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.openCount() == 0; }));
    EXPECT_TRUE(boxes.isEmpty());
}

// The same dialer when ModemManager offers a voice modem: the call goes there, not to the serial
// modem, and the line is closed once the call is answered.
TEST_F(ModemLineTest, AVoiceModemOfModemManagerTakesTheCall)
{
    if (!qbtest::usePrivateSessionBus() || !QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "needs dbus-daemon";
    // ModemManager on one connection of a private bus, the program on another.
    qbtest::FakeModemManager mm;
    ASSERT_TRUE(mm.start(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"qbtest-calls-fake"_s)));
    mm.addModem();
    const qb::ScopedSystemLineOverride bus(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"qbtest-calls-service"_s), {});
    startCalls(false);
    type("CallsDialerEdit", u"555"_s);
    click("CallsDialerGoButton");
    ASSERT_TRUE(qbtest::waitUntil([&] { return mm.methodCount(u"Start"_s) == 1; }));
    const QString call = mm.calls().value(0);
    EXPECT_EQ(mm.numberOf(call), u"555"_s);
    mm.setCallState(call, qb::mm::CallStateActive);
    ASSERT_TRUE(qbtest::waitUntil([&] { return mm.methodCount(u"DeleteCall"_s) == 1; }));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(modem.commands().isEmpty()) << "the serial modem is left alone";
    EXPECT_TRUE(timer()->isActive());
}
