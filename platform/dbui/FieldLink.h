#pragma once

#include "platform/dbui/DataSource.h"

#include <QPointer>

class QWidget;

namespace qb {

// The tie between one control and one field of a data source. It finds the field again whenever
// the source gets another table, tells the control when to re-read, and writes the control's
// edits into the table.
class FieldLink : public QObject {
    Q_OBJECT

public:
    explicit FieldLink(QWidget *control);

    void bind(DataSource *source, const QString &fieldName);
    DataSource *source() const { return m_source; }
    QString fieldName() const { return m_fieldName; }

    Table *table() const;          // null unless the source is active
    int field() const;             // -1 unless active and the field exists
    const FieldDef *fieldDef() const;
    bool isActive() const { return field() >= 0; }
    // There is a record to show: the view is not empty, or a new record is being inserted.
    bool hasRecord() const;
    QVariant value() const;        // empty without a record
    QString text() const;          // the table's text form; empty without a record

    // Puts the table into edit state (when browsing) and sets the field. Errors raised by the
    // table are shown in the error box; returns false then, or when there is nothing to edit.
    bool edit();
    bool setValue(const QVariant &value);

    // True while this link's own write echoes back through the table's signals.
    bool isWriting() const { return m_writing; }

signals:
    void refresh();                // the control must re-read its value and whether it can edit
    void posting();                // the record is about to be posted

private:
    void resolveField();
    void connectSource();

    QWidget *m_control;
    QPointer<DataSource> m_source;
    QString m_fieldName;
    int m_field = -1;
    bool m_writing = false;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace qb
