#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace qb {

// Keeps characters outside a field's valid set from being typed, pasted or dropped into a line
// edit: the refused input rings the bell and never reaches the text. Control keys, navigation,
// Backspace/Delete and Ctrl shortcuts pass. Text the program sets with setText() is not checked.
class ValidCharsGuard : public QObject {
    Q_OBJECT

public:
    explicit ValidCharsGuard(QLineEdit *edit);

    // Empty: anything is accepted.
    void setValidChars(const QString &chars) { m_chars = chars; }
    QString validChars() const { return m_chars; }

    // Every character of `input` is in `valid` (an empty `valid` accepts everything).
    static bool accepts(const QString &valid, QStringView input);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refuses(QStringView input) const { return !accepts(m_chars, input); }
    void checkEdit(const QString &newText);

    QLineEdit *m_edit;
    QString m_chars;
    QString m_known;          // the text before the latest edit
    int m_knownCursor = 0;
};

} // namespace qb
