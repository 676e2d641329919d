#pragma once

#include "data/DataStore.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace qb {

class TableChoiceBoxes;

// "Add data": a tree of the file system's folders `ImpDirTree` (hidden ones too, but not the
// desktop's trash) to pick the other installation's data folder in, and the tables to take.
class TImportForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int HelpContext = 45;

    explicit TImportForm(QWidget *parent = nullptr);
    ~TImportForm() override;

    QTreeView *dirTree() const { return m_tree; }
    QFileSystemModel *dirModel() const { return m_model; }
    QCheckBox *tableBox(DataStore::TableId id) const;
    QCheckBox *allBox() const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }

    // Selects a folder in the tree, opening the folders above it; nothing is selected for a
    // folder in the trash.
    void setFolder(const QString &path);
    // The folder selected in the tree; empty when none is.
    QString folder() const;
    // The chosen tables in file order.
    QList<DataStore::TableId> chosenTables() const;

private:
    bool inTrash(const QString &path) const;
    void hideTrash(const QString &loadedFolder);

    QString m_trash;
    QFileSystemModel *m_model;
    QTreeView *m_tree;
    std::unique_ptr<TableChoiceBoxes> m_tables;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};

} // namespace qb
