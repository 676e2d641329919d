#include "platform/system/DialUpHangUp.h"

#include "support/FakeNetworkManager.h"
#include "support/TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;
using qbtest::FakeNetworkManager;

namespace {

const QString kService = u"org.freedesktop.NetworkManager"_s;

// The fake serves on one connection of a private bus, the code under test talks on another, as
// it would to the real NetworkManager over the system bus.
class DialUpHangUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!qbtest::usePrivateSessionBus() || !QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "needs dbus-daemon";
        client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"qbtest-hangup-client"_s);
        ASSERT_TRUE(client->isConnected());
    }

    bool startFake()
    {
        return fake.start(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"qbtest-hangup-fake"_s));
    }

    // Once every read of a hang-up has been answered, whatever that request still does reaches
    // the fake before a later one deactivates anything: both talk on one connection. So a second
    // hang-up, of a dial-up line added for the purpose, shows that the first has run its course.
    // Returns what the first asked to deactivate.
    QStringList afterLaterHangUp()
    {
        const QString marker = fake.addActiveConnection(u"gsm"_s, 1000);
        qb::hangUpDialUp(*client);
        EXPECT_TRUE(qbtest::waitUntil([&] { return fake.deactivated().contains(marker); }));
        QStringList deactivated = fake.deactivated();
        EXPECT_EQ(deactivated.count(marker), 1);
        deactivated.removeAll(marker);
        return deactivated;
    }

    // Hangs up and returns the connections NetworkManager was asked to deactivate, once the
    // request has read the list and the type of every connection on it.
    QStringList hangUp()
    {
        const QStringList listed = fake.activeConnections();
        qb::hangUpDialUp(*client);
        const bool allRead = qbtest::waitUntil([&] {
            if (fake.count(u"Get ActiveConnections"_s) < 1)
                return false;
            for (const QString &path : listed)
                if (fake.count(u"Get Type "_s + path) < 1)
                    return false;
            return true;
        });
        EXPECT_TRUE(allRead) << fake.log().join(u'\n').toStdString();
        return afterLaterHangUp();
    }

    void expectOnlyKnownCalls() const
    {
        for (const QString &entry : fake.log())
            EXPECT_FALSE(entry.endsWith(u"(unknown)"_s)) << entry.toStdString();
    }

    std::optional<QDBusConnection> client;
    FakeNetworkManager fake;
};

struct Listed {
    int number;
    QVariant type; // invalid: reading it fails
};

struct HangUpCase {
    const char *label;
    std::vector<Listed> active;
    int deactivated; // the number of the connection hung up; 0: none
};

void PrintTo(const HangUpCase &c, std::ostream *os) { *os << c.label; }

class DialUpHangUpChoice : public DialUpHangUpTest, public ::testing::WithParamInterface<HangUpCase>
{
};

TEST_P(DialUpHangUpChoice, DeactivatesTheLastListedModemLineOnly)
{
    const HangUpCase &c = GetParam();
    QString expected;
    for (const Listed &listed : c.active) {
        const QString path = fake.addActiveConnection(listed.type, listed.number);
        if (listed.number == c.deactivated)
            expected = path;
    }
    ASSERT_TRUE(startFake());

    const QStringList deactivated = hangUp();

    EXPECT_EQ(deactivated, expected.isEmpty() ? QStringList() : QStringList{expected})
        << fake.log().join(u'\n').toStdString();
    EXPECT_EQ(fake.count(u"Get ActiveConnections"_s), 2) << "one read per hang-up";
    expectOnlyKnownCalls();
}

const QVariant kEthernet = u"802-3-ethernet"_s;
const QVariant kWifi = u"802-11-wireless"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, DialUpHangUpChoice,
    ::testing::Values(
        HangUpCase{"NothingActive", {}, 0},
        HangUpCase{"NoModemLine", {{1, kEthernet}, {2, kWifi}, {3, u"vpn"_s}, {4, u"GSM"_s}}, 0},
        HangUpCase{"GsmAmongOthers", {{1, kEthernet}, {2, u"gsm"_s}, {3, kWifi}}, 2},
        // Listed order, not the numbers of the paths, decides.
        HangUpCase{"LastListedOfTwo", {{5, u"gsm"_s}, {1, kEthernet}, {3, u"pppoe"_s}}, 3},
        HangUpCase{"Pppoe", {{1, kWifi}, {2, u"pppoe"_s}, {3, kEthernet}}, 2},
        HangUpCase{"Cdma", {{7, u"cdma"_s}, {2, kWifi}}, 7},
        // A connection whose type cannot be read, or is not a string, is none of ours; the
        // others are still looked at.
        HangUpCase{"UnreadableTypeSkipped", {{1, u"gsm"_s}, {2, QVariant()}}, 1},
        HangUpCase{"TypeOfAnotherShapeSkipped", {{1, u"cdma"_s}, {2, QStringList{u"gsm"_s}}, {3, 3}}, 1}),
    [](const ::testing::TestParamInfo<HangUpCase> &info) { return std::string(info.param.label); });

TEST_F(DialUpHangUpTest, WithoutNetworkManagerNothingHappens)
{
    qb::hangUpDialUp(QDBusConnection(u"qbtest-no-such-connection"_s));

    qb::hangUpDialUp(*client);
    // A call on the same connection is answered after the hang-up's read, so that read has
    // found nobody before the fake takes the name.
    ASSERT_FALSE(client->interface()->isServiceRegistered(kService).value());
    fake.addActiveConnection(u"gsm"_s, 1);
    ASSERT_TRUE(startFake());

    EXPECT_EQ(afterLaterHangUp(), QStringList());
    EXPECT_EQ(fake.count(u"Get ActiveConnections"_s), 1) << "only the later hang-up's";
}

TEST_F(DialUpHangUpTest, ListOfAnotherShapeHangsUpNothing)
{
    const QString gsm = fake.addActiveConnection(u"gsm"_s);
    fake.breakConnectionList();
    ASSERT_TRUE(startFake());

    qb::hangUpDialUp(*client);
    ASSERT_TRUE(qbtest::waitUntil([&] { return fake.count(u"Get ActiveConnections"_s) == 1; }));
    fake.breakConnectionList(false);

    EXPECT_EQ(afterLaterHangUp(), QStringList());
    EXPECT_EQ(fake.count(u"Get Type "_s + gsm), 1) << "read by the later hang-up only";
}

TEST_F(DialUpHangUpTest, RefusalIsLeftAlone)
{
    const QString gsm = fake.addActiveConnection(u"gsm"_s);
    fake.setDeactivateError(u"org.freedesktop.NetworkManager.PermissionDenied"_s);
    ASSERT_TRUE(startFake());

    qb::hangUpDialUp(*client);
    ASSERT_TRUE(qbtest::waitUntil([&] { return fake.deactivated() == QStringList{gsm}; }));
    fake.setDeactivateError(QString());

    EXPECT_EQ(afterLaterHangUp(), QStringList{gsm}) << "asked once, not again";
    EXPECT_TRUE(fake.activeConnections().contains(gsm));
}

} // namespace
