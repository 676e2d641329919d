#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qb {

// One column of a data grid: which field it shows and how its title and cells look.
struct DBGridColumn {
    DBGridColumn() = default;
    explicit DBGridColumn(QString fieldName, QString titleText = {}, int widthPx = -1)
        : field(std::move(fieldName)), title(std::move(titleText)), width(widthPx) {}

    QString field;
    QString title;                              // empty: the field's name
    std::optional<QFont> titleFont;             // unset: the grid's header font
    QColor titleColor;                          // invalid: the header's text colour
    Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    int width = -1;                             // pixels; negative: sized from the field
    std::optional<Qt::Alignment> alignment;     // unset: numbers right, everything else left
    bool readOnly = false;                      // never edited in place
    QString inputMask;                          // QLineEdit input mask of the in-place editor
    // The text a cell shows for a value that is not empty; unset: the field's own text form.
    std::function<QString(const QVariant &)> displayText;
};

} // namespace qb
