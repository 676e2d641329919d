#pragma once

#include <QByteArray>
#include <QString>

namespace qb {

class FolderTree;

// installDir + "/Data/" + fileName, where the folder files sit beside the tables.
QString folderFilePath(const QString &installDir, const QString &fileName);

// What reading a folder file gave.
struct FolderReadResult {
    enum Status {
        Complete,       // every line became a node
        LevelJump,      // a line went two or more levels deeper; the nodes before it stay
        NoFile,         // missing or unreadable: the tree is the single root "All"
    };
    Status status = Complete;
    int stoppedAtLine = 0;      // 1-based line of a level jump
    bool legacyEncoding = false; // the text was not UTF-8 and was read as Windows-1251
};

// Replaces the tree with the nodes of a folder file's text: one line per node (lines end with
// CR, LF or both), leading tabs or blanks give the level. A text without any line gives the
// single root "All".
FolderReadResult readFolderText(const QByteArray &bytes, FolderTree &tree);

// One line per node in numbering order: a tab per level, the caption, CR LF; UTF-8.
QByteArray folderFileText(const FolderTree &tree);

// A caption as the file can hold it: line breaks become blanks; leading tabs and blanks, which
// the reader would take for levels, and a leading byte-order mark are dropped.
QString storableCaption(const QString &caption);

// Reads `path` into the tree. A file that stops at a level jump is copied to
// "<path>.bad-<time>" first, so the next save cannot lose the lines that were not read.
FolderReadResult loadFolderFile(const QString &path, FolderTree &tree);

// Replaces `path` atomically; on failure the previous file stays and *error says why.
bool saveFolderFile(const QString &path, const FolderTree &tree, QString *error = nullptr);
// The same with the text already made (folderFileText()).
bool saveFolderFileText(const QString &path, const QByteArray &text, QString *error = nullptr);

} // namespace qb
