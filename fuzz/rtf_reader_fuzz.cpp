// Feeds arbitrary bytes to the RTF reader. Whatever it reads must be bounded by the input and
// must write back as RTF that is stable: read, write, read again, write again gives the same
// bytes both times, and the same text.
#include "platform/richtext/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "rtf_reader_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts and pictures need the GUI application
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Start every input as RTF so the fuzzer spends its time inside the parser.
    QByteArray bytes("{\\rtf1 ");
    bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    if (!qb::rtf::read(bytes, document))
        fail("input starting with {\\rtf1 was refused");
    if (document.characterCount() > bytes.size() + 1)
        fail("more characters read than there were bytes");

    const QByteArray written = qb::rtf::write(document);
    QTextDocument again;
    if (!qb::rtf::read(written, again))
        fail("our own RTF was refused");
    if (again.toRawText() != document.toRawText())
        fail("text read back differs from the text written");
    if (qb::rtf::write(again) != written)
        fail("writing what was read back gives other RTF than the first write");
    return 0;
}
