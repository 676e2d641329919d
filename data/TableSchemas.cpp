/*
 * Builds the field and index definitions of the six tables. Each function returns a TableSchema
 * with the table's name and its fields in order; contacts and notes also get named indexes and a
 * default index. Small helpers fill a FieldDef from a name, a type and, for strings, a size; only
 * time, boolean and priority also set a default value or fixed text.
 */
#include "data/TableSchemas.h"

#include <QTime>

namespace qb::schemas {

namespace {

// A size of 0 is used for every type but String.
FieldDef field(const char *name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    return f;
}

// Every table starts with an auto-increment ID field.
FieldDef id() { return field("ID", FieldType::AutoInc); }
FieldDef integer(const char *name) { return field(name, FieldType::Integer); }
FieldDef string(const char *name, int size) { return field(name, FieldType::String, size); }
FieldDef date(const char *name) { return field(name, FieldType::Date); }
FieldDef richText(const char *name) { return field(name, FieldType::RichText); }
FieldDef text(const char *name) { return field(name, FieldType::Text); }
FieldDef smallInt(const char *name) { return field(name, FieldType::SmallInt); }

// An empty QVariant leaves the field without a default: the schedule's TIME starts at midnight,
// while the calls' TIME and LENGTH have no default.
FieldDef time(const char *name, QVariant defaultValue = {})
{
    FieldDef f = field(name, FieldType::Time);
    f.defaultValue = std::move(defaultValue);
    return f;
}

// Booleans start false and show no text: the grids paint marks for them.
FieldDef boolean(const char *name)
{
    FieldDef f = field(name, FieldType::Boolean);
    f.defaultValue = false;
    // An empty fixed text, not an unset one, so the field shows no text.
    f.fixedText = QString();
    return f;
}

// Priorities start normal (2); the grids paint a mark and show a fixed filler text.
FieldDef priority(const QString &fillerText)
{
    FieldDef f = smallInt("PRIORITY");
    f.defaultValue = 2;
    f.fixedText = fillerText;
    return f;
}

// Indexes are ascending unless `descending` is given.
IndexDef index(const char *name, const char *field, bool descending = false)
{
    IndexDef def;
    def.name = QString::fromLatin1(name);
    def.field = QString::fromLatin1(field);
    def.descending = descending;
    return def;
}

} // namespace

TableSchema contacts()
{
    TableSchema s;
    s.name = QStringLiteral("ContactsTable");
    // String sizes here are 255 for most text, 25 for the phone fields and 9 for the *_INDEX
    // fields; NOTES is rich text.
    s.fields = {id(), integer("FOLDER"), string("NAME", 255), date("BIRTHDAY"), string("COMPANY", 255),
                string("H_ADRESS", 255), string("H_CITY", 255), string("H_COUNTRY", 255), string("H_INDEX", 9),
                string("C_ADRESS", 255), string("C_CITY", 255), string("C_COUNTRY", 255), string("C_INDEX", 9),
                string("H_PHONE1", 25), string("H_PHONE2", 25), string("C_PHONE1", 25), string("C_PHONE2", 25),
                string("P_PHONE", 25), string("P_EMAIL", 255), string("P_ABONENT", 255), string("EMAIL", 255),
                string("URL", 255), richText("NOTES")};
    // Each index covers a single field; only INDEX_NAMEDESC is descending, over the same NAME
    // field as INDEX_NAME.
    s.indexes = {index("INDEX_NAME", "NAME"),           index("INDEX_NAMEDESC", "NAME", true),
                 index("INDEX_COMPANY", "COMPANY"),     index("INDEX_HPHONE1", "H_PHONE1"),
                 index("INDEX_HPHONE2", "H_PHONE2"),    index("INDEX_CPHONE1", "C_PHONE1"),
                 index("INDEX_CPHONE2", "C_PHONE2"),    index("INDEX_PPHONE", "P_PHONE"),
                 index("INDEX_PABONENT", "P_ABONENT"),  index("INDEX_PEMAIL", "P_EMAIL"),
                 index("INDEX_EMAIL", "EMAIL"),         index("INDEX_URL", "URL")};
    // Names one of the indexes defined above.
    s.defaultIndex = QStringLiteral("INDEX_NAME");
    return s;
}

TableSchema notes()
{
    TableSchema s;
    s.name = QStringLiteral("NotesTable");
    // FOLDER comes last here, while in contacts it follows ID.
    s.fields = {id(), string("SUBJECT", 20), richText("NOTE"), integer("FOLDER")};
    s.indexes = {index("INDEX_SUBJECT", "SUBJECT"), index("INDEX_SUBJECTDESC", "SUBJECT", true)};
    s.defaultIndex = QStringLiteral("INDEX_SUBJECT");
    return s;
}

TableSchema toDo()
{
    TableSchema s;
    s.name = QStringLiteral("CalendarToDoTable");
    // No indexes and no default index; the priority filler is a blank.
    s.fields = {id(), date("DATE"), string("SUBJECT", 255), boolean("DONE"), richText("NOTES"),
                boolean("REP"), integer("REPID"), priority(QStringLiteral(" "))};
    return s;
}

TableSchema schedule()
{
    TableSchema s;
    s.name = QStringLiteral("CalendarScheduleTable");
    // The schedule adds a NOTIFY boolean, and its priority filler is a dot rather than the to-do's
    // blank.
    s.fields = {id(), date("DATE"), time("TIME", QTime(0, 0)), boolean("DONE"), string("SUBJECT", 255),
                boolean("REP"), integer("REPID"), richText("NOTES"), boolean("NOTIFY"),
                priority(QStringLiteral("."))};
    return s;
}

TableSchema calls()
{
    TableSchema s;
    s.name = QStringLiteral("CallsTable");
    s.fields = {id(), string("AB", 255), date("DATE"), time("TIME"), richText("NOTE"),
                string("NUMBER", 25), string("TYPE", 10), time("LENGTH")};
    return s;
}

TableSchema mail()
{
    TableSchema s;
    s.name = QStringLiteral("MailTable");
    // BODY, HEAD and ATTACHMENT are plain Text, not RichText; STATE is a small integer with no
    // default.
    s.fields = {id(), smallInt("STATE"), string("FROM", 255), string("TO", 255), string("SUBJECT", 255),
                text("BODY"), text("HEAD"), text("ATTACHMENT")};
    return s;
}

} // namespace qb::schemas
