/*
 * Builds the main window's menu bar, tool bar and status bar from the row tables that
 * mainMenuEntries and mainToolBarEntries derive from m_descriptions. buildMenus walks the menu
 * rows in order and keeps each created menu by object name, so a row can attach to a parent built
 * earlier; items flagged Radio share one QActionGroup per parent menu. buildToolBar looks up
 * actions by the object names buildMenus set, so it must run after buildMenus. Each frame button
 * forwards its trigger to the menu item it mirrors, so both run the same handlers.
 */
#include "shell/MainForm.h"

#include "shell/MainMenuTable.h"
#include "shell/FrameGlyphs.h"
#include "shell/ModuleWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

// The main window's menus, tool bar and status bar.
namespace qb {

namespace {

// Fixed pixel width of the left status panel; the hint panel gets the rest of the bar through its
// stretch of 1.
constexpr int StatePanelWidth = 370;

QKeySequence shortcutOf(const MenuEntry &entry)
{
    // PortableText parses the table's English key names, such as "Ctrl+Shift+F11", the same in
    // every locale; an empty string gives an empty sequence, meaning no shortcut.
    return QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText);
}

} // namespace

void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // Keyed by object name, so every Separator or Item row must come after the Menu row of its
    // parent.
    QHash<QString, QMenu *> menus;
    QHash<QString, QActionGroup *> radioGroups;

    for (const MenuEntry &entry : menuEntries()) {
        const QString parentName = QString::fromLatin1(entry.parent);
        // Top-level rows have the parent "", which matches no stored menu, so parentMenu is null
        // and the menu goes straight onto the bar.
        QMenu *parentMenu = menus.value(parentName);
        switch (entry.kind) {
        case MenuEntry::Menu: {
            QMenu *menu = parentMenu ? parentMenu->addMenu(QString::fromUtf8(entry.caption))
                                     : bar->addMenu(QString::fromUtf8(entry.caption));
            menu->setObjectName(QString::fromLatin1(entry.name));
            // The suffix keeps the menu's action from sharing a name with the menu itself, for
            // example "MMFileItemAction".
            menu->menuAction()->setObjectName(QString::fromLatin1(entry.name) + QStringLiteral("Action"));
            menu->menuAction()->setStatusTip(QString::fromUtf8(entry.hint));
            menus.insert(menu->objectName(), menu);
            if (entry.flags & Disabled)
                setModuleMenuEnabled(menu, false);
            break;
        }
        case MenuEntry::Separator:
            parentMenu->addSeparator();
            break;
        case MenuEntry::Item: {
            QAction *action = parentMenu->addAction(QString::fromUtf8(entry.caption));
            action->setObjectName(QString::fromLatin1(entry.name));
            action->setShortcut(shortcutOf(entry));
            action->setStatusTip(QString::fromUtf8(entry.hint));
            action->setToolTip(QString::fromUtf8(entry.hint));
            if (entry.flags & Radio) {
                // This is a reference into the hash, so the first Radio item of a menu creates the
                // group, owned by that menu, and later ones reuse it. Every module item in the
                // Window menu ends up in the "MMModeItem" group.
                QActionGroup *&group = radioGroups[parentName];
                if (!group)
                    group = new QActionGroup(parentMenu);
                action->setCheckable(true);
                group->addAction(action);
            }
            // Qt only checks checkable actions, so Checked takes effect here only together with
            // Radio.
            action->setChecked(entry.flags & Checked);
            action->setEnabled(!(entry.flags & Disabled));
            break;
        }
        }
    }
    // This is the group of module items in the Window menu. It is null when there are no modules,
    // because no other row in that menu is Radio.
    m_windowItems = radioGroups.value(QStringLiteral("MMModeItem"));
    for (const ModuleDescription &module : m_descriptions)
        if (module.icon)
            action(QString::fromLatin1(module.windowItem.name))->setIcon(module.icon());
}

void TMainForm::buildToolBar()
{
    // Tool bar entries are given module icons by the second loop below. It marks the module
    // buttons checkable and adds them to m_moduleButtons.
    m_toolBar = addToolBar(QStringLiteral("Main"));
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_moduleButtons = new QActionGroup(this);
    // With this policy at most one module button is checked, and unchecking it leaves none
    // checked.
    m_moduleButtons->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    // Only the frame's own buttons are listed here. A module button gets an empty icon from
    // icons.value and receives its real icon in the second loop below.
    const QHash<QString, QIcon> icons{
        {QStringLiteral("MTileButton"), frameGlyph(FrameGlyph::Tile)},
        {QStringLiteral("MCascadeButton"), frameGlyph(FrameGlyph::Cascade)},
        {QStringLiteral("MCalcButton"), frameGlyph(FrameGlyph::Calculator)},
        {QStringLiteral("MSyncButton"), frameGlyph(FrameGlyph::TimeSync)},
        {QStringLiteral("MTZButton"), frameGlyph(FrameGlyph::TimeZones)},
        {QStringLiteral("MHelpButton"), frameGlyph(FrameGlyph::Help)},
    };

    for (const ToolButtonEntry &entry : mainToolBarEntries(m_descriptions)) {
        if (!entry.name) {
            m_toolBar->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(entry.name);
        // The hint serves as the action's text, but the icon-only style keeps that text off the
        // button.
        QAction *button = m_toolBar->addAction(QString::fromLatin1(entry.hint));
        button->setObjectName(name);
        button->setToolTip(QString::fromLatin1(entry.hint));
        button->setStatusTip(QString::fromLatin1(entry.hint));
        button->setIcon(icons.value(name));
        // Names the generated tool button widget, for example "MTileButtonWidget".
        m_toolBar->widgetForAction(button)->setObjectName(name + QStringLiteral("Widget"));
        QAction *same = action(QString::fromLatin1(entry.action));
        connect(button, &QAction::triggered, same, &QAction::trigger);
    }
    for (const ModuleDescription &module : m_descriptions) {
        QAction *button = action(QString::fromLatin1(module.buttonName));
        button->setCheckable(true);
        if (module.icon)
            button->setIcon(module.icon());
        m_moduleButtons->addAction(button);
    }
    // This sits outside m_moduleButtons, so the calculator toggles independently of the module
    // buttons.
    action(QStringLiteral("MCalcButton"))->setCheckable(true);
}

void TMainForm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("MainStatusBar"));
    m_statePanel = new QLabel(bar);
    m_statePanel->setObjectName(QStringLiteral("MainStatusStatePanel"));
    m_statePanel->setFixedWidth(StatePanelWidth);
    m_statePanel->setFrameShape(QFrame::Panel);
    m_statePanel->setFrameShadow(QFrame::Sunken);
    m_hintPanel = new QLabel(bar);
    m_hintPanel->setObjectName(QStringLiteral("MainStatusHintPanel"));
    m_hintPanel->setFrameShape(QFrame::Panel);
    m_hintPanel->setFrameShadow(QFrame::Sunken);
    bar->addWidget(m_statePanel);
    // A stretch of 1 lets the hint panel take all the width the fixed state panel leaves.
    bar->addWidget(m_hintPanel, 1);
}

QList<MenuEntry> TMainForm::menuEntries() const
{
    // Rebuilt from m_descriptions on every call rather than cached.
    return mainMenuEntries(m_descriptions);
}

} // namespace qb
