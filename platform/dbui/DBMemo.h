#pragma once

#include <QPlainTextEdit>

namespace qb {

class DataSource;
class FieldLink;

// A plain-text editor of one text field of the current record (a String field, or a Text blob
// holding UTF-8). Typing puts the table into edit state and sets the field at once. Blank and
// read-only while there is no record to show.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit DBMemo(QWidget *parent = nullptr);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *dataSource() const;
    QString dataField() const;

    // The wish of the window; the memo is read-only when wished or when there is no record.
    void setReadOnly(bool on);
    bool readOnlyWanted() const { return m_readOnly; }

private:
    void refresh();
    void writeText();

    FieldLink *m_link;
    bool m_readOnly = false;
    bool m_loading = false;
    QString m_shown;
    int m_shownRevision = -1;   // the document's revision when it last held m_shown
};

} // namespace qb
