/*
 * Checks the frame's menus and tool bar against tables written as the user sees them, then the
 * behaviour behind them. That covers radio-grouped Window items, tool buttons that trigger menu
 * items, window shortcuts and per-window F1 help. It also covers the preferences and printer
 * dialogs, arranging minimised icons and cascading. frameMenus and toolButtons hold the expected
 * rows. answerModalDialog lets a test inspect a modal dialog that a command opens and then closes
 * it, so the command returns. The geometry tests reduce windows to rectangles or corners and
 * compare them pairwise.
 */
#include "programs/qbook/fixture/QbookFixture.h"

#include "platform/system/HelpViewer.h"
#include "shell/CurrentPrinter.h"
#include "shell/ModuleWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QPrintDialog>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

// A row of the frame's own menus as the user sees it; a null name is a separator.
struct Row {
    const char *name;
    const char *caption;
    // Parsed with QKeySequence from text; an empty string means the item must have no shortcut at
    // all.
    const char *shortcut;
    // Compared with the action's status tip.
    const char *hint;
};

// In a rows list it must match a separator action at that position; its other fields are not read.
constexpr Row Separator{nullptr, "", "", ""};

struct MenuCase {
    const char *menu;
    const char *caption;
    // Lists every action of the menu in order, so an extra or missing action fails the size check
    // before any row is compared.
    std::vector<Row> rows;
};

// Only the frame's own four menus are listed; the module menus between File and Tools are not.
const MenuCase frameMenus[] = {
    {"MMFileItem",
     "&File",
     {
         {"MMImportItem", "&Add data...", "", "Append new Quillbook data files"},
         {"MMClearItem", "&Clear tables...", "", "Clear selected tables"},
         Separator,
         {"MMCfgItem", "&Preferences...", "Ctrl+Shift+F11", "Adjust Quillbook parameters"},
         {"MMPrintersetupItem", "Pr&inter setup...", "", "Adjust printer settings"},
         Separator,
         {"MMRunREM", "&Reminder", "", "Run Quillbook Reminder"},
         {"MMRunQS", "&Quick Schedule", "", "Run Quillbook Quick Schedule"},
         {"MMRunSynch", "&Synchronizer", "", "Run Quillbook Synchronizer"},
         Separator,
         {"MMExitItem", "E&xit", "", "Close Quillbook"},
     }},
    {"MMToolsItem",
     "&Tools",
     {
         {"MMCalcItem", "&Calculator", "Ctrl+A", "Show/hide calculator"},
         {"MMSyncItem", "Time &synchronization...", "Ctrl+S", "Synchronize system time"},
         {"MMTZItem", "Time &zones...", "Ctrl+T", "Show time zones information"},
     }},
    {"MMModeItem",
     "&Window",
     {
         {"MMContactsModeItem", "&Contacts", "Ctrl+F1", "Open Contacts window"},
         {"MMNotesModeItem", "&Notes", "Ctrl+F2", "Open Notes window"},
         {"MMCalendarModeItem", "C&alendar", "Ctrl+F3", "Open Calendar window"},
         {"MMCallsModeItem", "Ca&lls", "Ctrl+F4", "Open Calls window"},
         {"MMMailModeItem", "&Mail", "Ctrl+F5", "Open Mail window"},
         Separator,
         {"MMTileItem", "&Tile", "", "Arrange windows"},
         {"MMCascadeItem", "Ca&scade", "", "Cascade windows"},
         {"MMMinimAllItem", "Minimi&ze all", "", "Minimize all windows"},
         {"MMArrangeItem", "Arrange &icons", "", "Arrange minimized icons"},
     }},
    {"MMHelpItem",
     "&?",
     {
         {"MMContentsItem", "&Contents", "", "Display the help contents page for Quillbook"},
         {"MMAboutItem", "&About...", "", "Display general information about Quillbook"},
     }},
};

TEST_F(QbookFixture, FrameMenusHoldTheirItemsInOrderWithCaptionsShortcutsAndHints)
{
    start();
    for (const MenuCase &m : frameMenus) {
        SCOPED_TRACE(m.menu);
        QMenu *shown = menu(m.menu);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title(), QString::fromUtf8(m.caption));
        // These menus stay enabled whichever module is active, unlike the module menus.
        EXPECT_TRUE(shown->menuAction()->isEnabled());
        const QList<QAction *> actions = shown->actions();
        // ASSERT stops the test on a count mismatch, since indexing by row would otherwise pair
        // rows with the wrong actions.
        ASSERT_EQ(actions.size(), qsizetype(m.rows.size()));
        for (size_t i = 0; i < m.rows.size(); ++i) {
            const Row &row = m.rows[i];
            QAction *a = actions[qsizetype(i)];
            if (!row.name) {
                EXPECT_TRUE(a->isSeparator()) << "row " << i;
                continue;
            }
            SCOPED_TRACE(row.name);
            EXPECT_EQ(a->objectName(), QString::fromLatin1(row.name));
            EXPECT_EQ(a->text(), QString::fromUtf8(row.caption));
            // An empty shortcut string gives an empty QKeySequence, so this also fails when an
            // item that should have no shortcut has one.
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
            EXPECT_EQ(a->statusTip(), QString::fromUtf8(row.hint));
            EXPECT_TRUE(a->isEnabled());
        }
    }
    // The menu bar: File, the five module menus, Tools, Window, "?".
    QStringList bar;
    // Each menu-bar action is named by its menu's object name, which places the five module menus
    // between File and Tools.
    for (QAction *a : main->menuBar()->actions())
        bar << a->menu()->objectName();
    EXPECT_EQ(bar, (QStringList{u"MMFileItem"_s, u"MMContactsItem"_s, u"MMNotesItem"_s, u"MMCalendarItem"_s,
                                u"MMCallsItem"_s, u"MMMailItem"_s, u"MMToolsItem"_s, u"MMModeItem"_s,
                                u"MMHelpItem"_s}));
}

TEST_F(QbookFixture, WindowItemsAreOneRadioGroupWithTheirModulesPictures)
{
    start();
    const char *items[] = {"MMContactsModeItem", "MMNotesModeItem", "MMCalendarModeItem", "MMCallsModeItem",
                           "MMMailModeItem"};
    // The group comes from the first item. Each of the five must share it, be checkable and carry
    // an icon.
    QActionGroup *group = action(items[0])->actionGroup();
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isExclusive());
    for (const char *name : items) {
        EXPECT_TRUE(action(name)->isCheckable()) << name;
        EXPECT_EQ(action(name)->actionGroup(), group) << name;
        EXPECT_FALSE(action(name)->icon().isNull()) << name;
    }
}

// A tool button, the text it shows as both tooltip and status hint, and the menu item its click
// must trigger.
struct ButtonCase {
    const char *button;
    const char *hint;
    const char *item;
};

// The Help button triggers the Contents item, not an item of its own name.
const ButtonCase toolButtons[] = {
    {"MContactsButton", "Contacts", "MMContactsModeItem"},
    {"MNotesButton", "Notes", "MMNotesModeItem"},
    {"MCalendarButton", "Calendar", "MMCalendarModeItem"},
    {"MCallsButton", "Calls", "MMCallsModeItem"},
    {"MMailButton", "Mail", "MMMailModeItem"},
    {"MTileButton", "Tile", "MMTileItem"},
    {"MCascadeButton", "Cascade", "MMCascadeItem"},
    {"MCalcButton", "Calculator", "MMCalcItem"},
    {"MSyncButton", "Time synchronization", "MMSyncItem"},
    {"MTZButton", "Time zones", "MMTZItem"},
    {"MHelpButton", "Help", "MMContentsItem"},
};

TEST_F(QbookFixture, EveryToolButtonRunsItsMenuItemAndShowsItsHint)
{
    start();
    for (const ButtonCase &c : toolButtons) {
        SCOPED_TRACE(c.button);
        QAction *button = action(c.button);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(button->statusTip(), QString::fromUtf8(c.hint));
        EXPECT_FALSE(button->icon().isNull());
        // Only whether the item runs: what it does is tested with the command.
        QObject::disconnect(action(c.item), &QAction::triggered, nullptr, nullptr);
        // The spy is made after the disconnect, which removes every connection to triggered and
        // would remove the spy's too. Each click then counts its own trigger and runs nothing
        // else.
        QSignalSpy ran(action(c.item), &QAction::triggered);
        // Clicking the button's tool bar widget takes the user's path rather than triggering the
        // action directly.
        QTest::mouseClick(main->toolBar()->widgetForAction(button), Qt::LeftButton);
        EXPECT_EQ(ran.count(), 1);
    }
}

TEST_F(QbookFixture, ModuleButtonsAreGroupedAndMayAllBeUp)
{
    start();
    QActionGroup *group = action("MContactsButton")->actionGroup();
    ASSERT_TRUE(group);
    // ExclusiveOptional allows no button to be checked and lets triggering a checked one uncheck
    // it, which is why the loop presses Calls twice.
    EXPECT_EQ(group->exclusionPolicy(), QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const char *name : {"MNotesButton", "MCalendarButton", "MCallsButton", "MMailButton"})
        EXPECT_EQ(action(name)->actionGroup(), group) << name;
    // Only the button of the window brought forward is down, also when it is pressed again.
    for (int press = 0; press < 2; ++press) {
        // On the second press the group alone would uncheck Calls. Finding it still down shows
        // that the button of the window brought forward is checked again.
        action("MCallsButton")->trigger();
        for (QAction *a : group->actions())
            EXPECT_EQ(a->isChecked(), a == action("MCallsButton")) << a->objectName().toStdString();
    }
    // The other frame buttons are plain buttons, the calculator's stays down while it shows.
    for (const char *name : {"MTileButton", "MCascadeButton", "MSyncButton", "MTZButton", "MHelpButton"})
        EXPECT_FALSE(action(name)->isCheckable()) << name;
    EXPECT_TRUE(action("MCalcButton")->isCheckable());
}

TEST_F(QbookFixture, ContentsItemAndHelpButtonOpenTheHelpContents)
{
    start();
    action("MMContentsItem")->trigger();
    ASSERT_TRUE(qb::helpWindow());
    EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpContentsUrl());
    // Moving off the contents page first makes the button's result a real change rather than the
    // page already shown.
    qb::helpWindow()->showPage(qb::helpPageUrl(42));
    QTest::mouseClick(main->toolBar()->widgetForAction(action("MHelpButton")), Qt::LeftButton);
    EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpContentsUrl());
}

TEST_F(QbookFixture, WindowShortcutsBringTheirModulesForward)
{
    qb::TMainForm &form = start();
    form.activateWindow();
    // Key presses are routed to the active window, so the test waits until the form is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The keys are out of menu order, so consecutive presses switch between windows that are not
    // neighbours; Ctrl+F1 comes last, back to Contacts.
    const std::pair<int, const char *> keys[] = {{Qt::Key_F3, "TCalendarForm"},
                                                 {Qt::Key_F2, "TNotesForm"},
                                                 {Qt::Key_F4, "TCallsForm"},
                                                 {Qt::Key_F5, "TMailForm"},
                                                 {Qt::Key_F1, "TContactsForm"}};
    for (const auto &[key, window] : keys) {
        SCOPED_TRACE(window);
        // Sending to the focus widget routes the key as a real press would; while no widget has
        // focus the form takes it.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);
        EXPECT_EQ(form.mdiArea()->activeSubWindow(), form.moduleWindow(QString::fromLatin1(window)));
        // None of the keys closes or minimises a module window on the way.
        for (qb::ModuleWindow *w : form.moduleWindows())
            EXPECT_FALSE(w->isMinimized()) << w->objectName().toStdString();
    }
}

TEST_F(QbookFixture, F1InAnyControlOfAModuleWindowOpensThatWindowsHelp)
{
    qb::TMainForm &form = start();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const std::pair<const char *, int> contexts[] = {
        {"TContactsForm", 15}, {"TNotesForm", 27}, {"TCalendarForm", 31}, {"TCallsForm", 38}, {"TMailForm", 11}};
    for (const auto &[window, context] : contexts) {
        SCOPED_TRACE(window);
        qb::ModuleWindow *w = form.moduleWindow(QString::fromLatin1(window));
        w->bringForward();
        // Every control that can take the focus: lists, trees, editors, fields and buttons.
        const QList<QWidget *> controls = w->findChildren<QWidget *>();
        int tried = 0;
        for (QWidget *control : controls) {
            // Controls that cannot take focus, are hidden within the window or are disabled are
            // skipped, since a user could not press F1 in them.
            if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(w) || !control->isEnabled())
                continue;
            // The help page is reset to the contents first, so a page left over from the previous
            // control cannot pass the check.
            if (qb::HelpWindow *help = qb::helpWindow())
                help->showPage(qb::helpContentsUrl());
            QTest::keyClick(control, Qt::Key_F1);
            ASSERT_TRUE(qb::helpWindow());
            EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpPageUrl(context))
                << control->metaObject()->className() << " " << control->objectName().toStdString();
            ++tried;
        }
        // At least three controls must have been tried, so a window whose children were all
        // skipped cannot pass without checking anything.
        EXPECT_GE(tried, 3);
    }
}

} // namespace

namespace {

// Runs `choose` and, once a modal dialog is up, hands it to `answer`; false when none came up.
bool answerModalDialog(const std::function<void()> &choose, const std::function<void(QDialog &)> &answer)
{
    bool seen = false;
    // choose() blocks inside the modal dialog's event loop, and the zero-delay timer fires from
    // that loop. The active modal widget is therefore the dialog that choose opened.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        answer(*dialog);
        // Rejecting ends the dialog's loop so choose() returns; answer runs first, while the
        // dialog is still open.
        dialog->reject();
    });
    choose();
    // Stays false when the timer found no modal dialog.
    return seen;
}

TEST_F(QbookFixture, PreferencesShortcutOpensThePreferencesDialog)
{
    qb::TMainForm &form = start();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QString title;
    // The key goes to the form instead of triggering the action, so the key binding itself is
    // tested.
    EXPECT_TRUE(answerModalDialog([&] { QTest::keyClick(&form, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier); },
                                  [&](QDialog &dialog) { title = QString::fromLatin1(dialog.metaObject()->className()); }));
    // The dialog is identified by its class name, read through the meta-object.
    EXPECT_EQ(title, u"qb::TConfigForm"_s);
}

TEST_F(QbookFixture, PrinterSetupShowsThePrintDialogOfTheCurrentPrinter)
{
    start();
    QString name;
    EXPECT_TRUE(answerModalDialog([&] { action("MMPrintersetupItem")->trigger(); },
                                  [&](QDialog &dialog) {
                                      name = dialog.objectName();
                                      auto *print = qobject_cast<QPrintDialog *>(&dialog);
                                      // An ASSERT here returns only from the lambda;
                                      // answerModalDialog still rejects the dialog.
                                      ASSERT_TRUE(print);
                                      // The dialog must work on the same printer object that
                                      // currentPrinter() returns, compared by address.
                                      EXPECT_EQ(print->printer(), &qb::currentPrinter());
                                  }));
    EXPECT_EQ(name, u"PrinterSetupDialog"_s);
}

} // namespace

namespace {

// True when any two rectangles intersect; each pair is tested once, with j starting after i.
bool overlap(const QList<QRect> &rects)
{
    for (qsizetype i = 0; i < rects.size(); ++i)
        for (qsizetype j = i + 1; j < rects.size(); ++j)
            if (rects[i].intersects(rects[j]))
                return true;
    return false;
}

TEST_F(QbookFixture, ArrangeIconsLinesTheMinimisedWindowsUpAtTheBottomWithoutOverlap)
{
    // Narrow frames need more than one row; wide ones one.
    for (const int width : {300, 1400}) {
        SCOPED_TRACE(width);
        // start() runs only on the first pass; the second width reuses the same form through main.
        qb::TMainForm &form = main ? *main : start();
        form.resize(width, 600);
        action("MMMinimAllItem")->trigger();
        // The user has dragged icons about.
        form.moduleWindows()[1]->move(40, 30);
        form.moduleWindows()[3]->move(0, 0);
        action("MMArrangeItem")->trigger();
        const QRect area = form.mdiArea()->viewport()->rect();
        QList<QRect> icons;
        int lowest = 0;
        for (qb::ModuleWindow *w : form.moduleWindows()) {
            ASSERT_TRUE(w->isMinimized());
            // Each icon must lie wholly inside the viewport.
            EXPECT_TRUE(area.contains(w->geometry())) << w->objectName().toStdString();
            icons << w->geometry();
            lowest = std::max(lowest, w->geometry().bottom());
        }
        EXPECT_FALSE(overlap(icons));
        // The lowest bottom edge equals the viewport's last row, so the icons sit at the bottom
        // and not merely somewhere inside.
        EXPECT_EQ(lowest, area.bottom());
    }
}

TEST_F(QbookFixture, CascadeStaggersTheModuleWindows)
{
    qb::TMainForm &form = start();
    form.resize(900, 700);
    for (qb::ModuleWindow *w : form.moduleWindows()) {
        w->showNormal();
        // All five start at the same rectangle, so any offset seen afterwards comes from the
        // cascade.
        w->setGeometry(0, 0, 300, 200);
    }
    action("MMCascadeItem")->trigger();
    QList<QPoint> corners;
    for (QMdiSubWindow *w : form.mdiArea()->subWindowList())
        corners << w->geometry().topLeft();
    // Sorting by y puts the corners in stagger order; each must then be strictly right of and
    // below the one before it.
    std::sort(corners.begin(), corners.end(), [](QPoint a, QPoint b) { return a.y() < b.y(); });
    ASSERT_EQ(corners.size(), 5);
    for (qsizetype i = 1; i < corners.size(); ++i) {
        EXPECT_GT(corners[i].x(), corners[i - 1].x());
        EXPECT_GT(corners[i].y(), corners[i - 1].y());
    }
}

} // namespace
