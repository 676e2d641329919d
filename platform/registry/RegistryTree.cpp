/*
 * Stores a registry hive as a map from case-folded key path to key data, and converts typed values
 * to and from their stored bytes. Every lookup folds the path first, so 'HKLM\Soft' and
 * 'hklm\SOFT' reach one entry, which keeps the spelling it was created with. ensureKey splits on
 * backslashes without checking again, so paths go through normalizedPath first.
 */
#include "platform/registry/RegistryTree.h"

#include <QStringDecoder>
#include <QtEndian>

namespace qb {

RegistryValue RegistryValue::fromString(const QString &text)
{
    return {quint32(RegistryType::String), text.toUtf8()};
}

RegistryValue RegistryValue::fromDWord(quint32 number)
{
    QByteArray bytes(4, '\0');
    // Stores the number least significant byte first: 0x01020304 becomes the bytes 04 03 02 01,
    // which toDWord reads back.
    qToLittleEndian(number, bytes.data());
    return {quint32(RegistryType::DWord), bytes};
}

RegistryValue RegistryValue::fromBinary(const QByteArray &bytes)
{
    return {quint32(RegistryType::Binary), bytes};
}

std::optional<QString> RegistryValue::toString() const
{
    if (!is(RegistryType::String))
        return std::nullopt;
    // A leading U+FEFF is part of the text, not a byte-order mark to drop.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Stateless decodes the whole array in one call; an invalid UTF-8 sequence sets hasError and
    // the value is refused rather than shown with replacement characters.
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<quint32> RegistryValue::toDWord() const
{
    if (!is(RegistryType::DWord) || data.size() != 4)
        return std::nullopt;
    return qFromLittleEndian<quint32>(data.constData());
}

std::optional<QString> RegistryTree::normalizedPath(const QString &path)
{
    QStringList parts;
    const QStringList raw = path.split(QLatin1Char('\\'));
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QString &part = raw.at(i);
        // Splitting '\HKLM\Soft\' gives '', 'HKLM', 'Soft', ''; the two end pieces are skipped and
        // the result is 'HKLM\Soft', whereas 'HKLM\\Soft' has an empty middle piece and is
        // refused.
        if (part.isEmpty()) {
            // Only a leading or trailing separator may be left out.
            if (i == 0 || i == raw.size() - 1)
                continue;
            return std::nullopt;
        }
        for (QChar c : part) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return std::nullopt;
        }
        parts.append(part);
    }
    // A path of separators only, such as '\', leaves no parts and is refused, as is one whose
    // first component starts with '-'.
    if (parts.isEmpty() || parts.first().startsWith(QLatin1Char('-')))
        return std::nullopt;
    QString joined = parts.join(QLatin1Char('\\'));
    if (joined.size() > kMaxPathLength)
        return std::nullopt;
    return joined;
}

bool RegistryTree::hasKey(const QString &path) const
{
    return m_keys.contains(fold(path));
}

const RegistryKeyData *RegistryTree::key(const QString &path) const
{
    const auto it = m_keys.constFind(fold(path));
    return it == m_keys.cend() ? nullptr : &it.value();
}

RegistryKeyData &RegistryTree::ensureKey(const QString &path)
{
    // Parents first, so each keeps the spelling of the first path that named it.
    const QStringList parts = path.split(QLatin1Char('\\'));
    QString prefix;
    for (const QString &part : parts) {
        prefix = prefix.isEmpty() ? part : prefix + QLatin1Char('\\') + part;
        const QString folded = fold(prefix);
        if (!m_keys.contains(folded)) {
            // The stored spelling is the parent's stored spelling plus this component.
            const qsizetype cut = prefix.lastIndexOf(QLatin1Char('\\'));
            QString spelled = prefix;
            if (cut >= 0)
                spelled = m_keys.value(fold(prefix.left(cut))).path + prefix.mid(cut);
            m_keys.insert(folded, RegistryKeyData{spelled, {}});
        }
    }
    return m_keys[fold(path)];
}

bool RegistryTree::removeKey(const QString &path)
{
    const QString folded = fold(path);
    if (!m_keys.contains(folded))
        return false;
    // Matching the folded path plus a backslash takes descendants only: removing 'a\b' also
    // removes 'a\b\c' but leaves 'a\bc'.
    const QString below = folded + QLatin1Char('\\');
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (it.key() == folded || it.key().startsWith(below))
            it = m_keys.erase(it);
        else
            ++it;
    }
    return true;
}

QStringList RegistryTree::subKeyNames(const QString &path) const
{
    QStringList names;
    const QString below = fold(path) + QLatin1Char('\\');
    // Descendants share the prefix, so in the sorted map they form one run starting at lowerBound;
    // an unknown path gives an empty list.
    for (auto it = m_keys.lowerBound(below); it != m_keys.cend() && it.key().startsWith(below); ++it) {
        const QString rest = it.key().mid(below.size());
        if (!rest.contains(QLatin1Char('\\')))
            names.append(it.value().path.section(QLatin1Char('\\'), -1));
    }
    return names;
}

const RegistryNamedValue *RegistryTree::findValue(const RegistryKeyData &key, const QString &name)
{
    for (const RegistryNamedValue &v : key.values) {
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    }
    return nullptr;
}

bool RegistryTree::setValue(const QString &path, const QString &name, const RegistryValue &value)
{
    const auto it = m_keys.find(fold(path));
    if (it == m_keys.end())
        return false;
    for (RegistryNamedValue &v : it->values) {
        // A name present in any letter case is replaced in place, keeping its position and first
        // spelling; a new name is appended at the end.
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.value = value;
            return true;
        }
    }
    it->values.append({name, value});
    return true;
}

bool RegistryTree::removeValue(const QString &path, const QString &name)
{
    const auto it = m_keys.find(fold(path));
    if (it == m_keys.end())
        return false;
    // Every value whose name matches in any letter case is removed.
    const auto removed = it->values.removeIf([&](const RegistryNamedValue &v) {
        return v.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return removed > 0;
}

} // namespace qb
