/*
 * Makes the random names, companies, addresses, phone numbers, mail addresses and links that the
 * record builders put into generated tables. Each function draws only from the Random passed to
 * it, so the same seeded generator gives the same strings. Most text comes from the vocabulary
 * lists for a script, and the script is picked first, so a person's name, street and city agree. A
 * Person's login feeds makeEmail, and a company name feeds makeUrl.
 */
#include "bench/datagen/People.h"

namespace qb::bench {

Script pickScript(Random &rng)
{
    // below(100) gives 0..99, so the split is Cyrillic 38%, English 25%, Accented 22%, Greek 8%
    // and Cjk 7%.
    const int r = rng.below(100);
    if (r < 38)
        return Script::Cyrillic;
    if (r < 63)
        return Script::English;
    if (r < 85)
        return Script::Accented;
    if (r < 93)
        return Script::Greek;
    return Script::Cjk;
}

Person makePerson(Random &rng) { return makePerson(rng, pickScript(rng)); }

Person makePerson(Random &rng, Script script)
{
    Person p;
    p.script = script;
    const QString &given = rng.pick(givenNames(script));
    const QString &family = rng.pick(familyNames(script));
    switch (script) {
    case Script::Cjk:
        p.fullName = family + given;                        // no blank between family and given name
        // The login is built from an English given name plus a number from 1 to 999, not from the
        // Cjk name itself.
        p.login = toAsciiLogin(rng.pick(givenNames(Script::English))) + QString::number(rng.between(1, 999));
        return p;
    case Script::Cyrillic:
        if (rng.chance(0.5)) {
            // "Фамилия Имя Отчество" with a patronymic made from another given name
            static const QStringList patronymics = QString::fromUtf8(
                "Александрович Сергеевич Дмитриевич Андреевич Иванович Михайлович Николаевич Петрович "
                "Александровна Сергеевна Дмитриевна Андреевна Ивановна Михайловна Николаевна Петровна").split(u' ');
            p.fullName = family + u' ' + given + u' ' + rng.pick(patronymics);
        } else {
            p.fullName = family + u' ' + given;
        }
        break;
    default:
        // Given name first in 60% of cases, otherwise "Family, Given".
        p.fullName = rng.chance(0.6) ? given + u' ' + family : family + QStringLiteral(", ") + given;
        break;
    }
    // Either "given.family" or the given name's first letter plus the family name, each half the
    // time.
    p.login = toAsciiLogin(rng.chance(0.5) ? given + u'.' + family : given.left(1) + family);
    if (rng.chance(0.3))
        p.login += QString::number(rng.between(1, 99));
    return p;
}

QString makeCompany(Random &rng, Script script)
{
    QString name = rng.pick(companyStems());
    if (rng.chance(0.3))
        name += u' ' + rng.pick(companyStems());
    const QString &form = rng.pick(companyForms());
    // The stem and form drawn above are thrown away on this branch, but their draws still advance
    // rng.
    if (script == Script::Cyrillic && rng.chance(0.6)) {
        static const QStringList russianForms = QString::fromUtf8("ООО ЗАО ОАО НПО").split(u' ');
        return QStringLiteral("%1 \"%2\"").arg(rng.pick(russianForms), rng.pick(words(Script::Cyrillic)));
    }
    return name + u' ' + form;
}

QString makeStreetAddress(Random &rng, Script script)
{
    const QString &street = rng.pick(streets(script));
    const int house = rng.between(1, 250);
    switch (script) {
    case Script::English:
        return QStringLiteral("%1 %2").arg(house).arg(street);
    case Script::Cyrillic:
        // Russian order: street, then house, then a flat number from 1 to 400.
        return QStringLiteral("%1, д. %2, кв. %3").arg(street).arg(house).arg(rng.between(1, 400));
    case Script::Cjk:
        return QStringLiteral("%1%2号").arg(street).arg(house);
    default:
        return QStringLiteral("%1 %2").arg(street).arg(house);
    }
}

QString makePostalIndex(Random &rng)
{
    const int digits = rng.chance(0.5) ? 6 : 5;
    QString s;
    for (int i = 0; i < digits; ++i)
        s += QChar(u'0' + rng.below(10));
    return s;
}

QString makePhone(Random &rng)
{
    auto digits = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + rng.below(10));
        return s;
    };
    // Four formats, equally likely; case 0 gives, e.g., "(495)123-45-67".
    switch (rng.below(4)) {
    case 0: return QStringLiteral("(%1)%2-%3-%4").arg(digits(3), digits(3), digits(2), digits(2));
    case 1: return QStringLiteral("%1-%2-%3").arg(digits(3), digits(2), digits(2));
    case 2: return QStringLiteral("8(%1)%2-%3").arg(digits(4), digits(2), digits(4));
    // A bare run of 7 to 11 digits.
    default: return digits(rng.between(7, 11));
    }
}

QString makeEmail(Random &rng, const Person &person)
{
    // Falls back to "user" plus 1..99999 when the person has no login.
    QString login = person.login.isEmpty() ? QStringLiteral("user%1").arg(rng.between(1, 99999)) : person.login;
    return login + u'@' + rng.pick(mailDomains());
}

QString makeUrl(Random &rng, const QString &company)
{
    // The host is the ASCII form of the company's first word; when that comes out empty, a
    // numbered "site" host is used instead.
    QString host = toAsciiLogin(company.section(u' ', 0, 0));
    if (host.isEmpty())
        host = QStringLiteral("site%1").arg(rng.between(1, 9999));
    const QString path = rng.chance(0.3) ? QStringLiteral("/~%1/index.html").arg(rng.pick(companyStems()).toLower())
                                          : QStringLiteral("/");
    return QStringLiteral("http://www.%1.%2%3").arg(host, rng.pick(topLevelDomains()), path);
}

QString makePagerNumber(Random &rng)
{
    // Six or seven digits.
    return QString::number(rng.between(100000, 9999999));
}

} // namespace qb::bench
