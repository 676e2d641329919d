/*
 * Checks qb::Encrypt and qb::Decrypt as a byte scrambler keyed by a 16-bit number. The round-trip
 * checks run over six texts and four keys and confirm unchanged length. Other checks show that
 * another key gives other bytes and that the first byte depends only on the key's high byte. They
 * also show that a shared prefix gives a shared scrambled prefix and that some fixed inputs give
 * known outputs.
 */
#include "shell/Encryptit.h"

#include <gtest/gtest.h>

namespace {

struct Text {
    const char *label;
    QByteArray bytes;
};

void PrintTo(const Text &t, std::ostream *os) { *os << t.label; }

// Holds 0 through 255 once each, so every possible byte value goes through the scrambler.
QByteArray allByteValues()
{
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    return bytes;
}

const Text kTexts[] = {
    {"Empty", QByteArray()},
    {"OneByte", QByteArray("a")},
    {"Password", QByteArray("secret")},
    {"ZeroBytes", QByteArray("\0a\0\0b\0", 6)},
    {"EveryByteValue", allByteValues()},
    {"Long", QByteArray(5000, 'x')},
};

const quint16 kKeys[] = {0x0000, 0x0001, 0x5A3C, 0xFFFF};

class EncryptitText : public ::testing::TestWithParam<Text> {};

TEST_P(EncryptitText, DecryptUndoesEncryptForEveryKey)
{
    const QByteArray &plain = GetParam().bytes;
    for (quint16 key : kKeys) {
        const QByteArray scrambled = qb::Encrypt(plain, key);
        EXPECT_EQ(scrambled.size(), plain.size()) << key;
        EXPECT_EQ(qb::Decrypt(scrambled, key), plain) << key;
    }
}

TEST_P(EncryptitText, AnotherKeyGivesOtherBytesOfTheSameLength)
{
    const QByteArray &plain = GetParam().bytes;
    // An empty input has no byte that could differ, so it only checks that both directions return
    // empty.
    if (plain.isEmpty()) {
        EXPECT_TRUE(qb::Encrypt(plain, 1).isEmpty());
        EXPECT_TRUE(qb::Decrypt(plain, 1).isEmpty());
        return;
    }
    const QByteArray a = qb::Encrypt(plain, 0x5A3C);
    const QByteArray b = qb::Encrypt(plain, 0x1234);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
    // Decrypting with another key than the one used must not give the original text back.
    EXPECT_NE(qb::Decrypt(a, 0x1234), plain);
    EXPECT_NE(a, plain); // the key's high byte is not zero, so the first byte changes
}

INSTANTIATE_TEST_SUITE_P(Texts, EncryptitText, ::testing::ValuesIn(kTexts),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(Encryptit, FirstByteDependsOnlyOnTheKeysHighByte)
{
    const QByteArray plain("Quillbook mail");
    const QByteArray a = qb::Encrypt(plain, 0x5A00);
    const QByteArray b = qb::Encrypt(plain, 0x5AFF);
    // 0x5A00 and 0x5AFF share the high byte 0x5A, so byte 0 is 'Q' XOR 0x5A for both, while the
    // differing low byte shows up in the later bytes.
    EXPECT_EQ(a.at(0), b.at(0));
    EXPECT_EQ(uchar(a.at(0)), uchar('Q' ^ 0x5A));
    EXPECT_NE(a.mid(1), b.mid(1));
}

TEST(Encryptit, SharedBeginningGivesSharedBeginning)
{
    const QByteArray a = qb::Encrypt("password1", 0x5A3C);
    const QByteArray b = qb::Encrypt("password2", 0x5A3C);
    // The two inputs match in their first eight bytes and so do their scrambled forms, so an
    // output byte does not depend on input bytes after it; the ninth bytes then differ.
    EXPECT_EQ(a.left(8), b.left(8));
    EXPECT_NE(a.at(8), b.at(8));
}

// Passwords already stored must stay readable: the byte rule and its constants are fixed.
TEST(Encryptit, KnownScrambledForms)
{
    struct Known {
        QByteArray plain;
        quint16 key;
        QByteArray hex;
    };
    const Known known[] = {
        {"Quillbook", 0x5A3C, "0b06596c54dad47741"},
        {QByteArray(4, '\0'), 0x0102, "014e5366"},
        {"Zebra", 0x5A3C, "00c270d800"},
    };
    for (const Known &k : known) {
        // Compared as hex text so a mismatch prints readable bytes; the hex is turned back into
        // bytes to check Decrypt the other way.
        EXPECT_EQ(qb::Encrypt(k.plain, k.key).toHex(), k.hex) << k.plain.constData();
        EXPECT_EQ(qb::Decrypt(QByteArray::fromHex(k.hex), k.key), k.plain);
    }
}

} // namespace
