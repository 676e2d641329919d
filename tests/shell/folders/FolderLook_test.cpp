#include "FolderScene.h"

#include "shell/FolderMoveForm.h"
#include "shell/FolderPictures.h"

#include <QDir>
#include <QImage>
#include <QTreeView>

namespace {

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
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
}

class FolderLook : public ::testing::TestWithParam<FolderKindCase> {};

// Renders the tree and the Move dialog to the temporary folder for a person to look at.
TEST_P(FolderLook, TreeAndMoveDialogRender)
{
    FolderScene scene(GetParam(), "All\r\n\tFamily\r\n\t\tKids\r\n\tWork\r\n\tTrips\r\n", {});
    scene.binding().view()->resize(200, 160);
    scene.binding().selectFolder(2);
    const QImage tree = scene.binding().view()->grab().toImage();
    ASSERT_FALSE(tree.isNull());
    tree.save(QDir::temp().filePath(QStringLiteral("folder-tree-%1.png").arg(QString::fromLatin1(GetParam().name))));

    std::unique_ptr<qb::TFolderMoveForm> dialog = qb::createMoveForm(GetParam().kind, [&] {
        scene.binding().save();
        return scene.folderFile();
    }());
    dialog->selectFolder(4);
    dialog->adjustSize();
    const QImage look = dialog->grab().toImage();
    ASSERT_FALSE(look.isNull());
    look.save(QDir::temp().filePath(QStringLiteral("folder-move-%1.png").arg(QString::fromLatin1(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FolderLook, ::testing::Values(ContactsKind, NotesKind),
                         [](const ::testing::TestParamInfo<FolderKindCase> &info) { return std::string(info.param.name); });
