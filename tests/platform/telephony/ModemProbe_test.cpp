/*
 * Tests the listing of serial modem candidates, the probe that picks a device answering AT with
 * OK, and the modem port setting stored under a registry sub-key. DeviceFolder builds a scratch
 * folder of symlinks to fake modem devices, so candidate listing runs without touching the real
 * /dev. ModemProbeTest keeps three FakeModem endpoints; its probe helper runs a ModemProbe until
 * its single finished signal and checks that every port is closed by then. The settings test
 * writes both through setConfiguredModemPort and directly through RegistryKey to see how values
 * are read back.
 */
#include "platform/telephony/ModemProbe.h"
#include "platform/telephony/TelephonySettings.h"

#include "TelephonyTestHelpers.h"
#include "platform/registry/RegistryKey.h"
#include "support/FakeModem.h"

#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qbtest::FakeModem;

namespace {

// A folder standing in for /dev, with links named like modem devices.
struct DeviceFolder {
    // Each DeviceFolder gets its own scratch directory.
    QString path = qbtest::makeScratchDir(u"dev"_s);

    QString link(const QString &name, const QString &target) const
    {
        const QString at = path + u'/' + name;
        // The result of QFile::link is not checked; the link's path is returned either way.
        QFile::link(target, at);
        return at;
    }
};

TEST(ModemCandidates, ListMatchingDevicesPatternByPatternInNaturalOrder)
{
    FakeModem modem;
    ASSERT_TRUE(modem.isReady());
    DeviceFolder dev;
    for (const char *name : {"ttyUSB0", "ttyACM10", "ttyACM2", "ttyS0", "ttyACM1"})
        dev.link(QString::fromLatin1(name), modem.devicePath());
    // A regular file matching ttyACM* must be left out of the candidates.
    QFile plain(dev.path + u"/ttyACM3"_s); // a plain file is no device
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));

    // Trace: ttyACM* gives ttyACM1, ttyACM2, ttyACM10 in natural order (plain string order would
    // put 10 before 2); ttyUSB* adds ttyUSB0; the explicit ttyACM1 is not listed twice; ttyS0
    // matches no pattern; the missing folder adds nothing.
    const QStringList found = qb::modemCandidates(
        {dev.path + u"/ttyACM*"_s, dev.path + u"/ttyUSB*"_s, dev.path + u"/ttyACM1"_s, u"/nonexistent/tty*"_s});
    EXPECT_EQ(found, QStringList({dev.path + u"/ttyACM1"_s, dev.path + u"/ttyACM2"_s, dev.path + u"/ttyACM10"_s,
                                  dev.path + u"/ttyUSB0"_s}));
    EXPECT_EQ(qb::modemCandidates({}), QStringList());
    EXPECT_EQ(qb::defaultModemCandidatePatterns(), QStringList({u"/dev/ttyACM*"_s, u"/dev/ttyUSB*"_s}));
}

class ModemProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A device that failed to come up ends setup here, before any probe runs.
        for (FakeModem *m : {&first, &second, &third})
            ASSERT_TRUE(m->isReady()) << qPrintable(m->errorString());
    }

    QString probe(const QStringList &devices)
    {
        qb::ModemProbe probe(devices);
        QSignalSpy finished(&probe, &qb::ModemProbe::finished);
        probe.start();
        // start() must not emit finished itself; the answer comes from the event loop.
        EXPECT_EQ(finished.count(), 0) << "the answer comes from the event loop";
        if (!teltest::gotSignal(finished))
            return u"(no answer)"_s;
        // Exactly one emission, whose first argument is the chosen device path.
        EXPECT_EQ(finished.count(), 1);
        for (FakeModem *m : {&first, &second, &third})
            EXPECT_EQ(m->openCount(), 0) << "every port is closed before the answer";
        return finished.constFirst().constFirst().toString();
    }

    FakeModem first, second, third;
};

TEST_F(ModemProbeTest, TakesTheFirstDeviceThatAnswersOk)
{
    // An empty reply makes the device stay silent after AT.
    first.setPlainReply({});        // silent
    second.setPlainReply("ERROR"); // answers, but not OK
    // The missing path is skipped, the silent first device and the ERROR-answering second are
    // passed over, and the third answers OK.
    EXPECT_EQ(probe({u"/nonexistent/ttyACM0"_s, first.devicePath(), second.devicePath(), third.devicePath()}),
              third.devicePath());
    EXPECT_TRUE(first.received(u"AT"_s));
    EXPECT_TRUE(second.received(u"AT"_s));
}

// Asked all at once, but the order of the list decides, not who answers first.
TEST_F(ModemProbeTest, AnEarlierDeviceThatAnswersLaterStillWins)
{
    // Replies from the first device are held, so the second answers first.
    first.holdReplies();
    qb::ModemProbe probe({first.devicePath(), second.devicePath()});
    QSignalSpy finished(&probe, &qb::ModemProbe::finished);
    probe.start();
    ASSERT_TRUE(qbtest::waitUntil([&] { return first.received(u"AT"_s) && second.received(u"AT"_s); }));
    // Lets the second device's OK be handled; finished must still wait for the first device, which
    // comes earlier in the list.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);

    first.releaseReplies();
    ASSERT_TRUE(teltest::gotSignal(finished));
    EXPECT_EQ(finished.constFirst().constFirst().toString(), first.devicePath());
}

TEST_F(ModemProbeTest, NoDeviceThatAnswersGivesNone)
{
    first.setPlainReply({});
    second.setPlainReply("ERROR");
    EXPECT_EQ(probe({first.devicePath(), second.devicePath(), u"/nonexistent/ttyUSB0"_s}), QString());
    // An empty device list also yields an empty answer, again through the event loop.
    EXPECT_EQ(probe({}), QString());
}

TEST_F(ModemProbeTest, ACancelledProbeClosesItsPortsAndSaysNothing)
{
    first.holdReplies();
    qb::ModemProbe probe({first.devicePath()});
    QSignalSpy finished(&probe, &qb::ModemProbe::finished);
    probe.start();
    ASSERT_TRUE(qbtest::waitUntil([&] { return first.received(u"AT"_s); }));
    // cancel() closes the port at once, as the next check shows without waiting.
    probe.cancel();
    EXPECT_EQ(first.openCount(), 0);
    first.releaseReplies();
    // A zero timer firing shows the released reply had a chance to arrive; a cancelled probe must
    // still stay silent.
    bool loopRan = false;
    QTimer::singleShot(0, [&] { loopRan = true; });
    ASSERT_TRUE(qbtest::waitUntil([&] { return loopRan; }));
    EXPECT_EQ(finished.count(), 0);
}

const QString kKeyPath = u"Software\\Veltrane\\Quillbook"_s;

TEST(TelephonySettings, ModemPortIsReadFromTheTelephonySubKey)
{
    // Nothing has been written under the key yet.
    EXPECT_EQ(qb::configuredModemPort(kKeyPath), QString()) << "no settings at all";

    ASSERT_TRUE(qb::setConfiguredModemPort(kKeyPath, u"/dev/ttyS1"_s));
    EXPECT_EQ(qb::configuredModemPort(kKeyPath), u"/dev/ttyS1"_s);
    // The value lives in the Telephony sub-key of the given path.
    auto key = qb::RegistryKey::open(kKeyPath + u"\\Telephony"_s);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->readString(u"ModemPort"_s).value, u"/dev/ttyS1"_s);
    EXPECT_FALSE(qb::RegistryKey::open(kKeyPath)->hasValue(u"ModemPort"_s)) << "the program's own key stays as it was";

    // Whitespace around the stored value is trimmed on reading.
    ASSERT_TRUE(key->writeString(u"ModemPort"_s, u"  /dev/ttyACM3 \t"_s));
    EXPECT_EQ(qb::configuredModemPort(kKeyPath), u"/dev/ttyACM3"_s);

    // A value stored as an integer reads back as no port.
    ASSERT_TRUE(key->writeInt(u"ModemPort"_s, 3));
    EXPECT_EQ(qb::configuredModemPort(kKeyPath), QString()) << "a number is no device";
}

} // namespace
