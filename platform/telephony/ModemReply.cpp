/*
 * Classifies one line of modem output by matching its trimmed, upper-cased bytes against three
 * tables in turn: standard results by numeric code or verbose word, then further whole words, then
 * prefixes of results that carry more text. A line matching none of them is Other and keeps its
 * text.
 */
#include "platform/telephony/ModemReply.h"

#include <QByteArray>

namespace qb {

namespace {

struct Result {
    const char *numeric;
    const char *verbose;
    ModemReplyKind kind;
};

// An entry matches on either form, and the verbose word is returned as the text, so "7" comes back
// as "BUSY".
constexpr Result kResults[] = {
    {"0", "OK", ModemReplyKind::Ok},
    {"1", "CONNECT", ModemReplyKind::Connect},
    {"2", "RING", ModemReplyKind::Other},
    {"3", "NO CARRIER", ModemReplyKind::Failure},
    {"4", "ERROR", ModemReplyKind::Failure},
    {"6", "NO DIALTONE", ModemReplyKind::Failure},
    {"7", "BUSY", ModemReplyKind::Failure},
    {"8", "NO ANSWER", ModemReplyKind::Failure},
};

// Results that carry more after their word.
struct Prefix {
    const char *prefix;
    ModemReplyKind kind;
};

// The trailing space leaves bare "CONNECT" to the exact table, while "CONNECT 9600" matches here;
// "+CME ERROR: 10" matches the next entry.
constexpr Prefix kPrefixes[] = {
    {"CONNECT ", ModemReplyKind::Connect},
    {"+CME ERROR", ModemReplyKind::Failure},
    {"+CMS ERROR", ModemReplyKind::Failure},
};

constexpr Result kOtherWords[] = {
    {nullptr, "VCON", ModemReplyKind::Connect},
    {nullptr, "NO DIAL TONE", ModemReplyKind::Failure},
    {nullptr, "DELAYED", ModemReplyKind::Failure},
    {nullptr, "BLACKLISTED", ModemReplyKind::Failure},
};

} // namespace

ModemReply classifyModemReply(QByteArrayView line)
{
    // Trimming drops the LF left over when lines are split at CR, so "\nbusy" becomes "BUSY".
    const QByteArray text = line.trimmed().toByteArray().toUpper();
    const QString words = QString::fromLatin1(text);
    for (const Result &r : kResults)
        if (text == r.numeric || text == r.verbose)
            return {r.kind, QString::fromLatin1(r.verbose)};
    for (const Result &r : kOtherWords)
        if (text == r.verbose)
            return {r.kind, words};
    for (const Prefix &p : kPrefixes)
        if (text.startsWith(p.prefix))
            return {p.kind, words};
    // Echoes, RING and other reports end up here.
    return {ModemReplyKind::Other, words};
}

} // namespace qb
