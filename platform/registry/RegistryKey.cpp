/*
 * Gives access to one key of the hive by its full path under rootName(), holding a snapshot of the
 * whole tree taken from RegistryFile. Reads answer from that snapshot only. Each write runs
 * RegistryFile::update() on the standard file, applies its change to the freshly read tree and, on
 * success, replaces the snapshot with the tree as written. A failed write leaves the snapshot as
 * it was, and changes made by other processes show up only after the next successful write.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/registry/RegistryFile.h"

namespace qb {

namespace {

// Value names go inside quotes on one line of the file.
bool storableName(const QString &name)
{
    // A newline would split the quoted name across lines of the file; carriage returns are refused
    // along with it.
    return !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r'));
}

} // namespace

RegistryKey::RegistryKey(QString fullPath, RegistryTree state)
    : m_fullPath(std::move(fullPath)), m_state(std::move(state))
{
    // Keep the stored spelling of the path.
    if (const RegistryKeyData *data = m_state.key(m_fullPath))
        m_fullPath = data->path;
}

std::optional<QString> RegistryKey::fullPathOf(const QString &path)
{
    const auto relative = RegistryTree::normalizedPath(path);
    if (!relative)
        return std::nullopt;
    // "Software\X" becomes "HKEY_LOCAL_MACHINE\Software\X", and the length limit applies to this
    // full form.
    QString full = rootName() + QLatin1Char('\\') + *relative;
    if (full.size() > RegistryTree::kMaxPathLength)
        return std::nullopt;
    return full;
}

std::optional<RegistryKey> RegistryKey::open(const QString &path)
{
    const auto full = fullPathOf(path);
    if (!full)
        return std::nullopt;
    // Opening takes no lock; the snapshot is whatever load() sees, and a damaged file gives
    // nothing.
    auto tree = RegistryFile::standard().load();
    if (!tree || !tree->hasKey(*full))
        return std::nullopt;
    return RegistryKey(*full, std::move(*tree));
}

std::optional<RegistryKey> RegistryKey::create(const QString &path)
{
    const auto full = fullPathOf(path);
    if (!full)
        return std::nullopt;
    // An existing key is opened as it is, even where the file cannot be written.
    if (auto tree = RegistryFile::standard().load(); tree && tree->hasKey(*full))
        return RegistryKey(*full, std::move(*tree));
    // Under the lock the tree is read again, so a key created meanwhile by another process keeps
    // its values; ensureKey() adds the key together with any missing parents.
    auto written = RegistryFile::standard().update([&](RegistryTree &tree) {
        tree.ensureKey(*full);
        return true;
    });
    if (!written)
        return std::nullopt;
    return RegistryKey(*full, std::move(*written));
}

QString RegistryKey::path() const
{
    // Drops the root name and the backslash after it.
    return m_fullPath.mid(rootName().size() + 1);
}

const RegistryNamedValue *RegistryKey::find(const QString &name) const
{
    const RegistryKeyData *data = m_state.key(m_fullPath);
    return data ? RegistryTree::findValue(*data, name) : nullptr;
}

bool RegistryKey::hasValue(const QString &name) const
{
    return find(name) != nullptr;
}

RegistryRead<QString> RegistryKey::readString(const QString &name) const
{
    const RegistryNamedValue *v = find(name);
    // A default RegistryRead has the status Missing.
    if (!v)
        return {};
    if (auto text = v->value.toString())
        return {RegistryReadStatus::Ok, *text};
    return {RegistryReadStatus::WrongType, {}};
}

RegistryRead<qint32> RegistryKey::readInt(const QString &name) const
{
    const RegistryNamedValue *v = find(name);
    if (!v)
        return {};
    if (auto number = v->value.toDWord())
        return {RegistryReadStatus::Ok, qint32(*number)};
    return {RegistryReadStatus::WrongType, 0};
}

RegistryRead<QByteArray> RegistryKey::readBinary(const QString &name) const
{
    const RegistryNamedValue *v = find(name);
    if (!v)
        return {};
    if (v->value.is(RegistryType::Binary))
        return {RegistryReadStatus::Ok, v->value.data};
    return {RegistryReadStatus::WrongType, {}};
}

bool RegistryKey::writeValue(const QString &name, const RegistryValue &value)
{
    if (!storableName(name))
        return false;
    auto written = RegistryFile::standard().update([&](RegistryTree &tree) {
        // When setValue() fails, as for a key deleted since opening, update() writes nothing and
        // returns nothing.
        return tree.setValue(m_fullPath, name, value);
    });
    if (!written)
        return false;
    m_state = std::move(*written);
    return true;
}

qsizetype RegistryKey::writeValues(const QList<RegistryNamedValue> &values)
{
    qsizetype stored = 0;
    auto written = RegistryFile::standard().update([&](RegistryTree &tree) {
        // The count is made inside the change, so it matches the tree that gets written.
        stored = 0;
        for (const RegistryNamedValue &v : values) {
            // The first value that cannot be stored stops the loop; the ones before it stay in the
            // tree.
            if (!storableName(v.name) || !tree.setValue(m_fullPath, v.name, v.value))
                break;
            ++stored;
        }
        // Nothing to store: leave the file as it is.
        return stored > 0;
    });
    // A failed write returns 0 even when values were counted, because none of them reached the
    // file.
    if (!written)
        return 0;
    m_state = std::move(*written);
    return stored;
}

bool RegistryKey::writeString(const QString &name, const QString &value)
{
    return writeValue(name, RegistryValue::fromString(value));
}

bool RegistryKey::writeInt(const QString &name, qint32 value)
{
    // Stored as the same 32 bits, so -1 becomes 0xffffffff.
    return writeValue(name, RegistryValue::fromDWord(quint32(value)));
}

bool RegistryKey::writeBinary(const QString &name, const QByteArray &value)
{
    return writeValue(name, RegistryValue::fromBinary(value));
}

bool RegistryKey::deleteValue(const QString &name)
{
    auto written = RegistryFile::standard().update([&](RegistryTree &tree) {
        // When removeValue() reports false, nothing is written and false is returned.
        return tree.removeValue(m_fullPath, name);
    });
    if (!written)
        return false;
    m_state = std::move(*written);
    return true;
}

bool RegistryKey::deleteSubKey(const QString &relativePath)
{
    const auto relative = RegistryTree::normalizedPath(relativePath);
    if (!relative)
        return false;
    // Built from the stored spelling of this key's path.
    const QString target = m_fullPath + QLatin1Char('\\') + *relative;
    auto written = RegistryFile::standard().update([&](RegistryTree &tree) {
        // This key must still exist in the reread tree; otherwise nothing is removed or written.
        return tree.hasKey(m_fullPath) && tree.removeKey(target);
    });
    if (!written)
        return false;
    m_state = std::move(*written);
    return true;
}

QStringList RegistryKey::subKeys() const
{
    // Comes from the snapshot, so sub-keys added by other processes since the last read or write
    // are not listed.
    return m_state.subKeyNames(m_fullPath);
}

QStringList RegistryKey::valueNames() const
{
    QStringList names;
    if (const RegistryKeyData *data = m_state.key(m_fullPath)) {
        for (const RegistryNamedValue &v : data->values)
            names.append(v.name);
    }
    return names;
}

} // namespace qb
