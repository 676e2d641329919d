#include "platform/richtext/LinkDetector.h"

#include <QRegularExpression>

namespace qb::richtext {

namespace {

const QRegularExpression &linkPattern()
{
    // A link starts at a word boundary and runs to the next white space or bracket-like
    // delimiter; the prefix must be followed by at least one character.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w.@/])(?:https?://|ftp://|www\.|mailto:)[^\s<>"{}|\\^`\[\]]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isTrailingPunctuation(QChar c)
{
    return QStringView(u".,;:!?)'").contains(c);
}

int prefixLength(QStringView word)
{
    for (QStringView prefix : {QStringView(u"https://"), QStringView(u"http://"), QStringView(u"ftp://"),
                               QStringView(u"www."), QStringView(u"mailto:")}) {
        if (word.startsWith(prefix, Qt::CaseInsensitive))
            return int(prefix.size());
    }
    return 0;
}

} // namespace

QList<LinkSpan> findLinks(QStringView text)
{
    QList<LinkSpan> links;
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QStringView word = m.capturedView();
        // The prefix itself ends in punctuation ("www.", "mailto:"): only what follows it is trimmed.
        const qsizetype prefix = prefixLength(word);
        // A closing bracket stays when the address itself opened one ("...wiki/Foo_(bar)").
        while (word.size() > prefix && isTrailingPunctuation(word.back())) {
            if (word.back() == u')' && word.count(u'(') >= word.count(u')'))
                break;
            word.chop(1);
        }
        if (word.size() <= prefix)
            continue;
        links.append({int(m.capturedStart()), int(word.size()), word.toString()});
    }
    return links;
}

std::optional<LinkSpan> linkAt(QStringView text, int position)
{
    for (const LinkSpan &link : findLinks(text)) {
        if (position >= link.start && position < link.start + link.length)
            return link;
    }
    return std::nullopt;
}

QString linkTarget(const QString &linkText)
{
    if (linkText.startsWith(u"www.", Qt::CaseInsensitive))
        return QStringLiteral("http://") + linkText;
    return linkText;
}

LinkHighlighter::LinkHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

QTextCharFormat LinkHighlighter::linkFormat()
{
    QTextCharFormat format;
    format.setForeground(QColor(Qt::blue));
    format.setFontUnderline(true);
    format.setUnderlineColor(QColor(Qt::blue));
    return format;
}

void LinkHighlighter::highlightBlock(const QString &text)
{
    const QTextCharFormat look = linkFormat();
    // The layout merges this over the characters' own format: font and size stay.
    for (const LinkSpan &link : findLinks(text))
        setFormat(link.start, link.length, look);
}

} // namespace qb::richtext
