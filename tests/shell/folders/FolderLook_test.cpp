#include "FolderScene.h"

#include "shell/FolderMoveForm.h"
#include "shell/FolderPictures.h"
#include "shell/FolderTreeModel.h"

#include <QDir>
#include <QImage>
#include <QTreeView>

namespace {

const QSize PictureSize(16, 16);

QImage pictureImage(const QIcon &icon)
{
    return icon.pixmap(PictureSize, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage expectedPicture(int index)
{
    return pictureImage(qb::folderPicture(index));
}

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

// Whether the fully opaque pixels of `picture` appear, unchanged, somewhere in `area`: that is
// what a view leaves of a picture it drew, whatever the background behind it.
bool showsPicture(const QImage &area, const QImage &picture)
{
    for (int oy = 0; oy + picture.height() <= area.height(); ++oy) {
        for (int ox = 0; ox + picture.width() <= area.width(); ++ox) {
            bool same = true;
            for (int y = 0; same && y < picture.height(); ++y) {
                for (int x = 0; same && x < picture.width(); ++x) {
                    const QRgb p = picture.pixel(x, y);
                    same = qAlpha(p) < 255 || (area.pixel(ox + x, oy + y) & 0xffffff) == (p & 0xffffff);
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

// The index of the folder picture the model gives node `number`; -1 when it is none of them.
int pictureInModel(const qb::FolderTreeModel &model, int number)
{
    const QIcon icon = qvariant_cast<QIcon>(model.data(model.indexOf(number), Qt::DecorationRole));
    const QImage shown = pictureImage(icon);
    for (int i = 0; i < qb::FolderPictureCount; ++i) {
        if (shown == expectedPicture(i))
            return i;
    }
    return -1;
}

// The index of the folder picture the view draws in the row of node `number`; -1 when it
// draws none of them or more than one.
int pictureOnScreen(QTreeView &view, const qb::FolderTreeModel &model, int number)
{
    const QImage screen = view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect item = view.visualRect(model.indexOf(number));
    const QImage row = screen.copy(QRect(0, item.top(), screen.width(), item.height()));
    int found = -1;
    for (int i = 0; i < qb::FolderPictureCount; ++i) {
        if (showsPicture(row, expectedPicture(i))) {
            if (found >= 0)
                return -1;
            found = i;
        }
    }
    return found;
}

const QByteArray FamilyTree("All\r\n\tFamily\r\n\t\tKids\r\n\tWork\r\n\tTrips\r\n"); // numbers 0 to 4

constexpr int Closed = qb::FolderPictureClosed;
constexpr int Root = qb::FolderPictureRoot;
constexpr int Open = qb::FolderPictureOpen;

// Which picture every node shows in a tree, in the model and on the screen.
void expectPictures(QTreeView &view, const qb::FolderTreeModel &model, const QList<int> &expected)
{
    view.expandAll();
    QList<int> inModel, onScreen;
    for (int number = 0; number < int(expected.size()); ++number) {
        inModel << pictureInModel(model, number);
        onScreen << pictureOnScreen(view, model, number);
    }
    EXPECT_EQ(inModel, expected);
    EXPECT_EQ(onScreen, expected);
}

} // namespace

TEST(FolderPictures, ThreeDistinctDrawnPictures)
{
    QList<QImage> images;
    for (int i = 0; i < qb::FolderPictureCount; ++i) {
        const QIcon icon = qb::folderPicture(i);
        ASSERT_FALSE(icon.isNull()) << i;
        images << icon.pixmap(QSize(16, 16), 1.0).toImage();
        EXPECT_GT(opaquePixels(images.last()), 60) << i;
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[0], images[2]);
    EXPECT_NE(images[1], images[2]);
    EXPECT_TRUE(qb::folderPicture(3).isNull());
    EXPECT_TRUE(qb::folderPicture(-1).isNull());
    // None hides inside another, so a drawn row tells which one it shows.
    for (int i = 0; i < qb::FolderPictureCount; ++i) {
        for (int j = 0; j < qb::FolderPictureCount; ++j) {
            if (i != j) {
                EXPECT_FALSE(showsPicture(expectedPicture(j), expectedPicture(i))) << i << " in " << j;
            }
        }
    }
}

class FolderLook : public ::testing::TestWithParam<FolderKindCase> {};

// The root always shows its own picture; the selected folder shows the open one, and only while
// it is selected; every other folder shows the closed one.
TEST_P(FolderLook, TreeShowsTheRootOpenAndClosedPictures)
{
    FolderScene scene(GetParam(), FamilyTree, {});
    QTreeView &view = *scene.binding().view();
    view.resize(220, 160);
    const qb::FolderTreeModel &model = *scene.binding().model();

    expectPictures(view, model, {Root, Closed, Closed, Closed, Closed});   // the root is selected at start
    scene.binding().selectFolder(2);
    expectPictures(view, model, {Root, Closed, Open, Closed, Closed});
    scene.binding().selectFolder(4);
    expectPictures(view, model, {Root, Closed, Closed, Closed, Open});
    scene.binding().selectFolder(0);
    expectPictures(view, model, {Root, Closed, Closed, Closed, Closed});
}

TEST_P(FolderLook, MoveDialogShowsTheSamePictures)
{
    FolderScene scene(GetParam(), FamilyTree, {});
    std::unique_ptr<qb::TFolderMoveForm> dialog = moveDialogOf(GetParam(), scene.folderFile());
    dialog->adjustSize();
    QTreeView &view = *dialog->moveTree();
    const qb::FolderTreeModel &model = *dialog->model();

    expectPictures(view, model, {Root, Closed, Closed, Closed, Closed});
    dialog->selectFolder(3);
    expectPictures(view, model, {Root, Closed, Closed, Open, Closed});
    dialog->selectFolder(1);
    expectPictures(view, model, {Root, Open, Closed, Closed, Closed});
}

// Renders the tree and the Move dialog to the temporary folder for a person to look at; run
// with --gtest_also_run_disabled_tests.
TEST_P(FolderLook, DISABLED_TreeAndMoveDialogRender)
{
    FolderScene scene(GetParam(), FamilyTree, {});
    scene.binding().view()->resize(200, 160);
    scene.binding().selectFolder(2);
    const QImage tree = scene.binding().view()->grab().toImage();
    ASSERT_FALSE(tree.isNull());
    tree.save(QDir::temp().filePath(QStringLiteral("folder-tree-%1.png").arg(QString::fromLatin1(GetParam().name))));

    std::unique_ptr<qb::TFolderMoveForm> dialog = moveDialogOf(GetParam(), scene.folderFile());
    dialog->selectFolder(4);
    dialog->adjustSize();
    const QImage look = dialog->grab().toImage();
    ASSERT_FALSE(look.isNull());
    look.save(QDir::temp().filePath(QStringLiteral("folder-move-%1.png").arg(QString::fromLatin1(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FolderLook, ::testing::Values(ContactsKind, NotesKind),
                         [](const ::testing::TestParamInfo<FolderKindCase> &info) { return std::string(info.param.name); });
