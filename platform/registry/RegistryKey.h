#pragma once

#include "platform/registry/RegistryTree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qb {

enum class RegistryReadStatus {
    Ok,
    Missing,   // no value of that name
    WrongType, // a value of that name exists with another type
};

template <typename T>
struct RegistryRead {
    RegistryReadStatus status = RegistryReadStatus::Missing;
    T value{};

    bool ok() const { return status == RegistryReadStatus::Ok; }
};

// A key under HKEY_LOCAL_MACHINE. Opening reads the hive file's current state, and reads
// answer from that state; every write goes to the file at once (see RegistryFile) and
// refreshes it. Paths are relative to HKEY_LOCAL_MACHINE, components separated by
// backslashes ("Software\\Veltrane\\Quillbook"); names compare without regard to case.
class RegistryKey
{
public:
    static QString rootName() { return QStringLiteral("HKEY_LOCAL_MACHINE"); }

    // The key if it exists; nothing when it is missing or the hive cannot be read.
    static std::optional<RegistryKey> open(const QString &path);
    // The key, created with its parents when missing; nothing when it cannot be written.
    static std::optional<RegistryKey> create(const QString &path);

    // Path relative to HKEY_LOCAL_MACHINE, as stored.
    QString path() const;

    RegistryRead<QString> readString(const QString &name) const;
    RegistryRead<qint32> readInt(const QString &name) const; // a REG_DWORD, as a signed number
    RegistryRead<QByteArray> readBinary(const QString &name) const;
    bool hasValue(const QString &name) const;

    // Each returns false when the value was not stored: the key was deleted meanwhile, the
    // name cannot be stored, or the file could not be written.
    bool writeString(const QString &name, const QString &value);
    bool writeInt(const QString &name, qint32 value);
    bool writeBinary(const QString &name, const QByteArray &value);
    // Writes a group of values in order with one replacement of the file: one lock, one read,
    // one write. A value that cannot be stored ends the group there and the values before it
    // are stored, as a run of single writes would leave them. Returns how many were stored.
    qsizetype writeValues(const QList<RegistryNamedValue> &values);
    bool deleteValue(const QString &name);
    // Deletes a sub-key (a relative path) with everything below it.
    bool deleteSubKey(const QString &relativePath);

    QStringList subKeys() const;
    QStringList valueNames() const;

private:
    RegistryKey(QString fullPath, RegistryTree state);

    bool writeValue(const QString &name, const RegistryValue &value);
    const RegistryNamedValue *find(const QString &name) const;
    static std::optional<QString> fullPathOf(const QString &path);

    QString m_fullPath;
    RegistryTree m_state;
};

} // namespace qb
