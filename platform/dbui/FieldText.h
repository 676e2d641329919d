#pragma once

#include "platform/db/FieldDef.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace qb::dbui {

// Dates are typed and shown as day, month, four-digit year with the separator the tables use
// for their date literals ("05.03.2000" under a "." locale).
QString dateFormat();
QChar dateSeparator();
// A whole date in that form (day and month may also have one digit); invalid otherwise.
QDate parseDate(const QString &text);

// The text an editor shows for a value of the field (empty for an empty value).
QString editText(const FieldDef &field, const QVariant &value);

// Turns what the user typed into a value of the field's type; empty text gives an empty value.
// Raises DbError naming the text when it is not a value of that type.
QVariant valueFromText(const FieldDef &field, const QString &text);

} // namespace qb::dbui
