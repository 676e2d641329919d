/*
 * Tests that qb::dialString builds the string handed to the line from the settings and the typed
 * number. The string is a mode letter, T for tone or P for pulse, then each enabled prefix
 * followed by W, with the local prefix before the long-distance one, then the number exactly as
 * typed. A table of cases runs in one loop, and a separate test fixes the default Settings as
 * pulse with no prefixes.
 */
#include "calls/DialString.h"

#include "shell/Settings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DialString, IsBuiltFromTheModeThePrefixesAndTheNumberAsTyped)
{
    struct Case {
        const char *what;
        bool pulse;
        bool useLocal;
        const char *local;
        bool useLongDistance;
        const char *longDistance;
        const char *number;
        const char *expected;
    };
    // Worked example for "pulse, both prefixes": P + "9" + W + "8" + W + "095" gives "P9W8W095". A
    // prefix that is switched on but empty still adds its W, so T + W + "123" gives "TW123".
    const Case cases[] = {
        {"tone, no prefixes", false, false, "", false, "", "555", "T555"},
        {"pulse, both prefixes, local first", true, true, "9", true, "8", "095", "P9W8W095"},
        {"a prefix that is on but empty still waits", false, false, "", true, "", "123", "TW123"},
        {"an empty number is still dialled", false, false, "", false, "", "", "T"},
        {"pulse and an empty number", true, false, "", false, "", "", "P"},
        {"prefixes that are off are left out", false, false, "9", false, "8", "555", "T555"},
        {"the local prefix alone", true, true, "0", false, "8", "12W0", "P0W12W0"},
        {"the number is dialled as typed", false, false, "", false, "", "+7 (095) 123-45-67", "T+7 (095) 123-45-67"},
    };
    for (const Case &c : cases) {
        // All cases share one test, so the trace names the failing case.
        SCOPED_TRACE(c.what);
        qb::Settings settings;
        settings.pulseDial = c.pulse;
        settings.useOutPrefics = c.useLocal;
        settings.outPrefics = QString::fromLatin1(c.local);
        settings.useCityPrefics = c.useLongDistance;
        settings.cityPrefics = QString::fromLatin1(c.longDistance);
        EXPECT_EQ(qb::dialString(settings, QString::fromLatin1(c.number)), QString::fromLatin1(c.expected));
    }
}

TEST(DialString, DefaultSettingsDialPulseWithoutPrefixes)
{
    EXPECT_EQ(qb::dialString(qb::Settings{}, u"555"_s), u"P555"_s);
}
