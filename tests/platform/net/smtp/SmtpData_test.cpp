/*
 * Checks smtpDataBlock against a table of raw messages and the exact bytes expected for the DATA
 * phase. The cases cover line endings turned into CRLF, a dot doubled at the start of a line, a
 * last line with no ending, empty input, and 8-bit and zero bytes kept as they are.
 */
#include "platform/net/SmtpData.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace qb;

namespace {

struct DataCase {
    const char *name;
    QByteArray message;
    QByteArray block;
};

void PrintTo(const DataCase &c, std::ostream *os) { *os << c.name; }

class DataBlock : public testing::TestWithParam<DataCase> {};

TEST_P(DataBlock, IsWhatGoesOverTheWire)
{
    EXPECT_EQ(smtpDataBlock(GetParam().message), GetParam().block);
}

// Every expected block ends with a lone dot line, even for the empty message. The last case gives
// explicit lengths, so the zero byte inside is not read as the end of the literal.
INSTANTIATE_TEST_SUITE_P(
    Messages, DataBlock,
    testing::Values(
        DataCase{"crlf_kept", "a\r\nb\r\n", "a\r\nb\r\n.\r\n"},
        DataCase{"bare_lf", "a\nb\n", "a\r\nb\r\n.\r\n"},
        DataCase{"bare_cr", "a\rb\r", "a\r\nb\r\n.\r\n"},
        DataCase{"mixed_and_empty_lines", "a\r\n\n\r\rb", "a\r\n\r\n\r\n\r\nb\r\n.\r\n"},
        DataCase{"last_line_without_end", "Subject: x\n\nbody", "Subject: x\r\n\r\nbody\r\n.\r\n"},
        DataCase{"dots_doubled_at_line_starts", ".hidden\n..two\n.\nmid.dle\n", "..hidden\r\n...two\r\n..\r\nmid.dle\r\n.\r\n"},
        DataCase{"dot_after_bare_cr", "a\r.b", "a\r\n..b\r\n.\r\n"},
        DataCase{"empty", "", ".\r\n"},
        DataCase{"eight_bit_and_nul_kept", QByteArray("caf\xc3\xa9\0x\n", 8), QByteArray("caf\xc3\xa9\0x\r\n.\r\n", 12)}),
    [](const testing::TestParamInfo<DataCase> &info) { return std::string(info.param.name); });

} // namespace
