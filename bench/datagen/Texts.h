#pragma once

#include "bench/datagen/People.h"
#include "bench/datagen/Random.h"
#include "bench/datagen/Vocabulary.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace qb::bench {

// A sentence of words of one script, capitalised, with a full stop.
QString makeSentence(Random &rng, Script script, int minWords, int maxWords);
// A short line for subjects (no full stop), at most maxChars characters.
QString makeSubject(Random &rng, Script script, int maxChars);

// An RTF note of about targetBytes bytes: paragraphs with bold and italic runs, other fonts,
// now and then a line in another script.
QByteArray makeRtfNote(Random &rng, Script script, int targetBytes);

// A plain-text mail body of about targetBytes UTF-8 bytes, lines wrapped near 72 characters,
// with a greeting, quoted lines and a signature.
QByteArray makeMailBody(Random &rng, Script script, const Person &from, int targetBytes);
// The header block of a received message: Received chain, ids, MIME lines, as CRLF lines.
QByteArray makeMailHead(Random &rng, const QString &from, const QString &to, const QString &subject,
                        const QDateTime &sent);

} // namespace qb::bench
