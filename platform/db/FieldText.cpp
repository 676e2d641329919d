/*
 * Turns a stored value into display text by its field type. A fixed text wins even over an empty
 * value. Otherwise an empty value gives empty text.
 */
#include "platform/db/FieldText.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace qb::db {

QString fieldText(const FieldDef &field, const QVariant &value)
{
    if (field.fixedText)
        return *field.fixedText;
    if (!value.isValid())
        return {};
    switch (field.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt: return QString::number(value.toInt());
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date: return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    // Seconds are dropped: 09:05:30 shows as "09:05".
    case FieldType::Time: return value.toTime().toString(QStringLiteral("hh:mm"));
    case FieldType::String: return value.toString();
    case FieldType::RichText:
    case FieldType::Text: return QString::fromUtf8(value.toByteArray());
    }
    return {};
}

} // namespace qb::db
