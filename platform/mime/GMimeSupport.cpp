/*
 * Bytes are turned into a QString through GMime's charset filters. textInCharset decodes UTF-8
 * directly. It reads empty charsets, unknown charsets and ASCII-labelled 8-bit input as
 * Windows-1251, and otherwise uses a charset filter to UTF-8. looseText tries strict UTF-8 first.
 * filtered pushes bytes through a filter stream into a memory stream, and memoryBytes copies them
 * out. ensureGMime runs g_mime_init once.
 */
#include "platform/mime/GMimeSupport.h"

#include <QStringDecoder>

#include <mutex>

namespace qb::mime {

namespace {

const char *const kFallbackCharset = "windows-1251";

bool isAsciiName(const char *canonical)
{
    return canonical && (g_ascii_strcasecmp(canonical, "us-ascii") == 0
                         || g_ascii_strcasecmp(canonical, "ascii") == 0
                         || g_ascii_strcasecmp(canonical, "ansi_x3.4-1968") == 0);
}

bool hasEightBit(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

QString windows1251Text(const QByteArray &bytes)
{
    // A null filter means the conversion could not be set up.
    GPtr<GMimeFilter> toUtf8(g_mime_filter_charset_new(kFallbackCharset, "UTF-8"));
    if (!toUtf8) // an iconv without Cyrillic code pages: keep the bytes visible at least
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(filtered(bytes, std::move(toUtf8)));
}

} // namespace

void ensureGMime()
{
    static std::once_flag once;
    // call_once makes concurrent first callers wait for the single g_mime_init.
    std::call_once(once, [] { g_mime_init(); });
}

GPtr<GMimeStream> memoryStream(const QByteArray &bytes)
{
    return GPtr<GMimeStream>(g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
}

QByteArray memoryBytes(GMimeStream *memory)
{
    GByteArray *array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory));
    // No array or no bytes gives an empty QByteArray instead of one built from a null pointer.
    if (!array || array->len == 0)
        return {};
    return QByteArray(reinterpret_cast<const char *>(array->data), qsizetype(array->len));
}

QByteArray filtered(const QByteArray &bytes, GPtr<GMimeFilter> filter)
{
    GPtr<GMimeStream> out(g_mime_stream_mem_new());
    GPtr<GMimeStream> through(g_mime_stream_filter_new(out.get()));
    g_mime_stream_filter_add(GMIME_STREAM_FILTER(through.get()), filter.get());
    if (!bytes.isEmpty())
        g_mime_stream_write(through.get(), bytes.constData(), size_t(bytes.size()));
    // The flush completes the filter, so bytes it still buffers reach `out` before it is read.
    g_mime_stream_flush(through.get());
    return memoryBytes(out.get());
}

QString textInCharset(const QByteArray &bytes, const QByteArray &charset)
{
    const QByteArray name = charset.trimmed();
    if (name.isEmpty())
        return windows1251Text(bytes);
    const char *canonical = g_mime_charset_canon_name(name.constData());
    // g_mime_charset_canon_name may return null, so each comparison checks for it.
    if (canonical && g_ascii_strcasecmp(canonical, "utf-8") == 0)
        return QString::fromUtf8(bytes); // bad sequences become U+FFFD instead of vanishing
    // An ASCII label on bytes of 0x80 or more is wrong, and the bytes are read as the fallback
    // charset instead.
    if (isAsciiName(canonical) && hasEightBit(bytes))
        return windows1251Text(bytes);
    GPtr<GMimeFilter> toUtf8(g_mime_filter_charset_new(name.constData(), "UTF-8"));
    if (!toUtf8)
        return windows1251Text(bytes);
    return QString::fromUtf8(filtered(bytes, std::move(toUtf8)));
}

QString looseText(const QByteArray &bytes)
{
    // Stateless decoding lets hasError report any invalid sequence in the whole input, which sends
    // it to Windows-1251.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return windows1251Text(bytes);
}

} // namespace qb::mime
