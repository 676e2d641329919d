/*
 * A frameless-resize tool window that stays above the others and holds a single CalcPanel filling
 * it edge to edge. Closing it is accepted and reported through closedByUser() without destroying
 * the form, so the panel and its engine keep their state. The first showing centres it on its
 * screen; later showings leave it where it was, and each showing gives the panel the keyboard
 * focus.
 */
#include "tools/calculator/CalcForm.h"

#include "tools/calculator/CalcPanel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace qb {

TcalcForm::TcalcForm(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("TcalcForm"));
    setWindowTitle(QStringLiteral("Calculator"));
    m_calc = new CalcPanel(this);
    m_calc->setObjectName(QStringLiteral("dmEsCalc"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calc);
    // The window size is fixed, so the panel's grid gets exactly ClientSize less the panel's own
    // margins.
    setFixedSize(ClientSize);
    // Focus given to the form goes on to the panel, which is where key presses are read.
    setFocusProxy(m_calc);
}

void TcalcForm::closeEvent(QCloseEvent *event)
{
    // Hidden, not destroyed: the window lives as long as the program.
    event->accept();
    emit closedByUser();
}

void TcalcForm::showEvent(QShowEvent *event)
{
    // Centring happens once only, so a window the user moved is shown again at the spot it was
    // hidden from.
    if (!m_placed) {
        m_placed = true;
        // Falls back to the primary screen while the window has none yet; with no screen at all it
        // stays where Qt put it.
        const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) {
            QRect frame = frameGeometry();
            frame.moveCenter(s->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
    // After the base handling, so the panel is visible and can take the focus.
    m_calc->setFocus();
}

} // namespace qb
