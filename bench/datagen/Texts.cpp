/*
 * Produces the generated texts: sentences and subjects, RTF notes, wrapped plain-text mail bodies
 * and mail header blocks, all drawing from the caller's Random. Words come from per-script tables
 * that hold each word once in UTF-8 and in RTF form, capitalised and not. Long texts are built by
 * appending those ready bytes. Plain text goes through LineWriter, which wraps and optionally
 * quotes lines; RTF goes through RtfBuilder with words that are already escaped.
 */
#include "bench/datagen/Texts.h"

#include "bench/datagen/RtfWriter.h"

#include <array>
#include <climits>

namespace qb::bench {

namespace {

bool isSpaceless(Script script) { return script == Script::Cjk; }

QString capitalised(QString s)
{
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// A word in every form the texts need, encoded once: long texts are assembled from these.
struct Word {
    QByteArray utf8, utf8Capital, rtf, rtfCapital;
    int chars = 0;
};

const QList<Word> &wordTable(Script script)
{
    // Built on first use for all five scripts. The table is indexed by int(script), so the array
    // size and loop bound follow the five Script enumerators.
    static const std::array<QList<Word>, 5> tables = [] {
        std::array<QList<Word>, 5> t;
        for (int s = 0; s < 5; ++s) {
            for (const QString &w : words(Script(s)))
                t[s].append({w.toUtf8(), capitalised(w).toUtf8(), RtfBuilder::escaped(w),
                             RtfBuilder::escaped(capitalised(w)), int(w.size())});
        }
        return t;
    }();
    return tables[int(script)];
}

// Plain text wrapped near a line width, optionally with "> " before every line.
class LineWriter {
public:
    LineWriter(QByteArray &out, int width, bool quoted) : m_out(out), m_width(width), m_quoted(quoted) {}
    void word(const QByteArray &utf8, int chars, bool glued)
    {
        // A word moves to a new line when it would pass the width after its separating blank. For
        // example, with width 72, 65 columns used and a 7-character word: 65 + 1 + 7 = 73 > 72. A
        // line with nothing on it always takes the word, however long.
        if (m_line > 0 && m_line + 1 + chars > m_width)
            newLine();
        // Only a line's first word gets the "> " prefix. The prefix is not counted in m_line, so
        // quoted lines can run two columns past the width. Glued words never get a blank.
        if (m_line == 0 && m_quoted)
            m_out += "> ";
        else if (m_line > 0 && !glued) {
            m_out += ' ';
            ++m_line;
        }
        m_out += utf8;
        m_line += chars;
    }
    void punctuation(const char *p)
    {
        m_out += p;
        m_line += int(qstrlen(p));
    }
    void newLine()
    {
        m_out += "\r\n";
        m_line = 0;
    }

private:
    QByteArray &m_out;
    int m_width;
    bool m_quoted;
    int m_line = 0;
};

void writeSentence(LineWriter &w, Random &rng, Script script, int minWords, int maxWords)
{
    const QList<Word> &table = wordTable(script);
    const int count = rng.between(minWords, maxWords);
    for (int i = 0; i < count; ++i) {
        const Word &word = rng.pick(table);
        w.word(i == 0 ? word.utf8Capital : word.utf8, word.chars, isSpaceless(script));
        // Commas go only between words of spaced scripts, each gap with probability 0.08.
        if (i + 1 < count && !isSpaceless(script) && rng.chance(0.08))
            w.punctuation(",");
    }
    // Spaceless scripts end with their own fixed mark, other scripts with "?" one time in ten and
    // "." otherwise. Punctuation adds to the column count but never causes a wrap.
    w.punctuation(isSpaceless(script) ? "\xe3\x80\x82" : rng.chance(0.1) ? "?" : ".");
}

void writeRtfSentence(RtfBuilder &rtf, Random &rng, Script script, int minWords, int maxWords)
{
    const QList<Word> &table = wordTable(script);
    const int count = rng.between(minWords, maxWords);
    for (int i = 0; i < count; ++i) {
        const Word &word = rng.pick(table);
        // Words come pre-escaped from the table, so appendEscaped adds them without escaping them
        // again.
        rtf.appendEscaped(i == 0 ? word.rtfCapital : word.rtf);
        if (i + 1 < count && !isSpaceless(script))
            rtf.appendEscaped(rng.chance(0.08) ? ", " : " ");
    }
    rtf.appendEscaped(isSpaceless(script) ? "\\u12290?" : rng.chance(0.1) ? "? " : ". ");
}

QString hexId(Random &rng, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    QString s;
    for (int i = 0; i < digits; ++i)
        s += QChar::fromLatin1(hex[rng.below(16)]);
    return s;
}

QString ip(Random &rng)
{
    return QStringLiteral("%1.%2.%3.%4").arg(rng.between(11, 223)).arg(rng.below(256)).arg(rng.below(256)).arg(rng.between(1, 254));
}

} // namespace

QString makeSentence(Random &rng, Script script, int minWords, int maxWords)
{
    QByteArray utf8;
    // An INT_MAX width means the sentence never wraps.
    LineWriter w(utf8, INT_MAX, false);
    writeSentence(w, rng, script, minWords, maxWords);
    return QString::fromUtf8(utf8);
}

QString makeSubject(Random &rng, Script script, int maxChars)
{
    QString s = makeSentence(rng, script, 2, 7);
    // Drops the sentence's final mark, which is one character in every script.
    s.chop(1);
    if (rng.chance(0.15))
        s += QStringLiteral(" %1").arg(rng.between(1, 500));
    // The optional number is appended before the cut, so a short maxChars can cut it off.
    return s.left(maxChars);
}

QByteArray makeRtfNote(Random &rng, Script script, int targetBytes)
{
    RtfBuilder rtf;
    // Paragraphs are added until the size reaches targetBytes, so a note can overshoot by up to
    // one paragraph plus the closing brace. A target no larger than the header gives a note with
    // no paragraph.
    while (rtf.size() < targetBytes) {
        // Font 0 four times in five, otherwise font 1 or 2; one paragraph in twenty is red.
        rtf.beginParagraph(rng.chance(0.8) ? 0 : rng.between(1, 2), rng.chance(0.05));
        const Script s = rng.chance(0.1) ? pickScript(rng) : script;
        const int sentences = rng.between(1, 5);
        for (int i = 0; i < sentences; ++i) {
            // Chosen again for each sentence; the builder writes \b or \i only when the state
            // actually changes.
            rtf.setBold(rng.chance(0.15));
            rtf.setItalic(rng.chance(0.12));
            writeRtfSentence(rtf, rng, s, 4, 14);
        }
        rtf.endParagraph();
    }
    return rtf.finish();
}

QByteArray makeMailBody(Random &rng, Script script, const Person &from, int targetBytes)
{
    QByteArray body;
    body.reserve(targetBytes + 200);
    {
        LineWriter greeting(body, 72, false);
        writeSentence(greeting, rng, script, 2, 4);
        greeting.newLine();
        greeting.newLine();
    }
    // Overshoots the target in the same way as the notes. Each paragraph is quoted with
    // probability 0.15 and ends with a blank line.
    while (body.size() < targetBytes) {
        LineWriter w(body, 72, rng.chance(0.15));
        const int sentences = rng.between(2, 6);
        for (int i = 0; i < sentences; ++i)
            writeSentence(w, rng, script, 5, 16);
        w.newLine();
        w.newLine();
    }
    body += "-- \r\n" + from.fullName.toUtf8() + "\r\n";
    return body;
}

QByteArray makeMailHead(Random &rng, const QString &from, const QString &to, const QString &subject,
                        const QDateTime &sent)
{
    const QString date = sent.toString(QStringLiteral("ddd, dd MMM yyyy hh:mm:ss +0300"));
    const QString fromHost = from.section(u'@', 1).section(u'>', 0, 0);
    const QString toHost = to.section(u'@', 1).section(u'>', 0, 0);
    QString h;
    h += QStringLiteral("Return-Path: <%1>\r\n").arg(from.section(u'<', -1).section(u'>', 0, 0));
    const int hops = rng.between(2, 5);
    for (int i = 0; i < hops; ++i) {
        // The chained arg calls fill %1 with the mx number, %2 and %3 with the sender host and an
        // IP, and %4 with the relay number. They then fill %5..%8 with the recipient host, a
        // 12-digit id, the recipient and the date.
        h += QStringLiteral("Received: from mx%1.%2 (mx%1.%2 [%3])\r\n\tby relay%4.%5 (8.9.3/8.9.3) with ESMTP id %6\r\n"
                            "\tfor <%7>; %8\r\n")
                 .arg(rng.between(1, 9)).arg(fromHost, ip(rng)).arg(rng.between(1, 20)).arg(toHost, hexId(rng, 12), to, date);
    }
    h += QStringLiteral("Message-ID: <%1.%2@%3>\r\n").arg(hexId(rng, 16), hexId(rng, 8), fromHost);
    h += QStringLiteral("From: %1\r\nTo: %2\r\nSubject: %3\r\nDate: %4\r\n").arg(from, to, subject, date);
    h += QStringLiteral("MIME-Version: 1.0\r\nContent-Type: text/plain; charset=\"%1\"\r\n"
                        "Content-Transfer-Encoding: 8bit\r\nX-Priority: 3\r\n")
             .arg(rng.chance(0.5) ? QStringLiteral("koi8-r") : QStringLiteral("windows-1251"));
    if (rng.chance(0.5))
        h += QStringLiteral("X-Mailer: Microsoft Outlook Express 5.00.2919.6700\r\n");
    if (rng.chance(0.3))
        h += QStringLiteral("X-MimeOLE: Produced By Microsoft MimeOLE V5.00.2919.6700\r\n");
    return h.toUtf8();
}

} // namespace qb::bench
