// Damaged and hostile input: reading never crashes or hangs and yields at most as much text as
// there were bytes; the good part before the damage is kept.
#include "DocumentSnapshot.h"

#include "platform/richtext/Rtf.h"

#include <QRandomGenerator>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace {

// make builds the input only when its test runs, so the very large inputs exist one at a time.
// mustContain is compared after newlines are removed from the result.
struct DamagedCase {
    const char *label;
    std::function<QByteArray()> make;
    const char *mustContain; // text that precedes the damage, UTF-8
};

void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.label; }

QByteArray repeated(const char *piece, int times) { return QByteArray(piece).repeated(times); }

// "EndlessNesting" wraps text in 200000 nested groups and still expects "keptdeep after", so deep
// nesting must neither crash nor lose the text inside. "BrokenColourTable" expects the text after
// the broken table, "keptx", to survive.
const DamagedCase kCases[] = {
    {"UnclosedGroups", [] { return QByteArray(R"({\rtf1 kept {\b bold {\i)"); }, "kept bold"},
    {"ExtraClosingBraces", [] { return QByteArray(R"({\rtf1 kept}}}}} more)"); }, "kept"},
    {"EndlessNesting", [] { return QByteArray(R"({\rtf1 kept)") + repeated("{", 200000) + "deep" + repeated("}", 200000) + " after}"; },
     "keptdeep after"},
    {"NestingWithoutEnd", [] { return QByteArray(R"({\rtf1 kept)") + repeated("{\\b x", 100000); }, "kept"},
    {"HugeNumbers",
     [] { return QByteArray(R"({\rtf1 kept\fs99999999999999999999\li-99999999999999\u99999999999 \sl-2147483648\uc999999999 \f-5 \cf2147483647 \'zz end})"); },
     "kept"},
    {"HugeBinaryLength", [] { return QByteArray(R"({\rtf1 kept\bin2147483647 )") + repeated("x", 100); }, "kept"},
    {"TruncatedEscapes", [] { return QByteArray(R"({\rtf1 kept\')"); }, "kept"},
    {"TruncatedControlWord", [] { return QByteArray(R"({\rtf1 kept\)"); }, "kept"},
    {"TruncatedPicture", [] { return QByteArray(R"({\rtf1 kept{\pict\pngblip\picw5\pich5 89504e470d0a1a0a0000)"); }, "kept"},
    {"PictureWithGarbageData", [] { return QByteArray(R"({\rtf1 kept{\pict\pngblip zzzz\bin5 abcde}after})"); }, "keptafter"},
    {"JpegOfHugeDeclaredSize",
     [] { return QByteArray(R"({\rtf1 kept{\pict\jpegblip\picwgoal99999999\pichgoal99999999 ffd8ffc0001108ffffffff03012200021101031101ffd9}})"); },
     "kept"},
    {"UnicodeSkipBeyondEnd", [] { return QByteArray(R"({\rtf1 kept\uc16\u1055)"); }, "kept"},
    {"LoneSurrogates", [] { return QByteArray(R"({\rtf1 kept\u-10179?x\u-8704?})"); }, "kept"},
    {"BrokenFontTable", [] { return QByteArray(R"({\rtf1{\fonttbl{\f0\fcharset999 )") + repeated("A", 10000) + "}}kept}"; }, "kept"},
    {"BrokenColourTable", [] { return QByteArray(R"({\rtf1{\colortbl\red999\green-4;;;)") + "}kept\\cf3 x}"; }, "keptx"},
    {"ListOverrideLoop",
     [] { return QByteArray(R"({\rtf1{\*\listoverridetable{\listoverride\listid1\ls1}}{\*\listtable{\list\listid1{\listlevel\levelnfc23}}}\ls1\ilvl99 kept\par})"); },
     "kept"},
    {"ZeroBytes", [] { return QByteArray(R"({\rtf1 kept)") + QByteArray(1000, '\0') + "}"; }, "kept"},
    {"ManyControlWords", [] { return QByteArray(R"({\rtf1 kept)") + repeated("\\b\\i\\ul\\strike\\super", 100000) + "}"; }, "kept"},
    {"ManyParagraphMarks", [] { return QByteArray(R"({\rtf1 kept)") + repeated("\\par", 20000) + "}"; }, "kept"},
};

class Damaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(Damaged, KeepsWhatCouldBeReadAndStaysBounded)
{
    const QByteArray input = GetParam().make();
    QTextDocument doc;
    ASSERT_TRUE(qb::rtf::read(input, doc));
    // characterCount includes the final paragraph separator, hence the +1. This limits the output
    // to at most one character per input byte.
    EXPECT_LE(doc.characterCount(), input.size() + 1);
    // Newlines are removed first, because paragraph marks in the input turn into block breaks in
    // the plain text.
    EXPECT_TRUE(doc.toPlainText().remove(QLatin1Char('\n')).contains(QString::fromUtf8(GetParam().mustContain)))
        << doc.toPlainText().left(200).toStdString();
    // What was read must still be writable and readable.
    QTextDocument again;
    // Writing what was read and reading it again must give the same raw text. toRawText keeps the
    // separator characters that toPlainText would convert.
    EXPECT_TRUE(qb::rtf::read(qb::rtf::write(doc), again));
    EXPECT_EQ(again.toRawText(), doc.toRawText());
}

INSTANTIATE_TEST_SUITE_P(Inputs, Damaged, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.label); });

class TruncatedFixture : public ::testing::TestWithParam<const char *> {};

TEST_P(TruncatedFixture, EveryPrefixReadsWithoutCrashing)
{
    const QByteArray full = qbtest::readFixture(GetParam());
    // readFixture returns an empty array when the file cannot be opened. This assert stops a
    // missing fixture from passing with no prefixes tried.
    ASSERT_FALSE(full.isEmpty());
    // Every prefix from 5 bytes up to one byte short of the whole file is read separately, so the
    // cost grows with the square of the fixture size.
    for (qsizetype length = 5; length < full.size(); ++length) {
        QTextDocument doc;
        ASSERT_TRUE(qb::rtf::read(full.left(length), doc)) << length;
        ASSERT_LE(doc.characterCount(), length + 1) << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TruncatedFixture,
                         ::testing::Values("word_lists.rtf", "wordpad_cyrillic.rtf", "word_picture.rtf",
                                           "libreoffice_bullets.rtf"),
                         [](const auto &info) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so the name is cut at its first dot: "word_lists.rtf"
                             // becomes "word_lists".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(DamagedGarbage, RandomBytesAfterTheHeaderAreSurvived)
{
    QRandomGenerator random(20240305); // fixed seed: the same bytes on every run
    for (int round = 0; round < 200; ++round) {
        QByteArray input("{\\rtf1 ");
        // Each of the 200 rounds appends between 1 and 4000 bytes after the 7-byte header.
        const int size = 1 + int(random.bounded(4000));
        for (int i = 0; i < size; ++i) {
            // Mostly RTF's own special characters, so the parser is driven through its states.
            static const char alphabet[] = "{}\\'*ubinpictfsparlsuc0123456789-; abcdef\x80\xff";
            // About one byte in four is any value from 0 to 255, zero included. The rest come from
            // the alphabet, where sizeof - 1 leaves out the terminating null.
            input.append(random.bounded(4) == 0 ? char(random.bounded(256)) : alphabet[random.bounded(int(sizeof alphabet) - 1)]);
        }
        QTextDocument doc;
        ASSERT_TRUE(qb::rtf::read(input, doc)) << round;
        ASSERT_LE(doc.characterCount(), input.size() + 1) << round;
    }
}

} // namespace
