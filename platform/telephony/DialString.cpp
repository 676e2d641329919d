#include "platform/telephony/DialString.h"

namespace qb {

namespace {

bool isNumberChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'*' || c == u'#';
}

// Dial modifiers both the dialable-address syntax and the Hayes set know; A-D are the
// extra DTMF tones.
bool isHayesModifier(QChar upper)
{
    return upper == u'P' || upper == u'T' || upper == u'W' || upper == u',' || upper == u'!'
           || upper == u'@' || (upper >= u'A' && upper <= u'D');
}

} // namespace

QByteArray hayesDialCommand(const QString &dialString)
{
    QByteArray command("ATD");
    for (const QChar c : dialString) {
        const QChar upper = c.toUpper();
        if (isNumberChar(c) || isHayesModifier(upper))
            command += char(upper.unicode());
    }
    command += ';';
    return command;
}

QString modemManagerNumber(const QString &dialString)
{
    QString number;
    for (const QChar c : dialString)
        if (isNumberChar(c))
            number += c;
    return number;
}

} // namespace qb
