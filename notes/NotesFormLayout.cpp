/*
 * Assembles the Notes window from its parts: buildLayout makes the cool bar, the letter index
 * strip, the left panel and the note panel, joins the left and note panels in the main splitter
 * and hands all of them to setFolderWindowBody. The left panel stacks the folder tree above the
 * notes grid in a vertical splitter, each with its own popup menu; the note panel holds the
 * subject field and the rich-text editor with its tool bar band. The navigator, grid, subject
 * field and note editor all use m_source, and resizes of the index panel, subject panel and grid
 * go to the window's event filter.
 */
#include "notes/NotesForm.h"

#include "components/TVertIndexBar.h"
#include "notes/NotesGlyphs.h"
#include "platform/dbui/DBEdit.h"
#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBNavigator.h"
#include "platform/dbui/DataSource.h"
#include "shell/FolderTreeBinding.h"
#include "shell/MainForm.h"
#include "shell/RichNotePanel.h"
#include "shell/WindowParts.h"

#include <QFrame>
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

// The Notes window's controls and how they sit.
namespace qb {

namespace {

// Fixed width of the strip that holds the vertical letter index.
constexpr int IndexPanelWidth = 27;
constexpr int SubjectLabelLeft = 4;

// Each button takes its icon from notesGlyph; the returned button lets a caller disable it on the
// spot.
QToolButton *toolButton(QToolBar *bar, const char *name, NotesGlyph glyph, const char *hint)
{
    return parts::addToolButton(bar, name, notesGlyph(glyph), hint);
}

} // namespace

void TNotesForm::buildLayout()
{
    QWidget *coolBar = buildCoolBar();
    QWidget *indexPanel = buildIndexPanel();
    QWidget *left = buildLeftPanel();
    // buildNotePanel is built inline as the splitter's second widget, so the folder list sits left
    // of the note.
    m_mainSplitter = mainSplitter("NotesSplitter", left, buildNotePanel());
    // Moving the main splitter reaches NotesSplitterMoved.
    connect(m_mainSplitter, &QSplitter::splitterMoved, this, &TNotesForm::NotesSplitterMoved);
    setFolderWindowBody("NotesBody", coolBar, indexPanel, m_mainSplitter);
}

QWidget *TNotesForm::buildCoolBar()
{
    QWidget *bar = parts::coolBar("NotesCoolBar");

    auto *tools = new QToolBar(bar);
    tools->setObjectName(QStringLiteral("NotesButtonsToolBar"));
    tools->setIconSize(QSize(16, 16));
    tools->setMovable(false);
    toolButton(tools, "NoteNewFolderButton", NotesGlyph::NewFolder, "New folder");
    toolButton(tools, "NoteDeleteFolderButton", NotesGlyph::DeleteFolder, "Delete folder");
    tools->addSeparator();
    toolButton(tools, "NotesNewNoteButton", NotesGlyph::NewNote, "New note");
    toolButton(tools, "NotesDeleteNoteButton", NotesGlyph::DeleteNote, "Delete note");
    toolButton(tools, "NotesMoveNoteButton", NotesGlyph::Move, "Move");
    tools->addSeparator();
    // Ascending sorting and Go to bookmark start disabled; every other button here starts enabled.
    toolButton(tools, "NotesSortAscButton", NotesGlyph::SortAscending, "Ascending sorting")->setEnabled(false);
    toolButton(tools, "NotesSortDescButton", NotesGlyph::SortDescending, "Descending sorting");
    tools->addSeparator();
    toolButton(tools, "NotesCreateBookmarkButton", NotesGlyph::NewBookmark, "New bookmark");
    toolButton(tools, "NotesGotoBookmarkButton", NotesGlyph::GotoBookmark, "Go to bookmark")->setEnabled(false);
    bar->layout()->addWidget(parts::coolBarBand(tools, bar));

    // No chooser for the search field and no print command in this window.
    auto *navPanel = new QWidget(bar);
    navPanel->setObjectName(QStringLiteral("NotesNavPanel"));
    auto *navLayout = new QHBoxLayout(navPanel);
    navLayout->setContentsMargins(2, 2, 2, 2);
    navLayout->setSpacing(6);
    auto *navigator = new DBNavigator(navPanel);
    navigator->setObjectName(QStringLiteral("NotesDBNavigator"));
    // The navigator moves through the same m_source the grid and the subject field are bound to.
    navigator->setDataSource(m_source);
    navigator->setHints(QStringLiteral("First"), QStringLiteral("Previous"), QStringLiteral("Next"),
                        QStringLiteral("Last"));
    navLayout->addWidget(navigator);
    navLayout->addSpacing(8);
    auto *searchLabel = new QLabel(QStringLiteral("Search"), navPanel);
    navLayout->addWidget(searchLabel);
    m_findEdit = new QLineEdit(navPanel);
    m_findEdit->setObjectName(QStringLiteral("NotesFindEdit"));
    m_findEdit->setMinimumWidth(120);
    m_findEdit->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_findEdit);
    // The search field takes all spare width of the band but never less than 120 pixels.
    navLayout->addWidget(m_findEdit, 1);
    bar->layout()->addWidget(parts::coolBarBand(navPanel, bar));
    return bar;
}

QWidget *TNotesForm::buildIndexPanel()
{
    m_indexPanel = new QWidget;
    m_indexPanel->setObjectName(QStringLiteral("NotesIndexPanel"));
    // The strip stays 27 pixels wide whatever the window's width.
    m_indexPanel->setFixedWidth(IndexPanelWidth);
    m_indexBar = new TVertIndexBar(m_indexPanel);
    m_indexBar->setObjectName(QStringLiteral("NotesIndexBar"));
    m_indexBar->SetBevelOuter(TVertIndexBar::bvNone);
    m_indexBar->SetColor(palette().color(QPalette::Button));
    m_indexBar->SetSelectColor(Qt::red);
    m_indexBar->SetNormalColor(Qt::black);
    // One index per letter, a to z.
    m_indexBar->SetIndexes(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    m_indexBar->SetUpHint(QStringLiteral("Up"));
    m_indexBar->SetDownHint(QStringLiteral("Down"));
    // The panel has no layout, so the bar is placed by hand, 1 pixel below its top.
    m_indexBar->move(0, 1);
    // The bar follows the panel's height.
    m_indexPanel->installEventFilter(this);
    return m_indexPanel;
}

QWidget *TNotesForm::buildLeftPanel()
{
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("NotesLeftPanel"));
    // At least 40 pixels wide, so the main splitter cannot squeeze the tree and list away.
    left->setMinimumWidth(40);
    auto *layout = new QVBoxLayout(left);
    layout->setContentsMargins(0, 0, 0, 0);
    m_leftSplitter = new QSplitter(Qt::Vertical, left);
    m_leftSplitter->setObjectName(QStringLiteral("NotesLeftSplitter"));
    // Neither the tree nor the grid can be dragged down to nothing.
    m_leftSplitter->setChildrenCollapsible(false);

    m_folders = new FolderTreeBinding(mainForm().dataStore(), FolderKind::Notes, mainForm().installDir(),
                                      m_leftSplitter);
    // The binding's view is what goes into the splitter; the tree's popup menu is handed to the
    // binding rather than set on the view.
    QTreeView *tree = m_folders->view();
    m_treeMenu = new QMenu(tree);
    m_treeMenu->setObjectName(QStringLiteral("NotesTreePopupMenu"));
    connect(parts::addMenuItem(m_treeMenu, "CreateFolderItem", "&New", "Create new folder"), &QAction::triggered, this,
            &TNotesForm::NoteNewFolderButtonClick);
    connect(parts::addMenuItem(m_treeMenu, "DeleteFolderItem", "&Delete", "Delete selected folder"), &QAction::triggered,
            this, &TNotesForm::NoteDeleteFolderButtonClick);
    // aboutToShow lets NotesTreePopupMenuPopup adjust the items just before the menu opens.
    connect(m_treeMenu, &QMenu::aboutToShow, this, &TNotesForm::NotesTreePopupMenuPopup);
    m_folders->setPopupMenu(m_treeMenu);
    m_leftSplitter->addWidget(tree);

    m_grid = new DBGrid(m_leftSplitter);
    m_grid->setObjectName(QStringLiteral("NotesDBGrid"));
    m_grid->setDataSource(m_source);
    m_grid->setColumns({DBGridColumn(QStringLiteral("SUBJECT"), QStringLiteral("Subject"))});
    // Row selection with multi-select lets several notes be picked at once, while read-only keeps
    // the list from editing them in place.
    m_grid->setOptions(DBGrid::Titles | DBGrid::ColumnLines | DBGrid::RowLines | DBGrid::AlwaysShowSelection |
                       DBGrid::RowSelect | DBGrid::MultiSelect);
    m_grid->setReadOnly(true);
    // Rows are 4 pixels taller than a line of the grid's font.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    auto *gridMenu = new QMenu(m_grid);
    gridMenu->setObjectName(QStringLiteral("NotesGridPopupMenu"));
    connect(parts::addMenuItem(gridMenu, "NotesGridAddItem", "&New", "Create new note"), &QAction::triggered, this,
            &TNotesForm::NotesNewNoteButtonClick);
    connect(parts::addMenuItem(gridMenu, "NotesGridDeleteItem", "&Delete", "Delete selected note"), &QAction::triggered,
            this, &TNotesForm::NotesDeleteNoteButtonClick);
    m_grid->setPopupMenu(gridMenu);
    // A reset of the list gives the column its designed width again.
    connect(m_grid->model(), &QAbstractItemModel::modelReset, this, &TNotesForm::fitListColumn);
    m_grid->installEventFilter(this);
    m_leftSplitter->addWidget(m_grid);

    // Extra height of the left panel goes to the grid; the tree keeps its size.
    m_leftSplitter->setStretchFactor(0, 0);
    m_leftSplitter->setStretchFactor(1, 1);
    connect(m_leftSplitter, &QSplitter::splitterMoved, this,
            [this] { m_treeHeight = m_leftSplitter->sizes().value(0, m_treeHeight); });
    layout->addWidget(m_leftSplitter);
    return left;
}

QWidget *TNotesForm::buildNotePanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("NotesNotePanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    QWidget *bar = parts::coolBar("NotesNoteCoolBar");
    // The subject panel has no layout: the field keeps 50 pixels less than the panel's width.
    m_subjectBar = new QWidget(bar);
    m_subjectBar->setObjectName(QStringLiteral("NotesSubjectToolBar"));
    auto *subjectLabel = new QLabel(QStringLiteral("Subject"), m_subjectBar);
    subjectLabel->setObjectName(QStringLiteral("NotesSubjectLabel"));
    m_subjectEdit = new DBEdit(m_subjectBar);
    m_subjectEdit->setObjectName(QStringLiteral("NotesSubjectDBEdit"));
    m_subjectEdit->bind(m_source, QStringLiteral("SUBJECT"));
    subjectLabel->setBuddy(m_subjectEdit);
    // The bar is 4 pixels taller than the field, and the label spans its whole height so the
    // label's text lines up with the field.
    const int height = m_subjectEdit->sizeHint().height() + 4;
    m_subjectBar->setFixedHeight(height);
    subjectLabel->setGeometry(SubjectLabelLeft, 0, subjectLabel->sizeHint().width(), height);
    // With no layout in the panel, the field is placed only when the filter sees the panel resize.
    m_subjectBar->installEventFilter(this);
    bar->layout()->addWidget(parts::coolBarBand(m_subjectBar, bar));

    // The second band carries the note's tool bar; hidden until a note can be edited.
    m_memoBand = new QFrame(bar);
    m_memoBand->setObjectName(QStringLiteral("NotesMemoBand"));
    static_cast<QFrame *>(m_memoBand)->setFrameShape(QFrame::StyledPanel);
    static_cast<QFrame *>(m_memoBand)->setFrameShadow(QFrame::Raised);
    auto *memoBandLayout = new QHBoxLayout(m_memoBand);
    memoBandLayout->setContentsMargins(2, 1, 2, 1);
    // The panel is made with the notes variant and the main form's shared dialogs, and below it is
    // bound to the NOTE field of m_source.
    m_notesPanel = new RichNotePanel(NotePanelVariant::notes(), mainForm().sharedDialogs(), m_memoBand);
    m_notesPanel->bind(m_source, QStringLiteral("NOTE"));
    memoBandLayout->addWidget(m_notesPanel->toolBar());
    m_memoBand->setVisible(false);
    bar->layout()->addWidget(m_memoBand);
    layout->addWidget(bar);

    // The ruler and the note editor.
    m_editorArea = new QWidget(panel);
    m_editorArea->setObjectName(QStringLiteral("NotesEditorArea"));
    auto *editorLayout = new QVBoxLayout(m_editorArea);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    // The body leaves the band's ownership for m_editorArea, so the ruler and editor take the
    // panel's stretch below the cool bar.
    m_notesPanel->body()->setParent(m_editorArea);
    editorLayout->addWidget(m_notesPanel->body());
    layout->addWidget(m_editorArea, 1);
    return panel;
}

} // namespace qb
