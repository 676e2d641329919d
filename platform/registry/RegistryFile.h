#pragma once

#include "platform/registry/RegistryTree.h"

#include <QString>
#include <functional>
#include <optional>

namespace qb {

// The hive's file on disk, shared by the four programs. Reading takes the file's current
// state; every change is made under an advisory lock on "<file>.lock": the file is read
// again, changed and replaced atomically (temporary file in the same folder, fsync, rename),
// so changes of different processes never undo each other. Both files are mode 0600.
// A file that cannot be parsed is moved aside to "<file>.bad-<time>" and never overwritten.
class RegistryFile
{
public:
    explicit RegistryFile(QString filePath);

    // $XDG_CONFIG_HOME/Veltrane/Quillbook.reg, ~/.config when XDG_CONFIG_HOME is unset;
    // looked up on every call so that a changed environment is followed.
    static RegistryFile standard();

    const QString &filePath() const { return m_filePath; }
    QString lockPath() const { return m_filePath + QStringLiteral(".lock"); }

    // The hive as the file holds it now (empty when there is no file). Nothing when the
    // file cannot be read or is damaged; a damaged file has been moved aside by then.
    std::optional<RegistryTree> load() const;

    // Applies change to the current hive and writes the result. Returns the hive as written,
    // or nothing when change returned false or the file could not be locked or written.
    std::optional<RegistryTree> update(const std::function<bool(RegistryTree &)> &change) const;

private:
    enum class ReadState { Parsed, Missing, Unreadable, Damaged };
    ReadState read(RegistryTree &tree) const;
    bool moveAside() const;
    bool writeAtomically(const QByteArray &bytes) const;

    QString m_filePath;
};

} // namespace qb
