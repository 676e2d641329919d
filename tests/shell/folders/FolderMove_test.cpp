/*
 * Tests the Move command of the folder tree for both contacts and notes. Each test builds a
 * FolderScene from a small folder file and labelled records, and installs a dialog runner that
 * drives the TFolderMoveForm as a user would, picking a folder and clicking OK or Cancel, then
 * returns the dialog's result. It then calls moveRecords and checks the FOLDER stored in each
 * record. The scene's selection list is what the binding reads as the selected records. A few
 * tests open the dialog directly through moveDialogOf to check its captions, title, OK button and
 * help page.
 */
#include "FolderScene.h"

#include "platform/system/HelpViewer.h"
#include "shell/FolderMoveForm.h"
#include "shell/FolderPictures.h"
#include "shell/FolderTreeModel.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// The root "All" is node 0; the tab-indented "Family" and "Work" become nodes 1 and 2, in file
// order.
const QByteArray TwoFolders("All\r\n\tFamily\r\n\tWork\r\n");

// Returns the captions in node-number order, read through the dialog model's display data, so they
// match what the dialog shows rather than what the binding holds in memory.
QStringList shownCaptions(const qb::TFolderMoveForm &dialog)
{
    QStringList captions;
    for (int n = 0; n < dialog.model()->tree().nodeCount(); ++n)
        captions << dialog.model()->indexOf(n).data().toString();
    return captions;
}

// Picks `folder` in the dialog and presses OK, as the user would.
qb::FolderTreeBinding::MoveDialogRunner choose(int folder)
{
    // Captures `folder` by value because the runner is called later, from inside moveRecords. It
    // returns the dialog's result code so the binding can tell an accepted move from a rejected
    // one.
    return [folder](qb::TFolderMoveForm &dialog) {
        dialog.selectFolder(folder);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        return dialog.result();
    };
}

} // namespace

class FolderMove : public ::testing::TestWithParam<FolderKindCase> {};

TEST_P(FolderMove, SelectedRecordsGoIntoTheChosenFolderInSelectionOrder)
{
    // Four records sit in folder 1 and "w" sits in folder 2, so after the move folder 1 should
    // keep only "stay".
    FolderScene scene(GetParam(), TwoFolders, {{"m1", 1}, {"m2", 1}, {"m3", 1}, {"stay", 1}, {"w", 2}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    // The selection is given out of label order (m3, m1, m2); all three must still end up in the
    // chosen folder.
    scene.selection = {scene.bookmarkOf(QStringLiteral("m3")), scene.bookmarkOf(QStringLiteral("m1")),
                       scene.bookmarkOf(QStringLiteral("m2"))};
    QList<int> guardDuringPosts;
    // Records the guard's state at each post. The expected {1, 1, 1} shows that each of the three
    // moved records is posted while the guard is up, so the folder rule does not refile it into
    // the selected folder 1.
    QObject::connect(&scene.table(), &qb::Table::beforePost, [&] { guardDuringPosts << b.moveGuardRaised(); });

    b.setMoveDialogRunner(choose(2));
    b.moveRecords();

    for (const char *name : {"m1", "m2", "m3"})
        EXPECT_EQ(scene.folderOf(QString::fromLatin1(name)), QVariant(2)) << name;
    // The view is still filtered to folder 1, so the moved records drop out of it and "w" was
    // never in it.
    EXPECT_EQ(scene.visibleLabels(), QStringList{QStringLiteral("stay")});
    EXPECT_EQ(guardDuringPosts, (QList<int>{1, 1, 1}));
    EXPECT_FALSE(b.moveGuardRaised());
    EXPECT_FALSE(scene.table().isEditing());

    // The guard is down again: a new record lands in the selected folder.
    scene.addRecord(QStringLiteral("after"));
    EXPECT_EQ(scene.folderOf(QStringLiteral("after")), QVariant(1));
}

TEST_P(FolderMove, WithFewerThanTwoSelectedTheCurrentRecordMoves)
{
    // Zero selected and one selected ("other") both count as fewer than two, so in each round only
    // the current record "cur" moves to 2 and "other" stays in 1.
    for (int selected : {0, 1}) {
        SCOPED_TRACE(selected);
        FolderScene scene(GetParam(), TwoFolders, {{"cur", 1}, {"other", 1}});
        qb::FolderTreeBinding &b = scene.binding();
        b.selectFolder(1);
        ASSERT_TRUE(scene.table().gotoBookmark(scene.bookmarkOf(QStringLiteral("cur"))));
        if (selected)
            scene.selection = {scene.bookmarkOf(QStringLiteral("other"))};
        b.setMoveDialogRunner(choose(2));
        b.moveRecords();
        EXPECT_EQ(scene.folderOf(QStringLiteral("cur")), QVariant(2));
        EXPECT_EQ(scene.folderOf(QStringLiteral("other")), QVariant(1));
    }
}

TEST_P(FolderMove, CancelOrNoChoiceMovesNothing)
{
    // Neither run ends in an accepted choice. Cancel is clicked after Work was picked, and OK is
    // clicked while the root is picked, when OK is disabled. Both must leave "cur" in folder 1.
    const std::pair<const char *, qb::FolderTreeBinding::MoveDialogRunner> runs[] = {
        {"Cancel", [](qb::TFolderMoveForm &d) {
             d.selectFolder(2);
             QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
             return d.result();
         }},
        {"RootChosen", [](qb::TFolderMoveForm &d) {
             d.selectFolder(0);
             QTest::mouseClick(d.okButton(), Qt::LeftButton);   // disabled: no effect
             return d.result();
         }},
    };
    for (const auto &[name, run] : runs) {
        SCOPED_TRACE(name);
        FolderScene scene(GetParam(), TwoFolders, {{"cur", 1}});
        scene.binding().selectFolder(1);
        scene.binding().setMoveDialogRunner(run);
        scene.binding().moveRecords();
        EXPECT_EQ(scene.folderOf(QStringLiteral("cur")), QVariant(1));
    }
}

TEST_P(FolderMove, RecordBeingTypedKeepsItsFolderWhenOthersAreMoved)
{
    FolderScene scene(GetParam(), TwoFolders, {{"m1", 1}, {"m2", 1}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    scene.selection = {scene.bookmarkOf(QStringLiteral("m1")), scene.bookmarkOf(QStringLiteral("m2"))};
    // "typed" stays unposted in the table's edit buffer. After the move it is stored with folder
    // 1, the folder selected before, and not with the chosen 2.
    scene.addRecord(QStringLiteral("typed"), {}, false);
    b.setMoveDialogRunner(choose(2));
    b.moveRecords();
    EXPECT_EQ(scene.folderOf(QStringLiteral("typed")), QVariant(1));
    EXPECT_EQ(scene.folderOf(QStringLiteral("m1")), QVariant(2));
    EXPECT_EQ(scene.folderOf(QStringLiteral("m2")), QVariant(2));
}

TEST_P(FolderMove, DialogShowsTheSavedTreeAndEnablesOkOnlyForAFolder)
{
    FolderScene scene(GetParam(), TwoFolders, {{"cur", 1}});
    qb::FolderTreeBinding &b = scene.binding();
    b.selectFolder(1);
    b.newFolder();   // only in memory until the dialog opens
    bool ran = false;
    b.setMoveDialogRunner([&](qb::TFolderMoveForm &d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), QString::fromLatin1(GetParam().moveCaption));
        EXPECT_EQ(d.helpContext(), GetParam().moveHelpContext);
        // The dialog reads the folder file, so the unsaved "New folder" (node 3) can only appear
        // here if the binding wrote the tree before opening the dialog.
        EXPECT_EQ(shownCaptions(d), (QStringList{u"All"_s, u"Family"_s, u"Work"_s, u"New folder"_s}));
        EXPECT_FALSE(d.okButton()->isEnabled());
        EXPECT_TRUE(d.okButton()->isDefault());
        // Nothing is current when the dialog opens, which is why OK starts disabled.
        EXPECT_FALSE(d.moveTree()->currentIndex().isValid());
        EXPECT_EQ(d.model()->pictureOf(d.model()->indexOf(0)), qb::FolderPictureRoot);
        EXPECT_FALSE(d.model()->flags(d.model()->indexOf(1)) & Qt::ItemIsEditable);

        d.selectFolder(3);
        EXPECT_TRUE(d.okButton()->isEnabled());
        EXPECT_EQ(d.selectedFolder(), 3);
        EXPECT_EQ(d.model()->pictureOf(d.model()->indexOf(3)), qb::FolderPictureOpen);
        // Picking the root disables OK and makes selectedFolder empty, and the root keeps its own
        // picture instead of the open one.
        d.selectFolder(0);
        EXPECT_FALSE(d.okButton()->isEnabled());
        EXPECT_EQ(d.selectedFolder(), std::nullopt);
        EXPECT_EQ(d.model()->pictureOf(d.model()->indexOf(0)), qb::FolderPictureRoot);
        d.selectFolder(3);
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        return d.result();
    });
    b.moveRecords();
    ASSERT_TRUE(ran);
    // The accepted choice files "cur" into the folder that was created just before the dialog
    // opened.
    EXPECT_EQ(scene.folderOf(QStringLiteral("cur")), QVariant(3));
}

TEST_P(FolderMove, RenamedFolderShowsItsNewCaptionInTheDialog)
{
    FolderScene scene(GetParam(), TwoFolders, {});
    qb::FolderTreeBinding &b = scene.binding();
    scene.window->show();
    b.selectFolder(2);
    // Opens the view's inline editor on node 2; the editor is then found as a QLineEdit child of
    // the view.
    b.view()->edit(b.model()->indexOf(2));
    auto *editor = b.view()->findChild<QLineEdit *>();
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Office"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the editor commits from a queued call
    EXPECT_EQ(b.tree().nodeAt(2)->caption, QStringLiteral("Office"));

    QStringList captions;
    // This runner only reads the captions and rejects, so nothing moves.
    b.setMoveDialogRunner([&](qb::TFolderMoveForm &d) {
        captions = shownCaptions(d);
        return int(QDialog::Rejected);
    });
    b.moveRecords();
    EXPECT_EQ(captions, (QStringList{u"All"_s, u"Family"_s, u"Office"_s}));
}

TEST_P(FolderMove, MissingFileShowsOnlyTheRoot)
{
    // The scratch folder holds no x.fld, so the dialog has only the root to show and OK stays
    // disabled.
    const QString missing = qbtest::makeScratchDir(QStringLiteral("nofile")) + QStringLiteral("/x.fld");
    std::unique_ptr<qb::TFolderMoveForm> d = moveDialogOf(GetParam(), missing);
    EXPECT_EQ(shownCaptions(*d), QStringList{QStringLiteral("All")});
    EXPECT_EQ(d->windowTitle(), QString::fromLatin1(GetParam().moveCaption));
    EXPECT_FALSE(d->okButton()->isEnabled());
}

TEST_P(FolderMove, HelpOpensTheDialogsPage)
{
    FolderScene scene(GetParam(), TwoFolders, {});
    std::unique_ptr<qb::TFolderMoveForm> d = moveDialogOf(GetParam(), scene.folderFile());
    // Clicking Help must open the help window at the page derived from the kind's moveHelpContext.
    QTest::mouseClick(d->helpButton(), Qt::LeftButton);
    ASSERT_TRUE(qb::helpWindow());
    EXPECT_EQ(qb::helpWindow()->currentPage(), qb::helpPageUrl(GetParam().moveHelpContext));
}

// Runs every FolderMove test once per kind and names each instance after the kind, such as
// "Contacts" or "Notes".
INSTANTIATE_TEST_SUITE_P(Kinds, FolderMove, ::testing::Values(ContactsKind, NotesKind),
                         [](const ::testing::TestParamInfo<FolderKindCase> &info) { return std::string(info.param.name); });
