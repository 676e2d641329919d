/*
 * A read-only label for one field: each refresh signal from its FieldLink replaces the label's
 * text with the link's text form of the current value.
 */
#include "platform/dbui/DBText.h"

#include "platform/dbui/FieldLink.h"

namespace qb {

DBText::DBText(QWidget *parent) : QLabel(parent), m_link(new FieldLink(this))
{
    // Field values are data, never markup.
    setTextFormat(Qt::PlainText);
    // Until bind() emits refresh, the label keeps QLabel's empty text.
    connect(m_link, &FieldLink::refresh, this, &DBText::refresh);
}

void DBText::bind(DataSource *source, const QString &fieldName)
{
    m_link->bind(source, fieldName);
}

DataSource *DBText::dataSource() const { return m_link->source(); }
QString DBText::dataField() const { return m_link->fieldName(); }

void DBText::refresh()
{
    setText(m_link->text());
}

} // namespace qb
