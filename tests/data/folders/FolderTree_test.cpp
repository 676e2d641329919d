/*
 * Tests FolderTree, whose captioned nodes are numbered in pre-order from 0 across all top-level
 * trees. A new tree holds the single root All. addFolder appends under All; after clear() it first
 * brings All back. removeFolder deletes a whole subtree. Both fill a FolderRenumbering that maps
 * each old number to its new one, or to none. buildSample builds the six-node shape most cases
 * use.
 */
#include "data/FolderTree.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using qb::FolderNode;
using qb::FolderRenumbering;
using qb::FolderTree;

namespace {

// All{Family{Kids}, Work}, Archive{Old}: numbers 0..5 in that order.
void buildSample(FolderTree &tree)
{
    // Clearing first drops the default All, so the sample's own All becomes node 0.
    tree.clear();
    FolderNode *all = tree.appendChild(nullptr, QStringLiteral("All"));
    FolderNode *family = tree.appendChild(all, QStringLiteral("Family"));
    tree.appendChild(family, QStringLiteral("Kids"));
    tree.appendChild(all, QStringLiteral("Work"));
    // A null parent adds a second top-level tree after All's subtree, so Archive is number 4.
    FolderNode *archive = tree.appendChild(nullptr, QStringLiteral("Archive"));
    tree.appendChild(archive, QStringLiteral("Old"));
}

} // namespace

TEST(FolderTree, StartsWithTheSingleRootAll)
{
    FolderTree tree;
    EXPECT_EQ(tree.captions(), QStringList{QStringLiteral("All")});
    EXPECT_EQ(tree.nodeCount(), 1);
    EXPECT_EQ(tree.nodeAt(0)->depth(), 0);
}

TEST(FolderTree, NumbersNodesInPreOrderFromZero)
{
    FolderTree tree;
    buildSample(tree);
    const QStringList expected{u"All"_s, u"Family"_s, u"Kids"_s, u"Work"_s, u"Archive"_s, u"Old"_s};
    ASSERT_EQ(tree.captions(), expected);
    EXPECT_EQ(tree.depths(), (QList<int>{0, 1, 2, 1, 0, 1}));
    for (int n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(tree.nodeAt(n), nullptr);
        EXPECT_EQ(tree.nodeAt(n)->caption, expected[n]);
        EXPECT_EQ(tree.numberOf(tree.nodeAt(n)), n);
    }
    EXPECT_EQ(tree.nodeAt(-1), nullptr);
    EXPECT_EQ(tree.nodeAt(6), nullptr);
    // top() is not a numbered node, so numberOf gives -1 for it.
    EXPECT_EQ(tree.numberOf(&tree.top()), -1);
    // subtreeSize counts the node together with its descendants: Family with Kids is 2, and All
    // with Family, Kids and Work is 4. An unknown number gives 0.
    EXPECT_EQ(tree.subtreeSize(1), 2);
    EXPECT_EQ(tree.subtreeSize(0), 4);
    EXPECT_EQ(tree.subtreeSize(9), 0);
}

TEST(FolderTree, NewFolderGoesLastBelowTheRoot)
{
    FolderTree tree;
    tree.appendChild(tree.nodeAt(0), QStringLiteral("Family"));
    tree.appendChild(tree.nodeAt(0), QStringLiteral("Work"));
    FolderRenumbering renumbering;
    // With only All's subtree, the folder after Work takes number 3 and no existing number moves.
    EXPECT_EQ(tree.addFolder(QStringLiteral("New folder"), &renumbering), 3);
    EXPECT_EQ(tree.captions(), (QStringList{u"All"_s, u"Family"_s, u"Work"_s, u"New folder"_s}));
    EXPECT_EQ(tree.nodeAt(3)->parent(), tree.nodeAt(0));
    EXPECT_FALSE(renumbering.changesAnything());
}

TEST(FolderTree, NewFolderBeforeLaterTopLevelTreesShiftsTheirNumbers)
{
    FolderTree tree;
    buildSample(tree);
    FolderRenumbering renumbering;
    // The folder goes after Work inside All and takes 4. Archive and Old move from 4 and 5 to 5
    // and 6, which newNumbers records by old number.
    EXPECT_EQ(tree.addFolder(QStringLiteral("New folder"), &renumbering), 4);
    EXPECT_EQ(tree.nodeAt(4)->caption, QStringLiteral("New folder"));
    EXPECT_EQ(tree.nodeAt(5)->caption, QStringLiteral("Archive"));
    EXPECT_EQ(renumbering.newNumbers, (QList<int>{0, 1, 2, 3, 5, 6}));
}

TEST(FolderTree, NewFolderInAnEmptyTreeBringsBackTheRoot)
{
    FolderTree tree;
    tree.clear();
    // After clear() addFolder recreates All as 0 and puts the folder at 1.
    EXPECT_EQ(tree.addFolder(QStringLiteral("New folder")), 1);
    EXPECT_EQ(tree.captions(), (QStringList{u"All"_s, u"New folder"_s}));
}

TEST(FolderTree, RenameKeepsEveryNumber)
{
    FolderTree tree;
    buildSample(tree);
    EXPECT_TRUE(tree.rename(3, QStringLiteral("Office")));
    EXPECT_EQ(tree.captions(), (QStringList{u"All"_s, u"Family"_s, u"Kids"_s, u"Office"_s, u"Archive"_s, u"Old"_s}));
    // Number 6 names no node in the six-node sample, so rename refuses it.
    EXPECT_FALSE(tree.rename(6, QStringLiteral("x")));
}

// newNumbers holds each old number's value after the removal, or -1 when the node went with the
// removed subtree.
struct RemoveCase {
    const char *name;
    int number;
    QStringList captions;
    QList<int> newNumbers;
};

void PrintTo(const RemoveCase &c, std::ostream *os)
{
    *os << c.name;
}

class FolderTreeRemove : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(FolderTreeRemove, RemovesTheSubtreeAndRenumbersLaterNodes)
{
    const RemoveCase &c = GetParam();
    FolderTree tree;
    buildSample(tree);
    const FolderRenumbering r = tree.removeFolder(c.number);
    EXPECT_EQ(tree.captions(), c.captions);
    EXPECT_EQ(r.newNumbers, c.newNumbers);
    for (int old = 0; old < c.newNumbers.size(); ++old) {
        // map gives no value for a removed node and the shifted number otherwise.
        const std::optional<int> mapped = r.map(old);
        if (c.newNumbers[old] < 0)
            EXPECT_FALSE(mapped.has_value()) << old;
        else
            EXPECT_EQ(mapped, c.newNumbers[old]) << old;
    }
    // A number that named no node is left as it is.
    EXPECT_EQ(r.map(40), 40);
    EXPECT_EQ(r.map(-3), -3);
}

// WithSubFolder removes Family (1) together with Kids (2), so Work, Archive and Old drop by two to
// 1, 2 and 3. Unknown number 9 removes nothing and keeps every number.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderTreeRemove,
    ::testing::Values(
        RemoveCase{"Leaf", 2, {u"All"_s, u"Family"_s, u"Work"_s, u"Archive"_s, u"Old"_s}, {0, 1, -1, 2, 3, 4}},
        RemoveCase{"WithSubFolder", 1, {u"All"_s, u"Work"_s, u"Archive"_s, u"Old"_s}, {0, -1, -1, 1, 2, 3}},
        RemoveCase{"LastOfRoot", 3, {u"All"_s, u"Family"_s, u"Kids"_s, u"Archive"_s, u"Old"_s}, {0, 1, 2, -1, 3, 4}},
        RemoveCase{"LaterTopLevel", 4, {u"All"_s, u"Family"_s, u"Kids"_s, u"Work"_s}, {0, 1, 2, 3, -1, -1}},
        RemoveCase{"Unknown", 9, {u"All"_s, u"Family"_s, u"Kids"_s, u"Work"_s, u"Archive"_s, u"Old"_s}, {0, 1, 2, 3, 4, 5}}),
    [](const ::testing::TestParamInfo<RemoveCase> &info) { return std::string(info.param.name); });
