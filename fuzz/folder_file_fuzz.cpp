// Feeds arbitrary bytes to the folder file reader; whatever tree it builds must write to text
// that reads back as the same tree, and writing that again must give the same bytes.
#include "data/FolderFile.h"
#include "data/FolderTree.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qb::FolderTree tree;
    qb::readFolderText(bytes, tree);
    if (tree.isEmpty())
        std::abort();
    const QByteArray written = qb::folderFileText(tree);
    qb::FolderTree again;
    if (qb::readFolderText(written, again).status != qb::FolderReadResult::Complete)
        std::abort();
    if (again.depths() != tree.depths())
        std::abort();
    QStringList storable;
    for (const QString &caption : tree.captions())
        storable << qb::storableCaption(caption);
    if (again.captions() != storable)
        std::abort();
    if (qb::folderFileText(again) != written)
        std::abort();
    return 0;
}
