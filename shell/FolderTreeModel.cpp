/*
 * Presents a FolderTree as a one-column Qt item model whose indexes carry FolderNode pointers. The
 * tree's top node is the invisible parent, so its children are the top-level rows. Structural
 * changes go through load, addFolder and removeFolder, which wrap the tree's own edits in the
 * begin and end notifications that views rely on. The picture state (the current node and each
 * node's selected picture) is keyed by node pointer and pruned whenever nodes go.
 */
#include "shell/FolderTreeModel.h"

#include "shell/FolderPictures.h"

namespace qb {

FolderTreeModel::FolderTreeModel(FolderTree &tree, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree)
{
    // The icons are painted once here, and data() only looks them up by pictureOf.
    for (int i = 0; i < FolderPictureCount; ++i)
        m_pictures[size_t(i)] = folderPicture(i);
}

FolderNode *FolderTreeModel::node(const QModelIndex &index) const
{
    // An index from another model gives null, so callers treat it as invalid.
    return index.isValid() && index.model() == this ? static_cast<FolderNode *>(index.internalPointer()) : nullptr;
}

QModelIndex FolderTreeModel::indexOf(const FolderNode *node) const
{
    // The top node has no index because it stands for the invisible parent of the top-level rows.
    if (!node || node == &m_tree.top())
        return {};
    return createIndex(node->row(), 0, const_cast<FolderNode *>(node));
}

int FolderTreeModel::numberOf(const QModelIndex &index) const
{
    const FolderNode *n = node(index);
    return n ? m_tree.numberOf(n) : -1;
}

void FolderTreeModel::setSelectedPicture(const QModelIndex &index, int picture)
{
    if (const FolderNode *n = node(index)) {
        // The stored picture is used only while this node is current.
        m_selectedPictures[n] = picture;
        emit dataChanged(index, index, {Qt::DecorationRole});
    }
}

void FolderTreeModel::setCurrent(const QModelIndex &index)
{
    // The previous index is taken before m_current changes, so both rows repaint. Moving from
    // folder 2 to folder 5 emits for 2, then for 5.
    const QModelIndex previous = indexOf(m_current);
    m_current = node(index);
    if (previous.isValid())
        emit dataChanged(previous, previous, {Qt::DecorationRole});
    if (index.isValid())
        emit dataChanged(index, index, {Qt::DecorationRole});
}

int FolderTreeModel::pictureOf(const QModelIndex &index) const
{
    const FolderNode *n = node(index);
    if (!n)
        return -1;
    // Number 0 always shows the root picture, even while it is current.
    if (m_tree.numberOf(n) == 0)
        return FolderPictureRoot;
    if (n == m_current)
        return m_selectedPictures.value(n, FolderPictureClosed);
    return FolderPictureClosed;
}

FolderReadResult FolderTreeModel::load(const QString &path)
{
    // Node pointers are not kept across a reload, so the picture state is dropped inside the
    // reset.
    beginResetModel();
    m_selectedPictures.clear();
    m_current = nullptr;
    const FolderReadResult result = loadFolderFile(path, m_tree);
    endResetModel();
    return result;
}

int FolderTreeModel::addFolder(const QString &caption, FolderRenumbering *renumbering)
{
    // An empty tree has no root index to insert under, so the view is reset instead.
    if (m_tree.isEmpty()) {
        beginResetModel();
        const int number = m_tree.addFolder(caption, renumbering);
        endResetModel();
        return number;
    }
    const QModelIndex root = indexOf(0);
    // The new folder becomes the root's last child. A root with 3 children gets the folder at row
    // 3.
    const int row = m_tree.nodeAt(0)->childCount();
    beginInsertRows(root, row, row);
    const int number = m_tree.addFolder(caption, renumbering);
    endInsertRows();
    return number;
}

FolderRenumbering FolderTreeModel::removeFolder(int number)
{
    const FolderNode *n = m_tree.nodeAt(number);
    // For an unknown number, the tree's own removal is called without any view notification.
    if (!n)
        return m_tree.removeFolder(number);
    const QModelIndex parentIndex = indexOf(n->parent());
    const int row = n->row();
    beginRemoveRows(parentIndex, row, row);
    // The picture state is pruned while the pointers are still valid. The whole subtree leaves the
    // view as one removed row.
    forgetSubtree(n);
    FolderRenumbering renumbering = m_tree.removeFolder(number);
    endRemoveRows();
    return renumbering;
}

void FolderTreeModel::forgetSubtree(const FolderNode *n)
{
    m_selectedPictures.remove(n);
    if (m_current == n)
        m_current = nullptr;
    for (int i = 0; i < n->childCount(); ++i)
        forgetSubtree(n->child(i));
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0)
        return {};
    // An invalid parent stands for the top node, whose children are the top-level rows.
    const FolderNode *holder = parent.isValid() ? node(parent) : &m_tree.top();
    FolderNode *child = holder ? holder->child(row) : nullptr;
    return child ? createIndex(row, 0, child) : QModelIndex();
}

QModelIndex FolderTreeModel::parent(const QModelIndex &child) const
{
    const FolderNode *n = node(child);
    return n ? indexOf(n->parent()) : QModelIndex();
}

int FolderTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const FolderNode *holder = parent.isValid() ? node(parent) : &m_tree.top();
    return holder ? holder->childCount() : 0;
}

int FolderTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex &index, int role) const
{
    const FolderNode *n = node(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->caption;
    case Qt::DecorationRole:
        // pictureOf gives −1 only for a null node, which has already returned, so the array index
        // is always 0 to 2.
        return m_pictures[size_t(pictureOf(index))];
    default:
        return {};
    }
}

bool FolderTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    FolderNode *n = node(index);
    // Edits are refused while the model is not editable, even though flags() then does not offer
    // editing anyway.
    if (!n || role != Qt::EditRole || !m_editable)
        return false;
    // A rename never changes a number; the caption is kept as the folder file can hold it.
    n->caption = storableCaption(value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex &index) const
{
    if (!node(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace qb
