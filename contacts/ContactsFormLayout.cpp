/*
 * Assembles the Contacts window's widgets: a cool bar of tool buttons and navigation, a
 * fixed-width alphabet index bar, a left pane holding the folder tree above the contact grid, and
 * the tabbed editing pages. buildLayout calls the builders in that order. It then puts the left
 * pane and the pages into the main splitter and records the splitter's first pane width in
 * m_leftWidth whenever the user drags it. The navigator, grid, overview, edit pages and notes
 * panel are all bound to the same m_source.
 */
#include "contacts/ContactsForm.h"

#include "components/TVertIndexBar.h"
#include "contacts/ContactsEditPages.h"
#include "contacts/ContactsGlyphs.h"
#include "contacts/ContactsOverview.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/dbui/DataSource.h"
#include "shell/FolderTreeBinding.h"
#include "shell/MainForm.h"
#include "shell/RichNotePanel.h"
#include "shell/WindowParts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// The Contacts window's controls and how they sit.
namespace qb {

namespace {

// Fixed width, in pixels, of the panel that holds the vertical index bar.
constexpr int IndexPanelWidth = 27;
// Starting height of the folder tree. The grid starts at 300, and any height the splitter gains
// later goes to the grid.
constexpr int TreeHeight = 100;

// Adds a named button to the bar with the contacts glyph drawn for `glyph` and `hint` as its hint.
// It returns the button so callers can adjust it, for example to disable it.
QToolButton *toolButton(QToolBar *bar, const char *name, ContactsGlyph glyph, const char *hint)
{
    return parts::addToolButton(bar, name, contactsGlyph(glyph), hint);
}

} // namespace

void TContactsForm::buildLayout()
{
    QWidget *coolBar = buildCoolBar();
    QWidget *indexPanel = buildIndexPanel();
    QWidget *left = buildLeftPanel();
    m_mainSplitter = mainSplitter("ContactsSplitter", left, buildPages());
    connect(m_mainSplitter, &QSplitter::splitterMoved, this,
            [this] { m_leftWidth = m_mainSplitter->sizes().value(0, m_leftWidth); });
    setFolderWindowBody("ContactsBody", coolBar, indexPanel, m_mainSplitter);
}

QWidget *TContactsForm::buildCoolBar()
{
    QWidget *coolBar = parts::coolBar("ContactsCoolBar");
    // Each group of controls is wrapped in its own cool-bar band and added to this layout in turn:
    // tools first, navigation second.
    QLayout *layout = coolBar->layout();

    auto *tools = new QToolBar(coolBar);
    tools->setObjectName(QStringLiteral("ContactsButtonsToolBar"));
    tools->setIconSize(QSize(16, 16));
    tools->setMovable(false);
    toolButton(tools, "ContNewFolderButton", ContactsGlyph::NewFolder, "New folder");
    toolButton(tools, "ContDeleteFolderButton", ContactsGlyph::DeleteFolder, "Delete folder");
    tools->addSeparator();
    toolButton(tools, "ContactsNewContactButton", ContactsGlyph::NewContact, "New contact");
    toolButton(tools, "ContactsDeleteContactButton", ContactsGlyph::DeleteContact, "Delete contact");
    toolButton(tools, "ContMoveContButton", ContactsGlyph::Move, "Move");
    toolButton(tools, "ContactsReportButton", ContactsGlyph::Print, "Print");
    tools->addSeparator();
    toolButton(tools, "ContactsSortAscButton", ContactsGlyph::SortAscending, "Ascending sorting")->setEnabled(false);
    toolButton(tools, "ContactsSortDescButton", ContactsGlyph::SortDescending, "Descending sorting");
    tools->addSeparator();
    toolButton(tools, "ContactsCreateBookmarkButton", ContactsGlyph::NewBookmark, "New bookmark");
    toolButton(tools, "ContactsGotoBookmarkButton", ContactsGlyph::GotoBookmark, "Go to bookmark")->setEnabled(false);
    layout->addWidget(parts::coolBarBand(tools, coolBar));

    auto *navPanel = new QWidget(coolBar);
    navPanel->setObjectName(QStringLiteral("ContactsNavToolPanel"));
    auto *navLayout = new QHBoxLayout(navPanel);
    navLayout->setContentsMargins(2, 2, 2, 2);
    navLayout->setSpacing(6);
    auto *navigator = new DBNavigator(navPanel);
    navigator->setObjectName(QStringLiteral("ContactsDBNavigator"));
    // The navigator is bound to m_source, the source the grid, overview and edit pages share.
    navigator->setDataSource(m_source);
    navigator->setHints(QStringLiteral("First"), QStringLiteral("Previous"), QStringLiteral("Next"),
                        QStringLiteral("Last"));
    navLayout->addWidget(navigator);
    navLayout->addSpacing(8);
    auto *searchLabel = new QLabel(QStringLiteral("Search"), navPanel);
    navLayout->addWidget(searchLabel);
    m_findEdit = new QLineEdit(navPanel);
    m_findEdit->setObjectName(QStringLiteral("ContactsFindEdit"));
    m_findEdit->setMinimumWidth(120);
    m_findEdit->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_findEdit);
    // The find edit has stretch 1, so spare width in the band goes to it.
    navLayout->addWidget(m_findEdit, 1);
    m_findChooser = new QComboBox(navPanel);
    m_findChooser->setObjectName(QStringLiteral("ContactsFindComboBox"));
    m_findChooser->setEditable(false);
    // Filled in the order of contactsFindChoices, which chooseFindField relies on to map a
    // position back to its index name.
    for (const FindChoice &choice : contactsFindChoices())
        m_findChooser->addItem(QString::fromLatin1(choice.caption));
    navLayout->addWidget(m_findChooser);
    layout->addWidget(parts::coolBarBand(navPanel, coolBar));
    return coolBar;
}

QWidget *TContactsForm::buildIndexPanel()
{
    m_indexPanel = new QWidget;
    m_indexPanel->setObjectName(QStringLiteral("ContactsIndexPanel"));
    m_indexPanel->setFixedWidth(IndexPanelWidth);
    m_indexBar = new TVertIndexBar(m_indexPanel);
    m_indexBar->setObjectName(QStringLiteral("ContactsIndexBar"));
    m_indexBar->SetBevelOuter(TVertIndexBar::bvNone);
    // The bar's background follows the palette's button color, with the selected letter in red and
    // the others in black.
    m_indexBar->SetColor(palette().color(QPalette::Button));
    m_indexBar->SetSelectColor(Qt::red);
    m_indexBar->SetNormalColor(Qt::black);
    m_indexBar->SetIndexes(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    m_indexBar->SetUpHint(QStringLiteral("Up"));
    m_indexBar->SetDownHint(QStringLiteral("Down"));
    m_indexBar->move(0, 1);
    // The bar follows the panel's height.
    m_indexPanel->installEventFilter(this);
    return m_indexPanel;
}

QWidget *TContactsForm::buildLeftPanel()
{
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("ContLeftPanel"));
    left->setMinimumWidth(40);
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, left);
    splitter->setObjectName(QStringLiteral("ContLeftSplitter"));
    // Neither the tree nor the grid can be dragged down to zero height.
    splitter->setChildrenCollapsible(false);

    // The contact folder tree is read from the main form's data store. Its view is taken below to
    // hang the popup menu on and to place it in the splitter.
    m_folders = new FolderTreeBinding(mainForm().dataStore(), FolderKind::Contacts, mainForm().installDir(), splitter);
    QTreeView *tree = m_folders->view();
    auto *treeMenu = new QMenu(tree);
    treeMenu->setObjectName(QStringLiteral("ContTreePopupMenu"));
    connect(parts::addMenuItem(treeMenu, "ContTreeNewItem", "&New", "Create new folder"), &QAction::triggered, this,
            &TContactsForm::ContNewFolderButtonClick);
    connect(parts::addMenuItem(treeMenu, "ContTreeDeleteItem", "&Delete", "Delete selected folder"), &QAction::triggered,
            this, &TContactsForm::ContDeleteFolderButtonClick);
    m_folders->setPopupMenu(treeMenu);
    splitter->addWidget(tree);

    m_grid = new DBGrid(splitter);
    m_grid->setObjectName(QStringLiteral("ContactsDBGrid"));
    m_grid->setDataSource(m_source);
    m_grid->setColumns(contactsGridColumns());
    m_grid->setOptions(DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines | DBGrid::AlwaysShowSelection |
                       DBGrid::RowSelect | DBGrid::MultiSelect);
    // The grid only browses; editing happens on the pages. Rows are selected whole, and several
    // can be selected at once.
    m_grid->setReadOnly(true);
    // The row height is the font height plus 4 pixels, for example 20 pixels for a 16-pixel font.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    auto *gridMenu = new QMenu(m_grid);
    gridMenu->setObjectName(QStringLiteral("ContactsGridPopupMenu"));
    connect(parts::addMenuItem(gridMenu, "ContactsGridAddItem", "&New", "Create new contact"), &QAction::triggered, this,
            &TContactsForm::ContactsNewContactButtonClick);
    connect(parts::addMenuItem(gridMenu, "ContactsGridDeleteItem", "&Delete", "Delete selected contact"),
            &QAction::triggered, this, &TContactsForm::ContactsDeleteContactButtonClick);
    m_grid->setPopupMenu(gridMenu);
    splitter->addWidget(m_grid);

    // Stretch factors 0 and 1 send any height the splitter gains to the grid while the tree keeps
    // its size. setSizes then gives the starting split of 100 and 300.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({TreeHeight, 300});
    layout->addWidget(splitter);
    return left;
}

QWidget *TContactsForm::buildPages()
{
    // Tabs are added in the order of the caption constants: overview, contact, phones, notes.
    // OverviewBallClick finds a page by this tab text.
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("ContactsPage"));
    m_pages->setTabPosition(QTabWidget::South);
    m_pages->setDocumentMode(false);

    m_overview = new ContactsOverview(m_source);
    auto *overviewSheet = new QWidget;
    overviewSheet->setObjectName(QStringLiteral("ContactsOverviewSheet"));
    auto *overviewLayout = new QVBoxLayout(overviewSheet);
    overviewLayout->setContentsMargins(0, 0, 0, 0);
    overviewLayout->addWidget(m_overview);
    // A click on an overview row's picture arrives here with that row, then switches to the row's
    // page and editor.
    connect(m_overview, &ContactsOverview::editRequested, this, &TContactsForm::OverviewBallClick);
    m_pages->addTab(overviewSheet, OverviewPageCaption);

    m_pages->addTab(createContactPage(m_source, m_pages), ContactPageCaption);
    m_pages->addTab(createPhonesPage(m_source, m_pages), PhonesPageCaption);

    auto *notesSheet = new QWidget;
    notesSheet->setObjectName(QStringLiteral("ContactsNotesSheet"));
    auto *notesLayout = new QVBoxLayout(notesSheet);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    auto *notesPanel = new QWidget(notesSheet);
    notesPanel->setObjectName(QStringLiteral("ContactsNotesPanel"));
    auto *panelLayout = new QVBoxLayout(notesPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    // Uses the contacts variant and the main form's shared dialogs. The toolbar sits above a body
    // that takes all spare height, and the panel edits the NOTES field of the current record.
    m_notesPanel = new RichNotePanel(NotePanelVariant::contacts(), mainForm().sharedDialogs(), notesPanel);
    m_notesPanel->bind(m_source, QStringLiteral("NOTES"));
    panelLayout->addWidget(m_notesPanel->toolBar());
    panelLayout->addWidget(m_notesPanel->body(), 1);
    notesLayout->addWidget(notesPanel);
    m_pages->addTab(notesSheet, NotesPageCaption);
    return m_pages;
}

} // namespace qb
