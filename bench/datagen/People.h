#pragma once

#include "bench/datagen/Random.h"
#include "bench/datagen/Vocabulary.h"

#include <QString>

namespace qb::bench {

// One made-up person with the details an address book holds about them.
struct Person {
    Script script = Script::English;
    QString fullName;               // in the order usual for the script
    QString login;                  // Latin letters, for addresses
};

// Most people are Russian or English, many European, some Greek and a few Chinese or Japanese.
Script pickScript(Random &rng);
Person makePerson(Random &rng);
Person makePerson(Random &rng, Script script);

QString makeCompany(Random &rng, Script script);
QString makeStreetAddress(Random &rng, Script script);
QString makePostalIndex(Random &rng);                   // digits only, 5 or 6 of them
// Digits, parentheses and hyphens only, as the phone editors accept them.
QString makePhone(Random &rng);
QString makeEmail(Random &rng, const Person &person);
QString makeUrl(Random &rng, const QString &company);
QString makePagerNumber(Random &rng);

} // namespace qb::bench
