/*
 * Drives FolderTreeBinding through a FolderScene for each folder kind, Contacts and Notes, to
 * check the New and Delete folder commands. The tests cover where a new folder goes and what
 * number it gets, how records' folder numbers shift, which confirmation box is shown, and which
 * folder is selected afterwards. A tree is given as CRLF lines indented with tabs, and folders are
 * numbered in line order from 0 for the root. Records are given as label and folder pairs.
 * ScopedMessageBoxRecorder answers each message box with a preset button and keeps its caption,
 * text, icon and buttons for the checks.
 */
#include "FolderScene.h"

#include "platform/system/MessageBoxRecorder.h"
#include "shell/FolderTreeModel.h"

#include <QLineEdit>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// The root All is 0, Family is 1 and Work is 2.
const QByteArray TwoFolders("All\r\n\tFamily\r\n\tWork\r\n");

// Five records in Family, two in Work, one with no folder.
QList<SceneRecord> fiveInFamily()
{
    // An empty {} leaves the record's folder null, and that null must survive later deletions.
    return {{"a1", 1}, {"a2", 1}, {"a3", 1}, {"a4", 1}, {"a5", 1}, {"w1", 2}, {"w2", 2}, {"none", {}}};
}

} // namespace

class FolderCommands : public ::testing::TestWithParam<FolderKindCase> {};

// newFolder returns 3, the number after Work, and places the folder under the root node. A second
// call gives 4.
TEST_P(FolderCommands, NewFolderIsAppendedBelowTheRootWithTheNextNumber)
{
    FolderScene scene(GetParam(), TwoFolders, {});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    EXPECT_EQ(b.newFolder(), 3);
    EXPECT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"Family"_s, u"Work"_s, u"New folder"_s}));
    EXPECT_EQ(b.tree().nodeAt(3)->parent(), b.tree().nodeAt(0));
    // Neither selected nor opened for editing.
    EXPECT_EQ(b.selectedFolder(), 1);
    EXPECT_EQ(b.model()->numberOf(b.view()->currentIndex()), 1);
    EXPECT_EQ(b.view()->findChild<QLineEdit *>(), nullptr);
    EXPECT_EQ(b.newFolder(), 4);
}

// Numbering here is All 0, A 1, Top 2 and T1 3. The new folder goes in as the last child of All,
// taking number 2, so Top becomes 3 and T1 becomes 4.
TEST_P(FolderCommands, NewFolderBeforeLaterTopLevelFoldersKeepsTheirRecords)
{
    FolderScene scene(GetParam(), "All\r\n\tA\r\nTop\r\n\tT1\r\n", {{"inA", 1}, {"inTop", 2}, {"inT1", 3}, {"far", 9}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(3);
    EXPECT_EQ(b.newFolder(), 2);
    EXPECT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"A"_s, u"New folder"_s, u"Top"_s, u"T1"_s}));
    EXPECT_EQ(scene.folderOf(QStringLiteral("inA")), QVariant(1));
    EXPECT_EQ(scene.folderOf(QStringLiteral("inTop")), QVariant(3));
    EXPECT_EQ(scene.folderOf(QStringLiteral("inT1")), QVariant(4));
    // "far" names a folder the tree does not have and keeps its 9 untouched.
    EXPECT_EQ(scene.folderOf(QStringLiteral("far")), QVariant(9));
    // T1 stays selected and still shows its record.
    EXPECT_EQ(b.selectedFolder(), 4);
    EXPECT_EQ(scene.visibleLabels(), QStringList{QStringLiteral("inT1")});
}

TEST_P(FolderCommands, DeleteFolderWithRecordsAsksAndDeletesThemOnYesOnly)
{
    // A fresh scene is built for each answer, so the No pass never sees what the Yes pass deleted.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        FolderScene scene(GetParam(), TwoFolders, fiveInFamily());
        qb::FolderTreeBinding &b = scene.binding();
        b.selectFolder(1);
        // recordCount counts only the filtered view, here Family's five records.
        ASSERT_EQ(scene.table().recordCount(), 5);

        qb::ScopedMessageBoxRecorder boxes(answer);
        b.deleteFolder();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Quillbook"));
        EXPECT_EQ(boxes.last().text, QString::fromLatin1(GetParam().deleteQuestion));
        EXPECT_EQ(boxes.last().icon, QMessageBox::Question);
        EXPECT_EQ(boxes.last().buttons, QMessageBox::Yes | QMessageBox::No);

        if (answer == QMessageBox::Yes) {
            EXPECT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"Work"_s}));
            // Eight records minus Family's five leaves 3. Work's records are renumbered from 2 to
            // 1.
            EXPECT_EQ(scene.allRecordCount(), 3);
            // The selection moved on to Work, now number 1, with its records.
            EXPECT_EQ(b.selectedFolder(), 1);
            EXPECT_EQ(scene.visibleLabels(), (QStringList{u"w1"_s, u"w2"_s}));
            EXPECT_TRUE(scene.folderOf(QStringLiteral("none")).isNull());
        } else {
            EXPECT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"Family"_s, u"Work"_s}));
            // On No nothing is deleted or renumbered.
            EXPECT_EQ(scene.allRecordCount(), 8);
            EXPECT_EQ(b.selectedFolder(), 1);
            EXPECT_EQ(scene.visibleLabels(), (QStringList{u"a1"_s, u"a2"_s, u"a3"_s, u"a4"_s, u"a5"_s}));
            EXPECT_EQ(scene.folderOf(QStringLiteral("w1")), QVariant(2));
        }
    }
}

// Family holds no records, so the shorter question is asked. Work's record still moves from 2 to
// 1.
TEST_P(FolderCommands, DeleteEmptyFolderAsksTheShortQuestion)
{
    FolderScene scene(GetParam(), TwoFolders, {{"w1", 2}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    qb::ScopedMessageBoxRecorder boxes(QMessageBox::Yes);
    b.deleteFolder();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Delete selected folder?"));
    EXPECT_EQ(boxes.last().icon, QMessageBox::Question);
    EXPECT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"Work"_s}));
    EXPECT_EQ(scene.folderOf(QStringLiteral("w1")), QVariant(1));
}

TEST_P(FolderCommands, DeleteLastFolderSelectsTheOneBefore)
{
    FolderScene scene(GetParam(), TwoFolders, {{"a1", 1}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(2);
    qb::ScopedMessageBoxRecorder boxes(QMessageBox::Yes);
    b.deleteFolder();
    EXPECT_EQ(b.selectedFolder(), 1);
    EXPECT_EQ(scene.visibleLabels(), QStringList{QStringLiteral("a1")});

    // The only child: the parent, the root, is selected and its rules run.
    b.deleteFolder();
    EXPECT_EQ(b.tree().captions(), QStringList{QStringLiteral("All")});
    EXPECT_EQ(b.selectedFolder(), 0);
    // The root's rules clear the filter and turn off Delete folder.
    EXPECT_FALSE(scene.table().filtered());
    EXPECT_FALSE(scene.deleteFolderEnabled());
}

// No folder is selected, so the root is current. deleteFolder then asks nothing and changes
// neither the 3 nodes nor the 8 records.
TEST_P(FolderCommands, DeleteFolderWithTheRootSelectedDoesNothing)
{
    FolderScene scene(GetParam(), TwoFolders, fiveInFamily());
    qb::ScopedMessageBoxRecorder boxes(QMessageBox::Yes);
    scene.binding().deleteFolder();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(scene.binding().tree().nodeCount(), 3);
    EXPECT_EQ(scene.allRecordCount(), 8);
}

// Deleting A (1) removes "a". B's records move from 2 to 1 and C's from 3 to 2, while "root" (0)
// and "stray" (12) keep their numbers, leaving 5 of the 6 records.
TEST_P(FolderCommands, LaterFoldersKeepTheirRecordsAfterDeletionAndAfterARestart)
{
    FolderScene scene(GetParam(), "All\r\n\tA\r\n\tB\r\n\tC\r\n",
                      {{"a", 1}, {"b1", 2}, {"b2", 2}, {"c", 3}, {"root", 0}, {"stray", 12}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    qb::ScopedMessageBoxRecorder boxes(QMessageBox::Yes);
    b.deleteFolder();
    ASSERT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"B"_s, u"C"_s}));

    // The lambda changes the selection itself, so it gives the same result whether it runs after
    // the deletion or after the restart.
    const auto check = [&scene](const char *when) {
        SCOPED_TRACE(when);
        scene.binding().selectFolder(1);
        EXPECT_EQ(scene.visibleLabels(), (QStringList{u"b1"_s, u"b2"_s}));
        scene.binding().selectFolder(2);
        EXPECT_EQ(scene.visibleLabels(), QStringList{QStringLiteral("c")});
        EXPECT_EQ(scene.folderOf(QStringLiteral("root")), QVariant(0));
        EXPECT_EQ(scene.folderOf(QStringLiteral("stray")), QVariant(12));
        EXPECT_EQ(scene.allRecordCount(), 5);
    };
    check("after the deletion");

    // Both the tree and the store are saved, and saveAll must return an empty result, before the
    // restart reloads them from installDir.
    ASSERT_TRUE(scene.binding().save());
    ASSERT_TRUE(scene.store->saveAll(scene.installDir).isEmpty());
    scene.restart();
    EXPECT_EQ(scene.binding().tree().captions(), (QStringList{u"All"_s, u"B"_s, u"C"_s}));
    check("after a restart");
}

// Numbering is All 0, A 1, A1 2, A11 3 and B 4. A has no records itself, but its sub-folders hold
// "sub" and "deep", so the long question is asked.
TEST_P(FolderCommands, DeletingAFolderTakesItsSubFoldersAndTheirRecords)
{
    FolderScene scene(GetParam(), "All\r\n\tA\r\n\t\tA1\r\n\t\t\tA11\r\n\tB\r\n",
                      {{"deep", 3}, {"sub", 2}, {"b", 4}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    ASSERT_EQ(scene.table().recordCount(), 0);   // A itself is empty, its sub-folders are not

    qb::ScopedMessageBoxRecorder boxes(QMessageBox::No);
    b.deleteFolder();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QString::fromLatin1(GetParam().deleteQuestion));
    EXPECT_EQ(scene.allRecordCount(), 3);
    // On No, Family's filter is still in force, in the form FOLDER=<number>.
    EXPECT_EQ(scene.table().filter(), QStringLiteral("FOLDER=1"));
    EXPECT_TRUE(scene.table().filtered());

    // The same recorder now answers Yes. A, A1 and A11 go together with two records, and "b" moves
    // from 4 to 1.
    boxes.setDefaultAnswer(QMessageBox::Yes);
    b.deleteFolder();
    EXPECT_EQ(b.tree().captions(), (QStringList{u"All"_s, u"B"_s}));
    EXPECT_EQ(scene.allRecordCount(), 1);
    EXPECT_EQ(scene.folderOf(QStringLiteral("b")), QVariant(1));
    EXPECT_EQ(b.selectedFolder(), 1);
    EXPECT_EQ(scene.visibleLabels(), QStringList{QStringLiteral("b")});
}

// The record added without a folder of its own while Family is selected is filed in Family before
// the question. That is why the long question appears, and after No the record keeps folder 1.
TEST_P(FolderCommands, RecordBeingTypedIsFiledBeforeItsFolderIsDeleted)
{
    FolderScene scene(GetParam(), TwoFolders, {{"w1", 2}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    scene.addRecord(QStringLiteral("typed"), {}, false);
    qb::ScopedMessageBoxRecorder boxes(QMessageBox::No);
    b.deleteFolder();
    EXPECT_EQ(boxes.last().text, QString::fromLatin1(GetParam().deleteQuestion));
    EXPECT_EQ(scene.folderOf(QStringLiteral("typed")), QVariant(1));
}

// Names each test after the kind's name.
INSTANTIATE_TEST_SUITE_P(Kinds, FolderCommands, ::testing::Values(ContactsKind, NotesKind),
                         [](const ::testing::TestParamInfo<FolderKindCase> &info) { return std::string(info.param.name); });
