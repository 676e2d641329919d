// Whatever we read, from any file, must write, read back and write again to the same bytes;
// font names and picture sizes are where this went wrong.
#include "QtPrinters.h"

#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfLimits.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using qb::rtf::kMaxFontNameLength;

// Fills an image of the given size with red, saves it as PNG and returns the PNG bytes as hex
// digits, the form a \pict group carries its data in.
QByteArray pngHex(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex();
}

// Builds a PNG picture group. The control words in `words` come first, then a space that ends the
// last control word, then the hex data. The default image is 1x1 pixel.
QByteArray picture(const char *words, QSize size = QSize(1, 1))
{
    return QByteArray("{\\pict\\pngblip") + words + ' ' + pngHex(size) + '}';
}

QByteArray fontTable(const QByteArray &name, int charset = 0)
{
    return "{\\fonttbl{\\f0\\fnil\\fcharset" + QByteArray::number(charset) + ' ' + name + ";}}";
}

// Repeats a piece of RTF source; for example times("a", 255) is 255 plain letters.
QByteArray times(const char *piece, int count) { return QByteArray(piece).repeated(count); }

// The first family of every run, and the size of every picture, in document order.
QStringList fontsAndPictures(const QTextDocument &doc)
{
    QStringList out;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                out << QStringLiteral("picture %1x%2").arg(image.width()).arg(image.height());
            } else {
                // A text fragment with no family gives an empty string, since value(0) on an empty
                // list returns a default QString.
                out << format.fontFamilies().toStringList().value(0);
            }
        }
    }
    return out;
}

// One round-trip case: the label names the test instance and rtf is the input document.
struct StableCase {
    const char *label;
    QByteArray rtf;
    const char *mustNotWrite; // a form the writer must avoid, or nullptr
};

// Lets gtest print a case by its label instead of dumping its bytes.
void PrintTo(const StableCase &c, std::ostream *os) { *os << c.label; }

// Every case's document opens with this and leaves the brace open; each case appends its body and
// the closing brace. \deff0 makes font 0, the one the font tables define, the default.
const QByteArray kHeader("{\\rtf1\\ansi\\deff0");

// Each picture case names a written form that must not appear. "goal0" is a zero goal size.
// "goal316800" is the goal of 31680 twips taken at 1000 percent, which the writer must not put out
// as it stands. The first case scales a 1x1 picture to 1 percent in both directions.
const StableCase kPictureCases[] = {
    {"PictureScaledToAlmostNothing", kHeader + " a" + picture("\\picscalex1\\picscaley1") + "b}", "goal0"},
    {"PictureWithZeroGoalAndSmallScale", kHeader + picture("\\picw1\\pich1\\picwgoal0\\pichgoal0\\picscalex2\\picscaley3") + "}",
     "goal0"},
    {"PictureScaledBeyondTheLargestPage", kHeader + picture("\\picwgoal31680\\pichgoal20000\\picscalex1000\\picscaley500") + "}",
     "goal316800"},
    {"PictureOfOneSideScaledDown", kHeader + picture("\\picscalex1", QSize(3, 2)) + "}", "goal0"},
};

const StableCase kFontNameCases[] = {
    {"FontNamePastTheCapThroughUnicodeThenBytes",
     kHeader + fontTable(times("\\u1055?", 256) + "ABC") + "x}", nullptr},
    {"FontNameOfBytesThenUnicodePastTheCap", kHeader + fontTable(times("a", 250) + times("\\u1055?", 20)) + "x}", nullptr},
    {"FontNameOfUnicodeLettersThatAreAscii", kHeader + fontTable(times("\\u1055?", 255) + "\\u65\\u66\\u67") + "x}", nullptr},
    {"FontNameWithAPairAcrossTheCap", kHeader + fontTable(times("a", 255) + "\\u-10179?\\u-8704?b") + "x}", nullptr},
    {"FontNameWithASpaceAtTheCap", kHeader + fontTable(times("a", 255) + " bcd") + "x}", nullptr},
    {"FontNameOfDoubleBytesPastTheCap", kHeader + fontTable(times("\\'82\\'a0", 600), 128) + "x}", nullptr},
    {"FontNameWithSeparatorsToDrop", kHeader + fontTable("\\u8232?\\u8233?A\\u59?B" + times("\\u8232?", 300) + "C") + "x}",
     nullptr},
};

// One parameterised fixture that is instantiated over both case tables.
class ReadWriteStable : public ::testing::TestWithParam<StableCase> {};

TEST_P(ReadWriteStable, WritingWhatWasReadBackGivesTheSameBytes)
{
    QTextDocument first;
    // Reads the input, then writes it. A second read is compared by raw text, and a second write
    // byte for byte. A third read is compared by font families and picture sizes, which raw text
    // does not show.
    ASSERT_TRUE(qb::rtf::read(GetParam().rtf, first));
    const QByteArray written = qb::rtf::write(first);
    if (GetParam().mustNotWrite) {
        // The forbidden form is checked only in the first write. The written RTF is printed on
        // failure.
        EXPECT_FALSE(written.contains(GetParam().mustNotWrite)) << written.constData();
    }

    QTextDocument second;
    ASSERT_TRUE(qb::rtf::read(written, second));
    EXPECT_EQ(second.toRawText(), first.toRawText());
    // Equal bytes mean that what a read produces is a fixed point of write: rewriting it changes
    // nothing.
    EXPECT_EQ(qb::rtf::write(second), written);
    QTextDocument third;
    ASSERT_TRUE(qb::rtf::read(qb::rtf::write(second), third));
    EXPECT_EQ(fontsAndPictures(third), fontsAndPictures(second));
}

// The lambda uses each label as the instance name, so labels must be unique and valid as gtest
// names.
INSTANTIATE_TEST_SUITE_P(Pictures, ReadWriteStable, ::testing::ValuesIn(kPictureCases),
                         [](const auto &info) { return std::string(info.param.label); });
INSTANTIATE_TEST_SUITE_P(FontNames, ReadWriteStable, ::testing::ValuesIn(kFontNameCases),
                         [](const auto &info) { return std::string(info.param.label); });

// Checks the name itself, not only stability. The family from the first read survives one write
// and read unchanged, and the reader has already cut it to within the cap.
TEST(ReadWriteStable, FontNamesReadBackAsTheyWereRead)
{
    for (const StableCase &c : kFontNameCases) {
        QTextDocument first;
        ASSERT_TRUE(qb::rtf::read(c.rtf, first));
        QTextDocument second;
        ASSERT_TRUE(qb::rtf::read(qb::rtf::write(first), second));
        const QString name = fontsAndPictures(first).value(0);
        EXPECT_EQ(fontsAndPictures(second).value(0), name) << c.label;
        // QString::size counts UTF-16 units, so a surrogate pair counts as two toward the cap.
        EXPECT_LE(name.size(), kMaxFontNameLength) << c.label;
    }
}

// The 1x1 picture at 1 percent scale must not shrink to nothing: each goal is written as at least
// one twip.
TEST(ReadWriteStable, TinyPictureKeepsAGoalOfOneTwip)
{
    QTextDocument doc;
    ASSERT_TRUE(qb::rtf::read(kPictureCases[0].rtf, doc));
    const QByteArray written = qb::rtf::write(doc);
    EXPECT_TRUE(written.contains("\\picwgoal1\\pichgoal1")) << written.constData();
}

// An input for storableFontName and the exact string it must return.
struct CutCase {
    const char *label;
    QString name;
    QString expected;
};

void PrintTo(const CutCase &c, std::ostream *os) { *os << c.label; }

// One character outside the Basic Multilingual Plane, so it takes two UTF-16 units. It is used to
// make a cut fall inside or just after a pair.
const QString kPair = QString::fromUtf8("😀");

// Trimming also removes the no-break space. ';', U+2028, U+2029, tab and U+0001 are dropped. Lone
// surrogates and U+FFFC become U+FFFD. A pair that straddles the cap is dropped whole, leaving
// cap-1 units, while a pair that ends exactly at the cap stays. A space left at the cut is
// trimmed. Dropped characters do not count toward the cap.
const CutCase kCuts[] = {
    {"ShortNameUnchanged", QStringLiteral("Times New Roman"), QStringLiteral("Times New Roman")},
    {"SpacesAtBothEnds", QStringLiteral("  Arial \u00a0"), QStringLiteral("Arial")},
    {"EntryEndsAndSeparatorsDropped", QStringLiteral("A;r\u2028i\u2029a\tl\x01"), QStringLiteral("Arial")},
    {"BrokenSurrogatesReplaced", QStringLiteral("a") + QChar(0xd83d) + QLatin1Char('b') + QChar(0xde00) + QChar(0xfffc),
     QStringLiteral("a\ufffdb\ufffd\ufffd")},
    {"CutAtTheCap", QString(300, QLatin1Char('x')), QString(kMaxFontNameLength, QLatin1Char('x'))},
    {"PairAcrossTheCapGoesWhole", QString(kMaxFontNameLength - 1, QLatin1Char('x')) + kPair + QLatin1Char('y'),
     QString(kMaxFontNameLength - 1, QLatin1Char('x'))},
    {"PairEndingAtTheCapStays", QString(kMaxFontNameLength - 2, QLatin1Char('x')) + kPair + QLatin1Char('y'),
     QString(kMaxFontNameLength - 2, QLatin1Char('x')) + kPair},
    {"SpaceLeftAtTheCutIsDropped", QString(kMaxFontNameLength - 1, QLatin1Char('x')) + QStringLiteral(" y"),
     QString(kMaxFontNameLength - 1, QLatin1Char('x'))},
    {"DroppedCharactersDoNotCount", QString(100, QChar(0x2028)) + QString(kMaxFontNameLength, QLatin1Char('x')),
     QString(kMaxFontNameLength, QLatin1Char('x'))},
};

class StorableFontName : public ::testing::TestWithParam<CutCase> {};

TEST_P(StorableFontName, CleansAndCutsOnce)
{
    const QString once = qb::rtf::storableFontName(GetParam().name);
    EXPECT_EQ(once, GetParam().expected);
    // Applying the function a second time must change nothing, so a cut name is already storable.
    EXPECT_EQ(qb::rtf::storableFontName(once), once);
}

INSTANTIATE_TEST_SUITE_P(Names, StorableFontName, ::testing::ValuesIn(kCuts),
                         [](const auto &info) { return std::string(info.param.label); });

// A name longer than a font table holds, given by the editor's font dialog, is written cut as
// the reader cuts it, so the file reads back to what it says.
TEST(WriteLongFontName, IsWrittenAsItReadsBack)
{
    const QString family = QString(kMaxFontNameLength - 1, QLatin1Char('F')) + kPair + QStringLiteral("tail");
    QTextDocument doc;
    QTextCharFormat format;
    format.setFontFamilies({family});
    QTextCursor(&doc).insertText(QStringLiteral("text"), format);
    const QByteArray written = qb::rtf::write(doc);

    QTextDocument copy;
    ASSERT_TRUE(qb::rtf::read(written, copy));
    EXPECT_EQ(fontsAndPictures(copy), QStringList{qb::rtf::storableFontName(family)});
    EXPECT_EQ(fontsAndPictures(copy).value(0).size(), kMaxFontNameLength - 1);
    // Writing the read-back copy reproduces the first file exactly.
    EXPECT_EQ(qb::rtf::write(copy), written);
}

} // namespace
