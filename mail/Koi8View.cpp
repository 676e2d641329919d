#include "mail/Koi8View.h"

#include "platform/richtext/CodePages.h"

#include <QHash>

namespace qb {

namespace {

constexpr int Windows1251 = 1251;
constexpr int Koi8r = 20866;

// The 64 letters as read through 1251 (bytes C0-FF), each to the KOI8-R letter of the same
// byte; 1251 has all of those too, at other bytes of C0-FF. Taken from the code pages
// themselves.
QHash<char16_t, char16_t> buildLetters()
{
    QHash<char16_t, char16_t> letters;
    rtf::CodePageDecoder decoder;
    rtf::CodePageEncoder encoder;
    for (int b = 0xC0; b <= 0xFF; ++b) {
        const QByteArray byte(1, char(b));
        QString read;
        QString meant;
        decoder.decodeAppend(Windows1251, byte, read);
        decoder.decodeAppend(Koi8r, byte, meant);
        // A code page the platform cannot convert leaves its letters alone rather than guessing.
        if (read.size() != 1 || meant.size() != 1 || encoder.byteFor(Windows1251, read.at(0).unicode()) != b
            || encoder.byteFor(Windows1251, meant.at(0).unicode()) < 0xC0)
            continue;
        letters.insert(read.at(0).unicode(), meant.at(0).unicode());
    }
    return letters;
}

} // namespace

QString koi8rAsWindows1251(const QString &body)
{
    static const QHash<char16_t, char16_t> letters = buildLetters();
    // Working on characters rather than bytes gives the same result: a character that is not
    // one of the 64 letters keeps its byte, so it comes back as itself.
    QString text = body;
    for (QChar &c : text) {
        if (c.unicode() < 0x80)
            continue;
        const auto found = letters.constFind(c.unicode());
        if (found != letters.cend())
            c = QChar(found.value());
    }
    return text;
}

} // namespace qb
