/*
 * Table tests for turning a dial string into a Hayes dial command and into a ModemManager number,
 * and for sorting modem reply lines into kinds. The Hayes command keeps the T/P prefix, W waits
 * and commas, upper-cased, between "ATD" and a closing ";". The ModemManager number keeps only the
 * digits and +, * and #. Both drop spaces, brackets, hyphens, control characters and non-ASCII
 * characters.
 */
#include "platform/telephony/DialString.h"
#include "platform/telephony/ModemReply.h"

#include <gtest/gtest.h>

namespace {

struct DialCase {
    const char *label;
    const char *dialString;
    const char *hayes;
    const char *modemManager;
};

void PrintTo(const DialCase &c, std::ostream *os) { *os << c.label; }

class DialStrings : public ::testing::TestWithParam<DialCase> {};

TEST_P(DialStrings, BecomeTheHayesCommandAndTheModemManagerNumber)
{
    const DialCase &c = GetParam();
    const QString dial = QString::fromUtf8(c.dialString);
    EXPECT_EQ(qb::hayesDialCommand(dial), QByteArray(c.hayes));
    EXPECT_EQ(qb::modemManagerNumber(dial), QString::fromUtf8(c.modemManager));
}

// Worked examples: "P9W8W095" becomes "ATDP9W8W095;" and "98095", and "p9w1,2" is upper-cased to
// "ATDP9W1,2;" and "912". "T555;\rATZ\r\n" loses its semicolon, CR, LF and Z, and its trailing ";"
// is the only one left. A bare "T" still gets "ATDT;" but an empty number.
const DialCase kDialCases[] = {
    {"Tone", "T555", "ATDT555;", "555"},
    {"PulseWithBothPrefixes", "P9W8W095", "ATDP9W8W095;", "98095"},
    {"EmptyPrefixStillWaits", "TW123", "ATDTW123;", "123"},
    {"BareTone", "T", "ATDT;", ""},
    {"BarePulse", "P", "ATDP;", ""},
    {"KeypadWithWait", "T12W0", "ATDT12W0;", "120"},
    {"InternationalWithPunctuation", "T+7 (495) 123-45-67", "ATDT+74951234567;", "+74951234567"},
    {"StarAndHash", "T*21#", "ATDT*21#;", "*21#"},
    {"LowerCaseModifiers", "p9w1,2", "ATDP9W1,2;", "912"},
    // A dial string can never end the command or start another one.
    {"SemicolonAndReturnDropped", "T555;\rATZ\r\n", "ATDT555AT;", "555"},
    {"NonAsciiDropped", "T5\u00e95\u0667", "ATDT55;", "55"},
};

INSTANTIATE_TEST_SUITE_P(Telephony, DialStrings, ::testing::ValuesIn(kDialCases),
                         [](const auto &info) { return std::string(info.param.label); });

struct ReplyCase {
    const char *line;
    qb::ModemReplyKind kind;
    const char *text;
};

// Reply cases have no label, so the quoted line itself names the case.
void PrintTo(const ReplyCase &c, std::ostream *os) { *os << '"' << c.line << '"'; }

class ModemReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ModemReplies, AreClassified)
{
    const ReplyCase &c = GetParam();
    const qb::ModemReply reply = qb::classifyModemReply(QByteArray(c.line));
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.text, QString::fromUtf8(c.text));
}

using K = qb::ModemReplyKind;
// Lines are trimmed and upper-cased before matching ("  ok " gives "OK"). Numeric codes become
// their verbal text: 0 OK, 1 CONNECT, 3 NO CARRIER, 4 ERROR, 6 NO DIALTONE, 7 BUSY, 8 NO ANSWER.
// Verbal replies keep their own text, so "CONNECT 9600" stays as it is. Only whole words match, so
// "OKAY", "CONNECTED", an echoed command and an empty line are Other.
const ReplyCase kReplyCases[] = {
    {"OK", K::Ok, "OK"},
    {"  ok ", K::Ok, "OK"},
    {"0", K::Ok, "OK"},
    {"CONNECT", K::Connect, "CONNECT"},
    {"CONNECT 9600", K::Connect, "CONNECT 9600"},
    {"1", K::Connect, "CONNECT"},
    {"VCON", K::Connect, "VCON"},
    {"NO CARRIER", K::Failure, "NO CARRIER"},
    {"3", K::Failure, "NO CARRIER"},
    {"ERROR", K::Failure, "ERROR"},
    {"4", K::Failure, "ERROR"},
    {"NO DIALTONE", K::Failure, "NO DIALTONE"},
    {"NO DIAL TONE", K::Failure, "NO DIAL TONE"},
    {"6", K::Failure, "NO DIALTONE"},
    {"BUSY", K::Failure, "BUSY"},
    {"7", K::Failure, "BUSY"},
    {"NO ANSWER", K::Failure, "NO ANSWER"},
    {"8", K::Failure, "NO ANSWER"},
    {"+CME ERROR: 30", K::Failure, "+CME ERROR: 30"},
    {"DELAYED", K::Failure, "DELAYED"},
    {"RING", K::Other, "RING"},
    {"ATDT555;", K::Other, "ATDT555;"}, // our own command, echoed
    {"OKAY", K::Other, "OKAY"},
    {"CONNECTED", K::Other, "CONNECTED"},
    {"", K::Other, ""},
};

// With no name generator, the cases get gtest's numbered names.
INSTANTIATE_TEST_SUITE_P(Telephony, ModemReplies, ::testing::ValuesIn(kReplyCases));

} // namespace
