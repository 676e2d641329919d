#include "RichEditFixture.h"

#include "platform/richtext/LinkDetector.h"
#include "platform/richtext/Rtf.h"
#include "support/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using qb::richtext::findLinks;
using qb::richtext::linkAt;
using qb::richtext::LinkHighlighter;
using qb::richtext::LinkSpan;
using qb::richtext::linkTarget;

namespace {

struct FindCase {
    const char *name;
    QString text;
    QStringList links; // expected link texts, in order
};

void PrintTo(const FindCase &c, std::ostream *os) { *os << c.name; }

class FindLinks : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindLinks, FindsTheAddressesOfAParagraph)
{
    const FindCase &c = GetParam();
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
        FindCase{"http", "see http://example.com/a?b=1 now", {"http://example.com/a?b=1"}},
        FindCase{"https", "https://secure.example.org/path", {"https://secure.example.org/path"}},
        FindCase{"ftp", "get ftp://files.example.net/pub/x.zip", {"ftp://files.example.net/pub/x.zip"}},
        FindCase{"www", "at www.example.com today", {"www.example.com"}},
        FindCase{"mailto", "write mailto:ann@example.com", {"mailto:ann@example.com"}},
        FindCase{"upper case", "HTTP://EXAMPLE.COM and WWW.X.ORG and MailTo:a@b.c",
                 {"HTTP://EXAMPLE.COM", "WWW.X.ORG", "MailTo:a@b.c"}},
        FindCase{"trailing full stop", "Go to www.example.com.", {"www.example.com"}},
        FindCase{"trailing comma and more", "http://a.com/x, http://b.com/y; ok", {"http://a.com/x", "http://b.com/y"}},
        FindCase{"several marks", "Really http://a.com/?!...", {"http://a.com/"}},
        FindCase{"closing bracket", "(see http://a.com/x)", {"http://a.com/x"}},
        FindCase{"bracket of the address", "http://en.wikipedia.org/wiki/Foo_(bar).", {"http://en.wikipedia.org/wiki/Foo_(bar)"}},
        FindCase{"quotes", "\"http://a.com/q\" and 'www.b.com'", {"http://a.com/q", "www.b.com"}},
        FindCase{"angle brackets", "<http://a.com/z>", {"http://a.com/z"}},
        FindCase{"start and end of text", "www.a.com x http://b.com", {"www.a.com", "http://b.com"}},
        FindCase{"tabs and line breaks", QStringLiteral("a\twww.a.com\u2028www.b.com"), {"www.a.com", "www.b.com"}},
        FindCase{"cyrillic around", QStringLiteral("сайт www.пример.рф, да"), {QStringLiteral("www.пример.рф")}},
        FindCase{"none", "no links in here, just www and http and mail", {}},
        FindCase{"empty", "", {}},
        FindCase{"prefix alone", "http:// www. mailto: ftp://", {}},
        FindCase{"prefix and punctuation", "www.. http://. mailto:, ftp://!", {}},
        FindCase{"prefix and punctuation in upper case", "WWW.? MAILTO:;", {}},
        FindCase{"inside a word", "xhttp://a.com sftp://b.com me@www.c.com", {}},
        FindCase{"unknown scheme", "gopher://a.com file:///etc", {}}));

TEST(LinkAt, FindsTheLinkUnderAPositionAndNothingBesideIt)
{
    const QString text = QStringLiteral("ab www.x.com, cd");
    const int start = text.indexOf(u'w');
    const int end = start + int(QStringLiteral("www.x.com").size());
    EXPECT_FALSE(linkAt(text, start - 1).has_value());
    ASSERT_TRUE(linkAt(text, start).has_value());
    EXPECT_EQ(linkAt(text, start)->text, "www.x.com");
    EXPECT_EQ(linkAt(text, end - 1)->start, start);
    EXPECT_FALSE(linkAt(text, end).has_value()) << "the comma after the link";
    EXPECT_FALSE(linkAt(text, -1).has_value());
    EXPECT_FALSE(linkAt(text, int(text.size()) + 5).has_value());
    EXPECT_FALSE(linkAt(QString(), 0).has_value());
}

TEST(LinkAt, TellsTwoLinksApart)
{
    const QString text = QStringLiteral("http://a.com www.b.com");
    EXPECT_EQ(linkAt(text, 3)->text, "http://a.com");
    EXPECT_EQ(linkAt(text, int(text.size()) - 1)->text, "www.b.com");
    EXPECT_FALSE(linkAt(text, 12).has_value()) << "the space between them";
}

TEST(LinkTarget, PutsHttpBeforeABareWwwAddressOnly)
{
    const QList<std::pair<QString, QString>> cases{
        {"www.example.com", "http://www.example.com"},
        {"WWW.Example.com/a", "http://WWW.Example.com/a"},
        {"http://www.example.com", "http://www.example.com"},
        {"https://a.com", "https://a.com"},
        {"ftp://a.com/f", "ftp://a.com/f"},
        {"mailto:ann@example.com", "mailto:ann@example.com"},
        {"", ""},
    };
    for (const auto &[text, target] : cases)
        EXPECT_EQ(linkTarget(text), target) << text.toStdString();
}

// The link look lives in the layout's extra formats, never in the document's characters.
QList<QTextLayout::FormatRange> shownFormats(const QTextDocument &document)
{
    return document.firstBlock().layout()->formats();
}

TEST(LinkHighlighter, UnderlinesLinksWithoutChangingTheDocument)
{
    QTextDocument document;
    LinkHighlighter highlighter(&document);
    const QString text = QStringLiteral("mail mailto:a@b.c or see www.x.com.");
    document.setPlainText(text);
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
