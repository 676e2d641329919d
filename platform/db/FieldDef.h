#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace qb {

// Column types of the in-memory tables. Values travel as QVariant:
//   AutoInc, Integer -> int; SmallInt -> int (16-bit range); Boolean -> bool; Date -> QDate;
//   Time -> QTime (minutes and seconds; also durations); String -> QString (cut to `size` chars
//   when stored); RichText, Text -> QByteArray (kept byte for byte). An invalid QVariant is empty.
enum class FieldType { AutoInc, Integer, SmallInt, Boolean, Date, Time, String, RichText, Text };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;                          // String: the most characters kept
    QVariant defaultValue{};               // put into every new record
    std::optional<QString> fixedText{};    // text form regardless of value (booleans: "")
};

// A named index: one key field, ascending or descending. Text keys use qb::TextCollator.
struct IndexDef {
    QString name;
    QString field;
    bool descending = false;
};

struct TableSchema {
    QString name;                          // "ContactsTable"
    QList<FieldDef> fields;                // in file order; the first is the AutoInc "ID"
    QList<IndexDef> indexes;
    QString defaultIndex;                  // current index of a new table ("" = natural order)
};

} // namespace qb
