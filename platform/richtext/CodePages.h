#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <unordered_map>

namespace qb::rtf {

// The code page a font's \fcharsetN stands for; 0 when the charset says nothing about it
// (default, symbol or unknown charsets), in which case the document's code page applies.
int codePageForCharset(int charset);

// The Windows charset number written for a code page (1251 -> 204); 0 (ANSI) for others.
int charsetForCodePage(int codePage);

// Decodes bytes of Windows and DOS code pages. Unknown code pages decode as Windows-1252,
// which is what RTF readers fall back to.
class CodePageDecoder {
public:
    CodePageDecoder();
    ~CodePageDecoder();
    void decodeAppend(int codePage, const QByteArray &bytes, QString &out);

private:
    struct Entry;
    Entry &entryFor(int codePage);
    std::unordered_map<int, std::unique_ptr<Entry>> m_entries;
};

// Maps UTF-16 code units to the single byte of a code page that stands for them, for the
// \'hh fallback after \uN. Multi-byte code pages have no single-byte form here.
class CodePageEncoder {
public:
    // 0 when the character has no single byte in that code page.
    unsigned char byteFor(int codePage, char16_t ch);

private:
    using Table = std::unordered_map<char16_t, unsigned char>;
    const Table &tableFor(int codePage);
    std::unordered_map<int, Table> m_tables;
};

} // namespace qb::rtf
