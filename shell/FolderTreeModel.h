#pragma once

#include "data/FolderFile.h"
#include "data/FolderTree.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <array>

namespace qb {

// An item model over a FolderTree for a tree view, with the pictures of the folder trees: every
// node shows picture 0 except the first node, which shows picture 1 in both states; the current
// node shows its selected picture (picture 0 until it is given another).
class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit FolderTreeModel(FolderTree &tree, QObject *parent = nullptr);

    FolderTree &tree() const { return m_tree; }
    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }

    FolderNode *node(const QModelIndex &index) const;
    QModelIndex indexOf(const FolderNode *node) const;
    QModelIndex indexOf(int number) const { return indexOf(m_tree.nodeAt(number)); }
    int numberOf(const QModelIndex &index) const;         // -1 for an invalid index

    // The picture a node shows while it is the current one.
    void setSelectedPicture(const QModelIndex &index, int picture);
    // The node drawn in its selected state (invalid: none).
    void setCurrent(const QModelIndex &index);
    int pictureOf(const QModelIndex &index) const;        // the picture shown now

    // Structural edits through the model, so views follow them.
    FolderReadResult load(const QString &path);
    int addFolder(const QString &caption, FolderRenumbering *renumbering = nullptr);
    FolderRenumbering removeFolder(int number);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void forgetSubtree(const FolderNode *node);

    FolderTree &m_tree;
    bool m_editable = false;
    QHash<const FolderNode *, int> m_selectedPictures;
    const FolderNode *m_current = nullptr;
    std::array<QIcon, 3> m_pictures;
};

} // namespace qb
