/*
 * GoogleTest checks of the calculator window, run on the qbook main window fixture after start().
 * The tests drive the menu item MMCalcItem, the tool button MCalcButton, keyboard input and mouse
 * clicks on the CalcPanel. They check the form's visibility, both actions' check marks, the
 * display text, which memory keys are enabled, the clipboard and the key colours. The helpers look
 * the form up by object name on each call, so every step sees the single window the main window
 * keeps.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "tools/calculator/CalcForm.h"
#include "tools/calculator/CalcPanel.h"
#include "tools/calculator/CalculatorCommand.h"

#include <QApplication>
#include <QDir>
#include <QClipboard>
#include <QPushButton>
#include <QTest>

namespace {

class CalculatorWindow : public QbookFixture {
protected:
    qb::TcalcForm &form() const
    {
        // Looked up by object name below the main window, so it is the same form across shows,
        // hides and closes.
        auto *f = main->findChild<qb::TcalcForm *>(QStringLiteral("TcalcForm"));
        EXPECT_TRUE(f);
        return *f;
    }
    qb::CalcPanel &calc() const { return *form().calculator(); }
    QString display() const { return calc().display()->text(); }
    // keyClicks sends each character as its own key press, so text such as "6*7=" goes through the
    // panel's keyboard mapping.
    void typeKeys(const QString &keys) { QTest::keyClicks(&calc(), keys); }

    // Whether the window, the menu item's check and the tool button agree on `shown`.
    void expectShown(bool shown)
    {
        EXPECT_EQ(form().isVisible(), shown);
        EXPECT_EQ(action("MMCalcItem")->isChecked(), shown);
        EXPECT_EQ(action("MCalcButton")->isChecked(), shown);
    }
};

} // namespace

TEST_F(CalculatorWindow, IsMadeHiddenAtStartAsASmallWindowOnTop)
{
    start();
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Calculator"));
    EXPECT_TRUE(form().windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(form().isWindow());
    // The window has this fixed starting size.
    EXPECT_EQ(form().size(), QSize(306, 191));
    EXPECT_TRUE(action("MMCalcItem")->isCheckable());
    EXPECT_TRUE(main->findChild<qb::CalcPanel *>(QStringLiteral("dmEsCalc")));
    expectShown(false);
}

TEST_F(CalculatorWindow, ChoosingTheCommandTwiceShowsAndHidesIt)
{
    start();
    // Each trigger toggles the window; SCOPED_TRACE labels any failure with the action that caused
    // it.
    for (const char *via : {"MMCalcItem", "MCalcButton"}) {
        SCOPED_TRACE(via);
        action(via)->trigger();
        expectShown(true);
        action(via)->trigger();
        expectShown(false);
    }
    // The shortcut runs the same command.
    EXPECT_EQ(action("MMCalcItem")->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    // Mixed: shown from the menu, hidden with the button.
    action("MMCalcItem")->trigger();
    // The button hides a window the menu showed, so both actions share one visible state.
    action("MCalcButton")->trigger();
    expectShown(false);
}

TEST_F(CalculatorWindow, AfterTheCloseBoxOnePressOfTheButtonShowsItAgain)
{
    start();
    action("MCalcButton")->trigger();
    expectShown(true);
    // Once closed by its close box, both actions are unchecked, so the next single trigger shows
    // the window instead of first clearing a stale check.
    EXPECT_TRUE(form().close());
    expectShown(false);
    // The window lives on.
    EXPECT_TRUE(main->findChild<qb::TcalcForm *>(QStringLiteral("TcalcForm")));
    action("MCalcButton")->trigger();
    expectShown(true);
}

TEST_F(CalculatorWindow, TheDisplayIsKeptWhileTheWindowIsHidden)
{
    start();
    action("MMCalcItem")->trigger();
    typeKeys(QStringLiteral("6*7="));
    EXPECT_EQ(display(), QStringLiteral("42"));
    // Hiding and showing again, and below closing, must not reset the panel.
    action("MMCalcItem")->trigger();
    action("MMCalcItem")->trigger();
    EXPECT_EQ(display(), QStringLiteral("42"));
    form().close();
    action("MMCalcItem")->trigger();
    EXPECT_EQ(display(), QStringLiteral("42"));
}

TEST_F(CalculatorWindow, KeysOfTheKeyboardAndTheMouse)
{
    start();
    action("MMCalcItem")->trigger();
    struct Step {
        std::function<void()> act;
        const char *display;
    };
    // The steps run in order on one panel, so each starts from the previous display. For example,
    // Return after "12+30" evaluates 12 + 30 = 42. A comma is taken as the decimal point,
    // Backspace on "2.5" leaves "2.", F9 negates, and "@" takes the square root of 81.
    const Step steps[] = {
        {[&] { typeKeys(QStringLiteral("12+30")); }, "30"},
        {[&] { QTest::keyClick(&calc(), Qt::Key_Return); }, "42"},
        {[&] { QTest::keyClick(&calc(), Qt::Key_Escape); }, "0"},
        {[&] { typeKeys(QStringLiteral("7/0=")); }, "Cannot divide by zero"},
        {[&] { QTest::keyClick(&calc(), Qt::Key_Delete); }, "0"},
        {[&] { typeKeys(QStringLiteral("2,5")); }, "2.5"},
        {[&] { QTest::keyClick(&calc(), Qt::Key_Backspace); }, "2."},
        {[&] { QTest::keyClick(&calc(), Qt::Key_F9); }, "-2."},
        {[&] { QTest::keyClick(&calc(), Qt::Key_Escape); typeKeys(QStringLiteral("81@")); }, "9"},
        {[&] { QTest::mouseClick(calc().key(qb::CalcKey::Multiply), Qt::LeftButton);
               // Carrying on from the 9 left by the square root: × 3 = gives 27.
               QTest::mouseClick(calc().key(qb::CalcKey::Digit3), Qt::LeftButton);
               QTest::mouseClick(calc().key(qb::CalcKey::Equals), Qt::LeftButton); }, "27"},
        {[&] { typeKeys(QStringLiteral("4r")); }, "0.25"},
    };
    // Each act is checked before the next one runs.
    for (const Step &s : steps) {
        s.act();
        EXPECT_EQ(display(), QString::fromUtf8(s.display));
    }
}

TEST_F(CalculatorWindow, MemoryKeysAndTheClipboard)
{
    start();
    action("MMCalcItem")->trigger();
    // Both memory keys start disabled because nothing is stored yet.
    QPushButton *recall = calc().key(qb::CalcKey::MemoryRecall);
    QPushButton *clear = calc().key(qb::CalcKey::MemoryClear);
    EXPECT_FALSE(recall->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    typeKeys(QStringLiteral("15"));
    // Ctrl+M stores 15, which enables MR and puts an M in the indicator label.
    QTest::keyClick(&calc(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(recall->isEnabled());
    EXPECT_TRUE(calc().findChild<QLabel *>(QStringLiteral("dmEsCalcIndicators"))->text().contains(QLatin1Char('M')));
    // Escape clears the display but not the memory, so Ctrl+R brings 15 back.
    QTest::keyClick(&calc(), Qt::Key_Escape);
    QTest::keyClick(&calc(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("15"));
    // MC empties the memory, which disables MR again.
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_FALSE(recall->isEnabled());

    // Ctrl+C copies the shown 15. Pasting 2.5 after "*" then gives 15 × 2.5 = 37.5.
    QTest::keyClick(&calc(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("15"));
    QApplication::clipboard()->setText(QStringLiteral("2.5"));
    typeKeys(QStringLiteral("*"));
    QTest::keyClick(&calc(), Qt::Key_V, Qt::ControlModifier);
    typeKeys(QStringLiteral("="));
    EXPECT_EQ(display(), QStringLiteral("37.5"));
    QApplication::clipboard()->setText(QStringLiteral("not a number"));
    // Text that is not a number is refused, and the display keeps its value.
    QTest::keyClick(&calc(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(display(), QStringLiteral("37.5"));
}

TEST_F(CalculatorWindow, KeyColours)
{
    start();
    // Digits and the point are blue, operators and MS red, functions navy (0x80 blue) and clearing
    // keys maroon (0x80 red).
    const std::pair<qb::CalcKey, QColor> cases[] = {
        {qb::CalcKey::Digit7, Qt::blue},          {qb::CalcKey::Point, Qt::blue},
        {qb::CalcKey::Add, Qt::red},              {qb::CalcKey::Equals, Qt::red},
        {qb::CalcKey::SquareRoot, QColor(0, 0, 0x80)}, {qb::CalcKey::Negate, QColor(0, 0, 0x80)},
        {qb::CalcKey::MemoryStore, Qt::red},      {qb::CalcKey::Clear, QColor(0x80, 0, 0)},
        {qb::CalcKey::Backspace, QColor(0x80, 0, 0)},
    };
    for (const auto &[key, colour] : cases)
        EXPECT_EQ(calc().key(key)->palette().color(QPalette::Active, QPalette::ButtonText), colour) << int(key);
    // The Disabled group is checked because MR is disabled while the memory is empty.
    EXPECT_EQ(calc().key(qb::CalcKey::MemoryRecall)->palette().color(QPalette::Disabled, QPalette::ButtonText),
              QColor(Qt::gray));
}

// Not a check: renders the calculator for a person to look at. Run with
// --gtest_also_run_disabled_tests; the picture goes to the system's temporary folder.
TEST_F(CalculatorWindow, DISABLED_Render)
{
    // The DISABLED_ prefix keeps this out of normal runs.
    start();
    action("MMCalcItem")->trigger();
    typeKeys(QStringLiteral("1234.5"));
    QTest::keyClick(&calc(), Qt::Key_M, Qt::ControlModifier);
    typeKeys(QStringLiteral("+"));
    // Lets queued events be handled before grab() captures the window.
    QApplication::processEvents();
    form().grab().save(QDir::tempPath() + QStringLiteral("/calculator.png"));
    QTest::keyClick(&calc(), Qt::Key_Escape);
    // The long result of 1/7 shows how a full fifteen-digit display fits.
    typeKeys(QStringLiteral("1/7="));
    form().grab().save(QDir::tempPath() + QStringLiteral("/calculator-long.png"));
}
