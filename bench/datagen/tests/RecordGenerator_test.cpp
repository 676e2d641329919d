/*
 * Exercises RecordGenerator through the generate() helper, first for every TableKind and then for
 * single tables. The parameterised checks cover determinism by seed, value types and string
 * lengths against each schema, and RTF well-formedness. The single-table checks sample thousands
 * of records and test distributions: note sizes and RTF controls, phone and postal characters,
 * name scripts and variety, folder spread, event dates over the schedule span, and mail sizes.
 * Fields are read by position, so indexes such as r[1] or r[2] follow each table's schema order.
 */
#include "bench/datagen/RecordGenerator.h"

#include "data/TableSchemas.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;
using namespace qb;
using namespace qb::bench;

namespace qb::bench {
// Lets gtest print a TableKind parameter by its table name; TableFiller_test.cpp declares it so it
// can reuse it.
void PrintTo(TableKind kind, std::ostream *os) { *os << tableKindName(kind).toStdString(); }
} // namespace qb::bench

namespace {

// Draws count successive records from one generator built with the given seed. Each call builds a
// fresh generator, which is what lets two calls be compared.
QList<QVariantList> generate(TableKind kind, int count, quint64 seed)
{
    RecordGenerator g(kind, seed);
    QList<QVariantList> records;
    for (int i = 0; i < count; ++i)
        records.append(g.next());
    return records;
}

// The type each field's values must have, as the table engine takes them.
bool holdsFieldType(const QVariant &v, FieldType type)
{
    // Integer and SmallInt both arrive as a plain int, and both blob kinds as raw bytes. Dates and
    // times must also be valid, not just of the right type.
    switch (type) {
    case FieldType::AutoInc: return false;                       // the table assigns IDs
    case FieldType::Integer:
    case FieldType::SmallInt: return v.typeId() == QMetaType::Int;
    case FieldType::Boolean: return v.typeId() == QMetaType::Bool;
    case FieldType::Date: return v.typeId() == QMetaType::QDate && v.toDate().isValid();
    case FieldType::Time: return v.typeId() == QMetaType::QTime && v.toTime().isValid();
    case FieldType::String: return v.typeId() == QMetaType::QString;
    case FieldType::RichText:
    case FieldType::Text: return v.typeId() == QMetaType::QByteArray;
    }
    return false;
}

// Braces of an RTF document balance when escaped ones (\{ \}) are skipped.
bool bracesBalance(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

class EveryTable : public testing::TestWithParam<TableKind> {};

TEST_P(EveryTable, SameSeedGivesSameRecordsOtherSeedOthers)
{
    const auto a = generate(GetParam(), 200, 5);
    EXPECT_EQ(a, generate(GetParam(), 200, 5));
    EXPECT_NE(a, generate(GetParam(), 200, 6));
}

TEST_P(EveryTable, ValuesFitTheirFields)
{
    const TableSchema schema = schemaOf(GetParam());
    for (const QVariantList &r : generate(GetParam(), 2000, 1)) {
        ASSERT_EQ(r.size(), schema.fields.size());
        EXPECT_FALSE(r[0].isValid()) << "the ID is left to the table";
        // Field 0 is checked above, so the loop starts at 1. A null value is allowed in any other
        // field and is skipped.
        for (int f = 1; f < r.size(); ++f) {
            if (!r[f].isValid())
                continue;
            const FieldDef &def = schema.fields[f];
            EXPECT_TRUE(holdsFieldType(r[f], def.type)) << qPrintable(def.name) << " " << qPrintable(r[f].toString());
            if (def.type == FieldType::String) {
                // size() counts UTF-16 code units, so a character outside the BMP takes two of the
                // field's size.
                EXPECT_LE(r[f].toString().size(), def.size) << qPrintable(def.name);
            }
        }
    }
}

TEST_P(EveryTable, RichTextIsCompleteRtf)
{
    const TableSchema schema = schemaOf(GetParam());
    int notes = 0;
    for (const QVariantList &r : generate(GetParam(), 300, 2)) {
        for (int f = 0; f < r.size(); ++f) {
            if (schema.fields[f].type != FieldType::RichText || !r[f].isValid())
                continue;
            const QByteArray rtf = r[f].toByteArray();
            ++notes;
            EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.left(40).constData();
            EXPECT_TRUE(rtf.contains("{\\fonttbl"));
            EXPECT_TRUE(bracesBalance(rtf));
            for (char c : rtf)
                ASSERT_TRUE(uchar(c) < 0x80) << "RTF is 7-bit: other characters are escaped";
        }
    }
    const bool hasRichText = std::any_of(schema.fields.begin(), schema.fields.end(),
                                         [](const FieldDef &f) { return f.type == FieldType::RichText; });
    // The check ties both ways. A table with a RichText field must yield at least one note in 300
    // records, and a table without one must yield none.
    EXPECT_EQ(notes > 0, hasRichText);
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryTable, testing::ValuesIn(AllTableKinds),
                         [](const auto &info) { return tableKindName(info.param).toStdString(); });

TEST(RecordGenerator, NotesAreRtfOfAFewKilobytesWithStylesAndEscapes)
{
    QByteArray all;
    qint64 total = 0;
    const auto notes = generate(TableKind::Notes, 400, 3);
    for (const QVariantList &r : notes) {
        // Field 2 is read as the note's RTF, which relies on the Notes schema placing it at index
        // 2.
        const QByteArray rtf = r[2].toByteArray();
        EXPECT_GE(rtf.size(), 800);
        EXPECT_LE(rtf.size(), 8000);
        total += rtf.size();
        all += rtf;
    }
    // Besides the 800 to 8000 byte range for each note, the average over 400 notes must exceed
    // 2000 bytes.
    EXPECT_GT(total / notes.size(), 2000);
    for (const char *needle : {"\\b ", "\\b0", "\\i ", "\\i0", "\\par", "\\f1 ", "\\'", "\\u"})
        EXPECT_TRUE(all.contains(needle)) << needle;
}

TEST(RecordGenerator, PhonesAndPostalIndexesUseOnlyTheAcceptedCharacters)
{
    const TableSchema schema = schemas::contacts();
    const QStringList phones = {u"H_PHONE1"_s, u"H_PHONE2"_s, u"C_PHONE1"_s, u"C_PHONE2"_s, u"P_PHONE"_s};
    int seen = 0;
    for (const QVariantList &r : generate(TableKind::Contacts, 3000, 4)) {
        for (int f = 0; f < r.size(); ++f) {
            const QString name = schema.fields[f].name;
            if (!r[f].isValid())
                continue;
            // Phone fields may hold only PhoneChars and the two postal index fields only
            // DigitChars. Any other field gets an empty set and is skipped.
            const QString allowed = phones.contains(name) ? schemas::PhoneChars
                                    : (name == u"H_INDEX" || name == u"C_INDEX") ? schemas::DigitChars
                                                                                 : QString();
            if (allowed.isEmpty())
                continue;
            ++seen;
            for (QChar c : r[f].toString())
                ASSERT_TRUE(allowed.contains(c)) << qPrintable(name) << ": " << qPrintable(r[f].toString());
        }
    }
    // More than 3000 checked values in 3000 records means phones or indexes are filled more than
    // once per record on average.
    EXPECT_GT(seen, 3000);
}

TEST(RecordGenerator, ContactNamesComeInSeveralAlphabets)
{
    // Only the Latin pattern is anchored to the whole name. The others match when any single
    // character of the script appears.
    const QList<QPair<const char *, QRegularExpression>> scripts = {
        {"Latin", QRegularExpression(QStringLiteral("^[A-Za-z ,]+$"))},
        {"accented", QRegularExpression(QStringLiteral("[À-žŁł]"))},
        {"Cyrillic", QRegularExpression(QStringLiteral("\\p{Cyrillic}"))},
        {"Greek", QRegularExpression(QStringLiteral("\\p{Greek}"))},
        {"CJK", QRegularExpression(QStringLiteral("\\p{Han}"))},
    };
    const auto contacts = generate(TableKind::Contacts, 2000, 8);
    QSet<QString> names;
    for (const auto &[label, pattern] : scripts) {
        const auto hits = std::count_if(contacts.begin(), contacts.end(),
                                        [&](const QVariantList &r) { return pattern.match(r[2].toString()).hasMatch(); });
        EXPECT_GE(hits, 40) << label;
    }
    for (const QVariantList &r : contacts)
        names.insert(r[2].toString());
    EXPECT_GT(names.size(), 1500) << "names must vary for index searches to mean anything";
}

TEST(RecordGenerator, FoldersSpreadOverAllFoldersFirstOnesFuller)
{
    QList<int> perFolder(FolderCount, 0);
    for (const QVariantList &r : generate(TableKind::Contacts, 20000, 9)) {
        const int folder = r[1].toInt();
        ASSERT_GE(folder, 0);
        ASSERT_LT(folder, FolderCount);
        ++perFolder[folder];
    }
    // With 20000 records, every folder needs over 200, and the first must outnumber the last
    // threefold.
    for (int f = 0; f < FolderCount; ++f)
        EXPECT_GT(perFolder[f], 200) << "folder " << f;
    EXPECT_GT(perFolder.first(), 3 * perFolder.last());
}

TEST(RecordGenerator, ScheduleDaysHoldEventsInProportionToTheCount)
{
    const DateSpan span = eventDates();
    EXPECT_GE(span.days, 365 * 29);
    EXPECT_LE(span.days, 365 * 31);
    // The expected per-day rate is scaled by ten, as if a million events were made. Over about
    // 10950 days that is 1000000 / 10950 ≈ 91.
    const int count = 100000;
    QHash<QDate, int> perDay;
    qint64 weekday = 0, weekend = 0;
    for (const QVariantList &r : generate(TableKind::Schedule, count, 10)) {
        const QDate d = r[1].toDate();
        ASSERT_GE(d, span.first);
        ASSERT_LE(d, span.last());
        ++perDay[d];
        (d.dayOfWeek() < 6 ? weekday : weekend) += 1;
    }
    // A million events make about ninety a day; weekdays carry twice the load of weekend days.
    EXPECT_NEAR(double(count) / span.days * 10, 91, 5);
    EXPECT_GT(perDay.size(), span.days * 9 / 10);
    // dayOfWeek() runs from 1 (Monday) to 7, so below 6 means a weekday. The per-day averages must
    // have a ratio near 2. For example, 83334 weekday events / 5 ≈ 16667 against 16666 weekend
    // events / 2 = 8333 gives 2.0.
    EXPECT_NEAR(double(weekday) / 5 / (double(weekend) / 2), 2.0, 0.2);
}

TEST(RecordGenerator, MailHasBodiesAndHeaderBlocksOfSomeKilobytes)
{
    qint64 body = 0, head = 0;
    int heads = 0;
    const auto mail = generate(TableKind::Mail, 500, 11);
    for (const QVariantList &r : mail) {
        EXPECT_GE(r[1].toInt(), 0);
        EXPECT_LE(r[1].toInt(), 3);
        body += r[5].toByteArray().size();
        if (r[6].isValid()) {
            const QByteArray h = r[6].toByteArray();
            // A header block passes if it holds a Received line after some earlier line or begins
            // with Return-Path. It must also hold a Subject line that is not its first line.
            EXPECT_TRUE(h.contains("\r\nReceived: ") || h.startsWith("Return-Path:"));
            EXPECT_TRUE(h.contains("\r\nSubject: "));
            head += h.size();
            ++heads;
        }
    }
    EXPECT_GT(body / mail.size(), 1500);
    EXPECT_GT(head / heads, 700);
}

} // namespace
