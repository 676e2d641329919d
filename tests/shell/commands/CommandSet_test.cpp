/*
 * Tests of qb::Commands, which ties each value of an enum to the controls bound to it. A handler
 * given to onRun fires from any bound control, including one bound later, and setEnabled and
 * setChecked reach every bound control. problems() lists the window's binding mistakes, each
 * prefixed with the window name. makeCommands builds a window "TestWindow" whose two commands are
 * named Open and Close; Count only ends the enum.
 */
#include "shell/CommandSet.h"

#include <QAction>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

enum class Cmd { Open, Close, Count };

qb::Commands<Cmd> makeCommands()
{
    return qb::Commands<Cmd>(QStringLiteral("TestWindow"), {QStringLiteral("Open"), QStringLiteral("Close")});
}

} // namespace

TEST(CommandSet, EveryControlOfACommandRunsItsHandlerAndFollowsItsEnabling)
{
    qb::Commands<Cmd> commands = makeCommands();
    QAction item(QStringLiteral("Open"));
    QToolButton button;
    int runs = 0;
    commands.bind(Cmd::Open, &item);
    // The handler is attached through the item; the button bound next must still run it.
    commands.onRun(Cmd::Open, &item, [&runs] { ++runs; });
    // A control bound after the handler runs it too.
    commands.bind(Cmd::Open, &button);
    item.trigger();
    button.click();
    EXPECT_EQ(runs, 2);

    commands.setEnabled(Cmd::Open, false);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(commands.isEnabled(Cmd::Open));
    // A disabled QToolButton's click() emits nothing, so the count stays 2.
    button.click();   // a disabled button does nothing
    EXPECT_EQ(runs, 2);
    commands.setEnabled(Cmd::Open, true);
    EXPECT_TRUE(button.isEnabled());
    // Both controls are still bound after the disable and re-enable.
    EXPECT_EQ(commands.controls(int(Cmd::Open)).size(), 2);
}

TEST(CommandSet, ChecksOnlyCheckableActions)
{
    qb::Commands<Cmd> commands = makeCommands();
    QAction radio(QStringLiteral("Ascending"));
    radio.setCheckable(true);
    QAction plain(QStringLiteral("Plain"));
    // setChecked reaches both actions, but a non-checkable QAction ignores it, so only the
    // checkable one turns on.
    commands.bind(Cmd::Close, {&radio, &plain});
    commands.setChecked(Cmd::Close, true);
    EXPECT_TRUE(radio.isChecked());
    EXPECT_FALSE(plain.isChecked());
}

TEST(CommandSet, ProblemsNameEveryMistakeOfTheWindow)
{
    struct Case {
        const char *what;
        std::function<void(qb::CommandSet &, QAction &)> mistake;
        const char *problem;
    };
    // Each case gets a fresh set with Open bound, commits one mistake through the int-based
    // CommandSet interface (1 is Close, 7 matches no command), and the problem list must contain
    // the expected text.
    const Case cases[] = {
        {"a command without control", [](qb::CommandSet &, QAction &) {}, "TestWindow: Close has no control"},
        {"a control that was not found", [](qb::CommandSet &c, QAction &) { c.bind(1, nullptr); },
         "TestWindow: a missing control for Close"},
        {"an unknown command", [](qb::CommandSet &c, QAction &a) { c.bind(7, &a); },
         "TestWindow: control of unknown command 7"},
        {"a command the window leaves out", [](qb::CommandSet &c, QAction &a) {
             // The command is left out first, so binding a control to it afterwards is the
             // mistake.
             c.leaveOut(1);
             c.bind(1, &a);
         },
         "TestWindow: a control for Close, which it does not have"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        qb::Commands<Cmd> commands = makeCommands();
        QAction open(QStringLiteral("Open"));
        QAction stray(QStringLiteral("Stray"));
        commands.bind(Cmd::Open, &open);
        c.mistake(commands, stray);
        // On failure, every problem found is printed, one per line.
        EXPECT_TRUE(commands.problems().contains(QString::fromLatin1(c.problem))) << commands.problems().join(
            QLatin1Char('\n')).toStdString();
    }
}

TEST(CommandSet, ALeftOutCommandIsNoProblemAndAWholeSetHasNone)
{
    qb::Commands<Cmd> commands = makeCommands();
    QAction open(QStringLiteral("Open"));
    commands.bind(Cmd::Open, &open);
    // Left out, Close needs no control, so "has no control" is not reported, and offers() says the
    // window lacks it.
    commands.leaveOut(Cmd::Close);
    EXPECT_TRUE(commands.problems().isEmpty()) << commands.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(commands.offers(Cmd::Close));
}

TEST(CommandSet, AControlThatIsGoneIsSkipped)
{
    qb::Commands<Cmd> commands = makeCommands();
    auto button = std::make_unique<QToolButton>();
    QAction item(QStringLiteral("Open"));
    commands.bind(Cmd::Open, {button.get(), &item});
    // The button is destroyed after binding; setEnabled still reaches the item, and controls()
    // counts only the remaining one.
    button.reset();
    commands.setEnabled(Cmd::Open, false);
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(commands.controls(int(Cmd::Open)).size(), 1);
}
