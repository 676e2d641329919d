/*
 * Builds an RTF document in one growing byte array. The constructor writes the header, each
 * paragraph then adds control words and escaped text, and finish closes the outer group and hands
 * the bytes over. The builder remembers the current font, colour, bold and italic, and writes a
 * control word only when one of them changes. The header already selects font 0 with no bold,
 * italic or colour, which matches the members' starting values.
 */
#include "bench/datagen/RtfWriter.h"

namespace qb::bench {

namespace {

// Windows-1251 byte of a Cyrillic letter, 0 when the character has none.
int cp1251(char16_t c)
{
    // Maps the 64 letters U+0410..U+044F in order onto 0xC0..0xFF. For example, U+0416 gives 0xC6,
    // which is written as \'c6.
    if (c >= 0x0410 && c <= 0x044F)
        return 0xC0 + (c - 0x0410);
    if (c == 0x0401)
        return 0xA8;
    if (c == 0x0451)
        return 0xB8;
    return 0;
}

const char *const Header =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\froman\\fcharset204 Times New Roman;}"
    "{\\f2\\fmodern\\fcharset0 Courier New;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

} // namespace

RtfBuilder::RtfBuilder() : m_out(Header) {}

QByteArray RtfBuilder::escaped(const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (const int b = cp1251(c)) {
            out += "\\'";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += "\\u";
            out += QByteArray::number(qint16(c));
            out += '?';
        }
    }
    return out;
}

void RtfBuilder::control(const char *word)
{
    m_out += word;
    m_out += ' ';
}

void RtfBuilder::beginParagraph(int font, bool red)
{
    if (font != m_font) {
        m_out += "\\f" + QByteArray::number(font) + ' ';
        m_font = font;
    }
    if (red != m_red) {
        control(red ? "\\cf1" : "\\cf0");
        m_red = red;
    }
}

void RtfBuilder::setBold(bool on)
{
    if (on != m_bold)
        control(on ? "\\b" : "\\b0");
    m_bold = on;
}

void RtfBuilder::setItalic(bool on)
{
    if (on != m_italic)
        control(on ? "\\i" : "\\i0");
    m_italic = on;
}

void RtfBuilder::appendText(const QString &text) { m_out += escaped(text); }

void RtfBuilder::appendEscaped(QByteArrayView rtf) { m_out += rtf; }

void RtfBuilder::endParagraph()
{
    // Bold and italic are switched off before \par so that each paragraph starts plain. Font and
    // colour carry over until a later beginParagraph changes them.
    setBold(false);
    setItalic(false);
    m_out += "\\par\r\n";
}

QByteArray RtfBuilder::finish()
{
    m_out += "}\r\n";
    // The buffer is moved out, so finish is the last call on a builder.
    return std::move(m_out);
}

} // namespace qb::bench
