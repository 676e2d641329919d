/*
 * Connects the main window's "MMCalcItem" menu action and "MCalcButton" button action to one
 * calculator window, created once with the main window as parent. toggle() shows or hides that
 * window, and setShown() makes both actions checked exactly while it is shown. Closing the window
 * with its close box unchecks them as well.
 */
#include "tools/calculator/CalculatorCommand.h"

#include "shell/MainForm.h"
#include "tools/calculator/CalcForm.h"

#include <QAction>

namespace qb {

CalculatorCommand::CalculatorCommand(TMainForm &main)
    : QObject(&main),
      m_form(new TcalcForm(&main)),
      m_item(main.action(QStringLiteral("MMCalcItem"))),
      m_button(main.action(QStringLiteral("MCalcButton")))
{
    setObjectName(QStringLiteral("CalculatorCommand"));
    // Either action may be missing from the main window; every use checks for null.
    if (m_item)
        m_item->setCheckable(true);
    // The window starts hidden, so both actions start unchecked.
    setShown(false);
    main.bindMenuItem("MMCalcItem", [this] { toggle(); });
    // Closing through the close box hides the window without calling toggle(), so the checks are
    // cleared here.
    connect(m_form, &TcalcForm::closedByUser, this, [this] { setShown(false); });
}

void CalculatorCommand::toggle()
{
    if (m_form->isVisible()) {
        setShown(false);
        m_form->hide();
    } else {
        setShown(true);
        m_form->show();
        // Raised and activated so that showing it again also brings it to the front.
        m_form->raise();
        m_form->activateWindow();
    }
}

// Qt has already flipped whichever of the two was clicked; both follow the window instead.
void CalculatorCommand::setShown(bool shown)
{
    if (m_item)
        m_item->setChecked(shown);
    if (m_button)
        m_button->setChecked(shown);
}

} // namespace qb
