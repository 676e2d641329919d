/*
 * Converts a hive to and from REGEDIT4 text. parseRegistryFile() decodes UTF-8, splits the text
 * into lines and lets Parser walk them once: section headers select m_key, and value lines go into
 * m_tree. Every syntax error is thrown as ParseError and caught only at the top, where it becomes
 * a line-numbered reason, so no partly built tree ever escapes. writeRegistryFile() goes the other
 * way, choosing for each value the quoted, dword or hex form that the parser maps back to the same
 * type and bytes, and wrapping long hex lists with backslash continuations.
 */
#include "platform/registry/RegistryFormat.h"

#include <QStringDecoder>

namespace qb {

namespace {

constexpr char kHeader[] = "REGEDIT4";
constexpr qsizetype kWrapColumn = 76;

// Thrown by every reader below and caught only in parseRegistryFile().
struct ParseError {
    QString reason;
};

// Reads a quoted, backslash-escaped string starting at text[pos] == '"'; leaves pos after
// the closing quote. A backslash before anything but a quote or a backslash stays literal,
// so a hand-typed "C:\Data" still reads as meant.
QString readQuoted(const QString &text, qsizetype &pos)
{
    QString out;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        if (c == QLatin1Char('\\') && pos + 1 < text.size()
            && (text.at(pos + 1) == QLatin1Char('\\') || text.at(pos + 1) == QLatin1Char('"'))) {
            out.append(text.at(pos + 1));
            pos += 2;
            continue;
        }
        out.append(c);
        ++pos;
    }
    // The line ended without a closing quote.
    throw ParseError{QStringLiteral("unterminated string")};
}

QByteArray readHexBytes(const QString &text)
{
    QByteArray bytes;
    // Splitting on commas makes "01,ff" two tokens; an empty token anywhere but last, as in
    // "01,,02", fails the conversion below.
    const QStringList tokens = text.split(QLatin1Char(','));
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString token = tokens.at(i).trimmed();
        if (token.isEmpty() && i == tokens.size() - 1)
            break; // "hex:" alone, or a trailing comma
        bool ok = false;
        const uint byte = token.toUInt(&ok, 16);
        // toUInt() also accepts a sign and longer numbers, so "+1" and "100" are refused here; a
        // byte has at most two digits.
        if (!ok || token.size() > 2 || token.startsWith(QLatin1Char('+')))
            throw ParseError{QStringLiteral("bad hex byte \"%1\"").arg(token)};
        bytes.append(char(byte));
    }
    return bytes;
}

RegistryValue readHexValue(const QString &data)
{
    // data starts with "hex"; "hex:" is binary, "hex(N):" is type N.
    quint32 type = quint32(RegistryType::Binary);
    // The first colon ends the type, so "hex(2):41,00" splits into "hex(2)" and "41,00".
    qsizetype colon = data.indexOf(QLatin1Char(':'));
    if (colon < 0)
        throw ParseError{QStringLiteral("missing ':' after hex")};
    const QString head = data.left(colon).trimmed();
    if (head.compare(QLatin1StringView("hex"), Qt::CaseInsensitive) != 0) {
        if (!head.startsWith(QLatin1StringView("hex("), Qt::CaseInsensitive)
            || !head.endsWith(QLatin1Char(')')))
            throw ParseError{QStringLiteral("bad value type \"%1\"").arg(head)};
        // Strips "hex(" and ")", so "hex(7)" leaves "7"; the code is hexadecimal, so "hex(b)" is
        // type 11.
        const QString code = head.mid(4, head.size() - 5);
        bool ok = false;
        type = code.toUInt(&ok, 16);
        if (!ok || code.isEmpty() || code.startsWith(QLatin1Char('+')))
            throw ParseError{QStringLiteral("bad value type \"%1\"").arg(head)};
    }
    QByteArray bytes = readHexBytes(data.mid(colon + 1));
    // hex(1) is string data with its terminating zero.
    if (type == quint32(RegistryType::String) && bytes.endsWith('\0'))
        bytes.chop(1);
    return RegistryValue{type, bytes};
}

RegistryValue readDWord(const QString &digits)
{
    bool ok = false;
    const QString d = digits.trimmed();
    const uint number = d.toUInt(&ok, 16);
    // At most eight digits, so the number fits in 32 bits; "dword:+1" and an empty number are
    // refused.
    if (!ok || d.isEmpty() || d.size() > 8 || d.startsWith(QLatin1Char('+')))
        throw ParseError{QStringLiteral("bad dword \"%1\"").arg(d)};
    return RegistryValue::fromDWord(number);
}

class Parser
{
public:
    explicit Parser(QStringList lines) : m_lines(std::move(lines)) {}

    RegistryTree run()
    {
        skipBlank();
        // Blank and comment lines may come before the header, but the first other line must be the
        // header.
        if (m_next >= m_lines.size() || m_lines.at(m_next).trimmed() != QLatin1StringView(kHeader))
            throw ParseError{QStringLiteral("the file does not start with REGEDIT4")};
        ++m_next;
        while (m_next < m_lines.size()) {
            // trimmed() also removes the '\r' that CRLF line ends leave after splitting on '\n'.
            const QString line = m_lines.at(m_next++).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('[')))
                section(line);
            else if (line.startsWith(QLatin1Char('"')) || line.startsWith(QLatin1Char('@')))
                value(line);
            else
                throw ParseError{QStringLiteral("unexpected text")};
        }
        return m_tree;
    }

    // For a line consumed in run() or value(), m_next has already passed it, so this is that
    // line's one-based number.
    int lineNumber() const { return int(m_next); }

private:
    void skipBlank()
    {
        while (m_next < m_lines.size()) {
            const QString line = m_lines.at(m_next).trimmed();
            if (!line.isEmpty() && !line.startsWith(QLatin1Char(';')))
                return;
            ++m_next;
        }
    }

    void section(const QString &line)
    {
        if (!line.endsWith(QLatin1Char(']')))
            throw ParseError{QStringLiteral("section without ']'")};
        // Takes the text between the brackets, so "[A\B]" gives "A\B" before normalizing.
        const auto path = RegistryTree::normalizedPath(line.mid(1, line.size() - 2));
        if (!path)
            throw ParseError{QStringLiteral("bad key name")};
        // A section with no values still creates its key, and the values that follow go under the
        // normalized spelling.
        m_tree.ensureKey(*path);
        m_key = *path;
    }

    void value(const QString &line)
    {
        // A value line before the first section has no key to belong to.
        if (m_key.isEmpty())
            throw ParseError{QStringLiteral("value outside a section")};
        qsizetype pos = 0;
        QString name;
        // '@' stands for the unnamed value, kept as an empty name.
        if (line.startsWith(QLatin1Char('@')))
            pos = 1;
        else
            name = readQuoted(line, pos);
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            throw ParseError{QStringLiteral("missing '='")};
        QString data = line.mid(pos + 1).trimmed();
        RegistryValue v;
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype at = 0;
            const QString text = readQuoted(data, at);
            // Only whitespace may follow the closing quote of the data.
            if (!data.mid(at).trimmed().isEmpty())
                throw ParseError{QStringLiteral("text after the closing quote")};
            v = RegistryValue::fromString(text);
        } else if (data.startsWith(QLatin1StringView("dword:"), Qt::CaseInsensitive)) {
            v = readDWord(data.mid(6));
        } else if (data.startsWith(QLatin1StringView("hex"), Qt::CaseInsensitive)) {
            // Each trailing backslash pulls in the next line, so "hex:01,02,\" followed by "  03"
            // becomes "hex:01,02,03".
            while (data.endsWith(QLatin1Char('\\'))) {
                data.chop(1);
                if (m_next >= m_lines.size())
                    throw ParseError{QStringLiteral("continuation at the end of the file")};
                data += m_lines.at(m_next++).trimmed();
            }
            v = readHexValue(data);
        } else {
            throw ParseError{QStringLiteral("unknown value data")};
        }
        m_tree.setValue(m_key, name, v);
    }

    QStringList m_lines;
    qsizetype m_next = 0;
    RegistryTree m_tree;
    QString m_key;
};

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    // The inverse of readQuoted(): every backslash and quote gets one more backslash in front.
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out.append(QLatin1Char('\\'));
        out.append(c);
    }
    out.append(QLatin1Char('"'));
    return out;
}

// A string value can be written in quotes when it is valid UTF-8 on one line.
bool fitsInQuotes(const RegistryValue &value)
{
    const auto text = value.toString();
    if (!text)
        return false;
    for (QChar c : *text) {
        // A newline or other control character would break the one-line quoted form, so such text
        // goes out as hex instead; tab is allowed.
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

void appendHex(QByteArray &out, qsizetype lineStart, const QByteArray &bytes)
{
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes.at(i));
        // Two lowercase digits per byte, so 0xa5 becomes "a5".
        out.append(digits[b >> 4]).append(digits[b & 0xf]);
        if (i + 1 < bytes.size()) {
            out.append(',');
            // After a comma, once the line reaches column 73, a backslash, a newline and a
            // two-space indent follow. lineStart then moves to the indent, so the new line is
            // measured from there. Each byte adds three characters, which keeps lines near
            // kWrapColumn.
            if (out.size() - lineStart >= kWrapColumn - 3) {
                out.append("\\\n  ");
                lineStart = out.size() - 2;
            }
        }
    }
}

void appendValue(QByteArray &out, const RegistryNamedValue &named)
{
    // The value's line starts here, so its name and type prefix count toward the wrap width of the
    // first hex line.
    const qsizetype lineStart = out.size();
    out.append(named.name.isEmpty() ? QByteArray("@") : quoted(named.name).toUtf8());
    out.append('=');
    const RegistryValue &v = named.value;
    if (v.is(RegistryType::String) && fitsInQuotes(v)) {
        out.append(quoted(*v.toString()).toUtf8());
    } else if (const auto number = v.toDWord()) {
        // Always eight digits, so 255 is written as dword:000000ff.
        out.append("dword:").append(QByteArray::number(*number, 16).rightJustified(8, '0'));
    } else if (v.is(RegistryType::Binary)) {
        out.append("hex:");
        appendHex(out, lineStart, v.data);
    } else {
        // Other types, and strings unfit for quotes, use hex(N) with N in hexadecimal; type 7
        // gives "hex(7):".
        out.append("hex(").append(QByteArray::number(v.type, 16)).append("):");
        // The terminating zero that readHexValue() removes is put back for string data.
        appendHex(out, lineStart, v.is(RegistryType::String) ? v.data + '\0' : v.data);
    }
    out.append('\n');
}

} // namespace

std::optional<RegistryTree> parseRegistryFile(const QByteArray &bytes, QString *error)
{
    // Stateless decoding with hasError() rejects any invalid UTF-8 sequence instead of replacing
    // it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("the file is not UTF-8 text");
        return std::nullopt;
    }
    // A leading byte-order mark would otherwise keep the header line from matching.
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    Parser parser(std::move(lines));
    try {
        return parser.run();
    } catch (const ParseError &e) {
        // lineNumber() is read after the throw, so it names the line the parser was on.
        if (error)
            *error = QStringLiteral("line %1: %2").arg(parser.lineNumber()).arg(e.reason);
        return std::nullopt;
    }
}

QByteArray writeRegistryFile(const RegistryTree &tree)
{
    QByteArray out;
    // A blank line follows the header and each section; the parser skips such lines.
    out.append(kHeader).append("\n\n");
    for (const RegistryKeyData &key : tree.keys()) {
        out.append('[').append(key.path.toUtf8()).append("]\n");
        for (const RegistryNamedValue &v : key.values)
            appendValue(out, v);
        out.append('\n');
    }
    return out;
}

} // namespace qb
