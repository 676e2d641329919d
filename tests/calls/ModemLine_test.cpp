#include "CallsFixture.h"

#include "platform/telephony/TelephonySettings.h"
#include "shell/SettingsStore.h"
#include "support/FakeModem.h"
#include "support/TestEnvironment.h"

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
