#pragma once

#include <QSpinBox>
#include <optional>

namespace qb {

// A spin field for a whole number of days that lets any number be typed: one outside the range
// is brought to its nearer end and a fraction is cut off when the field is read, instead of the
// keystroke being refused.
class IntervalSpinBox : public QSpinBox {
public:
    explicit IntervalSpinBox(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void fixup(QString &text) const override;

private:
    std::optional<double> typedNumber(const QString &text) const;
};

} // namespace qb
