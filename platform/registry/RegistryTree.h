#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace qb {

// Registry value types, numbered as on Windows so that hex(N) in the file keeps its meaning.
enum class RegistryType : quint32 {
    String = 1, // REG_SZ, held as UTF-8 bytes
    Binary = 3, // REG_BINARY
    DWord = 4,  // REG_DWORD, held as four little-endian bytes
};

// A value as the hive holds it: a type code and its bytes. Codes other than the three above
// are kept untouched so that a hand-edited file loses nothing when it is written back.
struct RegistryValue {
    quint32 type = quint32(RegistryType::Binary);
    QByteArray data;

    static RegistryValue fromString(const QString &text);
    static RegistryValue fromDWord(quint32 number);
    static RegistryValue fromBinary(const QByteArray &bytes);

    bool is(RegistryType t) const { return type == quint32(t); }
    // The value as text, or nothing when it is not a valid UTF-8 string value.
    std::optional<QString> toString() const;
    // The value as a number, or nothing when it is not a four-byte REG_DWORD.
    std::optional<quint32> toDWord() const;

    friend bool operator==(const RegistryValue &, const RegistryValue &) = default;
};

struct RegistryNamedValue {
    QString name; // empty for the key's default value ("@" in the file)
    RegistryValue value;

    friend bool operator==(const RegistryNamedValue &, const RegistryNamedValue &) = default;
};

struct RegistryKeyData {
    QString path; // full path with root, components joined by backslashes, case as first seen
    QList<RegistryNamedValue> values; // in the order they were first written

    friend bool operator==(const RegistryKeyData &, const RegistryKeyData &) = default;
};

// The whole hive in memory. Key paths and value names compare without regard to case, as
// on Windows, and keep the spelling they were created with. Every key's parents exist.
class RegistryTree
{
public:
    // The longest key path, root included, as Windows documents for a key name. Every key
    // holds its whole path, so longer ones in a damaged file would cost memory with the
    // square of their length.
    static constexpr qsizetype kMaxPathLength = 255;

    // Splits and checks a key path ("HKEY_LOCAL_MACHINE\Software\..."); leading and trailing
    // backslashes are dropped. Returns nothing for an empty path, an empty component, a
    // character that a section line cannot hold or a path longer than kMaxPathLength.
    static std::optional<QString> normalizedPath(const QString &path);

    bool hasKey(const QString &path) const;
    const RegistryKeyData *key(const QString &path) const;
    // Creates the key and any missing parents; returns its data. The path must be normalized.
    RegistryKeyData &ensureKey(const QString &path);
    // Removes the key and everything below it; false when it does not exist.
    bool removeKey(const QString &path);
    // Names of the direct sub-keys, in path order.
    QStringList subKeyNames(const QString &path) const;

    // Sets (adding or replacing in place) a value; false when the key does not exist.
    bool setValue(const QString &path, const QString &name, const RegistryValue &value);
    bool removeValue(const QString &path, const QString &name);
    static const RegistryNamedValue *findValue(const RegistryKeyData &key, const QString &name);

    // All keys, parents before children.
    QList<RegistryKeyData> keys() const { return m_keys.values(); }
    bool isEmpty() const { return m_keys.isEmpty(); }

    friend bool operator==(const RegistryTree &, const RegistryTree &) = default;

private:
    static QString fold(const QString &path) { return path.toCaseFolded(); }

    // Folded path -> key. Folded order keeps every parent before its children.
    QMap<QString, RegistryKeyData> m_keys;
};

} // namespace qb
