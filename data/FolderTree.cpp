/*
 * Keeps an ordered tree of captioned folders whose numbers are never stored but come from a
 * pre-order walk starting at the hidden holder m_top. As a result, every lookup by number, every
 * count and every list walks the tree again, and a number can change as soon as a node is added or
 * removed. Nodes own their children through unique_ptr and get their raw parent pointer when
 * appended. The structural edits report a table indexed by old number, so callers can move records
 * to the new numbers.
 */
#include "data/FolderTree.h"

#include <algorithm>
#include <functional>

namespace qb {

namespace {

// Visits the descendants of `holder` in numbering order until `visit` returns false.
bool walk(const FolderNode &holder, const std::function<bool(FolderNode *)> &visit)
{
    // Pre-order: a node is visited before its descendants, and a false from `visit` at any depth
    // ends the whole walk by returning false up every level.
    for (int i = 0; i < holder.childCount(); ++i) {
        FolderNode *node = holder.child(i);
        if (!visit(node) || !walk(*node, visit))
            return false;
    }
    return true;
}

int countBelow(const FolderNode &holder)
{
    int count = 0;
    // The holder itself is not counted, only the nodes below it.
    walk(holder, [&count](FolderNode *) {
        ++count;
        return true;
    });
    return count;
}

// Maps each old number 0..count-1 to itself; the edits then overwrite only the entries that move.
FolderRenumbering identity(int count)
{
    FolderRenumbering r;
    r.newNumbers.reserve(count);
    for (int i = 0; i < count; ++i)
        r.newNumbers.append(i);
    return r;
}

} // namespace

FolderNode *FolderNode::child(int row) const
{
    // A negative or too large row gives nullptr instead of indexing past the vector.
    return row >= 0 && row < childCount() ? m_children[size_t(row)].get() : nullptr;
}

int FolderNode::row() const
{
    // The holder m_top has no parent and answers 0.
    if (!m_parent)
        return 0;
    const auto &siblings = m_parent->m_children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const std::unique_ptr<FolderNode> &n) { return n.get() == this; });
    return int(it - siblings.begin());
}

int FolderNode::depth() const
{
    // For a top-level node the loop runs once (for m_top), giving 0.
    int depth = -1;   // the holder of the top-level nodes is no level of its own
    for (const FolderNode *n = m_parent; n; n = n->m_parent)
        ++depth;
    return depth;
}

std::optional<int> FolderRenumbering::map(int oldNumber) const
{
    // For example, with 5 entries map(7) gives 7 unchanged, and map(-1) gives -1.
    if (oldNumber < 0 || oldNumber >= newNumbers.size())
        return oldNumber;
    const int n = newNumbers[oldNumber];
    // A -1 entry means the node was removed, so the answer is empty.
    return n < 0 ? std::nullopt : std::optional<int>(n);
}

bool FolderRenumbering::changesAnything() const
{
    for (int i = 0; i < newNumbers.size(); ++i)
        if (newNumbers[i] != i)
            return true;
    return false;
}

FolderTree::FolderTree()
{
    resetToRoot();
}

void FolderTree::clear()
{
    m_top.m_children.clear();
}

void FolderTree::resetToRoot()
{
    clear();
    appendChild(nullptr, defaultRootCaption());
}

int FolderTree::nodeCount() const
{
    return countBelow(m_top);
}

FolderNode *FolderTree::nodeAt(int number) const
{
    if (number < 0)
        return nullptr;
    FolderNode *found = nullptr;
    int n = 0;
    // `n` counts visited nodes in pre-order; the walk stops at the number-th one, so number 0 is
    // the first top-level node.
    walk(m_top, [&](FolderNode *node) {
        if (n++ == number)
            found = node;
        return !found;
    });
    return found;
}

int FolderTree::numberOf(const FolderNode *node) const
{
    int number = -1;
    int n = 0;
    // Neither m_top nor a node of another tree is ever visited, so for them `number` stays -1.
    walk(m_top, [&](FolderNode *candidate) {
        if (candidate == node)
            number = n;
        ++n;
        return number < 0;
    });
    return number;
}

int FolderTree::subtreeSize(int number) const
{
    const FolderNode *node = nodeAt(number);
    return node ? 1 + countBelow(*node) : 0;
}

FolderNode *FolderTree::appendChild(FolderNode *parent, const QString &caption)
{
    // A nullptr parent means a top-level node, which is a child of m_top.
    FolderNode *holder = parent ? parent : &m_top;
    auto node = std::make_unique<FolderNode>();
    node->caption = caption;
    node->m_parent = holder;
    holder->m_children.push_back(std::move(node));
    return holder->m_children.back().get();
}

int FolderTree::addFolder(const QString &caption, FolderRenumbering *renumbering)
{
    // Makes sure a root exists at number 0 before appending below it.
    if (isEmpty())
        resetToRoot();
    const int oldCount = nodeCount();
    // Everything of the root's subtree keeps its number; only later top-level trees move.
    const int number = subtreeSize(0);
    appendChild(nodeAt(0), caption);
    if (renumbering) {
        *renumbering = identity(oldCount);
        for (int i = number; i < oldCount; ++i)
            renumbering->newNumbers[i] = i + 1;
    }
    return number;
}

bool FolderTree::rename(int number, const QString &caption)
{
    FolderNode *node = nodeAt(number);
    if (!node)
        return false;
    node->caption = caption;
    return true;
}

FolderRenumbering FolderTree::removeFolder(int number)
{
    const int oldCount = nodeCount();
    FolderRenumbering r = identity(oldCount);
    FolderNode *node = nodeAt(number);
    if (!node)
        return r;
    // Measured before the erase, because the node and its subtree are gone afterwards.
    const int removed = subtreeSize(number);
    // With 6 nodes, removing number 2 with one child (removed = 2) gives 0→0, 1→1, 2→-1, 3→-1,
    // 4→2, 5→3.
    for (int i = number; i < oldCount; ++i)
        r.newNumbers[i] = i < number + removed ? -1 : i - removed;
    auto &siblings = node->m_parent->m_children;
    // Erasing the unique_ptr destroys the node and its whole subtree, so `node` must not be used
    // after this.
    siblings.erase(siblings.begin() + node->row());
    return r;
}

QStringList FolderTree::captions() const
{
    QStringList list;
    walk(m_top, [&list](FolderNode *node) {
        list.append(node->caption);
        return true;
    });
    return list;
}

QList<int> FolderTree::depths() const
{
    QList<int> list;
    walk(m_top, [&list](FolderNode *node) {
        list.append(node->depth());
        return true;
    });
    return list;
}

} // namespace qb
