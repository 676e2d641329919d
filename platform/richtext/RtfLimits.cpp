/*
 * Reduces a font name to what one font table entry can hold: one pass keeps, replaces or drops
 * each character, then the result is trimmed and cut to kMaxFontNameLength.
 */
#include "platform/richtext/RtfLimits.h"

namespace qb::rtf {

QString storableFontName(QStringView name)
{
    QString out;
    out.reserve(qMin(name.size(), kMaxFontNameLength + 1));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        const char16_t u = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            out.append(ch);
            out.append(name.at(++i));
        } else if (ch.isSurrogate() || u == 0xfffc) {
            out.append(QChar::ReplacementCharacter);
        } else if (u >= 0x20 && u != ';' && u != 0x2028 && u != 0x2029) {
            out.append(ch);
        }
    }
    out = out.trimmed();
    // Example: a 300-unit name is cut to 256 units, or to 255 when unit 256 is a high surrogate,
    // and trimmed again in case the cut leaves a trailing space.
    if (out.size() > kMaxFontNameLength) {
        qsizetype cut = kMaxFontNameLength;
        if (out.at(cut - 1).isHighSurrogate())
            --cut; // the pair stays whole or goes
        out.truncate(cut);
        out = out.trimmed();
    }
    return out;
}

} // namespace qb::rtf
