#pragma once

#include "platform/db/RecordLayout.h"

#include <QDate>
#include <QString>
#include <functional>
#include <string>

namespace qb::db {

// A parsed filter: records pass when `field` holds exactly `payload` (an empty field never
// passes). An empty expression gives field -1: every record passes.
struct FilterExpression {
    int field = -1;
    std::string payload;
    bool matchesNothing = false;    // e.g. '' or text longer than the field holds

    bool isEmpty() const { return field < 0; }

    // Understands FIELD=number and FIELD='text' ('' inside quotes is one quote); field names are
    // case-insensitive; a Date field takes "dd/mm/yyyy" with the locale's date separator.
    // Raises DbError for anything else.
    static FilterExpression parse(const QString &expression, const RecordLayout &layout,
                                  const std::function<int(QStringView)> &fieldIndex);
};

// The date separator of QLocale()'s short date format ("/" when it has none).
QChar localeDateSeparator();
QString formatDateLiteral(const QDate &date);
QDate parseDateLiteral(QStringView text); // invalid when it is not a date literal

} // namespace qb::db
