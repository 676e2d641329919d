#include "platform/dbui/DBEdit.h"

#include "platform/dbui/FieldLink.h"
#include "platform/dbui/FieldText.h"
#include "platform/dbui/GuardedCall.h"
#include "platform/dbui/ValidCharsGuard.h"

namespace qb {

namespace {
constexpr int UnlimitedLength = 32767;   // QLineEdit's own default

bool isTextField(const FieldDef &def)
{
    return def.type == FieldType::String || def.type == FieldType::Text || def.type == FieldType::RichText;
}
} // namespace

DBEdit::DBEdit(QWidget *parent)
    : QLineEdit(parent), m_link(new FieldLink(this)), m_guard(new ValidCharsGuard(this))
{
    // The guard reverts refused input first; writeText() then sees the text as it stands.
    connect(this, &QLineEdit::textEdited, this, &DBEdit::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, [this] { writeText(true); });
    connect(m_link, &FieldLink::posting, this, [this] { writeText(false); });
    connect(m_link, &FieldLink::refresh, this, &DBEdit::refresh);
    refresh();
}

void DBEdit::bind(DataSource *source, const QString &fieldName)
{
    m_link->bind(source, fieldName);
}

DataSource *DBEdit::dataSource() const { return m_link->source(); }
QString DBEdit::dataField() const { return m_link->fieldName(); }

void DBEdit::setReadOnly(bool on)
{
    m_readOnly = on;
    refresh();
}

void DBEdit::refresh()
{
    const FieldDef *def = m_link->fieldDef();
    const bool hasRecord = m_link->hasRecord();
    QLineEdit::setReadOnly(m_readOnly || !hasRecord);
    m_guard->setValidChars(def ? m_link->table()->validChars(m_link->field()) : QString());
    setMaxLength(def && def->type == FieldType::String && def->size > 0 ? def->size : UnlimitedLength);
    // Our own write echoing back: the text is already what the user typed, keep the cursor.
    if (m_link->isWriting())
        return;
    const QString shown = hasRecord ? dbui::editText(*def, m_link->value()) : QString();
    m_shown = shown;
    if (text() != shown)
        setText(shown);
}

void DBEdit::onTextEdited()
{
    if (text() == m_shown || !m_link->hasRecord())
        return;
    // Text goes into the field keystroke by keystroke; a number or a date only when complete.
    if (isTextField(*m_link->fieldDef()))
        writeText(false);
    else
        m_link->edit();
}

void DBEdit::writeText(bool reportErrors)
{
    const QString typed = text();
    if (typed == m_shown || !m_link->hasRecord())
        return;
    QVariant value;
    try {
        value = dbui::valueFromText(*m_link->fieldDef(), typed);
    } catch (const DbError &error) {
        if (reportErrors)
            showErrorBox(error.message(), this);
        return;
    }
    if (m_link->setValue(value))
        m_shown = typed;
    else
        refresh();
}

} // namespace qb
