/*
 * Widens what a QSpinBox accepts so that any finite number in the widget's locale can be typed.
 * validate() lets text the base class refuses stand as intermediate when it parses as a number,
 * and valueFromText() and fixup() turn such text into the nearest whole value in range.
 */
#include "calendar/IntervalSpinBox.h"

#include <algorithm>
#include <cmath>

namespace qb {

IntervalSpinBox::IntervalSpinBox(QWidget *parent) : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

std::optional<double> IntervalSpinBox::typedNumber(const QString &text) const
{
    bool ok = false;
    // Parsing follows the widget's locale, so the decimal separator is the locale's; infinities
    // and NaN count as not a number.
    const double number = locale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QValidator::State IntervalSpinBox::validate(QString &text, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    // Out of range or with a fraction: allowed while typing, settled by fixup().
    return typedNumber(text) ? QValidator::Intermediate : QValidator::Invalid;
}

int IntervalSpinBox::valueFromText(const QString &text) const
{
    const std::optional<double> number = typedNumber(text);
    if (!number)
        return QSpinBox::valueFromText(text);
    // Cuts off the fraction toward zero, then clamps: with a range of 1..60, "75.9" gives 60 and
    // "-3.5" gives 1.
    return int(std::clamp(std::trunc(*number), double(minimum()), double(maximum())));
}

void IntervalSpinBox::fixup(QString &text) const
{
    if (typedNumber(text))
        text = textFromValue(valueFromText(text));
    else
        QSpinBox::fixup(text);
}

} // namespace qb
