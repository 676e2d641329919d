#include "programs/qbook/fixture/QbookFixture.h"

#include "calendar/CalendarCommands.h"
#include "calls/CallsCommands.h"
#include "mail/MailBodyPanel.h"
#include "mail/MailCommands.h"
#include "shell/CommandSet.h"
#include "shell/FolderListState.h"
#include "shell/ModuleWindow.h"

#include <QMenuBar>

using namespace Qt::StringLiterals;

// Every command of every module window has its controls, and every main-menu item a module
// gives a command runs that command of its window.
TEST_F(QbookFixture, EveryCommandOfEveryWindowHasItsControlsAndNoneIsUnknown)
{
    qb::TMainForm &form = start();
    ASSERT_EQ(form.moduleWindows().size(), form.modules().size());
    int commands = 0;
    for (qb::ModuleWindow *window : form.moduleWindows()) {
        ASSERT_TRUE(window);
        SCOPED_TRACE(window->objectName().toStdString());
        for (const qb::CommandSet *set : window->commandSets()) {
            EXPECT_TRUE(set->problems().isEmpty()) << set->problems().join(QLatin1Char('\n')).toStdString();
            for (int i = 0; i < set->size(); ++i)
                if (set->offers(i))
                    ++commands;
        }
        // The module's menu items with a command are that command's controls in the window.
        const qb::CommandSet *main = window->commandSets().value(0);
        for (const qb::MenuEntry &row : window->description().menu) {
            if (row.command < 0)
                continue;
            SCOPED_TRACE(row.name);
            ASSERT_TRUE(main);
            QAction *item = row.kind == qb::MenuEntry::Menu ? menu(row.name)->menuAction() : action(row.name);
            ASSERT_TRUE(item);
            EXPECT_TRUE(main->controls(row.command).contains(item)) << main->name(row.command).toStdString();
        }
    }
    // The two folder-and-list windows have their commands (Notes has no Print), Contacts nine
    // more; the calendar has its own (the to-do list has no Notification), and so has the calls
    // window, and the mail window with its body's tool bar.
    EXPECT_EQ(commands, 2 * int(qb::FolderListCommand::Count) - 1 + 9 + int(qb::CalendarCommand::Count) - 1
                            + int(qb::CallsCommand::Count) + int(qb::MailCommand::Count)
                            + int(qb::MailBodyCommand::Count));
}

TEST_F(QbookFixture, TheMenusComeInTheOrderOfTheModules)
{
    qb::TMainForm &form = start();
    QStringList titles;
    for (QAction *a : form.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{u"&File"_s, u"&Contacts"_s, u"&Notes"_s, u"C&alendar"_s, u"Ca&lls"_s, u"&Mail"_s, u"&Tools"_s,
                                   u"&Window"_s, u"&?"_s}));
    QStringList windowItems;
    for (QAction *a : menu("MMModeItem")->actions())
        windowItems << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(windowItems, (QStringList{u"MMContactsModeItem"_s, u"MMNotesModeItem"_s, u"MMCalendarModeItem"_s,
                                        u"MMCallsModeItem"_s, u"MMMailModeItem"_s, u"|"_s, u"MMTileItem"_s, u"MMCascadeItem"_s,
                                        u"MMMinimAllItem"_s, u"MMArrangeItem"_s}));
    EXPECT_EQ(action("MMNotesModeItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F2));
    EXPECT_TRUE(action("MMNotesModeItem")->isCheckable());
}
