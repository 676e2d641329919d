// Reading RTF: the grammar (groups, destinations, escapes, Unicode and code pages) on small
// documents, and the attributes of documents in the styles real word processors write.
#include "DocumentSnapshot.h"

#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfUnits.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Paragraph texts joined by '|'.
QString blockTexts(const QTextDocument &doc)
{
    // Each block adds one entry even when it is empty, so an empty middle paragraph shows as two
    // adjacent bars, as in "A||B". A QTextDocument always has at least one block, so even an empty
    // document yields one entry.
    QStringList texts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        texts << block.text();
    return texts.join(QLatin1Char('|'));
}

// Returns the character format of the fragment that covers `offset`, counted from the start of
// paragraph `blockNumber`. Any offset that no fragment covers gives a default-constructed format,
// which has none of the properties the checks look for.
QTextCharFormat formatAt(const QTextDocument &doc, int blockNumber, int offset)
{
    const QTextBlock block = doc.findBlockByNumber(blockNumber);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Fragment positions are document-wide, so the block's own position is subtracted first.
        // Example: a block at 10 with a fragment at 13 of length 5 covers offsets 3 up to but not
        // including 8.
        if (offset >= f.position() - block.position() && offset < f.position() - block.position() + f.length())
            return f.charFormat();
    }
    return {};
}

// One grammar case. `label` becomes the gtest test name through the generator in
// INSTANTIATE_TEST_SUITE_P, so it must be unique and contain only letters, digits or underscores.
struct TextCase {
    const char *label;
    const char *rtf;
    const char *expected; // UTF-8, paragraphs joined by '|'
};

// gtest calls this overload to print the parameter in failure messages, so a failure names the
// case rather than dumping the struct's bytes.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.label; }

// Raw string literals keep RTF backslashes readable. Plain literals are used where a case needs
// CR, LF or raw bytes. A literal is split, as in "\xe2\x80\xa8" "c", where the next letter is a
// hex digit that the \x escape would otherwise take in.
const TextCase kTextCases[] = {
    {"ParagraphMarks", R"({\rtf1\ansi Hello\par World})", "Hello|World"},
    {"ClosingMarkAddsNoEmptyParagraph", "{\\rtf1\\ansi Hello\\par\r\n}", "Hello"},
    {"EmptyParagraphBetween", R"({\rtf1 A\par\par B\par})", "A||B"},
    {"BackslashBeforeLineEndIsAMark", "{\\rtf1 a\\\nb}", "a|b"},
    {"LineEndsInTextAreIgnored", "{\\rtf1 one\r\ntwo\nthree}", "onetwothree"},
    {"EscapedSpecialCharacters", R"({\rtf1 \{x\}\\y})", "{x}\\y"},
    {"ControlWordDelimiterSpaceIsNotText", R"({\rtf1 \b  bold\b0 x})", " boldx"},
    {"UnicodeWithOneFallback", R"({\rtf1 \u1055?\u1088?x})", "Прx"},
    {"UnicodeWithHexFallback", R"({\rtf1 Caf\u233\'e9!})", "Café!"},
    {"NoFallbackAfterUc0", R"({\rtf1 \uc0\u1055 x})", "Пx"},
    {"TwoFallbackCharacters", R"({\rtf1 \uc2\u1055\'cf\'cfx})", "Пx"},
    {"FallbackCountIsScopedToTheGroup", R"({\rtf1 {\uc2\u1055 ab}\u1088?c})", "Прc"},
    {"FallbackSkipStopsAtAGroup", R"({\rtf1 \uc3\u1055{x}})", "Пx"},
    {"NegativeUnicodeParameter", R"({\rtf1 \u-3913?})", "\xef\x82\xb7"},
    {"SurrogatePair", R"({\rtf1 \u-10179?\u-8704?})", "😀"},
    {"UnknownStarredDestinationIsSkipped", R"({\rtf1 {\*\unknowndest hidden {nested} text}shown})", "shown"},
    {"UnknownWordKeepsItsGroupText", R"({\rtf1 {\unknownword shown}})", "shown"},
    {"InfoAndStylesheetAreNotText", R"({\rtf1{\stylesheet{\s1 Heading;}}{\info{\title T}{\author A}}Body})", "Body"},
    {"FieldShowsItsResult",
     R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://x.example/"}}{\fldrslt{\ul link}}} now})", "see link now"},
    {"HiddenTextIsLeftOut", R"({\rtf1 a{\v b}c})", "ac"},
    {"TabsAndLineBreaks", R"({\rtf1 a\tab b\line c})", "a\tb\xe2\x80\xa8" "c"},
    {"NamedCharacters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote\~\_\-})",
     "—–•‘’“”\xc2\xa0\xe2\x80\x91\xc2\xad"},
    {"DocumentCodePage", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})", "При"},
    {"RawEightBitBytesUseTheCodePage", "{\\rtf1\\ansi\\ansicpg1251 \xcf\xf0\xe8}", "При"},
    {"FontCharsetChoosesTheCodePage",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0 Arial;}{\f1\fcharset204 Arial CYR;}}\f1\'cf\f0\'cf})", "ПÏ"},
    {"DoubleByteCodePage", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'a2})", "あい"},
    {"BinaryDataOutsidePicturesIsSkipped", R"({\rtf1 a\bin3 {}\b})", "ab"},
    {"TextAfterTheDocumentIsIgnored", R"({\rtf1 a}garbage)", "a"},
    {"TableCellsBecomeTabs", R"({\rtf1 \trowd a\cell b\cell\row c})", "a\tb\t|c"},
    {"RawControlCharactersAreDropped", "{\\rtf1 a\x01" "b\x7f" "c}", "ab\x7f" "c"},
    {"UnicodeLineFeedBecomesLineBreak", R"({\rtf1 a\u10?b})", "a\xe2\x80\xa8" "b"},
    {"PictureOfUnknownKindIsSkipped", R"({\rtf1 a{\pict\wmetafile8 0100090000}b})", "ab"},
    {"OldListTextIsNotDocumentText", R"({\rtf1{\pntext\f1\'b7\tab}{\*\pn\pnlvlblt{\pntxtb\'b7}}item})", "item"},
    {"ListTextIsNotDocumentText", R"({\rtf1{\listtext 1.\tab}item})", "item"},
    {"LeadingWhiteSpaceAndBom", "\xef\xbb\xbf \r\n{\\rtf1 ok}", "ok"},
};

// No setup of its own; each case reads into a fresh QTextDocument created inside the test.
class ReadText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadText, GivesTheParagraphTexts)
{
    QTextDocument doc;
    // QByteArray(const char *) stops at the first NUL byte. None of these literals contains one,
    // so the whole text is read. The case at ReadDocument.ControlCharactersAreNoPartOfFontNames
    // passes an explicit length for that reason.
    ASSERT_TRUE(qb::rtf::read(QByteArray(GetParam().rtf), doc));
    // The expected text is UTF-8 in the source and is decoded before the comparison, so non-ASCII
    // expectations compare as characters.
    EXPECT_EQ(blockTexts(doc), QString::fromUtf8(GetParam().expected));
}

// The label becomes the test name, so results read as
// Grammar/ReadText.GivesTheParagraphTexts/<label>.
INSTANTIATE_TEST_SUITE_P(Grammar, ReadText, ::testing::ValuesIn(kTextCases),
                         [](const auto &info) { return std::string(info.param.label); });

// Documents in the styles of real word processors: their texts and the attributes that matter.
struct FixtureCase {
    // Name of a file loaded through qbtest::readFixture.
    const char *file;
    const char *expected;
    // Runs after the text comparison even when that comparison failed, because the text is checked
    // with EXPECT_EQ. Block numbers used inside refer to the paragraphs of `expected`, in order.
    std::function<void(const QTextDocument &)> check;
};

// Prints only the file name, which identifies the case in failure output.
void PrintTo(const FixtureCase &c, std::ostream *os) { *os << c.file; }

// Yields an invalid QColor when the format carries no brush. That lets a check tell "no colour
// set" apart from black.
QColor foreground(const QTextCharFormat &f) { return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(); }
QColor background(const QTextCharFormat &f) { return f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color() : QColor(); }
// Expectations are written in twips, the RTF unit of 1/20 point, and compared as ints after
// conversion from the pixels the document stores.
int twips(qreal pixels) { return qb::rtf::pixelsToTwips(pixels); }

// Each entry pairs a fixture file with its paragraph texts joined by '|' and a lambda that checks
// the attributes that matter for that producer.
const FixtureCase kFixtures[] = {
    {"wordpad_cyrillic.rtf", "Привет, мир!|Центр|один|два|Hello\xe2\x80\xa8World\tend",
     [](const QTextDocument &doc) {
         const QTextCharFormat first = formatAt(doc, 0, 0);
         EXPECT_EQ(first.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial CYR")});
         EXPECT_EQ(first.property(qb::rtf::FontCharsetProperty).toInt(), 204);
         EXPECT_EQ(first.fontPointSize(), 10.0);
         // Boldness is judged by a threshold at DemiBold rather than by exact equality with
         // QFont::Bold.
         EXPECT_FALSE(first.fontWeight() >= QFont::DemiBold);
         EXPECT_GE(formatAt(doc, 0, 8).fontWeight(), QFont::DemiBold); // "мир"
         // Alignment is masked to its horizontal bits, so vertical flags stored with it cannot
         // spoil the equality.
         EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         EXPECT_EQ(foreground(formatAt(doc, 1, 0)), QColor(255, 0, 0));
         EXPECT_TRUE(formatAt(doc, 1, 0).fontItalic());
         const QTextBlock one = doc.findBlockByNumber(2);
         ASSERT_NE(one.textList(), nullptr);
         EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
         // The same QTextList pointer means both paragraphs belong to one list, not to two lists
         // of the same style.
         EXPECT_EQ(doc.findBlockByNumber(3).textList(), one.textList());
         // Hanging indent: the first line goes back by 200 twips while the effective left indent
         // is 200, so the first line starts at 0 and the following lines at 200.
         EXPECT_EQ(twips(one.blockFormat().textIndent()), -200);
         EXPECT_EQ(twips(qb::rtf::effectiveLeftIndent(one)), 200);
         const QTextBlock last = doc.findBlockByNumber(4);
         EXPECT_EQ(last.textList(), nullptr);
         EXPECT_EQ(twips(last.blockFormat().topMargin()), 100);
         EXPECT_EQ(twips(last.blockFormat().bottomMargin()), 100);
         EXPECT_EQ(twips(last.blockFormat().rightMargin()), 300);
     }},
    {"word_lists.rtf", "Café При € Linkmarked|Alpha|Beta|Sub|One|Two|example end|Right",
     [](const QTextDocument &doc) {
         const QTextBlock first = doc.findBlockByNumber(0);
         EXPECT_EQ(formatAt(doc, 0, 0).fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
         EXPECT_EQ(formatAt(doc, 0, 0).fontPointSize(), 11.0);
         EXPECT_EQ(first.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
         // With ProportionalHeight Qt reads lineHeight as a percentage, so 115.0 means 115 % of
         // normal spacing.
         EXPECT_EQ(first.blockFormat().lineHeight(), 115.0);
         EXPECT_EQ(twips(first.blockFormat().bottomMargin()), 200);
         // Offset 11 is the "L" of "Link": "Café " takes 0–4, "При " 5–8 and "€ " 9–10. Offset 15
         // is the "m" of "marked", checked for its highlight.
         EXPECT_EQ(foreground(formatAt(doc, 0, 11)), QColor(0, 0, 255));
         EXPECT_TRUE(formatAt(doc, 0, 11).fontUnderline());
         EXPECT_EQ(background(formatAt(doc, 0, 15)), QColor(255, 255, 0));
         const QTextList *bullets = doc.findBlockByNumber(1).textList();
         ASSERT_NE(bullets, nullptr);
         EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
         EXPECT_EQ(doc.findBlockByNumber(2).textList(), bullets);
         const QTextList *sub = doc.findBlockByNumber(3).textList();
         ASSERT_NE(sub, nullptr);
         EXPECT_EQ(sub->format().style(), QTextListFormat::ListLowerAlpha);
         // 1440 twips is one inch.
         EXPECT_EQ(twips(qb::rtf::effectiveLeftIndent(doc.findBlockByNumber(3))), 1440);
         const QTextList *numbers = doc.findBlockByNumber(4).textList();
         ASSERT_NE(numbers, nullptr);
         EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
         // Only "One" and "Two" belong to this list, so the numbered items are not merged into the
         // earlier bullet list.
         EXPECT_EQ(numbers->count(), 2);
         // Block 6 is "example end", block 7 is "Right".
         const QTextBlockFormat justified = doc.findBlockByNumber(6).blockFormat();
         EXPECT_EQ(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
         EXPECT_EQ(justified.lineHeightType(), QTextBlockFormat::FixedHeight);
         EXPECT_EQ(twips(justified.lineHeight()), 360);
         EXPECT_EQ(twips(justified.topMargin()), 120);
         const QTextBlockFormat right = doc.findBlockByNumber(7).blockFormat();
         EXPECT_EQ(right.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
         EXPECT_EQ(twips(right.rightMargin()), 720);
     }},
    {"libreoffice_bullets.rtf", "Supsub normal|First item|Second item|Closing line",
     [](const QTextDocument &doc) {
         // Offset 0 falls in "Sup" and offset 3 in "sub" of "Supsub normal".
         const QTextCharFormat sup = formatAt(doc, 0, 0);
         EXPECT_EQ(sup.verticalAlignment(), QTextCharFormat::AlignSuperScript);
         EXPECT_GE(sup.fontWeight(), QFont::DemiBold);
         EXPECT_EQ(foreground(sup), QColor(201, 33, 30));
         EXPECT_EQ(sup.fontFamilies().toStringList(), QStringList{QStringLiteral("Liberation Serif")});
         const QTextCharFormat sub = formatAt(doc, 0, 3);
         EXPECT_EQ(sub.verticalAlignment(), QTextCharFormat::AlignSubScript);
         EXPECT_TRUE(sub.fontStrikeOut());
         EXPECT_EQ(doc.findBlockByNumber(0).textList(), nullptr);
         const QTextList *list = doc.findBlockByNumber(1).textList();
         ASSERT_NE(list, nullptr);
         EXPECT_EQ(doc.findBlockByNumber(2).textList(), list);
         EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         const QTextBlock closing = doc.findBlockByNumber(3);
         EXPECT_EQ(closing.textList(), nullptr);
         EXPECT_EQ(twips(closing.blockFormat().textIndent()), 850);
         // Only the value is checked here, not the line-height type.
         EXPECT_EQ(closing.blockFormat().lineHeight(), 150.0);
         EXPECT_EQ(formatAt(doc, 3, 0).fontPointSize(), 14.0);
         EXPECT_TRUE(formatAt(doc, 3, 0).fontItalic());
         EXPECT_TRUE(formatAt(doc, 3, 0).fontUnderline());
     }},
    {"word_picture.rtf", "Before \xef\xbf\xbc after.||Tail",
     [](const QTextDocument &doc) {
         // Offset 7 is the object replacement character that stands for the picture after "Before
         // ".
         const QTextCharFormat format = formatAt(doc, 0, 7);
         ASSERT_TRUE(format.isImageFormat());
         const QTextImageFormat image = format.toImageFormat();
         // 450 twips is 22.5 pt, and at 96 pixels per inch (15 twips per pixel) that gives 30
         // pixels. Likewise 300 twips gives 20.
         EXPECT_EQ(image.width(), 30.0);  // 450 twips
         EXPECT_EQ(image.height(), 20.0); // 300 twips
         // The picture data is looked up by the resource name stored in the image format and must
         // decode to the 3×2 image that the fixture holds.
         const QImage picture = QImage::fromData(doc.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray());
         ASSERT_EQ(picture.size(), QSize(3, 2));
         EXPECT_EQ(picture.pixelColor(1, 1), QColor(255, 0, 0));
     }},
    {"pandoc_notes.rtf",
     "Shopping notes|Plain paragraph with bold, italic, struck, H2O and x2 and code.|•\tfirst bullet|"
     "•\tsecond bullet with strong text|1.\tone|2.\ttwo|A quoted paragraph that is indented.|"
     "Unicode: Привет, мир — café €5 “quotes”.",
     [](const QTextDocument &doc) {
         // Offsets in block 1: 21 is in "bold", 27 in "italic", 35 in "struck", 44 the "2" of
         // "H2O", 52 the "2" of "x2", 58 the "c" of "code".
         EXPECT_EQ(formatAt(doc, 0, 0).fontPointSize(), 18.0);
         EXPECT_GE(formatAt(doc, 0, 0).fontWeight(), QFont::DemiBold);
         // This run must be exactly Bold, unlike the other weight checks, which only require at
         // least DemiBold.
         EXPECT_EQ(formatAt(doc, 1, 21).fontWeight(), QFont::Bold);
         EXPECT_TRUE(formatAt(doc, 1, 27).fontItalic());
         EXPECT_TRUE(formatAt(doc, 1, 35).fontStrikeOut());
         EXPECT_EQ(formatAt(doc, 1, 44).verticalAlignment(), QTextCharFormat::AlignSubScript);
         EXPECT_EQ(formatAt(doc, 1, 52).verticalAlignment(), QTextCharFormat::AlignSuperScript);
         EXPECT_EQ(formatAt(doc, 1, 58).fontFamilies().toStringList(), QStringList{QStringLiteral("Courier")});
         // The bullet paragraphs carry "•" and a tab as literal text. A left margin of 360 with a
         // first-line indent of -360 puts the bullet at 0, and the single tab stop at 360 brings
         // the text to the margin.
         EXPECT_EQ(twips(doc.findBlockByNumber(2).blockFormat().leftMargin()), 360);
         EXPECT_EQ(twips(doc.findBlockByNumber(2).blockFormat().textIndent()), -360);
         EXPECT_EQ(twips(doc.findBlockByNumber(6).blockFormat().leftMargin()), 720);
         EXPECT_EQ(twips(doc.findBlockByNumber(6).blockFormat().bottomMargin()), 180);
         const auto tabs = doc.findBlockByNumber(2).blockFormat().tabPositions();
         ASSERT_EQ(tabs.size(), 1);
         EXPECT_EQ(twips(tabs.first().position), 360);
     }},
    {"pandoc_page.rtf",
     "Page||Meeting|Call the office at 9:30 & bring {notes} and C:\\path\\file.|•\tCoffee|•\tCake|–\tNested|"
     "Ελληνικά και 日本語.",
     [](const QTextDocument &doc) {
         EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         // Offset 6 is in "the" of "Call the office". Offset 20 is the ":" of "9:30", which must
         // be bold.
         EXPECT_TRUE(formatAt(doc, 3, 6).fontUnderline()); // "the office"
         EXPECT_GE(formatAt(doc, 3, 20).fontWeight(), QFont::DemiBold);
     }},
};

class ReadFixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(ReadFixture, GivesTextAndAttributes)
{
    // An empty result is taken as a missing file, and the assertion message names it.
    const QByteArray rtf = qbtest::readFixture(GetParam().file);
    ASSERT_FALSE(rtf.isEmpty()) << "missing fixture " << GetParam().file;
    QTextDocument doc;
    ASSERT_TRUE(qb::rtf::read(rtf, doc));
    EXPECT_EQ(blockTexts(doc), QString::fromUtf8(GetParam().expected));
    // Runs the case's attribute checks on the same document.
    GetParam().check(doc);
}

// Compares our write-then-read with the document read from the fixture, not with the fixture
// itself. Only what the reader keeps has to survive the round trip.
TEST_P(ReadFixture, SurvivesOurOwnWriteAndRead)
{
    QTextDocument doc;
    ASSERT_TRUE(qb::rtf::read(qbtest::readFixture(GetParam().file), doc));
    QTextDocument again;
    ASSERT_TRUE(qb::rtf::read(qb::rtf::write(doc), again));
    // The snapshots come from DocumentSnapshot.h; `again` comes first so gtest reports it as the
    // actual value.
    EXPECT_EQ(qbtest::snapshot(again), qbtest::snapshot(doc));
}

INSTANTIATE_TEST_SUITE_P(RealPrograms, ReadFixture, ::testing::ValuesIn(kFixtures),
                         [](const auto &info) {
                             // gtest names may not contain '.', so the extension is cut off. A
                             // name without a dot is kept whole, because find then returns npos.
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

TEST(ReadDocument, ReplacesContentAndClearsUndoAndModified)
{
    QTextDocument doc;
    // Creates undo history, which the following assertion confirms, so the test can prove that
    // read() clears it.
    QTextCursor(&doc).insertText(QStringLiteral("old text"));
    ASSERT_TRUE(doc.isUndoAvailable());
    ASSERT_TRUE(qb::rtf::read(QByteArray(R"({\rtf1 new})"), doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("new"));
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_FALSE(doc.isModified());
    // Clearing the history must leave undo and redo still enabled for later editing.
    EXPECT_TRUE(doc.isUndoRedoEnabled());
}

TEST(ReadDocument, LastParagraphWithoutMarkKeepsTheFormatOfItsText)
{
    QTextDocument doc;
    // The last paragraph ends with the group and has no \par, yet its centring from \qc must still
    // apply to block 1.
    ASSERT_TRUE(qb::rtf::read(QByteArray(R"({\rtf1 a\par{\pard\qc centred}})"), doc));
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(ReadDocument, NewParagraphsDoNotInheritListsOrIndents)
{
    QTextDocument doc;
    // After \pard, paragraph 1 must lose both the list started by \pn and the \li720 indent of the
    // paragraph before it.
    ASSERT_TRUE(qb::rtf::read(QByteArray(R"({\rtf1{\*\pn\pnlvlblt}\li720 item\par\pard plain\par})"), doc));
    ASSERT_NE(doc.findBlockByNumber(0).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().leftMargin(), 0.0);
}

TEST(ReadDocument, OldStyleBulletsInterruptedStartANewList)
{
    QTextDocument doc;
    // Paragraph b, reset by \pard, breaks the run of bullets, so c must start a second QTextList
    // rather than rejoin the first.
    ASSERT_TRUE(qb::rtf::read(QByteArray(R"({\rtf1\pard{\*\pn\pnlvlblt}a\par\pard b\par\pard{\*\pn\pnlvlblt}c\par})"), doc));
    const QTextList *first = doc.findBlockByNumber(0).textList();
    const QTextList *second = doc.findBlockByNumber(2).textList();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
}

TEST(ReadDocument, ColourZeroOfAnAutoTableMeansNoColour)
{
    QTextDocument doc;
    // The colour table starts with an empty entry, so \cf0 means automatic colour. \cf9 points
    // past the two entries. Neither may leave a brush. Offsets 0, 3 and 7 fall in "red", "auto"
    // and "missing", since the delimiter spaces are not text.
    ASSERT_TRUE(qb::rtf::read(QByteArray(R"({\rtf1{\colortbl;\red255\green0\blue0;}\cf1 red\cf0 auto\cf9 missing})"), doc));
    EXPECT_EQ(foreground(formatAt(doc, 0, 0)), QColor(255, 0, 0));
    EXPECT_FALSE(formatAt(doc, 0, 3).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatAt(doc, 0, 7).hasProperty(QTextFormat::ForegroundBrush));
}

TEST(ReadDocument, PlainResetsCharacterButNotParagraphFormat)
{
    QTextDocument doc;
    // \fs counts half-points, so \fs40 is 20 pt. After \plain the size returns to 12 pt and
    // italics end, but the paragraph's \qc stays.
    ASSERT_TRUE(qb::rtf::read(QByteArray(R"({\rtf1\qc\b\i\fs40 a\plain b})"), doc));
    EXPECT_TRUE(formatAt(doc, 0, 0).fontItalic());
    EXPECT_FALSE(formatAt(doc, 0, 1).fontItalic());
    EXPECT_EQ(formatAt(doc, 0, 1).fontPointSize(), 12.0);
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(ReadDocument, ControlCharactersAreNoPartOfFontNames)
{
    QTextDocument doc;
    ASSERT_TRUE(qb::rtf::read(QByteArray("{\\rtf1{\\fonttbl{\\f0 Ar\x01i\0al\t\\u9?;}}x}", 37), doc));
    EXPECT_EQ(formatAt(doc, 0, 0).fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
}

TEST(ReadDocument, GroupEndRestoresFormatting)
{
    QTextDocument doc;
    // Offsets 0–4 are a–e: a plain, b bold, c bold and italic, d bold again, e plain. Each closing
    // brace restores the formatting in force before its group opened.
    ASSERT_TRUE(qb::rtf::read(QByteArray(R"({\rtf1 a{\b b{\i c}d}e})"), doc));
    EXPECT_FALSE(formatAt(doc, 0, 0).fontWeight() >= QFont::DemiBold);
    EXPECT_GE(formatAt(doc, 0, 1).fontWeight(), QFont::DemiBold);
    EXPECT_TRUE(formatAt(doc, 0, 2).fontItalic());
    EXPECT_FALSE(formatAt(doc, 0, 3).fontItalic());
    EXPECT_GE(formatAt(doc, 0, 3).fontWeight(), QFont::DemiBold);
    EXPECT_FALSE(formatAt(doc, 0, 4).fontWeight() >= QFont::DemiBold);
}

} // namespace
