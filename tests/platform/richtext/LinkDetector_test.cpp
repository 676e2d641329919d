/*
 * Tests the link helpers: findLinks over a table of paragraphs, linkAt at a position, linkTarget
 * for the address to open, and LinkHighlighter for display. The table fixes which schemes count
 * (http, https, ftp, mailto and www, in any case) and which trailing punctuation is dropped. It
 * also requires that a prefix glued to a word, or followed only by punctuation, is no link. The
 * highlighter tests read the layout's extra formats through shownFormats. They check that the
 * underline and blue colour never reach the characters or the written RTF, and that the ranges
 * follow inserted and removed text.
 */
#include "RichEditFixture.h"

#include "platform/richtext/LinkDetector.h"
#include "platform/richtext/Rtf.h"
#include "support/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using qb::richtext::findLinks;
using qb::richtext::linkAt;
using qb::richtext::LinkHighlighter;
using qb::richtext::LinkSpan;
using qb::richtext::linkTarget;

namespace {

// One row of the table. Its name labels failures, both through PrintTo and in the streamed
// messages.
struct FindCase {
    const char *name;
    QString text;
    QStringList links; // expected link texts, in order
};

// Makes gtest print only the case name, not the raw bytes of the struct.
void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }

class FindLinks : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindLinks, FindsTheAddressesOfAParagraph)
{
    const FindCase &c = GetParam();
    // Each reported link is checked twice: its start and length must cut exactly its text out of
    // the paragraph, and the list of texts must match the expected order.
    const QList<LinkSpan> found = findLinks(c.text);
    QStringList texts;
    for (const LinkSpan &link : found) {
        texts << link.text;
        // Start and length must point at the very text reported.
        EXPECT_EQ(c.text.mid(link.start, link.length), link.text) << c.name;
    }
    EXPECT_EQ(texts, c.links) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindLinks,
    ::testing::Values(
        FindCase{"http", u"see http://example.com/a?b=1 now"_s, {u"http://example.com/a?b=1"_s}},
        FindCase{"https", u"https://secure.example.org/path"_s, {u"https://secure.example.org/path"_s}},
        FindCase{"ftp", u"get ftp://files.example.net/pub/x.zip"_s, {u"ftp://files.example.net/pub/x.zip"_s}},
        FindCase{"www", u"at www.example.com today"_s, {u"www.example.com"_s}},
        FindCase{"mailto", u"write mailto:ann@example.com"_s, {u"mailto:ann@example.com"_s}},
        FindCase{"upper case", u"HTTP://EXAMPLE.COM and WWW.X.ORG and MailTo:a@b.c"_s,
                 {u"HTTP://EXAMPLE.COM"_s, u"WWW.X.ORG"_s, u"MailTo:a@b.c"_s}},
        FindCase{"trailing full stop", u"Go to www.example.com."_s, {u"www.example.com"_s}},
        FindCase{"trailing comma and more", u"http://a.com/x, http://b.com/y; ok"_s,
                 {u"http://a.com/x"_s, u"http://b.com/y"_s}},
        FindCase{"several marks", u"Really http://a.com/?!..."_s, {u"http://a.com/"_s}},
        FindCase{"closing bracket", u"(see http://a.com/x)"_s, {u"http://a.com/x"_s}},
        FindCase{"bracket of the address", u"http://en.wikipedia.org/wiki/Foo_(bar)."_s,
                 {u"http://en.wikipedia.org/wiki/Foo_(bar)"_s}},
        FindCase{"quotes", u"\"http://a.com/q\" and 'www.b.com'"_s, {u"http://a.com/q"_s, u"www.b.com"_s}},
        FindCase{"angle brackets", u"<http://a.com/z>"_s, {u"http://a.com/z"_s}},
        FindCase{"start and end of text", u"www.a.com x http://b.com"_s, {u"www.a.com"_s, u"http://b.com"_s}},
        FindCase{"tabs and line breaks", u"a\twww.a.com\u2028www.b.com"_s, {u"www.a.com"_s, u"www.b.com"_s}},
        FindCase{"cyrillic around", QStringLiteral("сайт www.пример.рф, да"), {QStringLiteral("www.пример.рф")}},
        FindCase{"none", u"no links in here, just www and http and mail"_s, {}},
        FindCase{"empty", u""_s, {}},
        FindCase{"prefix alone", u"http:// www. mailto: ftp://"_s, {}},
        FindCase{"prefix and punctuation", u"www.. http://. mailto:, ftp://!"_s, {}},
        FindCase{"prefix and punctuation in upper case", u"WWW.? MAILTO:;"_s, {}},
        FindCase{"inside a word", u"xhttp://a.com sftp://b.com me@www.c.com"_s, {}},
        FindCase{"unknown scheme", u"gopher://a.com file:///etc"_s, {}}));

TEST(LinkAt, FindsTheLinkUnderAPositionAndNothingBesideIt)
{
    const QString text = QStringLiteral("ab www.x.com, cd");
    const int start = text.indexOf(u'w');
    const int end = start + int(QStringLiteral("www.x.com").size());
    EXPECT_FALSE(linkAt(text, start - 1).has_value());
    ASSERT_TRUE(linkAt(text, start).has_value());
    EXPECT_EQ(linkAt(text, start)->text, u"www.x.com"_s);
    EXPECT_EQ(linkAt(text, end - 1)->start, start);
    EXPECT_FALSE(linkAt(text, end).has_value()) << "the comma after the link";
    // Positions outside the text, and any position in an empty string, give no link rather than
    // failing.
    EXPECT_FALSE(linkAt(text, -1).has_value());
    EXPECT_FALSE(linkAt(text, int(text.size()) + 5).has_value());
    EXPECT_FALSE(linkAt(QString(), 0).has_value());
}

TEST(LinkAt, TellsTwoLinksApart)
{
    const QString text = QStringLiteral("http://a.com www.b.com");
    EXPECT_EQ(linkAt(text, 3)->text, u"http://a.com"_s);
    EXPECT_EQ(linkAt(text, int(text.size()) - 1)->text, u"www.b.com"_s);
    EXPECT_FALSE(linkAt(text, 12).has_value()) << "the space between them";
}

TEST(LinkTarget, PutsHttpBeforeABareWwwAddressOnly)
{
    const QList<std::pair<QString, QString>> cases{
        {u"www.example.com"_s, u"http://www.example.com"_s},
        {u"WWW.Example.com/a"_s, u"http://WWW.Example.com/a"_s},
        {u"http://www.example.com"_s, u"http://www.example.com"_s},
        {u"https://a.com"_s, u"https://a.com"_s},
        {u"ftp://a.com/f"_s, u"ftp://a.com/f"_s},
        {u"mailto:ann@example.com"_s, u"mailto:ann@example.com"_s},
        {u""_s, u""_s},
    };
    for (const auto &[text, target] : cases)
        EXPECT_EQ(linkTarget(text), target) << text.toStdString();
}

// The link look lives in the layout's extra formats, never in the document's characters.
QList<QTextLayout::FormatRange> shownFormats(const QTextDocument &document)
{
    // Only the first block's layout is read, so the highlighter tests use single-paragraph text.
    return document.firstBlock().layout()->formats();
}

TEST(LinkHighlighter, UnderlinesLinksWithoutChangingTheDocument)
{
    QTextDocument document;
    LinkHighlighter highlighter(&document);
    const QString text = QStringLiteral("mail mailto:a@b.c or see www.x.com.");
    document.setPlainText(text);
    // rehighlight runs the pass at once, rather than waiting for the first pass from the event
    // loop.
    highlighter.rehighlight();

    const QList<QTextLayout::FormatRange> ranges = shownFormats(document);
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0].start, text.indexOf(u"mailto:"));
    EXPECT_EQ(ranges[0].length, 12);
    EXPECT_EQ(ranges[1].start, text.indexOf(u"www."));
    EXPECT_EQ(ranges[1].length, 9);
    for (const auto &range : ranges) {
        EXPECT_TRUE(range.format.fontUnderline());
        EXPECT_EQ(range.format.foreground().color(), QColor(Qt::blue));
    }

    // The characters keep their own format, so the RTF written carries no underline.
    QTextCursor cursor(&document);
    // A cursor reports the format of the character before its position, here a "w" inside the
    // link.
    cursor.setPosition(text.indexOf(u"www.") + 2);
    EXPECT_FALSE(cursor.charFormat().fontUnderline());
    const QByteArray rtf = qb::rtf::write(document);
    EXPECT_FALSE(rtf.contains("\\ul")) << rtf.constData();
}

TEST(LinkHighlighter, FollowsEditsOfTheText)
{
    QTextDocument document;
    document.documentLayout(); // a document reports its edits only once it has a layout, as in an editor
    document.setPlainText(QStringLiteral("plain www.a.com words"));
    LinkHighlighter highlighter(&document);
    // A new highlighter does its first pass from the event loop.
    ASSERT_TRUE(qbtest::waitUntil([&] { return !shownFormats(document).isEmpty(); }));

    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" http://b.com"));
    ASSERT_EQ(shownFormats(document).size(), 2);
    EXPECT_EQ(shownFormats(document)[1].start, 22);
    EXPECT_EQ(shownFormats(document)[1].length, 12);

    // Breaking an address with a space shortens the link; removing it ends the look.
    cursor.setPosition(30);
    cursor.insertText(QStringLiteral(" "));
    ASSERT_EQ(shownFormats(document).size(), 2);
    EXPECT_EQ(shownFormats(document)[1].length, 8);
    cursor.setPosition(6);
    cursor.setPosition(16, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    ASSERT_EQ(shownFormats(document).size(), 1);
    EXPECT_EQ(shownFormats(document)[0].start, 12);
}

} // namespace
