/*
 * Builds a rich-text note panel inside its owner. It holds a tool bar of thirteen buttons, a body
 * with a ruler above a data-bound DBRichEdit, and a pop-up menu, all named from the
 * NotePanelVariant. Editor signals keep the buttons' enabled and checked states and the ruler
 * markers in step with the caret. Ruler drags go through the noteruler conversions into indent
 * changes on the selected paragraphs. Buttons and pop-up items share the command methods: files,
 * printing, clipboard, font, alignment and bullets. Loading a file puts the open tables into
 * editing first and posts them afterwards.
 */
#include "shell/RichNotePanel.h"

#include "platform/db/Table.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/richtext/DBRichEdit.h"
#include "platform/richtext/Rtf.h"
#include "platform/richtext/RtfUnits.h"
#include "platform/system/MessageBox.h"
#include "shell/CurrentPrinter.h"
#include "shell/NotePanelGlyphs.h"
#include "shell/NoteRulerMath.h"
#include "shell/SharedDialogs.h"
#include "shell/WindowParts.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QTextBlock>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace qb {

namespace {

// The array is indexed by int(def.which), so its order must follow the Button enumeration. Each
// suffix is appended to the variant's button prefix to name the button.
const char *const ButtonSuffixes[] = {"LoadButton", "SaveButton", "PrintButton", "CutButton", "CopyButton",
                                      "PasteButton", "UndoButton", "RedoButton", "FontButton", "LeftAlign",
                                      "CenterAlign", "RightAlign", "BulletsButton"};

// The blocks a paragraph command acts on: those the selection touches, or the caret's.
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QTextDocument *document = cursor.document();
    // Without a selection, both ends are the caret position, so the list holds just the caret's
    // block.
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    QList<QTextBlock> blocks;
    // The validity test ends the walk at the document's end if the last block is never met.
    for (; block.isValid(); block = block.next()) {
        blocks << block;
        if (block == last)
            break;
    }
    return blocks;
}

noteruler::ParagraphIndents indentsOf(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    // The left indent is the effective one, with list indentation included, so the ruler shows
    // where text really starts. Each value is rounded to whole points.
    return {qRound(rtf::pixelsToPoints(format.textIndent())), qRound(rtf::pixelsToPoints(rtf::effectiveLeftIndent(block))),
            qRound(rtf::pixelsToPoints(format.rightMargin()))};
}

struct IndentChange {
    // An empty member leaves that indent of every paragraph untouched.
    std::optional<int> first, left, right;   // points
};

// One undo step over the selected paragraphs; the left indent counts list indentation in.
void applyIndents(QTextCursor cursor, const IndentChange &change)
{
    cursor.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks(cursor)) {
        QTextBlockFormat format = block.blockFormat();
        if (change.first)
            format.setTextIndent(rtf::pointsToPixels(*change.first));
        if (change.left) {
            // This is the part of the indent the block does not own itself, such as a list's. With
            // an effective 60 pixels and a margin of 20 it is 40, so asking for 80 pixels sets the
            // margin to 40.
            const qreal inherited = rtf::effectiveLeftIndent(block) - format.leftMargin();
            format.setLeftMargin(rtf::pointsToPixels(*change.left) - inherited);
        }
        if (change.right)
            format.setRightMargin(rtf::pointsToPixels(*change.right));
        // A cursor on each block writes that block's format alone, and the edits fall into the
        // outer edit block.
        QTextCursor at(block);
        at.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

void setBullets(QTextCursor cursor, bool on)
{
    const QList<QTextBlock> blocks = selectedBlocks(cursor);
    cursor.beginEditBlock();
    if (on) {
        QTextList *list = nullptr;
        for (const QTextBlock &block : blocks) {
            // Blocks already in a list keep it. The first unlisted block starts one new disc list
            // and later unlisted blocks join it, so the selection becomes one list rather than one
            // per paragraph.
            if (block.textList())
                continue;
            if (!list) {
                QTextCursor at(block);
                list = at.createList(QTextListFormat::ListDisc);
            } else {
                list->add(block);
            }
        }
    } else {
        for (const QTextBlock &block : blocks) {
            if (QTextList *list = block.textList()) {
                list->remove(block);
                QTextBlockFormat format = block.blockFormat();
                // The indent level is cleared along with the list membership, bringing the
                // paragraph back to the margin.
                format.setIndent(0);
                QTextCursor(block).setBlockFormat(format);
            }
        }
    }
    cursor.endEditBlock();
}

} // namespace

// The QObject parent is the owner, so the panel goes when the owner does. The widgets it builds
// are parented to the owner or to the body.
RichNotePanel::RichNotePanel(NotePanelVariant variant, SharedDialogs &dialogs, QWidget *owner)
    : QObject(owner), m_variant(std::move(variant)), m_dialogs(dialogs)
{
    setObjectName(m_variant.buttonPrefix + QStringLiteral("Panel"));
    buildToolBar(owner);

    m_body = new QWidget(owner);
    m_body->setObjectName(m_variant.buttonPrefix + QStringLiteral("Body"));
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_ruler = new Ruler(m_body);
    m_ruler->setObjectName(m_variant.rulerName);
    layout->addWidget(m_ruler);
    m_editor = new DBRichEdit(m_body);
    m_editor->setObjectName(m_variant.editorName);
    m_editor->setKeepSelection(m_variant.keepsSelection);
    m_editor->setTabTypesTab(m_variant.keepsSelection);
    layout->addWidget(m_editor, 1);

    // The pop-up menu must be built after the editor, because it sets the editor's context menu
    // policy and connects to its request signal.
    buildPopupMenu(owner);

    connect(m_editor, &QTextEdit::textChanged, this, &RichNotePanel::editorTextChanged);
    // Typing records its undo step after announcing the change.
    connect(m_editor, &QTextEdit::undoAvailable, this, [this](bool on) { setEnabled(Button::Undo, on); });
    connect(m_editor, &QTextEdit::selectionChanged, this, &RichNotePanel::editorSelectionChanged);
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &RichNotePanel::editorSelectionChanged);
    // Loaded content refreshes the undo buttons, the selection-dependent buttons, the alignment
    // buttons and the ruler in one go.
    connect(m_editor, &DBRichEdit::contentLoaded, this, [this] {
        editorTextChanged();
        editorSelectionChanged();
    });
    // Marker drags edit the selected paragraphs; margin drags are routed to the matching marker.
    connect(m_ruler, &Ruler::indentChanged, this, &RichNotePanel::rulerIndentMoved);
    connect(m_ruler, &Ruler::marginChanged, this, &RichNotePanel::rulerMarginMoved);
    // The right marker is measured from the ruler's right edge.
    m_ruler->installEventFilter(this);
}

void RichNotePanel::buildToolBar(QWidget *owner)
{
    m_toolBar = new QToolBar(owner);
    m_toolBar->setObjectName(m_variant.toolBarName);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);

    struct ToolButtonDef {
        Button which;
        NotePanelGlyph glyph;
        QString hint;
        void (RichNotePanel::*command)();
    };
    const ToolButtonDef buttons[] = {
        {Button::Load, NotePanelGlyph::Open, QStringLiteral("Open"), &RichNotePanel::LoadButtonClick},
        {Button::Save, NotePanelGlyph::Save, QStringLiteral("Save as"), &RichNotePanel::SaveButtonClick},
        {Button::Print, NotePanelGlyph::Print, QStringLiteral("Print"), &RichNotePanel::PrintButtonClick},
        {Button::Cut, NotePanelGlyph::Cut, QStringLiteral("Cut"), &RichNotePanel::CutButtonClick},
        {Button::Copy, NotePanelGlyph::Copy, QStringLiteral("Copy"), &RichNotePanel::CopyButtonClick},
        {Button::Paste, NotePanelGlyph::Paste, QStringLiteral("Paste"), &RichNotePanel::PasteButtonClick},
        {Button::Undo, NotePanelGlyph::Undo, QStringLiteral("Undo"), &RichNotePanel::UndoButtonClick},
        {Button::Redo, NotePanelGlyph::Redo, QStringLiteral("Redo"), &RichNotePanel::RedoButtonClick},
        {Button::Font, NotePanelGlyph::Font, QStringLiteral("Font"), &RichNotePanel::FontButtonClick},
        {Button::LeftAlign, NotePanelGlyph::AlignLeft, m_variant.leftAlignHint, &RichNotePanel::LeftAlignClick},
        {Button::CenterAlign, NotePanelGlyph::AlignCenter, m_variant.middleAlignHint, &RichNotePanel::CenterAlignClick},
        {Button::RightAlign, NotePanelGlyph::AlignRight, m_variant.rightAlignHint, &RichNotePanel::RightAlignClick},
        {Button::Bullets, NotePanelGlyph::Bullets, QStringLiteral("Bullets"), &RichNotePanel::BulletsButtonClick},
    };
    for (const ToolButtonDef &def : buttons) {
        // Separators before Cut, Undo, Font and the alignment group.
        if (def.which == Button::Cut || def.which == Button::Undo || def.which == Button::Font
            || def.which == Button::LeftAlign)
            m_toolBar->addSeparator();
        // Object names are the prefix plus the suffix; for example, the prefix Note gives
        // NoteLeftAlign.
        QToolButton *b = parts::addToolButton(m_toolBar, m_variant.buttonPrefix + QString::fromLatin1(ButtonSuffixes[int(def.which)]),
                                              notePanelGlyph(def.glyph), def.hint);
        // Only the three alignment buttons and Bullets are checkable; their checked state is set
        // from the caret's paragraph.
        const bool toggles = def.which == Button::LeftAlign || def.which == Button::CenterAlign
                             || def.which == Button::RightAlign || def.which == Button::Bullets;
        b->setCheckable(toggles);
        // The command is a member-function pointer from the table; the clicked flag is dropped,
        // since the commands take no arguments.
        connect(b, &QToolButton::clicked, this, def.command);
        m_buttons[int(def.which)] = b;
    }
    // At the start nothing is selected and nothing can be undone. Paste stays enabled until
    // clipboardChanged() decides.
    for (Button off : {Button::Cut, Button::Copy, Button::Undo, Button::Redo, Button::Font})
        setEnabled(off, false);
}

void RichNotePanel::buildPopupMenu(QWidget *owner)
{
    m_popup = new QMenu(owner);
    m_popup->setObjectName(m_variant.popupMenuName);
    // Adds a named item with caption and hint, and routes it to the same command as the matching
    // tool button.
    const auto item = [this](const QString &name, const char *caption, const QString &hint, void (RichNotePanel::*command)()) {
        QAction *a = parts::addMenuItem(m_popup, name, caption, hint);
        connect(a, &QAction::triggered, this, command);
        return a;
    };
    const QString &prefix = m_variant.popupPrefix;
    m_cutItem = item(prefix + QStringLiteral("CutItem"), "Cu&t", QStringLiteral("Delete selected item to clipboard"),
                     &RichNotePanel::CutButtonClick);
    m_copyItem = item(prefix + QStringLiteral("CopyItem"), "&Copy", m_variant.copyItemHint, &RichNotePanel::CopyButtonClick);
    m_pasteItem = item(prefix + QStringLiteral("PasteItem"), "&Paste", QStringLiteral("Paste contents of clipboard"),
                       &RichNotePanel::PasteButtonClick);
    m_popup->addSeparator();
    m_fontItem = item(m_variant.fontItemName, "&Font...", QStringLiteral("Select font for selected item"),
                      &RichNotePanel::FontButtonClick);
    connect(m_popup, &QMenu::aboutToShow, this, &RichNotePanel::popupAboutToShow);

    if (m_variant.popupAttached) {
        // The custom policy makes the editor emit a request instead of showing its own menu; with
        // NoContextMenu, no menu appears at all.
        m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_editor, &QWidget::customContextMenuRequested, this, &RichNotePanel::showPopup);
    } else {
        m_editor->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

bool RichNotePanel::eventFilter(QObject *watched, QEvent *event)
{
    // The markers are recomputed from the current paragraph on each resize, and the event is then
    // passed on unchanged.
    if (watched == m_ruler && event->type() == QEvent::Resize)
        showParagraphOnRuler();
    return QObject::eventFilter(watched, event);
}

void RichNotePanel::bind(DataSource *source, const QString &fieldName)
{
    m_editor->bind(source, fieldName);
}

QList<Table *> RichNotePanel::openTables() const
{
    // A supplied table callback takes precedence. Otherwise the bound data source's table is used,
    // or none when the editor is unbound or the source has no table.
    if (m_openTables)
        return m_openTables();
    DataSource *source = m_editor->dataSource();
    if (source && source->table())
        return {source->table()};
    return {};
}

QWidget *RichNotePanel::dialogParent() const
{
    // Dialogs and error boxes sit on the editor's top-level window.
    return m_editor->window();
}

void RichNotePanel::setEnabled(Button which, bool on)
{
    button(which)->setEnabled(on);
}

void RichNotePanel::clipboardChanged()
{
    // The Paste button and pop-up item follow whether the editor accepts the clipboard's current
    // data.
    const bool on = m_editor->canPasteFrom(QGuiApplication::clipboard()->mimeData());
    setEnabled(Button::Paste, on);
    m_pasteItem->setEnabled(on);
}

void RichNotePanel::updateClipboardButtons()
{
    // After a cut, copy or paste the selection may be gone, so Cut and Copy follow it again.
    const bool selected = m_editor->textCursor().hasSelection();
    setEnabled(Button::Cut, selected);
    setEnabled(Button::Copy, selected);
}

// Commands -------------------------------------------------------------------------------------

void RichNotePanel::LoadButtonClick()
{
    // A cancelled file dialog leaves the note and the tables as they are.
    const std::optional<QString> path = m_dialogs.chooseFileToOpen();
    if (!path)
        return;
    // Only tables with a current record: editing an empty one would start a new record.
    const QList<Table *> tables = openTables();
    for (Table *table : tables) {
        // If guardedCall returns false, the load stops before the file is read.
        if (!table->isEmpty() && !dbui::guardedCall(dialogParent(), [table] { table->edit(); }))
            return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        showErrorBox(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(*path), file.errorString()),
                     dialogParent());
        return;
    }
    // readAll reports no error itself, so the file's error state is checked afterwards.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        showErrorBox(QStringLiteral("Read error on \"%1\". %2").arg(QDir::toNativeSeparators(*path), file.errorString()),
                     dialogParent());
        return;
    }
    // The whole content is replaced; afterwards only tables left editing are posted, each through
    // guardedCall.
    m_editor->replaceContent(bytes);
    for (Table *table : tables) {
        if (table->isEditing())
            dbui::guardedCall(dialogParent(), [table] { table->post(); });
    }
}

void RichNotePanel::SaveButtonClick()
{
    const std::optional<SharedDialogs::SaveChoice> choice = m_dialogs.chooseFileToSave();
    if (!choice)
        return;
    QFile file(choice->path);
    // Truncate drops any older, longer content of the chosen file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // An open failure shows the variant's message, while read and write failures show the
        // file's own error text.
        messageBox(QStringLiteral("Quillbook"), m_variant.saveFailureMessage, QMessageBox::Critical, QMessageBox::Ok,
                   dialogParent());
        return;
    }
    // The dialog's choice picks the format: RTF written from the document, or plain text as UTF-8.
    const QByteArray bytes = choice->richText ? rtf::write(*m_editor->document()) : m_editor->toPlainText().toUtf8();
    // A short write or a failed flush counts as an error; the file closes when it goes out of
    // scope.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        showErrorBox(QStringLiteral("Write error on \"%1\". %2").arg(QDir::toNativeSeparators(choice->path), file.errorString()),
                     dialogParent());
    }
}

void RichNotePanel::PrintButtonClick()
{
    QPrinter &printer = currentPrinter();
    if (!printer.isValid()) {
        showErrorBox(QStringLiteral("There is no default printer currently selected."), dialogParent());
        return;
    }
    // The job name is cleared before the document prints on the shared printer.
    printer.setDocName(QString());
    m_editor->document()->print(&printer);
}

void RichNotePanel::CutButtonClick()
{
    m_editor->cut();
    updateClipboardButtons();
}

void RichNotePanel::CopyButtonClick()
{
    m_editor->copy();
    updateClipboardButtons();
}

void RichNotePanel::PasteButtonClick()
{
    m_editor->paste();
    updateClipboardButtons();
}

void RichNotePanel::UndoButtonClick()
{
    m_editor->undo();
    // There is one level of undo, so after undoing only Redo is offered.
    setEnabled(Button::Undo, false);
    setEnabled(Button::Redo, true);
}

void RichNotePanel::RedoButtonClick()
{
    // The old editor kept one level: its second undo took the first one back.
    m_editor->redo();
    setEnabled(Button::Undo, true);
    setEnabled(Button::Redo, false);
}

void RichNotePanel::FontButtonClick()
{
    QTextCursor cursor = m_editor->textCursor();
    // Without a selection there is nothing to restyle, and no dialog opens.
    if (!cursor.hasSelection())
        return;
    const std::optional<QFont> font = m_dialogs.chooseFont();
    if (!font)
        return;
    // Name, size and style; the colour stays (the font dialog offers none).
    QTextCharFormat format;
    format.setFont(*font);
    cursor.mergeCharFormat(format);
    m_editor->setTextCursor(cursor);
}

void RichNotePanel::alignParagraphs(Qt::Alignment alignment)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // mergeBlockFormat changes only the alignment of every paragraph the selection touches,
    // keeping indents and spacing.
    m_editor->textCursor().mergeBlockFormat(format);
    // Clicking a checkable button toggles it. showAlignment sets all three afresh, so a click on
    // the button already checked leaves it checked.
    showAlignment(alignment);
}

void RichNotePanel::LeftAlignClick() { alignParagraphs(Qt::AlignLeft); }
void RichNotePanel::CenterAlignClick() { alignParagraphs(Qt::AlignHCenter); }
void RichNotePanel::RightAlignClick() { alignParagraphs(Qt::AlignRight); }

void RichNotePanel::BulletsButtonClick()
{
    // The click has already toggled the button, so its checked state says whether bullets go on or
    // off.
    setBullets(m_editor->textCursor(), button(Button::Bullets)->isChecked());
}

// Events ---------------------------------------------------------------------------------------

void RichNotePanel::editorTextChanged()
{
    // Undo follows the document, and any change cancels what Redo could bring back.
    setEnabled(Button::Undo, m_editor->document()->isUndoAvailable());
    setEnabled(Button::Redo, false);
}

void RichNotePanel::showAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    button(Button::LeftAlign)->setChecked(horizontal == Qt::AlignLeft || horizontal == Qt::AlignLeading);
    button(Button::CenterAlign)->setChecked(horizontal == Qt::AlignHCenter);
    button(Button::RightAlign)->setChecked(horizontal == Qt::AlignRight || horizontal == Qt::AlignTrailing);
}

void RichNotePanel::editorSelectionChanged()
{
    const QTextCursor cursor = m_editor->textCursor();
    const bool selected = cursor.hasSelection();
    setEnabled(Button::Cut, selected);
    setEnabled(Button::Copy, selected);
    setEnabled(Button::Font, selected);

    // The caret's block drives the Bullets button, the ruler and the alignment buttons, even when
    // the selection spans several paragraphs.
    const QTextBlock block = cursor.block();
    button(Button::Bullets)->setChecked(block.textList() != nullptr);
    showParagraphOnRuler();
    showAlignment(block.blockFormat().alignment());
}

void RichNotePanel::showParagraphOnRuler()
{
    // Example: indents of 9, 18 and 0 points on a 300-pixel ruler give markers 14, 38 and 286.
    const noteruler::RulerMarkers markers = noteruler::markersFor(indentsOf(m_editor->textCursor().block()), m_ruler->width());
    m_ruler->setIndent(Ruler::Indent::First, markers.first);
    m_ruler->setIndent(Ruler::Indent::Left, markers.left);
    m_ruler->setIndent(Ruler::Indent::Right, markers.right);
}

void RichNotePanel::popupAboutToShow()
{
    // Paste is left as clipboardChanged() set it.
    const bool selected = m_editor->textCursor().hasSelection();
    m_cutItem->setEnabled(selected);
    m_copyItem->setEnabled(selected);
    m_fontItem->setEnabled(selected);
}

void RichNotePanel::showPopup(const QPoint &pos)
{
    // The request's position is in editor coordinates, and the menu needs screen coordinates.
    m_popup->popup(m_editor->mapToGlobal(pos));
}

void RichNotePanel::rulerIndentMoved(Ruler::Indent which)
{
    const QTextCursor cursor = m_editor->textCursor();
    // All three markers are read from the ruler, whichever one moved.
    const noteruler::RulerMarkers markers{m_ruler->firstIndent(), m_ruler->leftIndent(), m_ruler->rightIndent()};
    IndentChange change;
    switch (which) {
    case Ruler::Indent::First: {
        // Example: markers 14 and 38 give first = round(10.5) = 10 and left = round(18.5) = 18,
        // with halves going to even.
        const noteruler::ParagraphIndents indents = noteruler::afterFirstMarkerMoved(markers);
        change.first = indents.first;
        change.left = indents.left;
        break;
    }
    case Ruler::Indent::Left:
        // The first-line indent comes from the caret's paragraph, so only the left indent changes.
        change.left = noteruler::leftIndentFor(markers.left, indentsOf(cursor.block()).first);
        break;
    case Ruler::Indent::Right:
        change.right = noteruler::rightIndentFor(markers.right, m_ruler->width());
        break;
    }
    // Only the members set above are written to the selected paragraphs.
    applyIndents(cursor, change);
}

void RichNotePanel::rulerMarginMoved(Ruler::Margin which)
{
    // Dragging the left margin acts like the first-line marker and sets both the first and left
    // indents; the right margin acts like the right marker.
    rulerIndentMoved(which == Ruler::Margin::Left ? Ruler::Indent::First : Ruler::Indent::Right);
}

} // namespace qb
