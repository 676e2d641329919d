#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace qb::rtf {

// One lexical unit of an RTF stream.
struct RtfToken {
    enum Kind {
        End,          // no more input
        GroupStart,   // {
        GroupEnd,     // }
        ControlWord,  // \word or \wordN; `word` holds the letters
        ControlSymbol,// \x for a non-letter x other than ' ; `symbol` holds x
        HexByte,      // \'hh; `value` holds the byte
        Text,         // a run of plain bytes in `text` (no braces, backslashes or line ends)
        Binary,       // the bytes after \binN, in `text`
    };
    Kind kind = End;
    QByteArrayView word;
    QByteArrayView text;
    int value = 0;        // parameter of a control word (0 when absent), byte of HexByte
    bool hasValue = false;
    char symbol = 0;
};

// Splits RTF into tokens in one pass over the bytes. Every call consumes at least one byte
// until End, so no input can make it loop; numbers are clamped to the int range.
class RtfTokenizer {
public:
    explicit RtfTokenizer(QByteArrayView input) : m_data(input) {}

    RtfToken next();
    qsizetype position() const { return m_pos; }

private:
    RtfToken readControl();

    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace qb::rtf
