// The RTF we write: escapes and fallbacks other readers rely on, pieces of documents for the
// clipboard, pasting, and an independent reader (unrtf) reading our files.
#include "DocumentSnapshot.h"

#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfUnits.h"

#include "support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char *label;
    const char *text;     // UTF-8
    int charset;          // charset of the font the text is in
    const char *expected; // must appear in the RTF
};

void PrintTo(const EscapeCase &c, std::ostream *os) { *os << c.label; }

const EscapeCase kEscapes[] = {
    {"Braces", "{x}", 0, R"(\{x\})"},
    {"Backslash", "a\\b", 0, R"(a\\b)"},
    {"Tab", "a\tb", 0, R"(a\tab b)"},
    {"LatinLetterFallsBackToItsByte", "é", 0, R"(\u233\'e9)"},
    {"EuroSignIsInTheWesternCodePage", "€", 0, R"(\u8364\'80)"},
    {"CyrillicWithoutItsCodePageFallsBackToQuestionMark", "П", 0, R"(\u1055?)"},
    {"CyrillicInACyrillicFontFallsBackToItsByte", "П", 204, R"(\u1055\'cf)"},
    {"CharactersAboveTheBasicPlaneUseTwoUnits", "😀", 0, R"(\u-10179?\u-8704?)"},
    {"NoBreakSpace", "a\xc2\xa0" "b", 0, R"(a\~b)"},
    {"LineBreak", "a\xe2\x80\xa8" "b", 0, R"(a\line b)"},
};

class WriterEscapes : public ::testing::TestWithParam<EscapeCase> {};

// The charset is set through FontCharsetProperty on the character format, and the fallback byte is
// expected to follow it: the same letter gets '?' under charset 0 and a byte under 204.
TEST_P(WriterEscapes, WritesTheExpectedForm)
{
    QTextDocument doc;
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setProperty(qb::rtf::FontCharsetProperty, GetParam().charset);
    QTextCursor(&doc).insertText(QString::fromUtf8(GetParam().text), format);
    const QByteArray rtf = qb::rtf::write(doc);
    // Only containment is checked, so the header and groups around the expected form do not
    // matter.
    EXPECT_TRUE(rtf.contains(GetParam().expected)) << rtf.constData();
}

INSTANTIATE_TEST_SUITE_P(Text, WriterEscapes, ::testing::ValuesIn(kEscapes),
                         [](const auto &info) { return std::string(info.param.label); });

// A disc list must carry both the older \pn paragraph numbering with its \pntext and a \listtable
// entry referenced by \ls1. \listtext must not appear as well, so only one bullet text is visible.
TEST(Writer, BulletsCarryBothTheOldAndTheListTableForm)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("item"));
    const QByteArray rtf = qb::rtf::write(doc);
    EXPECT_TRUE(rtf.contains("{\\pntext")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\*\\pn\\pnlvlblt")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\listtable")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\ls1")) << rtf.constData();
    EXPECT_FALSE(rtf.contains("\\listtext")) << "one visible bullet text only";
}

TEST(Writer, SelectionGivesOnlyTheSelectedPart)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("first paragraph"));
    cursor.insertBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("second"), bold);
    cursor.insertText(QStringLiteral(" paragraph"));

    QTextCursor selection(&doc);
    // The selection runs from offset 6 of the first block, which skips "first ", to offset 6 of
    // the second block, block position + 6, which ends after "second". That gives two blocks, with
    // the bold run kept.
    selection.setPosition(6);
    selection.setPosition(doc.findBlockByNumber(1).position() + 6, QTextCursor::KeepAnchor);
    QTextDocument piece;
    ASSERT_TRUE(qb::rtf::read(qb::rtf::writeSelection(selection), piece));
    EXPECT_EQ(piece.toPlainText(), QStringLiteral("paragraph\nsecond"));
    EXPECT_EQ(piece.findBlockByNumber(1).begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

TEST(Writer, EmptySelectionGivesAnEmptyDocument)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("text"));
    QTextDocument piece;
    // Right after insertText the cursor has no anchor apart from its position, so the selection is
    // empty and the piece reads back as an empty document.
    ASSERT_TRUE(qb::rtf::read(qb::rtf::writeSelection(cursor), piece));
    EXPECT_TRUE(piece.isEmpty());
}

TEST(Insert, PastesIntoTheMiddleAsOneUndoStep)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("start end"));
    cursor.setPosition(6);
    // Position 6 is just after "start ". The pasted two paragraphs split that block, the first
    // block must not become a list item, and a single undo removes the whole paste.
    ASSERT_TRUE(qb::rtf::insert(QByteArray(R"({\rtf1 {\b one}\par two })"), cursor));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("start one\ntwo end"));
    EXPECT_EQ(doc.findBlockByNumber(0).textList(), nullptr);
    doc.undo();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("start end"));
}

TEST(Insert, ReplacesTheSelection)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("keep REPLACE keep"));
    cursor.setPosition(5);
    // Positions 5 to 12 cover exactly "REPLACE".
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    ASSERT_TRUE(qb::rtf::insert(QByteArray(R"({\rtf1 new})"), cursor));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("keep new keep"));
}

TEST(Insert, RefusesWhatIsNotRtf)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("text"));
    // Input that is not RTF is refused, and the document is left untouched.
    EXPECT_FALSE(qb::rtf::insert(QByteArray("plain"), cursor));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("text"));
}

// An independent reader must find the same text in what we write.
TEST(IndependentReader, UnrtfReadsOurText)
{
    // unrtf is looked up on PATH. Without it the test is skipped, not failed.
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf)";

    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(255, 0, 0));
    cursor.insertText(QStringLiteral("First paragraph with "));
    cursor.insertText(QStringLiteral("bold red"), bold);
    cursor.insertText(QStringLiteral(" words {and braces} \\ backslash."), QTextCharFormat());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(20);
    cursor.insertBlock(centred);
    cursor.insertText(QString::fromUtf8("Café, naïve and Привет."));
    cursor.insertBlock(QTextBlockFormat());
    cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("bullet item"));
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("Last line."));

    const QString path = qbtest::makeScratchDir(QStringLiteral("unrtf")) + QStringLiteral("/ours.rtf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(qb::rtf::write(doc));
    file.close();

    QProcess process;
    process.start(unrtf, {QStringLiteral("--text"), path});
    // Waits up to 60 seconds for unrtf to finish before the output is read.
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // unrtf writes Latin-1 and a "?" for what Latin-1 lacks; it prints a bullet on a line of
    // its own, which is its business, so lines of one character are left out.
    QStringList lines;
    // Lines starting with "###", the line of dashes and lines of one character or none are
    // dropped. What remains is compared trimmed.
    for (const QString &line : QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("###")) && line.trimmed().size() > 1
            && line != QLatin1String("-----------------"))
            lines << line.trimmed();
    }
    // "Привет" has six letters with no Latin-1 form, hence six question marks.
    const QStringList expected{QStringLiteral("First paragraph with bold red words {and braces} \\ backslash."),
                               QString::fromUtf8("Café, naïve and ??????."),
                               QStringLiteral("bullet item"), QStringLiteral("Last line.")};
    // Asserting the count first keeps the loop below from indexing past either list, and prints
    // every line kept if the count differs.
    ASSERT_EQ(lines.size(), expected.size()) << lines.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines.at(i), expected.at(i));
}

} // namespace
