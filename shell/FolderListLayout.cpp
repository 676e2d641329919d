/*
 * Builds the window's widgets from its FolderListDescription: a cool bar with the tool buttons and
 * the navigator band, the letter index panel, and a left panel that splits the folder tree above
 * the record grid. Every tool button and pop-up item is bound to a Command in m_commands, so the
 * enabling later reaches every control of a command. start() puts the left panel and the module's
 * editor into the main splitter and stacks the cool bar over the index panel and that splitter. It
 * relies on the constructor's build steps having already set m_leftPanel, m_coolBar and
 * m_indexPanel.
 */
#include "shell/FolderListWindow.h"

#include "components/TVertIndexBar.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/dbui/DataSource.h"
#include "shell/FolderListGlyphs.h"
#include "shell/FolderTreeBinding.h"
#include "shell/WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// How the window's controls sit.
namespace qb {

namespace {

// Width in pixels of the letter index column; eventFilter gives the bar its height from the panel.
constexpr int IndexPanelWidth = 27;
// Tree height used when the description has no stored tree height; the grid below it starts at
// 300.
constexpr int FixedTreeHeight = 100;

// Object names in the description are Latin-1 C strings.
QString nameOf(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// Binding the button to its command lets the command's enabling and run handler reach this button.
// The button is returned for callers that keep it.
QToolButton *FolderListWindow::addButton(QToolBar *bar, const NamedControl &control, const QIcon &icon,
                                         Command command)
{
    QToolButton *button = parts::addToolButton(bar, control.name, icon, control.hint);
    m_commands.bind(command, button);
    return button;
}

QWidget *FolderListWindow::buildCoolBar()
{
    const FolderListDescription &d = m_list;
    QWidget *bar = parts::coolBar(d.coolBarName);

    auto *tools = new QToolBar(bar);
    tools->setObjectName(nameOf(d.toolBarName));
    tools->setIconSize(QSize(16, 16));
    tools->setMovable(false);
    addButton(tools, d.newFolderButton, folderListGlyph(FolderListGlyph::NewFolder), Command::NewFolder);
    addButton(tools, d.deleteFolderButton, folderListGlyph(FolderListGlyph::DeleteFolder), Command::DeleteFolder);
    tools->addSeparator();
    // Both record buttons are kept because connectCommands hands them to recordListKeys for the
    // grid's key hook.
    m_newRecordButton = addButton(tools, d.newRecordButton, newRecordGlyph(d.drawRecord), Command::NewRecord);
    m_deleteRecordButton =
        addButton(tools, d.deleteRecordButton, deleteRecordGlyph(d.drawRecord), Command::DeleteRecord);
    addButton(tools, d.moveButton, folderListGlyph(FolderListGlyph::Move), Command::MoveRecords);
    // A description without a Print button name gets no button, and the command is left out.
    // connectCommands then attaches print() only if m_commands still offers Print.
    if (d.printButton.name)
        addButton(tools, d.printButton, folderListGlyph(FolderListGlyph::Print), Command::Print);
    else
        m_commands.leaveOut(Command::Print);
    tools->addSeparator();
    addButton(tools, d.sortAscendingButton, folderListGlyph(FolderListGlyph::SortAscending), Command::SortAscending);
    addButton(tools, d.sortDescendingButton, folderListGlyph(FolderListGlyph::SortDescending),
              Command::SortDescending);
    tools->addSeparator();
    addButton(tools, d.createBookmarkButton, folderListGlyph(FolderListGlyph::NewBookmark), Command::CreateBookmark);
    addButton(tools, d.gotoBookmarkButton, folderListGlyph(FolderListGlyph::GotoBookmark), Command::GotoBookmark);
    // The tool bar sits in its own band, and the navigator panel gets a second band below it.
    bar->layout()->addWidget(parts::coolBarBand(tools, bar));

    auto *navPanel = new QWidget(bar);
    navPanel->setObjectName(nameOf(d.navPanelName));
    // Kept in m_navLayout so a module can add its own controls after the find field through
    // navigatorLayout().
    m_navLayout = new QHBoxLayout(navPanel);
    m_navLayout->setContentsMargins(2, 2, 2, 2);
    m_navLayout->setSpacing(6);
    auto *navigator = new DBNavigator(navPanel);
    navigator->setObjectName(nameOf(d.navigatorName));
    // The navigator and the grid share m_source, so both follow the same table.
    navigator->setDataSource(m_source);
    navigator->setHints(QStringLiteral("First"), QStringLiteral("Previous"), QStringLiteral("Next"),
                        QStringLiteral("Last"));
    m_navLayout->addWidget(navigator);
    m_navLayout->addSpacing(8);
    auto *searchLabel = new QLabel(QStringLiteral("Search"), navPanel);
    m_navLayout->addWidget(searchLabel);
    m_findEdit = new QLineEdit(navPanel);
    m_findEdit->setObjectName(nameOf(d.findEditName));
    m_findEdit->setMinimumWidth(120);
    m_findEdit->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_findEdit);
    // Stretch factor 1 gives the find field the band's spare width.
    m_navLayout->addWidget(m_findEdit, 1);
    bar->layout()->addWidget(parts::coolBarBand(navPanel, bar));
    return bar;
}

QWidget *FolderListWindow::buildIndexPanel()
{
    // Created without a parent; start() places it in the work layout.
    m_indexPanel = new QWidget;
    m_indexPanel->setObjectName(nameOf(m_list.indexPanelName));
    m_indexPanel->setFixedWidth(IndexPanelWidth);
    // The bar is placed by hand at y = 1 and is not in a layout. The event filter installed below
    // keeps its height at the panel's height minus 2.
    m_indexBar = new TVertIndexBar(m_indexPanel);
    m_indexBar->setObjectName(nameOf(m_list.indexBarName));
    m_indexBar->SetBevelOuter(TVertIndexBar::bvNone);
    m_indexBar->SetColor(palette().color(QPalette::Button));
    m_indexBar->SetSelectColor(Qt::red);
    m_indexBar->SetNormalColor(Qt::black);
    // Each letter the bar reports through indexChanged is passed to findLetter.
    m_indexBar->SetIndexes(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    m_indexBar->SetUpHint(QStringLiteral("Up"));
    m_indexBar->SetDownHint(QStringLiteral("Down"));
    m_indexBar->move(0, 1);
    // The bar follows the panel's height.
    m_indexPanel->installEventFilter(this);
    return m_indexPanel;
}

QWidget *FolderListWindow::buildLeftPanel()
{
    const FolderListDescription &d = m_list;
    m_leftPanel = new QWidget;
    m_leftPanel->setObjectName(nameOf(d.leftPanelName));
    m_leftPanel->setMinimumWidth(40);
    auto *layout = new QVBoxLayout(m_leftPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_leftSplitter = new QSplitter(Qt::Vertical, m_leftPanel);
    m_leftSplitter->setObjectName(nameOf(d.leftSplitterName));
    m_leftSplitter->setChildrenCollapsible(false);

    // The binding creates the tree view under m_leftSplitter from the module context's data and
    // install directory.
    m_folders = new FolderTreeBinding(context().data(), d.folders, context().installDir(), m_leftSplitter);
    QTreeView *tree = m_folders->view();
    m_treeMenu = new QMenu(tree);
    m_treeMenu->setObjectName(nameOf(d.treeMenuName));
    // The tree pop-up's New shares NewFolder with the tool button. Its Delete is the separate
    // TreeDeleteFolder command, so it can be enabled apart from the button.
    m_commands.bind(Command::NewFolder,
                    parts::addMenuItem(m_treeMenu, d.treeNewItem.name, "&New", d.treeNewItem.hint));
    m_commands.bind(Command::TreeDeleteFolder,
                    parts::addMenuItem(m_treeMenu, d.treeDeleteItem.name, "&Delete", d.treeDeleteItem.hint));
    m_folders->setPopupMenu(m_treeMenu);
    m_leftSplitter->addWidget(tree);

    m_grid = new DBGrid(m_leftSplitter);
    m_grid->setObjectName(nameOf(d.gridName));
    m_grid->setDataSource(m_source);
    m_grid->setColumns(d.columns);
    // MultiSelect lets deleteRecords and the move work on several rows through selectedBookmarks.
    m_grid->setOptions(DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines | DBGrid::AlwaysShowSelection |
                       DBGrid::RowSelect | DBGrid::MultiSelect);
    m_grid->setReadOnly(true);
    // Each row is the font's line height plus four pixels.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    auto *gridMenu = new QMenu(m_grid);
    gridMenu->setObjectName(nameOf(d.gridMenuName));
    m_commands.bind(Command::NewRecord, parts::addMenuItem(gridMenu, d.gridAddItem.name, "&New", d.gridAddItem.hint));
    m_commands.bind(Command::DeleteRecord,
                    parts::addMenuItem(gridMenu, d.gridDeleteItem.name, "&Delete", d.gridDeleteItem.hint));
    m_grid->setPopupMenu(gridMenu);
    m_leftSplitter->addWidget(m_grid);

    // When the panel is resized, only the grid grows; the tree keeps its height.
    m_leftSplitter->setStretchFactor(0, 0);
    m_leftSplitter->setStretchFactor(1, 1);
    // Without a stored tree height the tree starts at FixedTreeHeight; with one, startRunning sets
    // the sizes from the settings.
    if (!d.treeHeight)
        m_leftSplitter->setSizes({FixedTreeHeight, 300});
    layout->addWidget(m_leftSplitter);
    return m_leftPanel;
}

void FolderListWindow::start(QWidget *editor)
{
    // Built here rather than in the constructor because the editor only exists once the module has
    // made it.
    m_mainSplitter = new QSplitter(Qt::Horizontal);
    m_mainSplitter->setObjectName(nameOf(m_list.splitterName));
    m_mainSplitter->setChildrenCollapsible(false);
    m_mainSplitter->addWidget(m_leftPanel);
    m_mainSplitter->addWidget(editor);
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 1);
    // Each drag records the left width for storePanelSizes; value(0, ...) keeps the old width if
    // sizes() is empty.
    connect(m_mainSplitter, &QSplitter::splitterMoved, this,
            [this] { m_leftWidth = m_mainSplitter->sizes().value(0, m_leftWidth); });
    // The tree height is tracked only when the description names a settings field for it.
    if (m_list.treeHeight)
        connect(m_leftSplitter, &QSplitter::splitterMoved, this,
                [this] { m_treeHeight = m_leftSplitter->sizes().value(0, m_treeHeight); });

    auto *body = new QWidget;
    body->setObjectName(nameOf(m_list.bodyName));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_coolBar);
    auto *work = new QWidget(body);
    auto *workLayout = new QHBoxLayout(work);
    workLayout->setContentsMargins(0, 0, 0, 0);
    workLayout->setSpacing(0);
    workLayout->addWidget(m_indexPanel);
    workLayout->addWidget(m_mainSplitter, 1);
    layout->addWidget(work, 1);
    setWidget(body);

    // connectCommands must run first: its folderSelected connection is what turns the root that
    // load() selects into the first enabling.
    connectCommands();
    startRunning();
}

} // namespace qb
