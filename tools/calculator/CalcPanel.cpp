/*
 * A calculator widget that turns mouse clicks and key presses into CalcKey values and hands each
 * to its CalcEngine through press(). After every key press() calls updateDisplay(), which reads
 * the engine afresh for the number, the "M" mark, the pending operator and whether the
 * memory-reading keys are enabled. The buttons never take the focus, so all keyboard input reaches
 * keyPressEvent, which maps Qt keys through two tables, one for plain keys and one for Ctrl keys.
 * m_keys maps each CalcKey that has a button to it, for updateDisplay() and for the Ctrl checks.
 */
#include "tools/calculator/CalcPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qb {

namespace {

// Button text colours by group; addKey sets them for the active and inactive states alike and
// greys out disabled keys.
const QColor NumberColour(Qt::blue);
const QColor OperatorColour(Qt::red);
const QColor FunctionColour(0x00, 0x00, 0x80);  // navy
const QColor MemoryColour(Qt::red);
const QColor EditingColour(0x80, 0x00, 0x00);   // maroon

struct KeyBinding {
    int key;
    CalcKey calc;
};

// Keys without Ctrl.
constexpr KeyBinding PlainKeys[] = {
    {Qt::Key_0, CalcKey::Digit0}, {Qt::Key_1, CalcKey::Digit1}, {Qt::Key_2, CalcKey::Digit2},
    {Qt::Key_3, CalcKey::Digit3}, {Qt::Key_4, CalcKey::Digit4}, {Qt::Key_5, CalcKey::Digit5},
    {Qt::Key_6, CalcKey::Digit6}, {Qt::Key_7, CalcKey::Digit7}, {Qt::Key_8, CalcKey::Digit8},
    {Qt::Key_9, CalcKey::Digit9}, {Qt::Key_Period, CalcKey::Point}, {Qt::Key_Comma, CalcKey::Point},
    {Qt::Key_Plus, CalcKey::Add}, {Qt::Key_Minus, CalcKey::Subtract}, {Qt::Key_Asterisk, CalcKey::Multiply},
    {Qt::Key_Slash, CalcKey::Divide}, {Qt::Key_Equal, CalcKey::Equals}, {Qt::Key_Return, CalcKey::Equals},
    {Qt::Key_Enter, CalcKey::Equals}, {Qt::Key_Percent, CalcKey::Percent}, {Qt::Key_At, CalcKey::SquareRoot},
    {Qt::Key_R, CalcKey::Reciprocal}, {Qt::Key_F9, CalcKey::Negate}, {Qt::Key_Backspace, CalcKey::Backspace},
    {Qt::Key_Delete, CalcKey::ClearEntry}, {Qt::Key_Escape, CalcKey::Clear},
};

// Looked up only with Ctrl held, so Ctrl+R recalls the memory while plain R is 1/x.
constexpr KeyBinding CtrlKeys[] = {
    {Qt::Key_L, CalcKey::MemoryClear}, {Qt::Key_R, CalcKey::MemoryRecall}, {Qt::Key_M, CalcKey::MemoryStore},
    {Qt::Key_P, CalcKey::MemoryAdd},   {Qt::Key_Q, CalcKey::MemorySubtract},
};

// MC and MR, the keys that read the memory, are the ones disabled while the memory is empty.
bool isMemoryReading(CalcKey key)
{
    return key == CalcKey::MemoryClear || key == CalcKey::MemoryRecall;
}

} // namespace

CalcPanel::CalcPanel(QWidget *parent) : QWidget(parent)
{
    // Strong focus lets the panel take the focus by click or Tab, which keyPressEvent needs.
    setFocusPolicy(Qt::StrongFocus);

    auto *screen = new QFrame(this);
    screen->setObjectName(QStringLiteral("dmEsCalcDisplayFrame"));
    screen->setFrameShape(QFrame::StyledPanel);
    screen->setFrameShadow(QFrame::Sunken);
    screen->setAutoFillBackground(true);
    screen->setBackgroundRole(QPalette::Base);
    screen->setForegroundRole(QPalette::Text);
    m_indicators = new QLabel(screen);
    m_indicators->setObjectName(QStringLiteral("dmEsCalcIndicators"));
    m_indicators->setForegroundRole(QPalette::Text);
    // Keeps a strip for the "M" and operator marks even while it is empty.
    m_indicators->setMinimumWidth(26);
    m_display = new QLabel(screen);
    m_display->setObjectName(QStringLiteral("dmEsCalcDisplay"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setForegroundRole(QPalette::Text);
    // The number can be selected with the mouse, but the label takes no focus, so keys still reach
    // the panel.
    m_display->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_display->setFocusPolicy(Qt::NoFocus);
    QFont big = m_display->font();
    // The display font is 1.35 times the default size, e.g. 9 pt becomes 12.15 pt.
    big.setPointSizeF(big.pointSizeF() * 1.35);
    m_display->setFont(big);
    auto *row = new QHBoxLayout(screen);
    row->setContentsMargins(4, 1, 6, 1);
    row->addWidget(m_indicators);
    row->addWidget(m_display, 1);

    auto *grid = new QGridLayout;
    grid->setSpacing(3);
    // The same character is used for both the "M" minus label and the Subtract key.
    const QChar minus(0x2212);
    addKey(grid, CalcKey::MemoryClear, QStringLiteral("MC"), "MC", MemoryColour, 0, 0);
    addKey(grid, CalcKey::Backspace, QStringLiteral("Back"), "Back", EditingColour, 0, 1, 2);
    addKey(grid, CalcKey::ClearEntry, QStringLiteral("CE"), "CE", EditingColour, 0, 3);
    addKey(grid, CalcKey::Clear, QStringLiteral("C"), "C", EditingColour, 0, 4, 2);
    addKey(grid, CalcKey::MemoryRecall, QStringLiteral("MR"), "MR", MemoryColour, 1, 0);
    addKey(grid, CalcKey::MemoryStore, QStringLiteral("MS"), "MS", MemoryColour, 2, 0);
    addKey(grid, CalcKey::MemoryAdd, QStringLiteral("M+"), "MPlus", MemoryColour, 3, 0);
    addKey(grid, CalcKey::MemorySubtract, QStringLiteral("M") + minus, "MMinus", MemoryColour, 4, 0);
    static const char *const digitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Lays out 1 to 9 as a keypad: row 3 - (d-1)/3 and column 1 + (d-1)%3, so 1 lands at row 3,
    // column 1 and 9 at row 1, column 3, leaving 7 8 9 on the top row of digits.
    for (int d = 1; d <= 9; ++d)
        addKey(grid, CalcKey(int(CalcKey::Digit0) + d), QString::number(d), digitNames[d], NumberColour,
               3 - (d - 1) / 3, 1 + (d - 1) % 3);
    addKey(grid, CalcKey::Digit0, QStringLiteral("0"), "0", NumberColour, 4, 1);
    addKey(grid, CalcKey::Negate, QStringLiteral("\u00B1"), "Negate", FunctionColour, 4, 2);
    addKey(grid, CalcKey::Point, QStringLiteral("."), "Point", NumberColour, 4, 3);
    addKey(grid, CalcKey::Divide, QStringLiteral("\u00F7"), "Divide", OperatorColour, 1, 4);
    addKey(grid, CalcKey::Multiply, QStringLiteral("\u00D7"), "Multiply", OperatorColour, 2, 4);
    addKey(grid, CalcKey::Subtract, QString(minus), "Subtract", OperatorColour, 3, 4);
    addKey(grid, CalcKey::Add, QStringLiteral("+"), "Add", OperatorColour, 4, 4);
    addKey(grid, CalcKey::SquareRoot, QStringLiteral("\u221A"), "Sqrt", FunctionColour, 1, 5);
    addKey(grid, CalcKey::Percent, QStringLiteral("%"), "Percent", FunctionColour, 2, 5);
    addKey(grid, CalcKey::Reciprocal, QStringLiteral("1/x"), "Reciprocal", FunctionColour, 3, 5);
    addKey(grid, CalcKey::Equals, QStringLiteral("="), "Equals", OperatorColour, 4, 5);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(screen);
    layout->addLayout(grid, 1);
    // Draws the starting state; the memory is empty at first, so MC and MR start disabled.
    updateDisplay();
}

void CalcPanel::addKey(QGridLayout *grid, CalcKey key, const QString &text, const char *name, const QColor &colour,
                       int row, int column, int columnSpan)
{
    auto *button = new QPushButton(text, this);
    // Gives names such as "dmEsCalcKeyMPlus", built from the Latin-1 `name`.
    button->setObjectName(QStringLiteral("dmEsCalcKey") + QString::fromLatin1(name));
    // The panel keeps the focus, so Enter means "=" rather than the last key clicked.
    button->setFocusPolicy(Qt::NoFocus);
    // No auto-default, so no button becomes the dialog default and swallows Enter.
    button->setAutoDefault(false);
    button->setMinimumSize(30, 22);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::gray);
    button->setPalette(palette);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    // The key is captured by value, so each button always presses its own CalcKey.
    connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
    grid->addWidget(button, row, column, 1, columnSpan);
    // Each CalcKey gets one button, so m_keys holds one entry per key added.
    m_keys.insert(key, button);
}

void CalcPanel::press(CalcKey key)
{
    m_engine.press(key);
    updateDisplay();
}

void CalcPanel::paste()
{
    // enter() leaves the engine untouched when the clipboard text is not a number, so only a beep
    // follows and nothing is redrawn.
    if (m_engine.enter(QApplication::clipboard()->text()))
        updateDisplay();
    else
        QApplication::beep();
}

void CalcPanel::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Copy and paste are checked before the Ctrl table, so their shortcuts never reach the memory
    // keys.
    if (ctrl && event->matches(QKeySequence::Copy)) {
        // While the engine shows an error an empty text is copied rather than the error message.
        QApplication::clipboard()->setText(m_engine.hasError() ? QString() : m_engine.display());
        return;
    }
    if (ctrl && event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (ctrl) {
        for (const KeyBinding &b : CtrlKeys)
            if (event->key() == b.key) {
                // A Ctrl memory key does what its button would, so Ctrl+L and Ctrl+R do nothing
                // while MC and MR are disabled; the key is consumed either way.
                if (QPushButton *button = key(b.calc); button && button->isEnabled())
                    press(b.calc);
                return;
            }
    } else {
        for (const KeyBinding &b : PlainKeys)
            if (event->key() == b.key) {
                press(b.calc);
                return;
            }
    }
    // Keys in neither table go to the base class, which passes them on to the parent.
    QWidget::keyPressEvent(event);
}

void CalcPanel::updateDisplay()
{
    m_display->setText(m_engine.display());
    QStringList marks;
    if (m_engine.hasMemory())
        marks << QStringLiteral("M");
    // Shows the waiting operator next to the "M" mark, separated by a space, e.g. "M +".
    if (!m_engine.pendingOperator().isEmpty())
        marks << m_engine.pendingOperator();
    m_indicators->setText(marks.join(QLatin1Char(' ')));
    // Every button but MC and MR stays enabled; these two follow whether the memory holds a value.
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        if (isMemoryReading(it.key()))
            it.value()->setEnabled(m_engine.hasMemory());
}

} // namespace qb
