/*
 * Declares the Clear tables dialog, which exposes its check boxes and buttons and reports the
 * chosen tables, keeping the boxes in a helper that it owns.
 */
#pragma once

#include "data/DataStore.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QPushButton;

namespace qb {

class TableChoiceBoxes;

// "Clear tables": the tables to empty.
class TClearTablesForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 44;

    explicit TClearTablesForm(QWidget *parent = nullptr);
    ~TClearTablesForm() override;

    QCheckBox *tableBox(DataStore::TableId id) const;
    QCheckBox *allBox() const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }

    // The chosen tables in file order.
    QList<DataStore::TableId> chosenTables() const;

private:
    // Held through a unique_ptr to a type only declared here, so the destructor has to be defined
    // in the source file.
    std::unique_ptr<TableChoiceBoxes> m_tables;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};

} // namespace qb
