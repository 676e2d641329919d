#pragma once

#include <QIcon>

namespace qb {

// The pictures of the folder trees (the tree image list GImageList), by index.
enum FolderPicture {
    FolderPictureClosed = 0,    // an ordinary folder
    FolderPictureRoot = 1,      // the root folder, selected or not
    FolderPictureOpen = 2,      // a folder while it is selected
    FolderPictureCount = 3
};

// Draws the picture of an index (callers keep it); an index outside the list gives a null icon.
QIcon folderPicture(int index);

} // namespace qb
