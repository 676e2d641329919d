#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qb {

// A folder: a caption and its sub-folders in order.
class FolderNode {
public:
    QString caption;

    FolderNode *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    FolderNode *child(int row) const;
    int row() const;                    // position among the parent's children
    int depth() const;                  // 0 for a top-level node

private:
    friend class FolderTree;
    FolderNode *m_parent = nullptr;
    std::vector<std::unique_ptr<FolderNode>> m_children;
};

// How folder numbers changed in a structural edit, so records can follow their folders.
struct FolderRenumbering {
    QList<int> newNumbers;              // indexed by old number; -1 for a removed node

    // The new number of a folder; a number that named no node stays as it is; nothing for a
    // removed node.
    std::optional<int> map(int oldNumber) const;
    bool changesAnything() const;
};

// An ordered tree of captioned folders, numbered by a pre-order walk from 0. The first node is
// the root folder; the folders the user makes hang below it.
class FolderTree {
public:
    static QString defaultRootCaption() { return QStringLiteral("All"); }

    FolderTree();                       // the single root "All"
    FolderTree(const FolderTree &) = delete;
    FolderTree &operator=(const FolderTree &) = delete;

    void clear();                       // no node at all
    void resetToRoot();                 // the single root "All"

    bool isEmpty() const { return m_top.childCount() == 0; }
    int nodeCount() const;
    // The invisible holder of the top-level nodes; its children are numbered from 0.
    const FolderNode &top() const { return m_top; }
    FolderNode &top() { return m_top; }

    FolderNode *nodeAt(int number) const;               // nullptr when out of range
    int numberOf(const FolderNode *node) const;         // -1 for a foreign node or the holder
    int subtreeSize(int number) const;                  // the node and its descendants; 0 if none

    // Appends a node as the last child of `parent` (nullptr or top(): a top-level node).
    FolderNode *appendChild(FolderNode *parent, const QString &caption);

    // New folder: the last child of the root. Returns its number; `renumbering`, when given,
    // says how the numbers of later top-level trees moved (they do only when there are some).
    int addFolder(const QString &caption, FolderRenumbering *renumbering = nullptr);
    bool rename(int number, const QString &caption);
    // Removes the node with all its sub-folders. Nothing happens for an unknown number.
    FolderRenumbering removeFolder(int number);

    // The captions and depths in numbering order.
    QStringList captions() const;
    QList<int> depths() const;

private:
    FolderNode m_top;
};

} // namespace qb
