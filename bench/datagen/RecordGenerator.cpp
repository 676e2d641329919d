/*
 * Builds one random record per next() call for the table kind chosen at construction, with its
 * values in the order of the schema's fields, then trims strings to their field sizes. Each kind
 * has its own builder, and all of them draw from one seeded Random, so a given kind and seed give
 * the same sequence of records. Shared helpers pick a skewed folder number, a date with fewer
 * weekends, a priority, a series id and an optional RTF note. Every draw advances the generator,
 * so reordering draws changes all later records.
 */
#include "bench/datagen/RecordGenerator.h"

#include "bench/datagen/People.h"
#include "bench/datagen/Texts.h"

#include <QTime>
#include <cmath>

namespace qb::bench {

namespace {

// Cumulative folder weights, falling off like 1/(k+1)^0.8.
const QList<double> &folderWeights()
{
    // Weight k is 1/(k+1)^0.8: 1 for folder 0 and about 0.574 for folder 1. The running sums are
    // divided by the total, so the last entry is exactly 1.
    static const QList<double> cumulative = [] {
        QList<double> c;
        double total = 0;
        for (int k = 0; k < FolderCount; ++k)
            c.append(total += 1.0 / std::pow(k + 1, 0.8));
        for (double &w : c)
            w /= total;
        return c;
    }();
    return cumulative;
}

// The value argument is built before chance() runs, so its own draws happen even when the result
// is empty.
QVariant maybe(Random &rng, double probability, const QVariant &value)
{
    return rng.chance(probability) ? value : QVariant();
}

} // namespace

DateSpan eventDates()
{
    const QDate first(1995, 1, 1);
    // 30 years with 8 leap days is 10958 days, so offsets 0..10957 run up to 31 December 2024.
    return {first, int(first.daysTo(QDate(2025, 1, 1)))};
}

// The kind goes into the top byte of the seed, so one seed gives a separate stream for each kind.
RecordGenerator::RecordGenerator(TableKind kind, quint64 seed)
    : m_kind(kind), m_schema(schemaOf(kind)), m_rng(seed ^ (quint64(kind) << 56))
{
}

QVariantList RecordGenerator::next()
{
    QVariantList r;
    switch (m_kind) {
    case TableKind::Contacts: r = contact(); break;
    case TableKind::Notes: r = note(); break;
    case TableKind::ToDo: r = toDo(); break;
    case TableKind::Schedule: r = scheduleEvent(); break;
    case TableKind::Calls: r = call(); break;
    case TableKind::Mail: r = message(); break;
    }
    // Each builder must list values in schemaOf(kind) order, because cutToSize matches them to
    // fields by position.
    cutToSize(r);
    return r;
}

QVariantList RecordGenerator::contact()
{
    Random &rng = m_rng;
    const Person person = makePerson(rng);
    // In 85% of contacts the place's script is the person's own; otherwise it is picked afresh.
    const Script place = rng.chance(0.85) ? person.script : pickScript(rng);
    const QString company = rng.chance(0.7) ? makeCompany(rng, place) : QString();
    const bool business = !company.isEmpty() && rng.chance(0.8);
    auto text = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    auto phone = [&](double p) { return maybe(rng, p, makePhone(rng)); };

    QVariantList r;
    r << QVariant() << folder() << person.fullName;
    // A birth date 0 to 26999 days after 1 January 1930, present in 70% of contacts.
    r << maybe(rng, 0.7, QDate(1930, 1, 1).addDays(rng.below(27000)));
    r << text(company);
    const bool home = rng.chance(0.75);
    r << (home ? QVariant(makeStreetAddress(rng, place)) : QVariant());
    r << (home ? QVariant(rng.pick(cities(place))) : QVariant());
    r << (home ? QVariant(rng.pick(countries(place))) : QVariant());
    r << (home ? QVariant(makePostalIndex(rng)) : QVariant());
    r << (business ? QVariant(makeStreetAddress(rng, place)) : QVariant());
    r << (business ? QVariant(rng.pick(cities(place))) : QVariant());
    r << (business ? QVariant(rng.pick(countries(place))) : QVariant());
    r << (business ? QVariant(makePostalIndex(rng)) : QVariant());
    r << phone(0.8) << phone(0.25) << (business ? phone(0.9) : QVariant()) << (business ? phone(0.4) : QVariant());
    const bool pager = rng.chance(0.15);
    r << (pager ? QVariant(makePhone(rng)) : QVariant());
    r << (pager && rng.chance(0.5) ? QVariant(QStringLiteral("pager%1@%2").arg(rng.between(1, 99999)).arg(rng.pick(mailDomains())))
                                   : QVariant());
    r << (pager ? QVariant(makePagerNumber(rng)) : QVariant());
    r << maybe(rng, 0.75, makeEmail(rng, person));
    r << (business && rng.chance(0.6) ? QVariant(makeUrl(rng, company)) : QVariant());
    r << maybeNote(0.3, 400, 4000);
    return r;
}

QVariantList RecordGenerator::note()
{
    const Script script = pickScript(m_rng);
    QVariantList r;
    r << QVariant() << makeSubject(m_rng, script, 20);
    r << makeRtfNote(m_rng, script, m_rng.between(800, 6000));
    r << folder();
    return r;
}

QVariantList RecordGenerator::toDo()
{
    const Script script = pickScript(m_rng);
    const bool repeated = m_rng.chance(0.05);
    QVariantList r;
    r << QVariant() << eventDate() << makeSubject(m_rng, script, 120) << m_rng.chance(0.55);
    r << maybeNote(0.3, 300, 3000);
    r << repeated << repeatId(repeated) << priority();
    return r;
}

QVariantList RecordGenerator::scheduleEvent()
{
    const Script script = pickScript(m_rng);
    const bool repeated = m_rng.chance(0.05);
    // 85% fall on a quarter hour between 7:00 and 20:45; the rest on any minute of the day.
    const QTime time = m_rng.chance(0.85) ? QTime(m_rng.between(7, 20), 15 * m_rng.below(4))
                                          : QTime(m_rng.below(24), m_rng.below(60));
    QVariantList r;
    r << QVariant() << eventDate() << time << m_rng.chance(0.5) << makeSubject(m_rng, script, 120);
    r << repeated << repeatId(repeated) << maybeNote(0.25, 300, 3000) << m_rng.chance(0.2) << priority();
    return r;
}

QVariantList RecordGenerator::call()
{
    const Person person = makePerson(m_rng);
    // 90% of calls last 5..900 seconds, the rest up to three hours; for example, 125 seconds is
    // stored as 00:02:05.
    const int seconds = m_rng.chance(0.9) ? m_rng.between(5, 900) : m_rng.between(900, 3 * 3600);
    QVariantList r;
    r << QVariant() << person.fullName << eventDate() << QTime(m_rng.below(24), m_rng.below(60), m_rng.below(60));
    r << maybeNote(0.3, 200, 2000) << makePhone(m_rng);
    r << (m_rng.chance(0.5) ? QStringLiteral("Incoming") : QStringLiteral("Outcoming"));
    r << QTime(0, 0).addSecs(seconds);
    return r;
}

QVariantList RecordGenerator::message()
{
    Random &rng = m_rng;
    const Person sender = makePerson(rng);
    const Person recipient = makePerson(rng);
    const QString from = QStringLiteral("%1 <%2>").arg(sender.fullName, makeEmail(rng, sender));
    const QString to = makeEmail(rng, recipient);
    // State 0 in 60% of messages, 1 in 10%, 2 in 25% and 3 in 5%.
    const int state = [&] {
        const int p = rng.below(100);
        return p < 60 ? 0 : p < 70 ? 1 : p < 95 ? 2 : 3;
    }();
    const QString subject = (rng.chance(0.3) ? QStringLiteral("Re: ") : QString()) + makeSubject(rng, sender.script, 100);
    const QDateTime sent(eventDate(), QTime(rng.below(24), rng.below(60), rng.below(60)));
    QVariantList r;
    r << QVariant() << state << from << to << subject;
    r << makeMailBody(rng, sender.script, sender, rng.chance(0.8) ? rng.between(400, 3000) : rng.between(3000, 9000));
    // Messages in state 1 carry no head.
    r << (state == 1 ? QVariant() : QVariant(makeMailHead(rng, from, to, subject, sent)));
    if (rng.chance(0.1)) {
        QStringList files;
        const int n = rng.between(1, 3);
        for (int i = 0; i < n; ++i)
            files << QStringLiteral("%1_%2.%3").arg(rng.pick(words(Script::English))).arg(rng.between(1, 999))
                         .arg(rng.chance(0.5) ? QStringLiteral("doc") : QStringLiteral("zip"));
        r << files.join(QStringLiteral("\r\n")).toUtf8();
    } else {
        r << QVariant();
    }
    return r;
}

int RecordGenerator::folder()
{
    // unit() is below 1 and the last cumulative weight is 1, so lower_bound always lands on a
    // folder from 0 to FolderCount-1.
    const double u = m_rng.unit();
    const QList<double> &c = folderWeights();
    return int(std::lower_bound(c.begin(), c.end(), u) - c.begin());
}

QDate RecordGenerator::eventDate()
{
    const DateSpan span = eventDates();
    for (;;) {
        const QDate d = span.first.addDays(m_rng.below(span.days));
        // Saturday and Sunday survive only half the draws, so each weekend day is half as likely
        // as a weekday.
        if (d.dayOfWeek() < 6 || m_rng.chance(0.5))
            return d;
    }
}

int RecordGenerator::priority()
{
    const int p = m_rng.below(10);
    // Priority 1 in 20% of records, 2 in 60% and 3 in 20%.
    return p < 2 ? 1 : p < 8 ? 2 : 3;
}

QVariant RecordGenerator::repeatId(bool repeated)
{
    if (!repeated)
        return QVariant();
    // series have a few members each: start a new one now and then
    if (m_rng.chance(0.3))
        ++m_nextSeries;
    return m_nextSeries;
}

QVariant RecordGenerator::maybeNote(double probability, int minBytes, int maxBytes)
{
    if (!m_rng.chance(probability))
        return QVariant();
    // The note's script is drawn independently of the record's own script.
    return makeRtfNote(m_rng, pickScript(m_rng), m_rng.between(minBytes, maxBytes));
}

void RecordGenerator::cutToSize(QVariantList &record) const
{
    for (int i = 0; i < record.size() && i < m_schema.fields.size(); ++i) {
        const FieldDef &f = m_schema.fields[i];
        // Only String fields with a positive size are trimmed, by QString length; for example, a
        // 25-character value in a field of size 20 keeps its first 20 characters.
        if (f.type == FieldType::String && f.size > 0 && record[i].isValid()) {
            const QString s = record[i].toString();
            if (s.size() > f.size)
                record[i] = s.left(f.size);
        }
    }
}

} // namespace qb::bench
