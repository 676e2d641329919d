/*
 * Parses server replies. feed() cuts incoming chunks into lines and carries an unfinished line
 * over in m_partial. takeLine() checks each line's code and collects one reply's lines in
 * m_current until a line without a dash, then queues the reply in m_ready. fail() stores an error,
 * which halts feed() for good. SmtpExtensions reads an EHLO reply into a keyword table.
 */
#include "platform/net/SmtpReply.h"

using namespace Qt::StringLiterals;

namespace qb {

namespace {

// RFC 5321 allows 512 bytes to a reply line; servers that say more are still let through,
// servers that never stop are not.
constexpr qsizetype kMaxLine = 4096;
// Far beyond any EHLO list; it keeps an endless run of "250-" lines from filling memory.
constexpr qsizetype kMaxReply = 64 * 1024;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

QString printable(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Strips control and other unprintable characters so a server's bytes cannot break the layout
    // of the shown text.
    text.removeIf([](QChar c) { return !c.isPrint(); });
    return text;
}

} // namespace

QString SmtpReply::text() const
{
    QString out = QString::number(code);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = printable(lines.at(i));
        // Only the first line gets a space after the code, and none when that line is empty: code
        // 250 with lines {"a","b"} gives "250 a\nb".
        if (i > 0)
            out += u'\n';
        else if (!line.isEmpty())
            out += u' ';
        out += line;
    }
    return out;
}

void SmtpReplyReader::feed(QByteArrayView bytes)
{
    while (!failed() && !bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0) {
            m_partial.append(bytes);
            // Allows kMaxLine + 1 bytes because the CR before the LF is still in the buffer here.
            if (m_partial.size() > kMaxLine + 1)
                fail(u"a line longer than %1 bytes"_s.arg(kMaxLine), m_partial);
            return;
        }
        QByteArray line = std::move(m_partial);
        m_partial.clear();
        line.append(bytes.first(end));
        bytes = bytes.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        takeLine(line);
    }
}

void SmtpReplyReader::takeLine(QByteArrayView line)
{
    if (line.size() > kMaxLine)
        return fail(u"a line longer than %1 bytes"_s.arg(kMaxLine), line);
    // The length test comes first so the digit tests never read past a short line.
    if (line.size() < 3 || !isDigit(line[0]) || !isDigit(line[1]) || !isDigit(line[2]))
        return fail(u"a line without a reply code"_s, line);
    const int code = (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
    if (code < 200 || code > 599)
        return fail(u"the code %1 is not one SMTP uses"_s.arg(code), line);
    const bool more = line.size() > 3 && line[3] == '-';
    if (line.size() > 3 && !more && line[3] != ' ')
        return fail(u"no space or dash after the reply code"_s, line);
    if (!m_current.lines.isEmpty() && code != m_current.code)
        return fail(u"the code changes inside one reply"_s, line);
    m_currentBytes += line.size();
    if (m_currentBytes > kMaxReply)
        return fail(u"a reply longer than %1 bytes"_s.arg(kMaxReply), line);
    m_current.code = code;
    // The text starts after the fourth byte; "250-" and a bare "250" both give an empty line.
    m_current.lines.append(line.size() > 4 ? line.sliced(4).toByteArray() : QByteArray());
    if (more)
        return;
    m_ready.append(std::move(m_current));
    m_current = {};
    m_currentBytes = 0;
}

void SmtpReplyReader::fail(const QString &why, QByteArrayView line)
{
    // Only the first 80 bytes are quoted, so a huge bad line does not make a huge message.
    m_error = u"The server's answer is not SMTP, %1: \"%2\""_s.arg(why, printable(line.first(qMin(line.size(), 80))));
    // m_ready is kept, so replies completed before the failure can still be taken.
    m_partial.clear();
    m_current = {};
    m_currentBytes = 0;
}

void SmtpReplyReader::clear()
{
    m_partial.clear();
    m_current = {};
    m_currentBytes = 0;
    m_ready.clear();
    m_error.clear();
}

SmtpExtensions::SmtpExtensions(const SmtpReply &ehloReply)
{
    // The first line names the server; the keywords follow.
    for (qsizetype i = 1; i < ehloReply.lines.size(); ++i) {
        // simplified() trims and collapses whitespace, so a blank line splits into one empty word,
        // which is skipped.
        QByteArrayList words = ehloReply.lines.at(i).simplified().split(' ');
        if (words.first().isEmpty())
            continue;
        QByteArray keyword = words.takeFirst().toUpper();
        // "AUTH=PLAIN LOGIN" becomes AUTH with {"PLAIN", "LOGIN"}, merged with any AUTH line seen
        // before.
        if (keyword.startsWith("AUTH=")) {
            words.prepend(keyword.sliced(5));
            keyword = "AUTH";
        }
        // operator[] adds the keyword even with no parameters, which makes has() true for a bare
        // "8BITMIME".
        QByteArrayList &known = m_keywords[keyword];
        for (QByteArray &word : words) {
            if (keyword == "AUTH")
                word = word.toUpper();
            if (!word.isEmpty() && !known.contains(word))
                known.append(word);
        }
    }
}

bool SmtpExtensions::has(QByteArrayView keyword) const
{
    return m_keywords.contains(keyword.toByteArray().toUpper());
}

QByteArrayList SmtpExtensions::parameters(QByteArrayView keyword) const
{
    return m_keywords.value(keyword.toByteArray().toUpper());
}

} // namespace qb
