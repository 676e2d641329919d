/*
 * Tests HayesModemLine against a FakeModem device. placeCall opens the device and sends "AT". It
 * dials only after an OK, then waits for a result. Connection, failure and disconnection are
 * reported only from the event loop, never from inside placeCall. closeLine and a dial timeout
 * send "ATH" and release the device. setTimeouts takes the timeout for plain commands such as AT
 * and ATH first, then the timeout for the dial result. A redial waits for the previous hang-up to
 * finish.
 */
#include "platform/telephony/HayesModemLine.h"

#include "TelephonyTestHelpers.h"
#include "support/FakeModem.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using qbtest::FakeModem;
using teltest::gotSignal;
using teltest::LineSpies;

namespace {

class HayesModemLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT inside SetUp stops the test before the line is built on a modem that failed to
        // start.
        ASSERT_TRUE(modem.isReady()) << qPrintable(modem.errorString());
        line = std::make_unique<qb::HayesModemLine>(modem.devicePath());
    }

    // openCount is the number of handles open right now, so zero means the line has let go of the
    // device.
    bool lineClosed() { return qbtest::waitUntil([&] { return modem.openCount() == 0; }); }

    FakeModem modem;
    std::unique_ptr<qb::HayesModemLine> line;
};

TEST_F(HayesModemLineTest, ConnectsAndReportsTheOtherSideHangingUp)
{
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    // Reports made inside placeCall could reach slots before the caller returns, so all reporting
    // happens later, from the event loop.
    EXPECT_EQ(spies.total(), 0) << "nothing is reported from inside placeCall()";

    ASSERT_TRUE(gotSignal(spies.connected));
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s, u"ATDT555;"_s}));
    EXPECT_EQ(modem.openCount(), 1);
    EXPECT_TRUE(line->isLineOpen());

    // NO CARRIER after connecting ends the call as a disconnection, not as a failed dial.
    modem.send("NO CARRIER");
    ASSERT_TRUE(gotSignal(spies.disconnected));
    EXPECT_TRUE(lineClosed());
    EXPECT_FALSE(line->isLineOpen());
    EXPECT_EQ(spies.connected.count(), 1);
    EXPECT_EQ(spies.failed.count(), 0);
}

TEST_F(HayesModemLineTest, ClosingAConnectedCallHangsUpAndFreesTheDevice)
{
    LineSpies spies(line.get());
    line->placeCall(u"P9W8W095"_s);
    ASSERT_TRUE(gotSignal(spies.connected));
    EXPECT_TRUE(modem.received(u"ATDP9W8W095;"_s));

    line->closeLine();
    EXPECT_TRUE(lineClosed());
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"ATH"_s); }));
    // A hang-up the user asked for is not reported back, nor is the modem's OK to ATH.
    QCoreApplication::processEvents();
    // The single report is the earlier connection; neither the requested hang-up nor the modem's
    // reply to ATH adds a signal.
    EXPECT_EQ(spies.total(), 1);
    line->closeLine(); // again, and on an idle line: nothing happens
    EXPECT_EQ(spies.total(), 1);
}

// echo selects whether the fake modem repeats commands back; reason is only checked by the failure
// cases.
struct ResultCase {
    const char *label;
    const char *dialReply;
    bool echo;
    const char *reason = ""; // what a failed dial names
};

void PrintTo(const ResultCase &c, std::ostream *os) { *os << c.label; }

class HayesConnectResults : public HayesModemLineTest, public ::testing::WithParamInterface<ResultCase> {};

// For a voice dial ending in ";", a plain OK counts as connected, just as CONNECT and VCON do.
// Unknown lines such as RINGING are skipped until a result arrives.
TEST_P(HayesConnectResults, ConnectTheCall)
{
    modem.setEcho(GetParam().echo);
    modem.setDialReply(GetParam().dialReply);
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.connected));
    EXPECT_EQ(spies.failed.count(), 0);
    EXPECT_EQ(modem.openCount(), 1);
}

const ResultCase kConnectCases[] = {
    {"Ok", "OK", true},
    {"OkWithoutEcho", "OK", false},
    {"Connect", "CONNECT", true},
    {"ConnectWithSpeed", "CONNECT 9600", false},
    {"VoiceConnect", "VCON", true},
    {"Numeric", "0", false},
    {"RingingFirst", "RINGING\r\n\r\nOK", true},
};

INSTANTIATE_TEST_SUITE_P(Telephony, HayesConnectResults, ::testing::ValuesIn(kConnectCases),
                         [](const auto &info) { return std::string(info.param.label); });

class HayesFailureResults : public HayesModemLineTest, public ::testing::WithParamInterface<ResultCase> {};

// Before the call connects, every failure result is a failed dial, never a disconnection.
TEST_P(HayesFailureResults, FailTheDialAndCloseTheLine)
{
    modem.setEcho(GetParam().echo);
    modem.setDialReply(GetParam().dialReply);
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.failed));
    EXPECT_EQ(spies.connected.count(), 0);
    EXPECT_EQ(spies.disconnected.count(), 0);
    // The failure text names the result, with numeric codes translated ("7" is reported as BUSY).
    EXPECT_TRUE(spies.failure().contains(QString::fromUtf8(GetParam().reason))) << qPrintable(spies.failure());
    EXPECT_TRUE(lineClosed());
}

const ResultCase kFailureCases[] = {
    {"Busy", "BUSY", true, "BUSY"},
    {"NoCarrier", "NO CARRIER", true, "NO CARRIER"},
    {"NoDialtone", "NO DIALTONE", false, "NO DIALTONE"},
    {"NoAnswer", "NO ANSWER", true, "NO ANSWER"},
    {"Error", "ERROR", true, "ERROR"},
    {"MobileError", "+CME ERROR: 30", true, "+CME ERROR: 30"},
    {"BusyNumeric", "7", false, "BUSY"},
};

INSTANTIATE_TEST_SUITE_P(Telephony, HayesFailureResults, ::testing::ValuesIn(kFailureCases),
                         [](const auto &info) { return std::string(info.param.label); });

// The same BUSY that fails a dial counts as the other side ending the call once connected.
TEST_F(HayesModemLineTest, BusyAfterConnectingIsADisconnection)
{
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.connected));
    modem.send("BUSY");
    ASSERT_TRUE(gotSignal(spies.disconnected));
    EXPECT_EQ(spies.failed.count(), 0);
    EXPECT_TRUE(lineClosed());
}

TEST_F(HayesModemLineTest, ASlowModemKeepsTheEventLoopRunning)
{
    // The modem holds its replies, so AT stays unanswered while the test checks that the loop
    // still runs.
    modem.holdReplies();
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    ASSERT_TRUE(qbtest::waitUntil([&] { return loopRan && modem.received(u"AT"_s); }));
    EXPECT_EQ(spies.total(), 0);
    EXPECT_FALSE(modem.received(u"ATDT555;"_s)) << "dials only after the modem answered AT";

    modem.releaseReplies();
    ASSERT_TRUE(gotSignal(spies.connected));
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s, u"ATDT555;"_s}));
}

TEST_F(HayesModemLineTest, AModemThatNeverGivesAResultTimesOutAndStopsDialling)
{
    modem.setDialReply({});
    // 100 ms for the dial result, with the AT step given 2 s, so only the dial times out.
    line->setTimeouts({2000ms, 100ms});
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.failed));
    EXPECT_EQ(spies.connected.count(), 0);
    EXPECT_TRUE(lineClosed());
    // After a timed-out dial, the line sends ATH so the modem stops dialling.
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"ATH"_s); }));
}

TEST_F(HayesModemLineTest, ADeviceThatDoesNotAnswerAtIsNotDialled)
{
    modem.setPlainReply({});
    // Only the AT step is given 100 ms; the dial timeout is too long to be reached here.
    line->setTimeouts({100ms, 90000ms});
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.failed));
    EXPECT_TRUE(lineClosed());
    EXPECT_EQ(modem.commands().filter(u"ATD"_s), QStringList());
}

TEST_F(HayesModemLineTest, AModemThatAnswersAtWithAnErrorIsNotDialled)
{
    modem.setPlainReply("ERROR");
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.failed));
    EXPECT_TRUE(lineClosed());
    // An ERROR reply to AT fails the call before any dial command is sent.
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s}));
}

TEST(HayesModemLine, ADeviceThatCannotBeOpenedFailsFromTheEventLoop)
{
    const QString folder = qbtest::makeScratchDir(u"nodevice"_s);
    // A path under an empty scratch folder and an empty path both fail to open, and each reports
    // exactly one failure, only once the loop runs.
    for (const QString &path : {folder + u"/ttyACM0"_s, QString()}) {
        qb::HayesModemLine line(path);
        LineSpies spies(&line);
        line.placeCall(u"T555"_s);
        EXPECT_EQ(spies.total(), 0);
        ASSERT_TRUE(gotSignal(spies.failed)) << qPrintable(path);
        EXPECT_EQ(spies.total(), 1);
        EXPECT_FALSE(line.isLineOpen());
    }
}

TEST_F(HayesModemLineTest, ANewCallWhileRingingHangsUpTheFirstAndReportsOnlyTheSecond)
{
    modem.setDialReply({}); // the first call rings and rings
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"ATDT555;"_s); }));

    modem.setDialReply("OK");
    bool dialledWhenConnected = false;
    QObject::connect(line.get(), &qb::HayesModemLine::callConnected, [&] {
        // Records whether the second dial had already been sent when callConnected fired. This
        // shows the connection came from the reply to ATDT777 and not from a stale reply to the
        // first call.
        dialledWhenConnected = modem.received(u"ATDT777;"_s);
    });
    line->placeCall(u"T777"_s);
    ASSERT_TRUE(gotSignal(spies.connected));
    // The first call's late NO CARRIER and ATH's OK are no answers to the second call.
    EXPECT_TRUE(dialledWhenConnected);
    // The ringing call is hung up, and the new call starts over with a fresh AT before dialling.
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s, u"ATDT555;"_s, u"ATH"_s, u"AT"_s, u"ATDT777;"_s}));
    EXPECT_EQ(spies.total(), 1);
    // Still a single open handle: the device is not opened a second time for the new call.
    EXPECT_EQ(modem.openCount(), 1);
}

TEST_F(HayesModemLineTest, ARedialWaitsUntilTheModemHasHungUp)
{
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.connected));

    modem.holdReplies(); // a modem slow to hang up
    line->closeLine();
    EXPECT_FALSE(line->isLineOpen());
    // The new call is queued behind the hang-up that is still waiting for its OK.
    line->placeCall(u"T777"_s);
    ASSERT_TRUE(qbtest::waitUntil([&] { return modem.received(u"ATH"_s); }));
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    ASSERT_TRUE(qbtest::waitUntil([&] { return loopRan; }));
    // While ATH is unanswered, nothing of the new call has been sent.
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s, u"ATDT555;"_s, u"ATH"_s}));
    EXPECT_EQ(modem.openCount(), 1) << "still hanging up";

    modem.releaseReplies();
    ASSERT_TRUE(qbtest::waitUntil([&] { return spies.connected.count() == 2; }));
    // Once the hang-up completes, the queued call runs its AT and dial, and connects a second
    // time.
    EXPECT_EQ(modem.commands(), QStringList({u"AT"_s, u"ATDT555;"_s, u"ATH"_s, u"AT"_s, u"ATDT777;"_s}));
    EXPECT_EQ(spies.total(), 2);
}

TEST_F(HayesModemLineTest, AModemThatIgnoresTheHangUpIsLetGoAfterATimeout)
{
    LineSpies spies(line.get());
    line->placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.connected));
    line->setTimeouts({100ms, 90000ms}); // only the hang-up is to time out
    modem.holdReplies();                 // and never answers again
    line->closeLine();
    EXPECT_TRUE(lineClosed());
    EXPECT_TRUE(modem.received(u"ATH"_s));
}

// Unplugging a USB modem: the device hangs up under the open port.
TEST(HayesModemLine, AModemThatGoesAwayDuringACallEndsIt)
{
    // Held by a pointer so the fake device can be destroyed while the call is up.
    auto modem = std::make_unique<FakeModem>();
    ASSERT_TRUE(modem->isReady());
    qb::HayesModemLine line(modem->devicePath());
    LineSpies spies(&line);
    line.placeCall(u"T555"_s);
    ASSERT_TRUE(gotSignal(spies.connected));

    // Destroying the modem mid-call is reported as a disconnection, not as a failed dial.
    modem.reset();
    ASSERT_TRUE(gotSignal(spies.disconnected));
    EXPECT_FALSE(line.isLineOpen());
    EXPECT_EQ(spies.failed.count(), 0);
}

} // namespace
