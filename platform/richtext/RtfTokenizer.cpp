/*
 * Turns RTF bytes into tokens with a single forward cursor over a borrowed byte view. next()
 * returns braces itself, hands each backslash to readControl() and gathers other bytes into Text
 * tokens. A token's word and text fields are slices of the input, so the input must outlive every
 * token taken from it.
 */
#include "platform/richtext/RtfTokenizer.h"

#include <limits>

namespace qb::rtf {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the value of one hexadecimal digit, or -1 for any other byte; readControl treats -1 as a
// broken \' escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

RtfToken make(RtfToken::Kind kind)
{
    RtfToken token;
    token.kind = kind;
    return token;
}

// Control words longer than this are not RTF; the rest of the letters is still consumed.
constexpr qsizetype kMaxWordLength = 32;

} // namespace

RtfToken RtfTokenizer::next()
{
    const qsizetype size = m_data.size();
    while (m_pos < size) {
        const char c = m_data[m_pos];
        switch (c) {
        case '{':
            ++m_pos;
            return make(RtfToken::GroupStart);
        case '}':
            ++m_pos;
            return make(RtfToken::GroupEnd);
        case '\\':
            return readControl();
        case '\r':
        case '\n':
            ++m_pos; // line ends carry no meaning in RTF
            continue;
        default: {
            // Input ab, CR, LF, cd yields two Text tokens, because a run stops before the next
            // brace, backslash or line end.
            const qsizetype start = m_pos;
            ++m_pos;
            while (m_pos < size) {
                const char d = m_data[m_pos];
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n')
                    break;
                ++m_pos;
            }
            RtfToken token = make(RtfToken::Text);
            token.text = m_data.sliced(start, m_pos - start);
            return token;
        }
        }
    }
    return make(RtfToken::End);
}

RtfToken RtfTokenizer::readControl()
{
    const qsizetype size = m_data.size();
    ++m_pos; // the backslash
    // A backslash as the last input byte ends the stream rather than forming a symbol.
    if (m_pos >= size)
        return make(RtfToken::End);
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            const int high = m_pos < size ? hexValue(m_data[m_pos]) : -1;
            const int low = m_pos + 1 < size ? hexValue(m_data[m_pos + 1]) : -1;
            // Example: \'4g has a valid high digit but an invalid low one, so only the backslash
            // and quote are consumed and 4g is read later as text.
            if (high < 0 || low < 0) {
                // A broken escape stands for nothing; the bytes after it are read normally.
                RtfToken token = make(RtfToken::ControlSymbol);
                token.symbol = '\'';
                return token;
            }
            m_pos += 2;
            RtfToken token = make(RtfToken::HexByte);
            token.value = high * 16 + low;
            return token;
        }
        RtfToken token = make(RtfToken::ControlSymbol);
        // A backslash before a line end is a paragraph mark.
        token.symbol = (c == '\r' || c == '\n') ? '\n' : c;
        return token;
    }

    const qsizetype start = m_pos;
    while (m_pos < size && isLetter(m_data[m_pos]))
        ++m_pos;
    RtfToken token = make(RtfToken::ControlWord);
    token.word = m_data.sliced(start, qMin(m_pos - start, kMaxWordLength));

    bool negative = false;
    // A minus sign counts only when a digit follows it; otherwise it stays in the input and
    // becomes text.
    if (m_pos < size && m_data[m_pos] == '-' && m_pos + 1 < size && isDigit(m_data[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < size && isDigit(m_data[m_pos])) {
        qint64 value = 0;
        constexpr qint64 limit = std::numeric_limits<int>::max();
        while (m_pos < size && isDigit(m_data[m_pos])) {
            // Digits are added only until the value passes INT_MAX, which a qint64 still holds,
            // and later digits are skipped. The clamp below then caps the result, so
            // \fs99999999999 gives 2147483647 and its negative form gives -2147483647.
            if (value <= limit)
                value = value * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        if (value > limit)
            value = limit;
        token.value = int(negative ? -value : value);
        token.hasValue = true;
    }
    if (m_pos < size && m_data[m_pos] == ' ')
        ++m_pos; // the delimiter belongs to the control word

    // The count is bounded by the bytes left, and a missing or negative parameter reads zero
    // bytes, so m_pos never passes the end.
    if (token.word == "bin") {
        // \binN: N raw bytes follow, whatever they contain.
        const qsizetype count = qBound<qsizetype>(0, token.hasValue ? qsizetype(token.value) : 0, size - m_pos);
        token.kind = RtfToken::Binary;
        token.text = m_data.sliced(m_pos, count);
        m_pos += count;
    }
    return token;
}

} // namespace qb::rtf
