/*
 * Tests what selecting a node in the folder tree does, for both contacts and notes. Selecting a
 * node filters the table to FOLDER=n, enables New record and Delete folder only for a non-root
 * folder, files new and edited records into the selected folder, and moves the open picture to the
 * selected node. Each test builds a FolderScene from a small folder file, mostly with the sample
 * records, and drives it through selectFolder or the view itself.
 */
#include "FolderScene.h"

#include "shell/FolderPictures.h"
#include "shell/FolderTreeModel.h"

#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

const QByteArray TwoFolders("All\r\n\tFamily\r\n\tWork\r\n");

QList<SceneRecord> sampleRecords()
{
    // ann and bob are in folder 1, cid is in 2, dan has an empty FOLDER, and eve is in 7, which
    // names no node. Only the root view shows dan and eve.
    return {{"ann", 1}, {"bob", 1}, {"cid", 2}, {"dan", {}}, {"eve", 7}};
}

} // namespace

class FolderSelection : public ::testing::TestWithParam<FolderKindCase> {};

TEST_P(FolderSelection, LoadSelectsTheRootAndShowsEveryRecord)
{
    FolderScene scene(GetParam(), TwoFolders, sampleRecords());
    qb::FolderTreeBinding &b = scene.binding();
    EXPECT_EQ(b.view()->objectName(), QString::fromLatin1(GetParam().treeName));
    EXPECT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"Family"_s, u"Work"_s}));
    // Load selects the root, so no filter is set, all five records show, and both commands are
    // off.
    EXPECT_EQ(b.selectedFolder(), 0);
    EXPECT_EQ(b.model()->numberOf(b.view()->currentIndex()), 0);
    EXPECT_FALSE(scene.newRecordEnabled());
    EXPECT_FALSE(scene.deleteFolderEnabled());
    EXPECT_FALSE(scene.table().filtered());
    EXPECT_EQ(scene.table().recordCount(), 5);
}

TEST_P(FolderSelection, MissingOrEmptyFileGivesTheSingleRoot)
{
    // The null array writes no file and the empty one writes an empty file; both must give only
    // "All".
    for (const QByteArray &file : {QByteArray(), QByteArray("")}) {
        FolderScene scene(GetParam(), file, {});
        EXPECT_EQ(scene.binding().tree().captions(), QStringList{QStringLiteral("All")});
        EXPECT_EQ(scene.binding().selectedFolder(), 0);
    }
}

TEST_P(FolderSelection, EachSelectionSetsTheFolderFilterAndTheCommands)
{
    FolderScene scene(GetParam(), TwoFolders, sampleRecords());
    struct Step {
        int folder;
        QStringList shown;
        bool commandsEnabled;
    };
    // Each step selects a folder and expects the labels shown and the command state: folders
    // enable both commands and the root disables them.
    const Step steps[] = {
        {1, {u"ann"_s, u"bob"_s}, true},
        {2, {u"cid"_s}, true},
        {0, {u"ann"_s, u"bob"_s, u"cid"_s, u"dan"_s, u"eve"_s}, false},
        {2, {u"cid"_s}, true},
        {2, {u"cid"_s}, true},   // selecting the selected folder again runs the rules again
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.folder);
        scene.binding().selectFolder(s.folder);
        EXPECT_EQ(scene.binding().selectedFolder(), s.folder);
        EXPECT_EQ(scene.visibleLabels(), s.shown);
        // The table's own record count must match, so the filter limits the table itself and not
        // just the labels read.
        EXPECT_EQ(scene.table().recordCount(), s.shown.size());
        EXPECT_EQ(scene.newRecordEnabled(), s.commandsEnabled);
        EXPECT_EQ(scene.deleteFolderEnabled(), s.commandsEnabled);
        // The root is not checked for a FOLDER= filter; it shows every record.
        if (s.folder > 0) {
            EXPECT_EQ(scene.table().filter(), QStringLiteral("FOLDER=%1").arg(s.folder));
        }
    }
}

TEST_P(FolderSelection, ClickingANodeRunsTheRules)
{
    FolderScene scene(GetParam(), TwoFolders, sampleRecords());
    qb::FolderTreeBinding &b = scene.binding();
    // Setting the current index, as a click does, must run the same rules as selectFolder.
    b.view()->setCurrentIndex(b.model()->indexOf(2));
    EXPECT_EQ(b.selectedFolder(), 2);
    EXPECT_EQ(scene.visibleLabels(), QStringList{QStringLiteral("cid")});
    EXPECT_TRUE(scene.newRecordEnabled());
}

TEST_P(FolderSelection, PendingRecordIsPostedIntoTheFolderSelectedBefore)
{
    FolderScene scene(GetParam(), TwoFolders, sampleRecords());
    scene.binding().selectFolder(2);
    // "new" is left unposted while folder 2 is selected. Selecting folder 1 must post it into 2
    // first and only then filter to 1, so it is not shown.
    scene.addRecord(QStringLiteral("new"), {}, false);
    ASSERT_TRUE(scene.table().isEditing());
    scene.binding().selectFolder(1);
    EXPECT_FALSE(scene.table().isEditing());
    EXPECT_EQ(scene.folderOf(QStringLiteral("new")), QVariant(2));
    EXPECT_EQ(scene.visibleLabels(), (QStringList{u"ann"_s, u"bob"_s}));
}

TEST_P(FolderSelection, PostedRecordTakesTheSelectedFolderButNotTheRoot)
{
    FolderScene scene(GetParam(), TwoFolders, sampleRecords());
    qb::Table &t = scene.table();
    const int label = t.fieldIndex(QString::fromLatin1(GetParam().labelField));

    scene.binding().selectFolder(2);
    scene.addRecord(QStringLiteral("fay"));
    EXPECT_EQ(scene.folderOf(QStringLiteral("fay")), QVariant(2));

    // An edited record is (re)filed into the folder selected.
    scene.binding().selectFolder(2);
    // cid is edited while folder 2 is selected, so it is stored with folder 2 again.
    ASSERT_TRUE(t.gotoBookmark(scene.bookmarkOf(QStringLiteral("cid"))));
    t.setValue(label, QStringLiteral("cyd"));
    t.post();
    EXPECT_EQ(scene.folderOf(QStringLiteral("cyd")), QVariant(2));

    // Under the root every record keeps what it has, empty included.
    scene.binding().selectFolder(0);
    // Under the root, ann (1), dan (empty) and eve (7) each keep their FOLDER after an edit, and
    // the new "gus" stays empty.
    for (const char *name : {"ann", "dan", "eve"}) {
        const QVariant before = scene.folderOf(QString::fromLatin1(name));
        ASSERT_TRUE(t.gotoBookmark(scene.bookmarkOf(QString::fromLatin1(name))));
        t.setValue(label, QString::fromLatin1(name) + QStringLiteral("2"));
        t.post();
        EXPECT_EQ(scene.folderOf(QString::fromLatin1(name) + QStringLiteral("2")), before) << name;
    }
    scene.addRecord(QStringLiteral("gus"));
    EXPECT_TRUE(scene.folderOf(QStringLiteral("gus")).isNull());
}

TEST_P(FolderSelection, TheFolderRuleStopsAnsweringWhenTheTreeIsGone)
{
    FolderScene scene(GetParam(), TwoFolders, sampleRecords());
    scene.binding().selectFolder(1);
    // Destroying the window destroys the binding, so "late" is stored with no folder although
    // folder 1 was selected.
    scene.window.reset();
    scene.addRecord(QStringLiteral("late"));
    EXPECT_TRUE(scene.folderOf(QStringLiteral("late")).isNull());
}

TEST_P(FolderSelection, PicturesFollowTheSelection)
{
    // "Archive" has no indent, so it becomes node 3, a second top-level node.
    FolderScene scene(GetParam(), "All\r\n\tFamily\r\n\tWork\r\nArchive\r\n", {});
    qb::FolderTreeBinding &b = scene.binding();
    const auto pictures = [&b] {
        QList<int> list;
        for (int n = 0; n < b.tree().nodeCount(); ++n)
            list << b.model()->pictureOf(b.model()->indexOf(n));
        return list;
    };
    using namespace qb;
    EXPECT_EQ(pictures(), (QList<int>{FolderPictureRoot, FolderPictureClosed, FolderPictureClosed, FolderPictureClosed}));
    b.selectFolder(1);
    EXPECT_EQ(pictures(), (QList<int>{FolderPictureRoot, FolderPictureOpen, FolderPictureClosed, FolderPictureClosed}));
    b.selectFolder(3);   // a second top-level node is a folder, not the root
    EXPECT_EQ(pictures(), (QList<int>{FolderPictureRoot, FolderPictureClosed, FolderPictureClosed, FolderPictureOpen}));
    EXPECT_TRUE(scene.deleteFolderEnabled());
    b.selectFolder(0);
    EXPECT_EQ(pictures(), (QList<int>{FolderPictureRoot, FolderPictureClosed, FolderPictureClosed, FolderPictureClosed}));
    // The view shows the picture the model names.
    const QIcon shown = b.model()->data(b.model()->indexOf(0), Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(shown.isNull());
}

TEST_P(FolderSelection, RenameInPlaceKeepsNumbersAndRecords)
{
    FolderScene scene(GetParam(), TwoFolders, sampleRecords());
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    // setData renames node 1 in place. Its number stays 1, so the selection and the FOLDER=1
    // filter are unchanged.
    EXPECT_TRUE(b.model()->setData(b.model()->indexOf(1), QStringLiteral("Friends")));
    EXPECT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"Friends"_s, u"Work"_s}));
    EXPECT_EQ(b.selectedFolder(), 1);
    EXPECT_EQ(scene.visibleLabels(), (QStringList{u"ann"_s, u"bob"_s}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FolderSelection, ::testing::Values(ContactsKind, NotesKind),
                         [](const ::testing::TestParamInfo<FolderKindCase> &info) { return std::string(info.param.name); });
