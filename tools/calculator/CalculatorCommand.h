#pragma once

#include <QObject>

class QAction;

namespace qb {

class TMainForm;
class TcalcForm;

// The main window's "Calculator" command: the calculator window is made once, hidden, and each
// choice of the command shows or hides it; the menu item is checked and the tool button down
// while it is shown.
class CalculatorCommand : public QObject
{
    Q_OBJECT
public:
    explicit CalculatorCommand(TMainForm &main);

    void toggle();
    TcalcForm *window() const { return m_form; }

private:
    void setShown(bool shown);

    TcalcForm *m_form;
    QAction *m_item;
    QAction *m_button;
};

} // namespace qb
