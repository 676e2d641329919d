/*
 * Translates between RTF charset numbers, Windows code page numbers and Qt codec names, and
 * decodes and encodes text through Qt codecs. The decoder and the encoder each build their codec
 * or table once per code page and cache it for reuse; a code page without a known codec name falls
 * back to windows-1252.
 */
#include "platform/richtext/CodePages.h"

#include <QStringDecoder>

namespace qb::rtf {

namespace {

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 866: return "IBM866";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 20866: return "KOI8-R";
    case 65001: return "UTF-8";
    default:
        // The Windows pages 1250 to 1258, 1252 included, get their names built from the number, so
        // 1251 becomes 'windows-1251'.
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        return "windows-1252";
    }
}

} // namespace

int codePageForCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

int charsetForCodePage(int codePage)
{
    switch (codePage) {
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1258: return 163;
    case 874: return 222;
    default: return 0;
    }
}

struct CodePageDecoder::Entry {
    QStringDecoder decoder;
};

CodePageDecoder::CodePageDecoder() = default;
CodePageDecoder::~CodePageDecoder() = default;

CodePageDecoder::Entry &CodePageDecoder::entryFor(int codePage)
{
    auto &slot = m_entries[codePage];
    if (!slot) {
        slot = std::make_unique<Entry>();
        // Stateless makes each decodeAppend call stand alone, so a multi-byte character split
        // across two calls does not join up. An unusable codec name is replaced by windows-1252,
        // still cached under the asked code page.
        slot->decoder = QStringDecoder(codecName(codePage).constData(), QStringDecoder::Flag::Stateless);
        if (!slot->decoder.isValid())
            slot->decoder = QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
    }
    return *slot;
}

void CodePageDecoder::decodeAppend(int codePage, const QByteArray &bytes, QString &out)
{
    bool ascii = true;
    for (char c : bytes) {
        // Bytes all below 0x80 are appended as Latin-1, which matches them one to one, without
        // building a decoder.
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        out.append(QLatin1StringView(bytes));
        return;
    }
    Entry &entry = entryFor(codePage);
    if (entry.decoder.isValid())
        out.append(entry.decoder.decode(bytes));
    else
        out.append(QString::fromLatin1(bytes));
}

const CodePageEncoder::Table &CodePageEncoder::tableFor(int codePage)
{
    auto found = m_tables.find(codePage);
    if (found != m_tables.end())
        return found->second;
    Table table;
    QStringDecoder decoder(codecName(codePage).constData(), QStringDecoder::Flag::Stateless);
    // Only true single-byte code pages give a usable one-byte fallback.
    const bool singleByte = codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950
                            && codePage != 65001;
    if (decoder.isValid() && singleByte) {
        // Only bytes 0x80 to 0xff are mapped, so byteFor gives 0 for ASCII characters; a byte
        // decoding to a replacement or to more than one unit is left out, and when two bytes give
        // the same character emplace keeps the lower one.
        for (int b = 0x80; b <= 0xff; ++b) {
            const QString ch = decoder.decode(QByteArray(1, char(b)));
            if (ch.size() == 1 && ch.at(0) != QChar::ReplacementCharacter)
                table.emplace(ch.at(0).unicode(), static_cast<unsigned char>(b));
        }
    }
    // Multi-byte and unusable code pages are cached with an empty table, so later calls for them
    // return 0 without trying again.
    return m_tables.emplace(codePage, std::move(table)).first->second;
}

unsigned char CodePageEncoder::byteFor(int codePage, char16_t ch)
{
    const Table &table = tableFor(codePage);
    const auto found = table.find(ch);
    return found == table.end() ? 0 : found->second;
}

} // namespace qb::rtf
