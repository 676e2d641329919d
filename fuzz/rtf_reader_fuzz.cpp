// Feeds arbitrary bytes to the RTF reader. Whatever it reads must be bounded by the input, must
// write back as RTF, and that RTF must read back to the same text and write the same bytes.
#include "platform/richtext/Rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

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
        std::abort();
    if (document.characterCount() > bytes.size() + 1)
        std::abort();
    const QByteArray written = qb::rtf::write(document);
    QTextDocument again;
    if (!qb::rtf::read(written, again) || again.toRawText() != document.toRawText())
        std::abort();
    if (qb::rtf::write(again) != written)
        std::abort();
    return 0;
}
