/*
 * Binds a QTextEdit to one RTF field through a FieldLink: refresh loads the field, userChanged
 * starts an edit on the first change, and storeIntoField writes RTF back when the record is
 * posted. m_shown and m_shownRecord remember what the document came from, so refreshes during an
 * edit keep typed text.
 */
#include "platform/richtext/DBRichEdit.h"

#include "platform/dbui/FieldLink.h"
#include "platform/richtext/LinkDetector.h"
#include "platform/richtext/Rtf.h"
#include "platform/system/Shell.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>

namespace qb {

namespace {

// Clipboard formats that carry RTF between programs.
const QStringList &rtfMimeTypes()
{
    static const QStringList types{QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                   QStringLiteral("text/richtext")};
    return types;
}

QString rtfFormatIn(const QMimeData *data)
{
    for (const QString &type : rtfMimeTypes()) {
        if (data->hasFormat(type))
            return type;
    }
    return {};
}

} // namespace

DBRichEdit::DBRichEdit(QWidget *parent)
    : QTextEdit(parent), m_link(new FieldLink(this)), m_links(new richtext::LinkHighlighter(document()))
{
    setAcceptRichText(true);
    viewport()->setMouseTracking(true);
    connect(this, &QTextEdit::textChanged, this, &DBRichEdit::userChanged);
    connect(m_link, &FieldLink::refresh, this, &DBRichEdit::refresh);
    connect(m_link, &FieldLink::posting, this, &DBRichEdit::storeIntoField);
    applySelectionPalette();
    refresh();
}

void DBRichEdit::bind(DataSource *source, const QString &fieldName)
{
    m_loaded = false;
    // Clearing m_loaded makes the next refresh load the new field even if its bytes and bookmark
    // equal what is shown.
    m_link->bind(source, fieldName);
}

DataSource *DBRichEdit::dataSource() const { return m_link->source(); }
QString DBRichEdit::dataField() const { return m_link->fieldName(); }

void DBRichEdit::setReadOnly(bool on)
{
    m_readOnly = on;
    refresh();
}

void DBRichEdit::setKeepSelection(bool on)
{
    m_keepSelection = on;
    applySelectionPalette();
}

void DBRichEdit::applySelectionPalette()
{
    QPalette p = palette();
    const QPalette defaults = QApplication::palette(this);
    // Only the Inactive group is changed: keeping the selection gives it the active highlight
    // colours, otherwise it takes the base and text colours so the selection cannot be seen
    // without focus.
    for (QPalette::ColorGroup group : {QPalette::Inactive}) {
        if (m_keepSelection) {
            p.setBrush(group, QPalette::Highlight, defaults.brush(QPalette::Active, QPalette::Highlight));
            p.setBrush(group, QPalette::HighlightedText, defaults.brush(QPalette::Active, QPalette::HighlightedText));
        } else {
            p.setBrush(group, QPalette::Highlight, defaults.brush(group, QPalette::Base));
            p.setBrush(group, QPalette::HighlightedText, defaults.brush(group, QPalette::Text));
        }
    }
    setPalette(p);
}

void DBRichEdit::refresh()
{
    const bool hasRecord = m_link->hasRecord();
    QTextEdit::setReadOnly(m_readOnly || !hasRecord);
    if (m_link->isWriting())
        return;
    Table *table = hasRecord ? m_link->table() : nullptr;
    const QByteArray value = hasRecord ? m_link->value().toByteArray() : QByteArray();
    const Bookmark record = table ? table->bookmark() : Bookmark();
    const bool editing = table && table->isEditing();
    // A new record has no bookmark until it is posted; it is still the one shown, so the caret
    // and the undo history stay.
    if (m_postingNew && !editing) {
        m_postingNew = false;
        // Example: a new record posts while the shown bookmark is null; afterwards the table
        // reports a real one, and if the stored bytes equal m_shown and nothing was typed since,
        // only the bookmark is updated.
        if (m_loaded && m_shownRecord.isNull() && !record.isNull() && value == m_shown && !document()->isModified()) {
            m_shownRecord = record;
            return;
        }
    }
    // Typed text survives re-reads while its record is being edited; a cancel or another
    // record brings the stored value back.
    const bool sameRecord = m_loaded && value == m_shown && record == m_shownRecord;
    if (sameRecord && (editing || !document()->isModified()))
        return;
    m_shownRecord = record;
    load(value);
}

void DBRichEdit::load(const QByteArray &bytes)
{
    {
        // m_loading makes userChanged ignore the textChanged signals of the load itself; the
        // rollback clears it before contentLoaded is emitted.
        QScopedValueRollback loading(m_loading, true);
        if (bytes.isEmpty())
            clear();
        else
            rtf::loadFormattedOrPlain(bytes, *document());
        document()->clearUndoRedoStacks();
        document()->setModified(false);
        // Another record's text is read from its start.
        moveCursor(QTextCursor::Start);
        m_shown = bytes;
        m_loaded = true;
    }
    emit contentLoaded();
}

void DBRichEdit::userChanged()
{
    if (m_loading || !document()->isModified() || isReadOnly())
        return;
    // The first change of a record starts its edit; the RTF is written when it is posted.
    if (Table *table = m_link->table(); table && !table->isEditing()) {
        // When the table refuses to enter edit state, the typed text is dropped: m_loaded is
        // cleared so refresh reloads the stored value.
        if (!m_link->edit()) {
            m_loaded = false;
            refresh();
        }
    }
}

bool DBRichEdit::replaceContent(QByteArrayView bytes)
{
    if (!m_link->hasRecord() || isReadOnly())
        return false;
    rtf::loadFormattedOrPlain(bytes, *document());
    // The document is marked modified first, since userChanged returns without starting an edit on
    // an unmodified document.
    document()->setModified(true);
    userChanged();
    return true;
}

void DBRichEdit::storeIntoField()
{
    Table *table = m_link->table();
    // Recorded on every post, even one with nothing to write, so the next refresh can recognise
    // the newly posted record.
    m_postingNew = table && table->state() == TableState::Insert;
    if (!document()->isModified() || !m_link->hasRecord())
        return;
    const QByteArray bytes = rtf::write(*document());
    if (m_link->setValue(bytes)) {
        m_shown = bytes;
        document()->setModified(false);
    }
}

QString DBRichEdit::linkAtPoint(const QPoint &viewportPos) const
{
    // hitTest works in document coordinates, so the scroll offsets are added to the viewport
    // point; ExactHit gives -1 when the point is off the text.
    const QPointF documentPos = viewportPos + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(documentPos, Qt::ExactHit);
    if (position < 0)
        return {};
    const QTextBlock block = document()->findBlock(position);
    const auto link = richtext::linkAt(block.text(), position - block.position());
    return link ? link->text : QString();
}

void DBRichEdit::mousePressEvent(QMouseEvent *event)
{
    m_pressedLink = linkAtPoint(event->position().toPoint());
    m_pressedButton = event->button();
    m_pressPos = event->position().toPoint();
    QTextEdit::mousePressEvent(event);
}

void DBRichEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QTextEdit::mouseReleaseEvent(event);
    const QString pressed = std::exchange(m_pressedLink, QString());
    // The pressed link is cleared on every release; a click counts only with the button that
    // pressed it.
    if (pressed.isEmpty() || event->button() != m_pressedButton)
        return;
    // A drag that started on a link selects text; it is not a click.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        return;
    // The release must land on the same link text as the press; only the left button opens it,
    // other buttons only emit the signal.
    if (linkAtPoint(event->position().toPoint()) != pressed)
        return;
    emit linkClicked(pressed, event->button());
    if (event->button() == Qt::LeftButton)
        shellOpen(richtext::linkTarget(pressed));
}

void DBRichEdit::mouseMoveEvent(QMouseEvent *event)
{
    QTextEdit::mouseMoveEvent(event);
    // The cursor shape is left alone while a button is held, so a selection drag keeps its own
    // cursor.
    if (event->buttons() == Qt::NoButton)
        viewport()->setCursor(linkAtPoint(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

bool DBRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return !rtfFormatIn(source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

void DBRichEdit::insertFromMimeData(const QMimeData *source)
{
    // paste() called by a window reaches here even when the editor is read-only; the pasted
    // text would then be stored with the next post of the record.
    if (isReadOnly())
        return;
    if (const QString type = rtfFormatIn(source); !type.isEmpty()) {
        QTextCursor cursor = textCursor();
        // RTF replaces the cursor's selection, and the cursor as left by the insert is set back on
        // the editor. Data that does not start like RTF falls through to the default paste.
        if (rtf::insert(source->data(type), cursor)) {
            setTextCursor(cursor);
            return;
        }
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData *DBRichEdit::createMimeDataFromSelection() const
{
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    // The RTF of the selection is added under the first RTF type, next to the formats QTextEdit
    // already provides.
    data->setData(rtfMimeTypes().constFirst(), rtf::writeSelection(textCursor()));
    return data;
}

} // namespace qb
