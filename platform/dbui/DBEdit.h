#pragma once

#include <QLineEdit>

namespace qb {

class DataSource;
class FieldLink;
class ValidCharsGuard;

// A one-line editor of one field of the current record. Typing puts the table into edit state
// and sets the field at once; the field's size limits the length and its valid characters limit
// what can be typed or pasted. Blank and read-only while there is no record to show.
class DBEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DBEdit(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString dataField() const;

    // The wish of the window; the editor is read-only when wished or when there is no record.
    // Hides QLineEdit::setReadOnly so the two cannot fight.
    void setReadOnly(bool on);
    bool readOnlyWanted() const { return m_readOnly; }

private:
    void refresh();
    void onTextEdited();
    void writeText(bool reportErrors);

    FieldLink *m_link;
    ValidCharsGuard *m_guard;
    bool m_readOnly = false;
    QString m_shown;          // the field's text as last shown or written
};

} // namespace qb
