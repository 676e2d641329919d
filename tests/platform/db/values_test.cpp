/*
 * Checks how a Table stores and shows field values. A new record takes the schema defaults, and
 * each field type shows its own text form. setValue cuts long strings to the field size, converts
 * some inputs and rejects others with DbError. Each field keeps its own set of valid characters.
 */
#include "TableTestSupport.h"

#include "data/TableSchemas.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace qb;

namespace {

TEST(TableValues, NewRecordsTakeTheSchemaDefaults)
{
    // A fresh schedule record has false flags, priority 2, midnight as its time, and a null date
    // and subject; the first record's ID is 1.
    Table sched(schemas::schedule());
    sched.append();
    EXPECT_EQ(sched.value(u"DONE"), QVariant(false));
    EXPECT_EQ(sched.value(u"REP"), QVariant(false));
    EXPECT_EQ(sched.value(u"NOTIFY"), QVariant(false));
    EXPECT_EQ(sched.value(u"PRIORITY"), QVariant(2));
    EXPECT_EQ(sched.value(u"TIME"), QVariant(QTime(0, 0)));
    EXPECT_TRUE(sched.isNull(sched.fieldIndex(u"DATE")));
    EXPECT_TRUE(sched.isNull(sched.fieldIndex(u"SUBJECT")));
    EXPECT_EQ(sched.value(u"ID"), QVariant(1));
}

// An invalid value means the field is left unset, so the test sees the form of an empty field.
struct TextCase {
    const char *name;
    std::function<TableSchema()> schema;
    const char *field;
    QVariant value;
    QString expected;
};

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }


class TextForms : public ::testing::TestWithParam<TextCase> {};

// The text of the current record and textAt for row 0 must agree after the post.
TEST_P(TextForms, FollowTheFieldType)
{
    Table t(GetParam().schema());
    t.append();
    if (GetParam().value.isValid())
        t.setValue(QString::fromLatin1(GetParam().field), GetParam().value);
    t.post();
    const int f = t.fieldIndex(QString::fromLatin1(GetParam().field));
    EXPECT_EQ(t.text(f), GetParam().expected);
    EXPECT_EQ(t.textAt(0, f), GetParam().expected);
}

// Test names come from the case names, and the expected date text uses the current locale, so the
// case passes under any locale.
INSTANTIATE_TEST_SUITE_P(
    Fields, TextForms,
    ::testing::Values(
        TextCase{"BooleanShowsNothing", schemas::toDo, "DONE", true, QString()},
        TextCase{"ToDoPriorityIsABlank", schemas::toDo, "PRIORITY", 3, QStringLiteral(" ")},
        TextCase{"SchedulePriorityIsAFullStop", schemas::schedule, "PRIORITY", 1, QStringLiteral(".")},
        TextCase{"TimeIsHoursAndMinutes", schemas::schedule, "TIME", QTime(9, 5, 30), QStringLiteral("09:05")},
        TextCase{"DateUsesTheShortFormat", schemas::schedule, "DATE", QDate(2000, 3, 5),
                 QLocale().toString(QDate(2000, 3, 5), QLocale::ShortFormat)},
        TextCase{"IntegerInDecimal", schemas::notes, "FOLDER", -42, QStringLiteral("-42")},
        TextCase{"EmptyIntegerIsEmpty", schemas::notes, "FOLDER", QVariant(), QString()},
        TextCase{"RichTextIsItsRawText", schemas::notes, "NOTE", QByteArray("{\\rtf1 hi}"),
                 QStringLiteral("{\\rtf1 hi}")},
        TextCase{"StringAsIs", schemas::notes, "SUBJECT", QStringLiteral("Ünïcode"), QStringLiteral("Ünïcode")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TableValues, LongStringsAreCutToTheFieldSize)
{
    Table t(schemas::notes()); // SUBJECT holds 20 characters
    t.append();
    // Twenty-six letters go in and the first twenty are kept.
    t.setValue(u"SUBJECT", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    t.post();
    EXPECT_EQ(t.value(u"SUBJECT").toString(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
}

TEST(TableValues, ConversionsAndRejects)
{
    Table t(dbtest::everyTypeSchema());
    t.append();
    // The string " 12 " becomes 12; a null QVariant or an empty string makes the field null, and a
    // date-time keeps only its date.
    t.setValue(u"NUM", QStringLiteral(" 12 "));
    EXPECT_EQ(t.value(u"NUM"), QVariant(12));
    t.setValue(u"NUM", QVariant());
    EXPECT_TRUE(t.isNull(t.fieldIndex(u"NUM")));
    t.setValue(u"NAME", QString());
    EXPECT_TRUE(t.isNull(t.fieldIndex(u"NAME")));
    t.setValue(u"DATE", QDateTime(QDate(2001, 2, 3), QTime(4, 5)));
    EXPECT_EQ(t.value(u"DATE"), QVariant(QDate(2001, 2, 3)));
    // These throw DbError: text that is not a number, 40000 for SMALL, an unknown field name and
    // field index 99.
    EXPECT_THROW(t.setValue(u"NUM", QStringLiteral("twelve")), DbError);
    EXPECT_THROW(t.setValue(u"SMALL", 40000), DbError);
    EXPECT_THROW(t.setValue(u"NOSUCH", 1), DbError);
    EXPECT_THROW(t.setValue(99, 1), DbError);
    // Field names are matched regardless of case.
    EXPECT_EQ(t.fieldIndex(u"name"), t.fieldIndex(u"NAME"));
}

TEST(TableValues, ValidCharsAreKeptPerField)
{
    Table t(schemas::contacts());
    const int phone = t.fieldIndex(u"H_PHONE1");
    // Valid characters are set for one phone field; the NAME field's set stays empty.
    t.setValidChars(phone, schemas::PhoneChars);
    EXPECT_EQ(t.validChars(phone), schemas::PhoneChars);
    EXPECT_TRUE(t.validChars(t.fieldIndex(u"NAME")).isEmpty());
}

} // namespace
