/*
 * Parses FIELD=value filter text into a field index and the stored byte form of the value. Date
 * literals are read and written as day, month and year, joined by the separator of the locale's
 * short date format. Every failure goes through unsupported(), which throws a DbError naming the
 * expression and the reason.
 */
#include "platform/db/FilterExpression.h"

#include "platform/db/DbError.h"

#include <QLocale>

namespace qb::db {

namespace {

[[noreturn]] void unsupported(const QString &expression, const QString &why)
{
    throw DbError(QStringLiteral("Unsupported filter expression \"%1\": %2").arg(expression, why));
}

bool isFieldNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

// Scans the short format, skips quoted literal text, and returns the first character after a day,
// month or year field that is neither a letter nor a space. For example, "dd.MM.yyyy" gives '.'
// and "yyyy-MM-dd" gives '-'.
QChar localeDateSeparator()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    bool seenField = false;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == u'd' || c == u'M' || c == u'y') {
            seenField = true;
        } else if (seenField && !c.isLetter() && !c.isSpace()) {
            return c;
        }
    }
    return u'/';
}

// The order is always day, month, year, whatever the locale's own order: 5 March 2000 with '.'
// gives "05.03.2000".
QString formatDateLiteral(const QDate &date)
{
    const QChar sep = localeDateSeparator();
    return QStringLiteral("%1%2%3%2%4")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// Needs exactly three all-digit parts of at most 2, 2 and 4 digits. "5/3/2000" gives 5 March 2000,
// while 31/02/2000 leaves the QDate invalid.
QDate parseDateLiteral(QStringView text)
{
    const QChar sep = localeDateSeparator();
    const auto parts = text.trimmed().split(sep);
    if (parts.size() != 3)
        return {};
    int numbers[3] = {};
    const int maxDigits[3] = {2, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const QStringView p = parts[i];
        if (p.isEmpty() || p.size() > maxDigits[i])
            return {};
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return {};
        numbers[i] = p.toInt();
    }
    return QDate(numbers[2], numbers[1], numbers[0]);
}

FilterExpression FilterExpression::parse(const QString &expression, const RecordLayout &layout,
                                         const std::function<int(QStringView)> &fieldIndex)
{
    const QStringView text = QStringView(expression).trimmed();
    if (text.isEmpty())
        return {};

    qsizetype i = 0;
    while (i < text.size() && isFieldNameChar(text[i]))
        ++i;
    const QStringView name = text.left(i);
    if (name.isEmpty())
        unsupported(expression, QStringLiteral("expected a field name"));
    // The caller's fieldIndex resolves the name, and a negative result means there is no such
    // field.
    const int field = fieldIndex(name);
    if (field < 0)
        unsupported(expression, QStringLiteral("unknown field %1").arg(name));
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i >= text.size() || text[i] != u'=')
        unsupported(expression, QStringLiteral("expected \"=\""));
    ++i;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const QStringView rest = text.mid(i);

    QVariant literal;
    bool quoted = false;
    // A quoted literal must close exactly at the end of the text, and a doubled quote stands for
    // one: 'it''s' gives it's.
    if (rest.startsWith(u'\'')) {
        QString value;
        qsizetype j = 1;
        bool closed = false;
        for (; j < rest.size(); ++j) {
            if (rest[j] == u'\'') {
                if (j + 1 < rest.size() && rest[j + 1] == u'\'') {
                    value += u'\'';
                    ++j;
                    continue;
                }
                closed = true;
                ++j;
                break;
            }
            value += rest[j];
        }
        if (!closed || j != rest.size())
            unsupported(expression, QStringLiteral("badly quoted text"));
        literal = value;
        quoted = true;
    } else {
        bool ok = false;
        // Unquoted text must be a whole integer. Trailing spaces were already trimmed off with the
        // expression.
        const qlonglong n = rest.toLongLong(&ok);
        if (!ok)
            unsupported(expression, QStringLiteral("expected a number or quoted text"));
        literal = n;
    }

    const FieldType type = layout.type(field);
    if (isBlobType(type))
        unsupported(expression, QStringLiteral("field %1 cannot be filtered").arg(name));
    if (type == FieldType::Date) {
        if (!quoted)
            unsupported(expression, QStringLiteral("a date must be quoted"));
        const QDate d = parseDateLiteral(literal.toString());
        if (!d.isValid())
            unsupported(expression, QStringLiteral("expected a date like %1").arg(formatDateLiteral(QDate(2000, 3, 5))));
        literal = d;
    } else if (type == FieldType::String && !quoted) {
        literal = literal.toString();
    }

    FilterExpression out;
    out.field = field;
    const int size = layout.fieldSize(field);
    // Stored text is cut to the field size, so a longer literal can match no record and is settled
    // without normalizing.
    if (type == FieldType::String && size > 0 && literal.toString().size() > size) {
        out.matchesNothing = true;
        return out;
    }
    QVariant normalized;
    try {
        // A normalizing error is rethrown as an unsupported-expression error that names the whole
        // expression.
        normalized = layout.normalize(field, literal);
    } catch (const DbError &e) {
        unsupported(expression, e.message());
    }
    if (!normalized.isValid()) {
        // An empty literal: no record passes, since an empty field passes no equality test.
        out.matchesNothing = true;
        return out;
    }
    out.payload = layout.payloadOf(field, normalized);
    return out;
}

} // namespace qb::db
