/*
 * Builds the Notes window on top of FolderListWindow: the base supplies the list grid, the data
 * source and the main splitter, and this class adds a right-hand panel with a subject field and a
 * rich-text note editor whose tool bar band shows only while the record is editable. Widths are
 * kept by hand: an event filter catches resizes of the subject panel and of the grid, placing the
 * subject field and stretching the list's only column, and the same column fit also runs on model
 * resets and main splitter moves.
 */
#include "notes/NotesForm.h"

#include "notes/NotesModule.h"
#include "notes/NotesNotePanel.h"
#include "platform/dbui/DBEdit.h"
#include "platform/dbui/DBGrid.h"
#include "platform/richtext/DBRichEdit.h"
#include "platform/richtext/Ruler.h"
#include "shell/RichNotePanel.h"
#include "shell/WindowParts.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace qb {

namespace {

constexpr int SubjectEditMargin = 50;   // the subject panel is this much wider than its field
constexpr int SubjectLabelLeft = 4;
// Pixels left free beside the scroll bar when the list column is stretched.
constexpr int ListColumnSlack = 4;

} // namespace

TNotesForm::TNotesForm(ModuleContext &context) : FolderListWindow(context, notesListDescription())
{
    // Measured once here; fitListColumn subtracts it whether or not the scroll bar is showing.
    m_scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QWidget *panel = buildNotePanel();
    // The record-editor command is bound to the subject field, the note editor and its ruler, so
    // the panel has to be built before this line.
    commands().bind(Command::RecordEditor, {m_subjectEdit, m_notesPanel->editor(), m_notesPanel->ruler()});

    // A reset of the list gives the column its designed width again.
    connect(grid()->model(), &QAbstractItemModel::modelReset, this, &TNotesForm::fitListColumn);
    grid()->installEventFilter(this);
    start(panel);
    connect(mainSplitter(), &QSplitter::splitterMoved, this, &TNotesForm::fitListColumn);
    // One fit now gives the column its width before any resize or reset arrives.
    fitListColumn();
}

TNotesForm::~TNotesForm() = default;

void TNotesForm::clipboardChanged()
{
    m_notesPanel->clipboardChanged();
}

bool TNotesForm::isMemoToolBarShown() const
{
    // isHidden() is checked rather than isVisible(), so the answer holds even while the window
    // itself is not on screen.
    return !m_memoBand->isHidden();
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
    m_subjectEdit->bind(source(), QStringLiteral("SUBJECT"));
    subjectLabel->setBuddy(m_subjectEdit);
    // The panel is 4 pixels taller than the field, which placeSubjectEdit centres with 2 pixels
    // above and below.
    const int height = m_subjectEdit->sizeHint().height() + 4;
    m_subjectBar->setFixedHeight(height);
    subjectLabel->setGeometry(SubjectLabelLeft, 0, subjectLabel->sizeHint().width(), height);
    // Its resizes reach eventFilter, the only place the field gets its geometry.
    m_subjectBar->installEventFilter(this);
    bar->layout()->addWidget(parts::coolBarBand(m_subjectBar, bar));

    // The second band carries the note's tool bar; hidden until a note can be edited.
    m_memoBand = new QFrame(bar);
    m_memoBand->setObjectName(QStringLiteral("NotesMemoBand"));
    m_memoBand->setFrameShape(QFrame::StyledPanel);
    m_memoBand->setFrameShadow(QFrame::Raised);
    auto *memoBandLayout = new QHBoxLayout(m_memoBand);
    memoBandLayout->setContentsMargins(2, 1, 2, 1);
    m_notesPanel = new RichNotePanel(notesNotePanel(), context().dialogs(), m_memoBand);
    m_notesPanel->bind(source(), QStringLiteral("NOTE"));
    memoBandLayout->addWidget(m_notesPanel->toolBar());
    // editingChanged shows the band once the record becomes editable.
    m_memoBand->setVisible(false);
    bar->layout()->addWidget(m_memoBand);
    layout->addWidget(bar);

    // The ruler and the note editor.
    auto *editorArea = new QWidget(panel);
    editorArea->setObjectName(QStringLiteral("NotesEditorArea"));
    auto *editorLayout = new QVBoxLayout(editorArea);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    // The panel's body is reparented into the editor area so it sits under the bar and takes the
    // stretch.
    m_notesPanel->body()->setParent(editorArea);
    editorLayout->addWidget(m_notesPanel->body());
    layout->addWidget(editorArea, 1);
    return panel;
}

void TNotesForm::focusNewRecord()
{
    m_subjectEdit->setFocus(Qt::OtherFocusReason);
}

void TNotesForm::editingChanged(bool editable)
{
    m_memoBand->setVisible(editable);
}

void TNotesForm::fitListColumn()
{
    // A 200-pixel grid with a 17-pixel scroll bar gives a 179-pixel column; qMax keeps a narrower
    // grid's column at 0 rather than negative.
    grid()->setColumnWidth(0, qMax(0, grid()->width() - m_scrollBarWidth - ListColumnSlack));
}

void TNotesForm::placeSubjectEdit()
{
    // The field is right-aligned 2 pixels from the panel's edge: a 300-pixel panel gives a
    // 250-pixel field at x 48, leaving the label the left part.
    const int width = qMax(0, m_subjectBar->width() - SubjectEditMargin);
    m_subjectEdit->setGeometry(m_subjectBar->width() - width - 2,
                               (m_subjectBar->height() - m_subjectEdit->sizeHint().height()) / 2, width,
                               m_subjectEdit->sizeHint().height());
}

bool TNotesForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes are handled, and every event still goes on to the base filter.
    if (event->type() == QEvent::Resize) {
        if (watched == m_subjectBar)
            placeSubjectEdit();
        else if (watched == grid())
            fitListColumn();
    }
    return FolderListWindow::eventFilter(watched, event);
}

} // namespace qb
