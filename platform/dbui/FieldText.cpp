/*
 * Converts between field values and the text shown and typed in controls. editText() formats a
 * value for editing, and valueFromText() parses typed text back: blank input becomes null, and
 * invalid input throws DbError with a message naming the expected kind. Dates use the separator
 * found in the table's own date literal, so text written by one function parses in the other. Text
 * blobs travel as UTF-8 and booleans as True/False.
 */
#include "platform/dbui/FieldText.h"

#include "platform/db/DbError.h"
#include "platform/db/Table.h"

#include <QDate>
#include <QTime>

namespace qb::dbui {

QChar dateSeparator()
{
    // The tables write their date literals as dd<sep>mm<sep>yyyy; take the separator from there.
    const QString literal = Table::dateLiteral(QDate(2000, 3, 5));
    // If the literal read 05-03-2000, index 2 would give '-'. A literal shorter than three
    // characters falls back to '/'.
    return literal.size() > 2 ? literal.at(2) : QLatin1Char('/');
}

QString dateFormat()
{
    const QChar sep = dateSeparator();
    // With '-' as the separator, this gives "dd-MM-yyyy".
    return QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
}

QDate parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    QDate d = QDate::fromString(trimmed, dateFormat());
    if (!d.isValid()) {
        const QChar sep = dateSeparator();
        // The second try accepts unpadded day and month, so "5-3-2000" parses as well as
        // "05-03-2000".
        d = QDate::fromString(trimmed, QStringLiteral("d") + sep + QStringLiteral("M") + sep + QStringLiteral("yyyy"));
    }
    return d;
}

QString editText(const FieldDef &field, const QVariant &value)
{
    // Null values show as empty text, which valueFromText turns back into null.
    if (!value.isValid() || value.isNull())
        return {};
    switch (field.type) {
    case FieldType::Date:
        return value.toDate().toString(dateFormat());
    case FieldType::Time: {
        const QTime t = value.toTime();
        // Seconds appear only when non-zero: 09:30:00 shows as "09:30" and 09:30:15 as "09:30:15".
        return t.toString(t.second() ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
    }
    case FieldType::RichText:
    case FieldType::Text:
        return QString::fromUtf8(value.toByteArray());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

namespace {

[[noreturn]] void notA(const char *what, const QString &text)
{
    throw DbError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

QTime parseTime(const QString &text)
{
    // The first format that parses wins; "9:30" matches h:mm, and "9:30:15" matches h:mm:ss.
    static const char *const formats[] = {"h:mm", "h:mm:ss", "hh:mm", "hh:mm:ss"};
    for (const char *f : formats) {
        const QTime t = QTime::fromString(text, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

QVariant valueFromText(const FieldDef &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    // A masked editor left blank shows only its separators.
    const bool blank = trimmed.isEmpty()
        || (field.type == FieldType::Time && trimmed == QLatin1String(":"))
        || (field.type == FieldType::Date && QString(trimmed).remove(dateSeparator()).trimmed().isEmpty());
    // String fields skip this, keeping their untrimmed text: a value of three spaces is stored as
    // three spaces, not as null.
    if (blank && field.type != FieldType::String)
        return {};
    switch (field.type) {
    case FieldType::String:
        return text.isEmpty() ? QVariant() : QVariant(text);
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt: {
        bool ok = false;
        const int n = trimmed.toInt(&ok);
        // SmallInt must fit 16 bits, so "40000" is rejected. AutoInc text is parsed like Integer.
        if (!ok || (field.type == FieldType::SmallInt && (n < -32768 || n > 32767)))
            notA("integer value", trimmed);
        return n;
    }
    case FieldType::Boolean: {
        // Matching is case-insensitive, so "TRUE" and "1" both read as true.
        const QString t = trimmed.toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        notA("boolean value", trimmed);
    }
    case FieldType::Date: {
        const QDate d = parseDate(trimmed);
        if (!d.isValid())
            notA("date", trimmed);
        return d;
    }
    case FieldType::Time: {
        // Inner spaces left by a mask are removed, so "9 : 30" parses as "9:30".
        const QTime t = parseTime(QString(trimmed).remove(QLatin1Char(' ')));
        if (!t.isValid())
            notA("time", trimmed);
        return t;
    }
    case FieldType::RichText:
    case FieldType::Text:
        // The untrimmed text is stored, so surrounding whitespace is kept.
        return text.toUtf8();
    }
    return {};
}

} // namespace qb::dbui
