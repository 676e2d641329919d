#include "mail/Koi8View.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <set>

namespace {

// A body as the mail reader stores it: bytes of the message read as Windows-1251.
QString readAs1251(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
    EXPECT_TRUE(decoder.isValid());
    return decoder.decode(bytes);
}

QByteArray bytesOf1251(const QString &text)
{
    QStringEncoder encoder("windows-1251", QStringEncoder::Flag::Stateless);
    EXPECT_TRUE(encoder.isValid());
    return encoder.encode(text);
}

// KOI8-R bytes C0-DF and E0-FF as RFC 1489 lists them.
const QString Koi8rLower = QStringLiteral(u"юабцдефгхийклмнопярстужвьызшэщчъ");
const QString Koi8rUpper = QStringLiteral(u"ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");

} // namespace

TEST(Koi8View, KoiLettersReadAs1251ComeOutAsTheLettersTheyWere)
{
    const QString shown = qb::koi8rAsWindows1251(readAs1251(QByteArray("\xC1\xC2\xD7")));
    EXPECT_EQ(shown, QStringLiteral(u"абв"));
    EXPECT_EQ(bytesOf1251(shown), QByteArray("\xE0\xE1\xE2"));

    // "Привет, world 2024!" written in KOI8-R, with both kinds of line break.
    const QByteArray message("\xF0\xD2\xC9\xD7\xC5\xD4, world 2024!\r\n\xE4\xC1\n");
    EXPECT_EQ(qb::koi8rAsWindows1251(readAs1251(message)), QStringLiteral(u"Привет, world 2024!\r\nДа\n"));
}

TEST(Koi8View, EveryLetterByteFollowsThePublishedMapping)
{
    std::set<unsigned char> produced;
    for (int i = 0; i < 64; ++i) {
        const int byte = 0xC0 + i;
        SCOPED_TRACE(byte);
        const QString shown = qb::koi8rAsWindows1251(readAs1251(QByteArray(1, char(byte))));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown.at(0), (i < 32 ? Koi8rLower : Koi8rUpper).at(i % 32));
        const QByteArray out = bytesOf1251(shown);
        ASSERT_EQ(out.size(), 1);
        const auto outByte = static_cast<unsigned char>(out.at(0));
        // KOI8-R keeps small letters below capitals; 1251 the other way round.
        if (byte < 0xE0)
            EXPECT_GE(outByte, 0xE0);
        else
            EXPECT_LT(outByte, 0xE0);
        produced.insert(outByte);
    }
    EXPECT_EQ(produced.size(), 64u); // every 1251 letter exactly once
    EXPECT_EQ(*produced.begin(), 0xC0);
    EXPECT_EQ(*produced.rbegin(), 0xFF);
}

TEST(Koi8View, EverythingButTheLettersIsKept)
{
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"digits, Latin and punctuation", QStringLiteral("0123456789 The quick brown fox; <a@b.c>")},
        {"line breaks and tabs", QStringLiteral("a\r\nb\nc\td\r")},
        // A3 and B3 are the KOI8-R yo; the rest of 80-BF are its pseudographics.
        {"bytes A3 and B3", readAs1251(QByteArray("\xA3\xB3"))},
        {"pseudographic bytes", readAs1251(QByteArray("\x80\x95\xA6\xB0\xBF"))},
        {"characters 1251 has no byte for", QStringLiteral(u"ä中\uFFFD")},
        {"a character outside the basic plane", QStringLiteral(u"x\U0001F600y")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qb::koi8rAsWindows1251(c.text), c.text);
    }
}

TEST(Koi8View, TheLengthNeverChanges)
{
    QByteArray everyByte;
    for (int b = 1; b <= 0xFF; ++b)
        everyByte.append(char(b));
    const QString body = readAs1251(everyByte) + QStringLiteral(u"中\U0001F600");
    const QString shown = qb::koi8rAsWindows1251(body);
    ASSERT_EQ(shown.size(), body.size());
    // Only the letters differ, and each of them does: KOI8-R has small letters where 1251 has
    // capitals and the other way round.
    int changed = 0;
    for (qsizetype i = 0; i < body.size(); ++i)
        changed += shown.at(i) != body.at(i);
    EXPECT_EQ(changed, 64);
}
