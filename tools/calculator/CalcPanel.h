#pragma once

#include "tools/calculator/CalcEngine.h"

#include <QMap>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;

namespace qb {

// A desk calculator: a display over number, operator, function, memory and editing keys,
// worked with the mouse or the keyboard (digits, + - * /, Enter or =, Esc for C, Delete for
// CE, Backspace, %, @ for the square root, R for 1/x, F9 for the sign, Ctrl+L/R/M/P/Q for
// the memory keys, Ctrl+C and Ctrl+V to copy and paste the number).
class CalcPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CalcPanel(QWidget *parent = nullptr);

    const CalcEngine &engine() const { return m_engine; }
    QLabel *display() const { return m_display; }
    QPushButton *key(CalcKey key) const { return m_keys.value(key); }
    void press(CalcKey key);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addKey(QGridLayout *grid, CalcKey key, const QString &text, const char *name, const QColor &colour,
                int row, int column, int columnSpan = 1);
    void paste();
    void updateDisplay();

    CalcEngine m_engine;
    QLabel *m_display = nullptr;
    QLabel *m_indicators = nullptr;
    QMap<CalcKey, QPushButton *> m_keys;
};

} // namespace qb
