/*
 * Shows one field of the current record in a plain-text editor and writes each keystroke back.
 * FieldLink's refresh signal drives refresh(), which reloads the text, and the editor's
 * textChanged drives writeText(), which stores it through the link. Two flags keep them from
 * feeding each other: m_loading hides the textChanged caused by loading, and the link's
 * isWriting() hides the refresh caused by its own write.
 */
#include "platform/dbui/DBMemo.h"

#include "platform/dbui/FieldLink.h"
#include "platform/dbui/FieldText.h"

#include <QScopedValueRollback>

namespace qb {

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(new FieldLink(this))
{
    connect(this, &QPlainTextEdit::textChanged, this, &DBMemo::writeText);
    connect(m_link, &FieldLink::refresh, this, &DBMemo::refresh);
    // With nothing bound yet there is no record, so the memo starts blank and read-only.
    refresh();
}

void DBMemo::bind(DataSource *source, const QString &fieldName)
{
    m_link->bind(source, fieldName);
}

DataSource *DBMemo::dataSource() const { return m_link->source(); }
QString DBMemo::dataField() const { return m_link->fieldName(); }

void DBMemo::setReadOnly(bool on)
{
    m_readOnly = on;
    refresh();
}

void DBMemo::refresh()
{
    const bool hasRecord = m_link->hasRecord();
    // The read-only state is set before the isWriting() check, so it follows the table even while
    // this memo's own write echoes back.
    QPlainTextEdit::setReadOnly(m_readOnly || !hasRecord);
    if (m_link->isWriting())
        return;
    const QString shown = hasRecord ? dbui::editText(*m_link->fieldDef(), m_link->value()) : QString();
    // The document's revision tells without copying its text that nothing was typed since.
    if (shown == m_shown && (document()->revision() == m_shownRevision || toPlainText() == shown))
        return;
    m_shown = shown;
    // Loading the text fires textChanged; the flag makes writeText() ignore it.
    QScopedValueRollback loading(m_loading, true);
    setPlainText(shown);
    m_shownRevision = document()->revision();
}

void DBMemo::writeText()
{
    if (m_loading || !m_link->hasRecord() || isReadOnly())
        return;
    const QString typed = toPlainText();
    if (typed == m_shown)
        return;
    const FieldDef &def = *m_link->fieldDef();
    QVariant value;
    // Text and RichText fields store UTF-8 bytes, which editText decodes the same way; for other
    // fields, an emptied editor sets the field to null.
    if (def.type == FieldType::Text || def.type == FieldType::RichText)
        value = typed.toUtf8();
    else
        value = typed.isEmpty() ? QVariant() : QVariant(typed);
    // On failure m_shown keeps the old value, so refresh() finds the typed text differs and puts
    // the field's value back. For example, with "abc" stored and "abcd" rejected, the text reverts
    // to "abc".
    if (m_link->setValue(value)) {
        m_shown = typed;
        m_shownRevision = document()->revision();
    } else {
        refresh();
    }
}

} // namespace qb
