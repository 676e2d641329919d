/*
 * Checks payloadBytes and toAsciiLogin against tables of parameterised cases. Each PayloadCase
 * record lines up index for index with the nine fields of everyType(), so a value's position
 * decides which field type it is counted as. Each LoginCase pairs a UTF-8 name with the ASCII
 * login expected back.
 */
#include "bench/datagen/Payload.h"

#include "bench/datagen/Vocabulary.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

using namespace qb;
using namespace qb::bench;

namespace {

// One field of each FieldType, with ID first; every case record below must follow this field
// order.
TableSchema everyType()
{
    TableSchema s;
    s.fields = {{QStringLiteral("ID"), FieldType::AutoInc},     {QStringLiteral("N"), FieldType::Integer},
                {QStringLiteral("S"), FieldType::SmallInt},     {QStringLiteral("B"), FieldType::Boolean},
                {QStringLiteral("D"), FieldType::Date},         {QStringLiteral("T"), FieldType::Time},
                {QStringLiteral("STR"), FieldType::String, 50}, {QStringLiteral("RTF"), FieldType::RichText},
                {QStringLiteral("TXT"), FieldType::Text}};
    return s;
}

struct PayloadCase {
    const char *name;
    QVariantList record;
    qint64 bytes;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const PayloadCase &c, std::ostream *os) { *os << c.name; }

class PayloadBytes : public testing::TestWithParam<PayloadCase> {};

TEST_P(PayloadBytes, CountsWhatTheRecordHolds)
{
    EXPECT_EQ(payloadBytes(everyType(), GetParam().record), GetParam().bytes);
}

// The last argument names each generated test after its case, so case names must stay unique and
// use only letters, digits or underscores. In "numbers" the 19 bytes are ID 4, Integer 4, SmallInt
// 2, Boolean 1, Date 4 and Time 4; the null fields add nothing.
INSTANTIATE_TEST_SUITE_P(
    Records, PayloadBytes,
    testing::Values(
        // an empty record still holds its ID
        PayloadCase{"empty", QVariantList(9), 4},
        PayloadCase{"numbers", {QVariant(), 7, 2, true, QDate(2000, 3, 5), QTime(9, 30), QVariant(), QVariant(), QVariant()},
                    4 + 4 + 2 + 1 + 4 + 4},
        // strings count UTF-8 bytes: "Жук" is 6, "日本" 6, "ab" 2
        PayloadCase{"strings", {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                QString::fromUtf8("Жук日本ab"), QByteArray(100, 'x'), QByteArray("abc")},
                    4 + 14 + 100 + 3},
        // an empty string or blob holds nothing beyond its field
        PayloadCase{"blank", {QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant(), QString::fromUtf8(""),
                              QByteArray(), QVariant()},
                    4 + 1}),
    [](const auto &info) { return std::string(info.param.name); });

struct LoginCase {
    const char *text;
    const char *login;
};

void PrintTo(const LoginCase &c, std::ostream *os) { *os << c.text; }

class AsciiLogin : public testing::TestWithParam<LoginCase> {};

TEST_P(AsciiLogin, TransliteratesOrDropsMarks)
{
    EXPECT_EQ(toAsciiLogin(QString::fromUtf8(GetParam().text)), QString::fromLatin1(GetParam().login));
}

// These cases pin down the following rules. Spaces and hyphens become a dot, and a trailing dot is
// dropped. Marks are stripped and ß turns into ss. A name with no letter that can be
// transliterated yields an empty login.
INSTANTIATE_TEST_SUITE_P(Scripts, AsciiLogin,
                         testing::Values(LoginCase{"Щукин", "shchukin"}, LoginCase{"Семён Жуков", "semen.zhukov"},
                                         LoginCase{"Müller", "muller"}, LoginCase{"Łódź", "lodz"},
                                         LoginCase{"Weiß", "weiss"}, LoginCase{"Παπαδόπουλος", "papadopoulos"},
                                         LoginCase{"佐藤", ""}, LoginCase{"Jean-Noël.", "jean.noel"}));

} // namespace
