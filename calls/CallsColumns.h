#pragma once

#include "platform/dbui/DBGridColumn.h"

#include <QList>

class QFontMetrics;

namespace qb {

// The columns the call lists show. TIME and LENGTH keep their seconds.
DBGridColumn callTimeColumn(int width);
DBGridColumn callLengthColumn(int width);
// Time, Length, Type, Number, Abonent: the calls window's list, each wide enough for what it
// usually holds in the grid's font (Abonent takes what is left).
QList<DBGridColumn> dayListColumns(const QFontMetrics &font);
// Date first, then the same: the statistics list, whose columns before Abonent take 394 pixels.
QList<DBGridColumn> statisticsColumns();

} // namespace qb
