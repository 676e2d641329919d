// Writing a document and reading it back must give the text and every attribute the editors
// use; writing the result again must give the same bytes.
#include "DocumentSnapshot.h"

#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfUnits.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

using qbtest::snapshot;

using Builder = std::function<void(QTextDocument &)>;

// Each run starts from a fresh QTextCharFormat, so a run never inherits the format of the text
// before it. An empty `change` leaves the format at its defaults.
void appendRun(QTextCursor &cursor, const QString &text, const std::function<void(QTextCharFormat &)> &change = {})
{
    QTextCharFormat format;
    if (change)
        change(format);
    cursor.insertText(text, format);
}

// One paragraph per entry of `changes`, each with the text "<label> text".
Builder charCase(std::function<void(QTextCharFormat &)> change)
{
    // Builds a single paragraph of three runs with the changed one in the middle, so the writer
    // must open and also close the attribute.
    return [change](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        appendRun(cursor, QStringLiteral("plain "));
        appendRun(cursor, QStringLiteral("changed run"), change);
        appendRun(cursor, QStringLiteral(" plain again"));
    };
}

// Builds three paragraphs with the attribute on the middle one only.
Builder blockCase(std::function<void(QTextBlockFormat &)> change)
{
    return [change](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("before"));
        QTextBlockFormat format;
        change(format);
        cursor.insertBlock(format);
        cursor.insertText(QStringLiteral("the paragraph with the attribute"));
        // An explicit empty format is passed because insertBlock() without arguments would copy
        // the current block's format and the attribute with it.
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("after"));
    };
}

// Builds "intro", three list items and "outro". `indent` goes into the list format, so list
// nesting is round-tripped as well as style.
Builder listCase(QTextListFormat::Style style, int indent)
{
    return [style, indent](QTextDocument &doc) {
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("intro"));
        cursor.insertBlock(QTextBlockFormat());
        QTextListFormat list;
        list.setStyle(style);
        list.setIndent(indent);
        cursor.createList(list);
        cursor.insertText(QStringLiteral("one"));
        // insertBlock() copies the current block format, which keeps the new paragraph in the same
        // list.
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("two"));
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("three"));
        // An empty block format ends the list for "outro".
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("outro"));
    };
}

// Returns the encoded file bytes, not a QImage, so the document's resource holds PNG or JPEG data
// as such.
QByteArray encodedImage(const char *format, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Used to check a resource stored as a QImage value rather than as encoded bytes.
QImage filledImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(0, 128, 0));
    return image;
}

// A width or height of 0 or less leaves that dimension unset, so the picture keeps its natural
// size in that direction.
Builder imageCase(QVariant resource, qreal width, qreal height)
{
    return [resource, width, height](QTextDocument &doc) {
        // The resource is registered under the same name the image format uses, before the image
        // is inserted.
        doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:picture")), resource);
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("see "));
        QTextImageFormat image;
        image.setName(QStringLiteral("mem:picture"));
        if (width > 0)
            image.setWidth(width);
        if (height > 0)
            image.setHeight(height);
        cursor.insertImage(image);
        cursor.insertText(QStringLiteral(" here"));
    };
}

struct RoundTripCase {
    const char *label;
    Builder build;
};

void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.label; }

const QColor kRed(255, 0, 0);
const QColor kNavy(0, 0, 128);

const RoundTripCase kCases[] = {
    {"PlainTextWithSpecialCharacters",
     [](QTextDocument &doc) {
         // Braces and backslash must be escaped in RTF. The tab, semicolons and digits must come
         // back as text.
         QTextCursor(&doc).insertText(QStringLiteral("braces {like} these, back\\slash, tab\there, ;semicolon; 12 3"));
     }},
    {"TextAfterControlWordsKeepsLeadingSpacesAndDigits",
     [](QTextDocument &doc) {
         // "  2 spaces", "9" and "-1" each follow a change of format. The writer must keep the
         // space that ends a control word apart from the text's own leading spaces, and must not
         // let digits or "-" be read as a control word's parameter.
         QTextCursor cursor(&doc);
         appendRun(cursor, QStringLiteral("a"), [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
         appendRun(cursor, QStringLiteral("  2 spaces"));
         appendRun(cursor, QStringLiteral("9"), [](QTextCharFormat &f) { f.setFontItalic(true); });
         appendRun(cursor, QStringLiteral("-1"));
     }},
    {"FontFamilyAndSize", charCase([](QTextCharFormat &f) {
         f.setFontFamilies({QStringLiteral("Courier New")});
         // RTF stores font sizes in half-points, so 15.5 pt is exactly representable.
         f.setFontPointSize(15.5);
     })},
    {"FontNameWithSpecialCharacters", charCase([](QTextCharFormat &f) {
         // The name holds braces, a backslash, a no-break space, Cyrillic letters and U+007F, all
         // of which must survive inside the font table.
         f.setFontFamilies({QString::fromUtf8("Odd {Font} \\ Name\u00a0Шрифт\u007f")});
     })},
    {"FontCharset", charCase([](QTextCharFormat &f) {
         f.setFontFamilies({QStringLiteral("Arial")});
         f.setProperty(qb::rtf::FontCharsetProperty, 204);
     })},
    {"ForegroundColour", charCase([](QTextCharFormat &f) { f.setForeground(kRed); })},
    {"BackgroundColour", charCase([](QTextCharFormat &f) { f.setBackground(QColor(255, 255, 0)); })},
    {"TwoColoursAtOnce", charCase([](QTextCharFormat &f) {
         f.setForeground(kNavy);
         f.setBackground(kRed);
     })},
    {"Bold", charCase([](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); })},
    {"Italic", charCase([](QTextCharFormat &f) { f.setFontItalic(true); })},
    {"Underline", charCase([](QTextCharFormat &f) { f.setFontUnderline(true); })},
    {"DottedUnderline", charCase([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::DotLine); })},
    {"DashedUnderline", charCase([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::DashUnderline); })},
    {"WavyUnderline", charCase([](QTextCharFormat &f) { f.setUnderlineStyle(QTextCharFormat::WaveUnderline); })},
    {"StrikeOut", charCase([](QTextCharFormat &f) { f.setFontStrikeOut(true); })},
    {"Superscript", charCase([](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); })},
    {"Subscript", charCase([](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); })},
    {"AllStylesTogether", charCase([](QTextCharFormat &f) {
         f.setFontWeight(QFont::Bold);
         f.setFontItalic(true);
         f.setFontUnderline(true);
         f.setFontStrikeOut(true);
         f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
         f.setFontPointSize(7);
     })},
    {"AlignRight", blockCase([](QTextBlockFormat &f) { f.setAlignment(Qt::AlignRight); })},
    {"AlignCentre", blockCase([](QTextBlockFormat &f) { f.setAlignment(Qt::AlignHCenter); })},
    {"AlignJustify", blockCase([](QTextBlockFormat &f) { f.setAlignment(Qt::AlignJustify); })},
    {"ThreeIndents", blockCase([](QTextBlockFormat &f) {
         // The values are in pixels; a negative first-line indent makes a hanging indent.
         f.setTextIndent(-12);
         f.setLeftMargin(24);
         f.setRightMargin(48);
     })},
    {"PointIndents", blockCase([](QTextBlockFormat &f) {
         // Sizes given in points check that conversion through twips lands on the same pixel
         // values.
         f.setTextIndent(qb::rtf::pointsToPixels(7));
         f.setLeftMargin(qb::rtf::pointsToPixels(10));
     })},
    {"SpaceBeforeAndAfter", blockCase([](QTextBlockFormat &f) {
         f.setTopMargin(8);
         f.setBottomMargin(10);
     })},
    {"AtLeastLineSpacing",
     blockCase([](QTextBlockFormat &f) { f.setLineHeight(qb::rtf::pointsToPixels(12), QTextBlockFormat::MinimumHeight); })},
    {"ExactLineSpacing", blockCase([](QTextBlockFormat &f) { f.setLineHeight(24, QTextBlockFormat::FixedHeight); })},
    {"ProportionalLineSpacing",
     blockCase([](QTextBlockFormat &f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); })},
    {"TabStops", blockCase([](QTextBlockFormat &f) {
         // One stop of each kind Qt offers, including a delimiter tab with '.' as its character.
         f.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(200, QTextOption::RightTab),
                            QTextOption::Tab(300, QTextOption::CenterTab),
                            QTextOption::Tab(400, QTextOption::DelimiterTab, QLatin1Char('.'))});
     })},
    {"Bullets", listCase(QTextListFormat::ListDisc, 0)},
    {"BulletsIndentedByTheirList", listCase(QTextListFormat::ListDisc, 1)},
    {"DecimalNumbering", listCase(QTextListFormat::ListDecimal, 1)},
    {"LetterNumbering", listCase(QTextListFormat::ListLowerAlpha, 1)},
    {"RomanNumbering", listCase(QTextListFormat::ListUpperRoman, 2)},
    {"IndentedBulletParagraph",
     [](QTextDocument &doc) {
         QTextCursor cursor(&doc);
         QTextBlockFormat format;
         // Margin and indent are set before createList, so the block keeps them while it joins the
         // list.
         format.setLeftMargin(30);
         format.setTextIndent(-15);
         cursor.setBlockFormat(format);
         cursor.createList(QTextListFormat::ListDisc);
         cursor.insertText(QStringLiteral("item"));
     }},
    {"NonAsciiText",
     [](QTextDocument &doc) {
         // Covers several scripts, an emoji outside the BMP, a no-break space, a soft hyphen
         // (U+00AD) and a non-breaking hyphen (U+2011).
         QTextCursor(&doc).insertText(QString::fromUtf8("Привет мир, Ελληνικά, 日本語, café, €, emoji 😀, "
                                                        "nbsp\u00a0soft\u00adhyphen\u2011end"));
     }},
    {"LineBreakInsideParagraph",
     [](QTextDocument &doc) {
         // QChar::LineSeparator breaks the line inside one paragraph without starting a new block.
         QTextCursor(&doc).insertText(QStringLiteral("first line") + QChar::LineSeparator + QStringLiteral("second"));
     }},
    {"EmptyParagraphs",
     [](QTextDocument &doc) {
         // Leaves empty paragraphs both before and after "between".
         QTextCursor cursor(&doc);
         cursor.insertBlock();
         cursor.insertText(QStringLiteral("between"));
         cursor.insertBlock();
         cursor.insertBlock();
     }},
    {"EmptyDocument", [](QTextDocument &) {}},
    {"PngPictureWithSize", imageCase(QVariant(encodedImage("PNG", QSize(4, 3), kRed)), 60, 45)},
    {"PngPictureNaturalSize", imageCase(QVariant(encodedImage("PNG", QSize(5, 2), kNavy)), 0, 0)},
    {"JpegPicture", imageCase(QVariant(encodedImage("JPEG", QSize(8, 8), kNavy)), 16, 16)},
    {"PictureGivenAsImage", imageCase(QVariant::fromValue(filledImage(QSize(6, 4))), 30, 0)},
    {"MixedParagraphs",
     [](QTextDocument &doc) {
         QTextCursor cursor(&doc);
         // Twenty paragraphs cycle through three alignments and grow in size and margin, filling
         // the font and colour tables with many entries. At i = 19 the colour is (190, 0, 65).
         for (int i = 0; i < 20; ++i) {
             QTextBlockFormat block;
             block.setAlignment(i % 3 == 0 ? Qt::AlignLeft : i % 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight);
             block.setLeftMargin(i * 2);
             // The document already has one block, so the first paragraph is formatted in place
             // rather than inserted.
             if (i > 0)
                 cursor.insertBlock(block);
             else
                 cursor.setBlockFormat(block);
             appendRun(cursor, QStringLiteral("Item %1 ").arg(i), [i](QTextCharFormat &f) {
                 f.setFontPointSize(8 + i);
                 f.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
             });
             appendRun(cursor, QString::fromUtf8("и текст "), [i](QTextCharFormat &f) {
                 f.setForeground(QColor(i * 10, 0, 255 - i * 10));
                 f.setFontFamilies({i % 2 ? QStringLiteral("Times New Roman") : QStringLiteral("Arial")});
             });
         }
     }},
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, KeepsTextAndAttributes)
{
    QTextDocument original;
    GetParam().build(original);
    // The RTF text is attached to failure messages so that a failing case shows what was written.
    const QByteArray rtf = qb::rtf::write(original);

    QTextDocument copy;
    ASSERT_TRUE(qb::rtf::read(rtf, copy)) << rtf.constData();
    // toRawText keeps the paragraph and line separators and the no-break spaces that toPlainText
    // would convert.
    EXPECT_EQ(copy.toRawText(), original.toRawText()) << rtf.constData();
    const auto expected = snapshot(original);
    const auto actual = snapshot(copy);
    // Sizes are asserted first so the loop cannot index past the end of `actual`.
    ASSERT_EQ(actual.size(), expected.size()) << rtf.constData();
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "block " << i << '\n' << rtf.constData();

    // The second write must give the same bytes as the first, so that reading loses nothing the
    // writer emits.
    EXPECT_EQ(qb::rtf::write(copy), rtf) << "written again, the document must give the same RTF";
}

TEST_P(RoundTrip, WritesSevenBitText)
{
    QTextDocument original;
    GetParam().build(original);
    const QByteArray rtf = qb::rtf::write(original);
    // Every byte must be below 0x80, so non-ASCII text has to reach the output only through
    // escapes.
    ASSERT_TRUE(qb::rtf::looksLikeRtf(rtf));
    for (char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << rtf.constData();
}

INSTANTIATE_TEST_SUITE_P(Attributes, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.label); });

// The picture's bytes must come back exactly, not merely as an image that decodes to the same
// pixels.
TEST(RoundTripPictures, KeepThePictureBytes)
{
    const QByteArray png = encodedImage("PNG", QSize(4, 3), kRed);
    QTextDocument original;
    imageCase(QVariant(png), 0, 0)(original);
    QTextDocument copy;
    ASSERT_TRUE(qb::rtf::read(qb::rtf::write(original), copy));

    QString name;
    // Walks the fragments of the first paragraph. The name of the last image found is kept, which
    // must refer to a resource present in `copy`.
    for (auto it = copy.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            name = it.fragment().charFormat().toImageFormat().name();
    }
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(copy.resource(QTextDocument::ImageResource, QUrl(name)).toByteArray(), png);
}

TEST(RoundTripLists, ListsStaySeparateAndKeepTheirMembers)
{
    QTextDocument original;
    listCase(QTextListFormat::ListDisc, 0)(original);
    // Blocks after this setup: 0 "intro", 1–3 the list, 4 "outro" outside any list, 5 a second
    // bullet list of the same style.
    QTextCursor cursor(&original);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat());
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("second list"));

    QTextDocument copy;
    ASSERT_TRUE(qb::rtf::read(qb::rtf::write(original), copy));
    const QTextList *first = copy.findBlockByNumber(1).textList();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->count(), 3);
    EXPECT_EQ(copy.findBlockByNumber(3).textList(), first);
    EXPECT_EQ(copy.findBlockByNumber(4).textList(), nullptr);
    const QTextList *second = copy.findBlockByNumber(5).textList();
    ASSERT_NE(second, nullptr);
    // Although both lists are bullet lists of the same style, the plain paragraph between them
    // must keep them as separate QTextList objects.
    EXPECT_NE(second, first);
}

} // namespace
