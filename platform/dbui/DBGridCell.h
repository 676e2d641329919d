#pragma once

#include <QRect>
#include <QString>
#include <QStyle>
#include <QVariant>
#include <functional>

namespace qb {

// What a grid's cell-painting hook is told about the cell it may paint.
struct DBGridCell {
    QRect rect;
    int column = -1;
    int field = -1;               // field index in the table
    QString fieldName;
    int position = -1;            // record position in the table's view
    QVariant value;               // the record's value of the field
    QStyle::State state;          // selected, focused, ...
    std::function<void()> paintDefault;   // paints the cell as the grid would
};

} // namespace qb
