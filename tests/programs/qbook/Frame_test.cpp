/*
 * Tests how the main frame follows the active module window and how its menus, tool bar, status
 * bar and help respond. Each test calls start() for the main form and then looks up actions and
 * menus by object name. switchCases drives one table of per-module expectations through both
 * Window-menu items and tool buttons. The other tests cover how the menus are built, tiling and
 * minimising, and shortcut ownership while module menus are disabled. They also cover sibling
 * program starts and per-window F1 help.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "platform/system/HelpViewer.h"
#include "platform/system/Now.h"
#include "platform/system/Shell.h"
#include "shell/MainMenuTable.h"
#include "shell/ModuleWindow.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

// One module to switch to and the controls that must follow it: command is triggered, window is
// the name passed to moduleWindow, and the named menu, Window item and button must be enabled or
// checked only for this row.
struct SwitchCase {
    const char *command;      // Window-menu item or tool button
    const char *window;       // the window's class
    const char *menu;
    const char *windowItem;
    const char *button;
    // Only a prefix, since the calendar's state line ends with a locale-formatted date.
    const char *stateLinePrefix;
};

// Contacts is active right after start(), as its Ctrl+M answering then shows. Listing it last
// means every row switches away from the previous row's module. The commands mix Window-menu items
// and tool buttons.
const SwitchCase switchCases[] = {
    {"MMNotesModeItem", "TNotesForm", "MMNotesItem", "MMNotesModeItem", "MNotesButton", "Notes: 0 rec."},
    {"MCalendarButton", "TCalendarForm", "MMCalendarItem", "MMCalendarModeItem", "MCalendarButton", "Calendar: "},
    {"MMCallsModeItem", "TCallsForm", "MMCallsItem", "MMCallsModeItem", "MCallsButton", "Calls: 0 rec."},
    {"MMailButton", "TMailForm", "MMMailItem", "MMMailModeItem", "MMailButton", "Mail: disconnected"},
    {"MMContactsModeItem", "TContactsForm", "MMContactsItem", "MMContactsModeItem", "MContactsButton", "Contacts: 0 rec."},
};

} // namespace

TEST_F(QbookFixture, SwitchingModulesEnablesOnlyTheActiveModuleMenu)
{
    qb::TMainForm &form = start();
    for (const SwitchCase &c : switchCases) {
        SCOPED_TRACE(c.command);
        action(c.command)->trigger();
        EXPECT_EQ(form.mdiArea()->activeSubWindow(), form.moduleWindow(QString::fromLatin1(c.window)));
        // Every row is compared against every other: for c itself the menu is enabled and its
        // button and Window item are checked, for the other four all three are off.
        for (const SwitchCase &other : switchCases) {
            const bool own = &other == &c;
            EXPECT_EQ(menu(other.menu)->menuAction()->isEnabled(), own) << other.menu;
            EXPECT_EQ(action(other.button)->isChecked(), own) << other.button;
            EXPECT_EQ(action(other.windowItem)->isChecked(), own) << other.windowItem;
        }

        EXPECT_TRUE(form.statePanel()->text().startsWith(QString::fromLatin1(c.stateLinePrefix)))
            << form.statePanel()->text().toStdString();
    }
}

TEST_F(QbookFixture, ActivationByAnyMeansRunsTheBookkeeping)
{
    qb::TMainForm &form = start();
    // The MDI area itself activates the window, as a click into it would.
    form.mdiArea()->setActiveSubWindow(form.moduleWindow(QStringLiteral("TCallsForm")));
    // The outcome is the same as for a menu command, so the bookkeeping follows the activation
    // itself, not the command that asked for it.
    EXPECT_TRUE(menu("MMCallsItem")->menuAction()->isEnabled());
    EXPECT_FALSE(menu("MMContactsItem")->menuAction()->isEnabled());
    EXPECT_TRUE(action("MCallsButton")->isChecked());
    EXPECT_EQ(form.statePanel()->text(), QStringLiteral("Calls: 0 rec."));
}

TEST_F(QbookFixture, CalendarStateLineShowsTheSelectedDayInTheShortFormat)
{
    // A day whose day and month cannot be mistaken for each other.
    qb::ScopedClockOverride clock(QDateTime(QDate(2021, 3, 25), QTime(10, 0)));
    qb::TMainForm &form = start();
    action("MMCalendarModeItem")->trigger();
    // The expected text uses the default QLocale, so the test holds under any locale. Day 25
    // cannot be a month, so a swapped day and month would show.
    EXPECT_EQ(form.statePanel()->text(),
              QStringLiteral("Calendar: ") + QLocale().toString(QDate(2021, 3, 25), QLocale::ShortFormat));
}

TEST_F(QbookFixture, ClosingAModuleWindowOnlyMinimisesIt)
{
    qb::TMainForm &form = start();
    qb::ModuleWindow *notes = form.moduleWindow(QStringLiteral("TNotesForm"));
    notes->close();
    EXPECT_TRUE(notes->isMinimized());
    // Closing leaves all five sub-windows in the MDI area; none is removed.
    EXPECT_EQ(form.mdiArea()->subWindowList().size(), 5);
    // Bringing it forward restores it.
    action("MMNotesModeItem")->trigger();
    EXPECT_FALSE(notes->isMinimized());
}

TEST_F(QbookFixture, DisabledModuleMenusDoNotAnswerSharedShortcuts)
{
    start();
    // Ctrl+M belongs to Contacts, Notes and both calendar lists: only the active module's answers.
    EXPECT_EQ(action("MMMoveContItem")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    // Notes' Move item carries no shortcut while Notes is inactive, so Ctrl+M never belongs to two
    // enabled actions at once.
    EXPECT_TRUE(action("MMMoveNoteItem")->shortcut().isEmpty());
    action("MMNotesModeItem")->trigger();
    EXPECT_TRUE(action("MMMoveContItem")->shortcut().isEmpty());
    EXPECT_EQ(action("MMMoveNoteItem")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    // An item's own disabled state survives its menu being switched off and on.
    EXPECT_FALSE(action("MMNGotoBookmarkItem")->isEnabled());
    // The shortcut is restored even on an item that stays disabled, so enabling a menu brings back
    // shortcuts without enabling its items.
    EXPECT_EQ(action("MMNGotoBookmarkItem")->shortcut(), QKeySequence(QStringLiteral("Shift+F2")));
}

TEST_F(QbookFixture, EveryMenuEntryExistsWithItsCaptionShortcutAndHint)
{
    start();
    // Checks the built widgets against the entries they were made from. Separators have nothing to
    // compare, and a submenu entry only has a title.
    for (const qb::MenuEntry &entry : main->menuEntries()) {
        if (entry.kind == qb::MenuEntry::Separator)
            continue;
        SCOPED_TRACE(entry.name);
        if (entry.kind == qb::MenuEntry::Menu) {
            QMenu *m = menu(entry.name);
            ASSERT_TRUE(m);
            EXPECT_EQ(m->title(), QString::fromUtf8(entry.caption));
            continue;
        }
        QAction *a = action(entry.name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromUtf8(entry.caption));
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(entry.hint));
    }
    // A few spot checks against the table itself being wrong.
    EXPECT_EQ(action("MMCfgItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
    EXPECT_EQ(action("MMCallsModeItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    EXPECT_EQ(action("MMGetMailItem")->text(), QStringLiteral("&Recieve all"));
    EXPECT_EQ(action("MMSelectorToday")->statusTip(), QStringLiteral("Переход к сегоднящней дате"));
    EXPECT_TRUE(action("MMCSortAscItem")->isChecked());
    EXPECT_FALSE(action("MMCGotoBookmarkItem")->isEnabled());
    EXPECT_FALSE(action("MMMailSummaryItem")->isEnabled());
}

TEST_F(QbookFixture, ToolBarHoldsTheButtonsInOrderWithSeparators)
{
    qb::TMainForm &form = start();
    QStringList order;
    // Separators are written as "|" so their positions are part of the expected order.
    for (QAction *a : form.toolBar()->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(order, (QStringList{u"MContactsButton"_s, u"MNotesButton"_s, u"MCalendarButton"_s, u"MCallsButton"_s,
                                  u"MMailButton"_s, u"|"_s, u"MTileButton"_s, u"MCascadeButton"_s, u"|"_s, u"MCalcButton"_s,
                                  u"MSyncButton"_s, u"MTZButton"_s, u"|"_s, u"MHelpButton"_s}));
    EXPECT_EQ(action("MTZButton")->toolTip(), QStringLiteral("Time zones"));
}

TEST_F(QbookFixture, HintsGoToTheSecondStatusPanel)
{
    qb::TMainForm &form = start();
    EXPECT_EQ(form.statusBar()->objectName(), QStringLiteral("MainStatusBar"));
    // The first panel, which holds the state line, is fixed at 370 pixels wide.
    EXPECT_EQ(form.statePanel()->width(), 370);
    QStatusTipEvent tip(QStringLiteral("Close Quillbook"));
    // A status tip event sent to the form, as a hovered item would send, must end up in the hint
    // panel.
    QApplication::sendEvent(&form, &tip);
    EXPECT_EQ(form.hintPanel()->text(), QStringLiteral("Close Quillbook"));
}

TEST_F(QbookFixture, WindowCommandsArrangeTheModuleWindows)
{
    qb::TMainForm &form = start();
    form.resize(900, 700);
    // All windows are minimised and then restored, so tiling starts from normal windows.
    action("MMMinimAllItem")->trigger();
    ASSERT_EQ(form.moduleWindows().size(), 5);
    for (qb::ModuleWindow *w : form.moduleWindows())
        EXPECT_TRUE(w->isMinimized());

    for (qb::ModuleWindow *w : form.moduleWindows())
        w->showNormal();
    action("MMTileItem")->trigger();
    // Horizontal tiling: full-width windows stacked without overlap.
    const int width = form.mdiArea()->viewport()->width();
    QList<QRect> rects;
    for (qb::ModuleWindow *w : form.moduleWindows())
        rects << w->geometry();
    for (int i = 0; i < rects.size(); ++i) {
        // Every tile spans the viewport's full width and no two intersect, which only a vertical
        // stack of the five windows can satisfy.
        EXPECT_EQ(rects[i].width(), width);
        for (int j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j]));
    }
}

TEST_F(QbookFixture, SiblingProgramsStartFromTheInstallationFolder)
{
    start();
    // The recorder collects the programs started while it is in scope, in the order the items were
    // triggered.
    qb::ScopedShellRecorder shell;
    action("MMRunREM")->trigger();
    action("MMRunQS")->trigger();
    action("MMRunSynch")->trigger();
    EXPECT_EQ(shell.startedPrograms(),
              (QStringList{installDir + u"/qbkrem"_s, installDir + u"/qbkqs"_s, installDir + u"/qbksynch"_s}));
    // No reminder program here: nothing is shown.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(QbookFixture, F1OpensTheHelpPageOfTheWindowItIsPressedIn)
{
    qb::TMainForm &form = start();
    // F1 on the frame itself opens help page 42; each module window then asks for its own page
    // number.
    QTest::keyClick(&form, Qt::Key_F1);
    ASSERT_TRUE(qb::helpWindow());
    EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpPageUrl(42));

    const std::pair<const char *, int> contexts[] = {
        {"TContactsForm", 15}, {"TNotesForm", 27}, {"TCalendarForm", 31}, {"TCallsForm", 38}, {"TMailForm", 11}};
    for (const auto &[window, context] : contexts) {
        // The key goes to the module window rather than the frame, so the page depends on where F1
        // is pressed.
        QTest::keyClick(form.moduleWindow(QString::fromLatin1(window)), Qt::Key_F1);
        EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpPageUrl(context)) << context;
    }
}
