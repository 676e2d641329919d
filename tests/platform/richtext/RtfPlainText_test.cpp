// Files that are not RTF load as plain text; RTF is recognised by its content only.
#include "QtPrinters.h"

#include "platform/richtext/Rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// expected is written as UTF-8 and decoded with QString::fromUtf8 before comparing.
struct PlainCase {
    const char *label;
    QByteArray bytes;
    const char *expected; // UTF-8
};

void PrintTo(const PlainCase &c, std::ostream *os) { *os << c.label; }

// The UTF-16 rows pass an explicit length of 6 because they contain zero bytes. "AlmostRtf" and
// "RtfMentionedLater" show that RTF is recognised only by a complete "{\rtf" at the very start.
const PlainCase kCases[] = {
    {"Ascii", QByteArray("line one\nline two"), "line one\nline two"},
    {"Utf8", QByteArray("Привет"), "Привет"},
    {"Utf8WithByteOrderMark", QByteArray("\xef\xbb\xbf" "abc"), "abc"},
    {"Utf16LittleEndian", QByteArray("\xff\xfe" "a\0b\0", 6), "ab"},
    {"Utf16BigEndian", QByteArray("\xfe\xff\0a\0b", 6), "ab"},
    {"OldSingleByteCyrillic", QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2"), "Привет"},
    {"Empty", QByteArray(), ""},
    {"AlmostRtf", QByteArray("{\\rt not really"), "{\\rt not really"},
    {"RtfMentionedLater", QByteArray("see {\\rtf1 this}"), "see {\\rtf1 this}"},
};

class PlainText : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainText, LoadsAsPlainText)
{
    QTextDocument doc;
    // false here means the bytes were taken as plain text. Loading them must also leave the
    // document unmodified.
    EXPECT_FALSE(qb::rtf::loadFormattedOrPlain(GetParam().bytes, doc));
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(GetParam().expected));
    EXPECT_FALSE(doc.isModified());
}

TEST_P(PlainText, IsNotReadAsRtfAndLeavesTheDocumentAlone)
{
    // The document is filled first, so the test can prove that read refuses non-RTF bytes without
    // clearing what is already there.
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("keep me"));
    EXPECT_FALSE(qb::rtf::looksLikeRtf(GetParam().bytes));
    EXPECT_FALSE(qb::rtf::read(GetParam().bytes, doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("keep me"));
}

INSTANTIATE_TEST_SUITE_P(Files, PlainText, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(FormattedOrPlain, RtfLoadsFormatted)
{
    QTextDocument doc;
    // true means the bytes were read as RTF. The check below confirms that the first fragment
    // keeps its bold weight.
    EXPECT_TRUE(qb::rtf::loadFormattedOrPlain(QByteArray("{\\rtf1 {\\b bold}}"), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("bold"));
    EXPECT_EQ(doc.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

} // namespace
