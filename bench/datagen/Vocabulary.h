#pragma once

#include <QStringList>

namespace qb::bench {

// Writing systems the generated people, places and texts come in.
enum class Script { English, Accented, Cyrillic, Greek, Cjk };

// Word lists per script, built once.
const QStringList &givenNames(Script script);
const QStringList &familyNames(Script script);
const QStringList &cities(Script script);
const QStringList &streets(Script script);
const QStringList &countries(Script script);
const QStringList &words(Script script);       // for subjects, notes and bodies

const QStringList &companyStems();              // Latin words companies are named after
const QStringList &companyForms();              // "Ltd", "GmbH", "ООО" ...
const QStringList &mailDomains();               // free-mail and provider domains
const QStringList &topLevelDomains();

// A Latin-letter form for logins and host names (transliteration, accents dropped).
QString toAsciiLogin(const QString &text);

} // namespace qb::bench
