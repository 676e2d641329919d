#include "shell/MainForm.h"

#include "shell/MainMenuTable.h"
#include "shell/ModuleGlyphs.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

// The main window's menus, tool bar, status bar and shared pictures.
namespace qb {

namespace {

constexpr int StatePanelWidth = 370;

QKeySequence shortcutOf(const MenuEntry &entry)
{
    return QKeySequence(QString::fromLatin1(entry.shortcut), QKeySequence::PortableText);
}

} // namespace

void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QHash<QString, QMenu *> menus;
    QHash<QString, QActionGroup *> radioGroups;

    for (const MenuEntry &entry : mainMenuEntries()) {
        const QString parentName = QString::fromLatin1(entry.parent);
        QMenu *parentMenu = menus.value(parentName);
        switch (entry.kind) {
        case MenuEntry::Menu: {
            QMenu *menu = parentMenu ? parentMenu->addMenu(QString::fromUtf8(entry.caption))
                                     : bar->addMenu(QString::fromUtf8(entry.caption));
            menu->setObjectName(QString::fromLatin1(entry.name));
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
                QActionGroup *&group = radioGroups[parentName];
                if (!group)
                    group = new QActionGroup(parentMenu);
                action->setCheckable(true);
                group->addAction(action);
            }
            action->setChecked(entry.flags & Checked);
            action->setEnabled(!(entry.flags & Disabled));
            break;
        }
        }
    }
    m_windowItems = radioGroups.value(QStringLiteral("MMModeItem"));
    for (Module m : AllModules)
        action(QString::fromLatin1(moduleInfo(m).windowItemName))->setIcon(moduleIcon(m));
}

void TMainForm::buildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Main"));
    m_toolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_moduleButtons = new QActionGroup(this);
    m_moduleButtons->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    const QHash<QString, QIcon> icons{
        {QStringLiteral("MTileButton"), frameGlyph(FrameGlyph::Tile)},
        {QStringLiteral("MCascadeButton"), frameGlyph(FrameGlyph::Cascade)},
        {QStringLiteral("MCalcButton"), frameGlyph(FrameGlyph::Calculator)},
        {QStringLiteral("MSyncButton"), frameGlyph(FrameGlyph::TimeSync)},
        {QStringLiteral("MTZButton"), frameGlyph(FrameGlyph::TimeZones)},
        {QStringLiteral("MHelpButton"), frameGlyph(FrameGlyph::Help)},
    };

    for (const ToolButtonEntry &entry : mainToolBarEntries()) {
        if (!entry.name) {
            m_toolBar->addSeparator();
            continue;
        }
        const QString name = QString::fromLatin1(entry.name);
        QAction *button = m_toolBar->addAction(QString::fromLatin1(entry.hint));
        button->setObjectName(name);
        button->setToolTip(QString::fromLatin1(entry.hint));
        button->setStatusTip(QString::fromLatin1(entry.hint));
        button->setIcon(icons.value(name));
        m_toolBar->widgetForAction(button)->setObjectName(name + QStringLiteral("Widget"));
        QAction *same = action(QString::fromLatin1(entry.action));
        connect(button, &QAction::triggered, same, &QAction::trigger);
    }
    for (Module m : AllModules) {
        QAction *button = action(QString::fromLatin1(moduleInfo(m).buttonName));
        button->setCheckable(true);
        button->setIcon(moduleIcon(m));
        m_moduleButtons->addAction(button);
    }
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
    bar->addWidget(m_hintPanel, 1);
}

QIcon TMainForm::moduleIcon(Module module) const
{
    return moduleGlyph(module);
}

void TMainForm::loadPictures()
{
    // Drawn rather than shipped: a tick, a circular arrow, a bell, and the two priority arrows.
    const auto draw = [](QSize size, auto &&paint) {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p);
        return pm;
    };
    m_calendarMarks[0] = draw(QSize(16, 19), [](QPainter &p) {
        p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 2.2));
        p.drawPolyline(QPolygonF({QPointF(3, 10), QPointF(7, 14), QPointF(13, 5)}));
    });
    m_calendarMarks[1] = draw(QSize(16, 19), [](QPainter &p) {
        p.setPen(QPen(QColor(0x15, 0x65, 0xc0), 1.8));
        p.drawArc(QRectF(3, 5, 10, 10), 30 * 16, 280 * 16);
        p.setBrush(QColor(0x15, 0x65, 0xc0));
        p.drawPolygon(QPolygonF({QPointF(11, 3), QPointF(14, 7), QPointF(9, 8)}));
    });
    m_calendarMarks[2] = draw(QSize(16, 19), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf9, 0xa8, 0x25));
        p.drawChord(QRectF(3, 4, 10, 12), 0, 180 * 16);
        p.drawRect(QRectF(3, 9.5, 10, 4));
        p.drawEllipse(QRectF(6.5, 13.5, 3, 3));
    });
    m_calendarMarks[3] = draw(QSize(7, 19), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc6, 0x28, 0x28));
        p.drawPolygon(QPolygonF({QPointF(3.5, 4), QPointF(7, 10), QPointF(0, 10)}));
        p.drawRect(QRectF(2, 10, 3, 5));
    });
    m_calendarMarks[4] = draw(QSize(7, 19), [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x15, 0x65, 0xc0));
        p.drawRect(QRectF(2, 4, 3, 5));
        p.drawPolygon(QPolygonF({QPointF(0, 9), QPointF(7, 9), QPointF(3.5, 15)}));
    });
}

} // namespace qb
