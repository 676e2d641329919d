#pragma once

// What the MIME reader and writer share on top of GMime: setting the library up once, owning
// its objects, and moving bytes through its streams and filters.

#include <QByteArray>
#include <QString>

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <memory>

namespace qb::mime {

// Sets GMime up once per process (g_mime_init); every entry point calls it first.
void ensureGMime();

struct GObjectUnref {
    void operator()(gpointer object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

struct ParserOptionsFree {
    void operator()(GMimeParserOptions *options) const { g_mime_parser_options_free(options); }
};
using ParserOptionsPtr = std::unique_ptr<GMimeParserOptions, ParserOptionsFree>;

struct FormatOptionsFree {
    void operator()(GMimeFormatOptions *options) const { g_mime_format_options_free(options); }
};
using FormatOptionsPtr = std::unique_ptr<GMimeFormatOptions, FormatOptionsFree>;

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

// A memory stream holding a copy of `bytes`.
GPtr<GMimeStream> memoryStream(const QByteArray &bytes);
// Everything a memory stream holds.
QByteArray memoryBytes(GMimeStream *memory);
// `bytes` run through `filter` (which this takes over), completed at the end.
QByteArray filtered(const QByteArray &bytes, GPtr<GMimeFilter> filter);

// Text in the given charset. Text without a charset, in a charset iconv does not know, or
// declared ASCII yet holding 8-bit bytes is read as Windows-1251, the charset of the mail this
// program has always received.
QString textInCharset(const QByteArray &bytes, const QByteArray &charset);
// Text of unknown charset: UTF-8 when the bytes are valid UTF-8, otherwise Windows-1251.
QString looseText(const QByteArray &bytes);

// A string GMime returned (UTF-8, possibly null).
inline QString fromGMime(const char *text) { return text ? QString::fromUtf8(text) : QString(); }

} // namespace qb::mime
