#pragma once

#include "data/FolderFile.h"
#include "data/FolderTree.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTreeView;

namespace qb {

class FolderTreeModel;

// The Move dialog of the folder trees: shows the folders of a folder file in a read-only tree
// `MoveTree` and lets the user pick the folder records go to. "OK" is enabled only while a
// folder other than the root is selected.
class TFolderMoveForm : public QDialog {
    Q_OBJECT

public:
    TFolderMoveForm(const QString &caption, int helpContext, const QString &folderFile,
                    QWidget *parent = nullptr);
    ~TFolderMoveForm() override;

    int helpContext() const { return m_helpContext; }
    QTreeView *moveTree() const { return m_tree; }
    FolderTreeModel *model() const { return m_model; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *helpButton() const { return m_help; }

    // The folder chosen: the number of the selected node unless it is the root or none.
    std::optional<int> selectedFolder() const;
    // Selects the node of a number as a click would.
    void selectFolder(int number);

private:
    void currentFolderChanged(const QModelIndex &current);

    int m_helpContext;
    FolderTree m_folders;
    FolderTreeModel *m_model;
    QTreeView *m_tree;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};

} // namespace qb
