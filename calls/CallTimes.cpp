#include "calls/CallTimes.h"

#include <QLocale>
#include <QStringList>

namespace qb {

namespace {

enum class Strip { Zone, ZoneAndDayHalf };

// Walks the format's sections (quoted text, runs of one pattern letter, anything else) and drops
// the time zone ("t" runs) and, when asked, the AM/PM marker ("AP", "ap", "A", "a"); hours of a
// length count from 0 to 23.
QString stripped(const QString &format, Strip strip)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            const qsizetype end = format.indexOf(u'\'', i + 1);
            const qsizetype next = end < 0 ? format.size() : end + 1;
            out += format.mid(i, next - i);
            i = next;
            continue;
        }
        qsizetype run = i + 1;
        while (run < format.size() && format[run] == c)
            ++run;
        if (c == u't') {
            i = run;
            continue;
        }
        if (c == u'a' || c == u'A') {
            const qsizetype end = run < format.size() && (format[run] == u'p' || format[run] == u'P') ? run + 1 : run;
            if (strip == Strip::ZoneAndDayHalf) {
                i = end;
                continue;
            }
            out += format.mid(i, end - i);
            i = end;
            continue;
        }
        QString section = format.mid(i, run - i);
        if (c == u'h' && strip == Strip::ZoneAndDayHalf)
            section.fill(u'H');
        out += section;
        i = run;
    }
    // What stood between the dropped sections and the rest.
    return out.simplified();
}

bool hasSection(const QString &format, QChar letter)
{
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && c == letter)
            return true;
    }
    return false;
}

} // namespace

QString timeOfDayFormat(const QString &longTimeFormat)
{
    const QString format = stripped(longTimeFormat, Strip::Zone);
    return format.isEmpty() ? QStringLiteral("HH:mm:ss") : format;
}

QString lengthFormat(const QString &longTimeFormat)
{
    const QString format = stripped(longTimeFormat, Strip::ZoneAndDayHalf);
    if (!hasSection(format, u'H') || !hasSection(format, u'm') || !hasSection(format, u's'))
        return QStringLiteral("HH:mm:ss");
    return format;
}

QString timeOfDayText(const QTime &time)
{
    return QLocale().toString(time, timeOfDayFormat(QLocale().timeFormat(QLocale::LongFormat)));
}

QString lengthText(const QTime &length)
{
    return QLocale().toString(length, lengthFormat(QLocale().timeFormat(QLocale::LongFormat)));
}

QTime lengthOf(int seconds)
{
    return QTime(0, 0).addSecs(qBound(0, seconds, LongestCallSeconds));
}

} // namespace qb
