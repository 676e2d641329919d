/*
 * HTML is scanned once from left to right, with no document tree. Tags become line breaks,
 * paragraph breaks or, for table cells, a space. Comments and the content of script, style, head
 * and title are skipped. Character references resolve through resolveReference. PlainText collects
 * the output: it collapses whitespace runs into one space and counts trailing newlines so breaks
 * do not pile up. It also drops newlines at the end.
 */
#include "platform/mime/HtmlText.h"

#include <QHash>

namespace qb::mime {

namespace {

// Line asks for the text to end in one newline; Paragraph asks for two, which leaves an empty
// line.
enum class Break { None, Line, Paragraph };

Break breakOf(const QString &tag)
{
    static const QHash<QString, Break> breaks = {
        {QStringLiteral("br"), Break::Line},         {QStringLiteral("div"), Break::Line},
        {QStringLiteral("li"), Break::Line},         {QStringLiteral("tr"), Break::Line},
        {QStringLiteral("table"), Break::Line},      {QStringLiteral("ul"), Break::Line},
        {QStringLiteral("ol"), Break::Line},         {QStringLiteral("dt"), Break::Line},
        {QStringLiteral("dd"), Break::Line},         {QStringLiteral("hr"), Break::Line},
        {QStringLiteral("pre"), Break::Line},        {QStringLiteral("address"), Break::Line},
        {QStringLiteral("p"), Break::Paragraph},     {QStringLiteral("blockquote"), Break::Paragraph},
        {QStringLiteral("h1"), Break::Paragraph},    {QStringLiteral("h2"), Break::Paragraph},
        {QStringLiteral("h3"), Break::Paragraph},    {QStringLiteral("h4"), Break::Paragraph},
        {QStringLiteral("h5"), Break::Paragraph},    {QStringLiteral("h6"), Break::Paragraph},
    };
    // Lookup is by the lowercased name without the slash, so "</p>" breaks like "<p>". Unknown
    // tags give None.
    return breaks.value(tag, Break::None);
}

// Elements whose content is never shown as text.
bool isHidden(const QString &tag)
{
    // The tag arrives lowercased, so "<SCRIPT>" matches too.
    return tag == u"script" || tag == u"style" || tag == u"head" || tag == u"title";
}

QString namedReference(const QString &name)
{
    static const QHash<QString, char16_t> references = {
        {QStringLiteral("amp"), u'&'},     {QStringLiteral("lt"), u'<'},      {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},    {QStringLiteral("apos"), u'\''},   {QStringLiteral("nbsp"), u' '},
        {QStringLiteral("laquo"), u'«'},   {QStringLiteral("raquo"), u'»'},   {QStringLiteral("mdash"), u'—'},
        {QStringLiteral("ndash"), u'–'},   {QStringLiteral("hellip"), u'…'},  {QStringLiteral("copy"), u'©'},
        {QStringLiteral("reg"), u'®'},     {QStringLiteral("trade"), u'™'},   {QStringLiteral("euro"), u'€'},
        {QStringLiteral("bull"), u'•'},    {QStringLiteral("middot"), u'·'},  {QStringLiteral("lsquo"), u'‘'},
        {QStringLiteral("rsquo"), u'’'},   {QStringLiteral("ldquo"), u'“'},   {QStringLiteral("rdquo"), u'”'},
        {QStringLiteral("bdquo"), u'„'},   {QStringLiteral("sect"), u'§'},    {QStringLiteral("deg"), u'°'},
        {QStringLiteral("times"), u'×'},   {QStringLiteral("shy"), u'\u00ad'},
    };
    const auto found = references.constFind(name);
    // An unknown name gives an empty string, which callers take as "not a reference", and the '&'
    // then stays as text.
    return found == references.constEnd() ? QString() : QString(QChar(*found));
}

// The character a reference between '&' and ';' stands for; empty when it is unknown.
QString resolveReference(QStringView reference)
{
    if (reference.startsWith(u'#')) {
        // "#x41" reads hex digits "41" as 0x41, and "#65" reads decimal 65; both give 'A'.
        const bool hex = reference.size() > 1 && (reference[1] == u'x' || reference[1] == u'X');
        bool ok = false;
        const uint code = reference.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        // A code point of 0, one above the Unicode range or a surrogate is refused. A bare "#"
        // fails in toUInt.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return {};
        const char32_t character = code;
        // fromUcs4 gives two QChars (a surrogate pair) above 0xFFFF, which is why the caller loops
        // over the result.
        return QString::fromUcs4(&character, 1);
    }
    return namedReference(reference.toString());
}

class PlainText {
public:
    void character(QChar c)
    {
        // Whitespace only sets a flag. The one space is written before the next visible character,
        // so runs collapse and no space trails.
        if (c.isSpace()) {
            m_space = true;
            return;
        }
        // No space at the start of the text or of a line: " a  b" becomes "a b".
        if (m_space && !m_text.isEmpty() && !m_text.endsWith(u'\n'))
            m_text += u' ';
        m_space = false;
        m_text += c;
    }
    // A character from a reference: kept even when it is a space ("&nbsp;&nbsp;" is two).
    void literal(QChar c)
    {
        if (m_space && !m_text.isEmpty() && !m_text.endsWith(u'\n'))
            m_text += u' ';
        m_space = false;
        m_text += c;
    }
    void lineBreak(Break kind, bool always)
    {
        // A pending space before a break is dropped, so no line ends in a space.
        m_space = false;
        if (m_text.isEmpty())
            return;
        const int wanted = kind == Break::Paragraph ? 2 : 1;
        int have = 0;
        // Existing newlines count towards the break. After "x\n" a Paragraph adds one more to give
        // "x\n\n", and a second Paragraph adds none.
        for (qsizetype i = m_text.size() - 1; i >= 0 && m_text[i] == u'\n'; --i)
            ++have;
        if (always && kind == Break::Line)
            have = 0; // every <br> is a line of its own
        for (; have < wanted; ++have)
            m_text += u'\n';
    }
    QString result() const
    {
        QString text = m_text;
        // Breaks from closing tags at the end leave newlines that are trimmed here.
        while (text.endsWith(u'\n'))
            text.chop(1);
        return text;
    }

private:
    QString m_text;
    bool m_space = false;
};

} // namespace

QString htmlToPlainText(const QString &html)
{
    PlainText out;
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<') {
            // An unterminated comment swallows the rest of the input.
            if (QStringView(html).mid(i, 4) == u"<!--") {
                const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const qsizetype close = html.indexOf(u'>', i + 1);
            if (close < 0)
                break; // an unfinished tag at the end: nothing readable follows
            const QStringView inside = QStringView(html).mid(i + 1, close - i - 1);
            const bool closing = inside.startsWith(u'/');
            qsizetype k = closing ? 1 : 0;
            const qsizetype nameStart = k;
            // The name is the letters and digits after "<" or "</": "<br/>" gives "br", and
            // "<!DOCTYPE …>" gives an empty name, which causes no break and no text.
            while (k < inside.size() && inside[k].isLetterOrNumber())
                ++k;
            const QString tag = inside.mid(nameStart, k - nameStart).toString().toLower();
            i = close + 1;
            if (!closing && isHidden(tag)) {
                // The search for "</" plus the name ignores case. If the closing tag is missing,
                // everything after the opening tag is dropped.
                const qsizetype end = html.indexOf(QStringLiteral("</") + tag, i, Qt::CaseInsensitive);
                const qsizetype endClose = end < 0 ? -1 : html.indexOf(u'>', end);
                i = endClose < 0 ? n : endClose + 1;
                continue;
            }
            const Break kind = breakOf(tag);
            if (kind != Break::None)
                out.lineBreak(kind, tag == u"br");
            else if (tag == u"td" || tag == u"th")
                out.character(u' ');
            continue;
        }
        if (c == u'&') {
            // References are short; looking further would make "&&&…" quadratic.
            const qsizetype semicolon = QStringView(html).mid(i + 1, 10).indexOf(u';');
            if (semicolon > 0) {
                const QString resolved = resolveReference(QStringView(html).mid(i + 1, semicolon));
                if (!resolved.isEmpty()) {
                    for (const QChar r : resolved)
                        out.literal(r);
                    i += semicolon + 2;
                    continue;
                }
            }
        }
        // An unresolved '&' and any other character go out as ordinary text.
        out.character(c);
        ++i;
    }
    return out.result();
}

} // namespace qb::mime
