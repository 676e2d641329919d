#pragma once

#include "platform/db/FieldDef.h"

#include <QString>
#include <QVariant>

namespace qb::db {

// The text form of a stored value for labels and grids: the field's fixed text when it has one,
// else dates in the locale's short format, times as "hh:mm", numbers in decimal, blobs as UTF-8.
QString fieldText(const FieldDef &field, const QVariant &value);

} // namespace qb::db
