/*
 * Encodes records into a compact tagged byte form, reads single fields back, and converts outside
 * values into each field's stored form. Each field starts with a tag byte: 0 for empty, 1 for
 * present. SmallInt then takes 2 payload bytes and Boolean 1. String, RichText and Text take a
 * varint length and that many bytes. Every other type takes 4 bytes, and all integers are
 * little-endian. Reading field n walks the record from its start, skipping the n earlier fields.
 * normalize() must run before encode() or payloadOf(), which assume each value already fits its
 * field.
 */
#include "platform/db/RecordLayout.h"

#include "platform/db/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

namespace qb::db {

namespace {

size_t fixedWidth(FieldType t)
{
    // A width of 0 means the length is read from a varint stored before the payload.
    switch (t) {
    case FieldType::SmallInt: return 2;
    case FieldType::Boolean: return 1;
    case FieldType::String:
    case FieldType::RichText:
    case FieldType::Text: return 0;
    default: return 4;
    }
}

// Reads a varint at `pos`; false when it runs past the end.
bool readVarint(std::string_view s, size_t &pos, uint64_t &out)
{
    out = 0;
    // Seven bits per byte, low group first, with the high bit set on every byte but the last. For
    // example, 0xAC 0x02 reads as 0x2C + (0x02 << 7) = 300. More than ten bytes count as
    // malformed.
    for (int shift = 0; shift < 64; shift += 7) {
        if (pos >= s.size())
            return false;
        const uint8_t b = uint8_t(s[pos++]);
        out |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80))
            return true;
    }
    return false;
}

// Advances past one field; false for a malformed record.
bool skipField(std::string_view s, size_t &pos, FieldType t, std::string_view *payload, bool *null)
{
    if (pos >= s.size())
        return false;
    // A tag other than 0 or 1 makes the record malformed.
    const char tag = s[pos++];
    // An empty field has no payload after its tag, and *payload is left untouched.
    if (tag == 0) {
        if (null)
            *null = true;
        return true;
    }
    if (tag != 1)
        return false;
    size_t width = fixedWidth(t);
    if (width == 0) {
        uint64_t len = 0;
        if (!readVarint(s, pos, len))
            return false;
        width = size_t(len);
    }
    // Comparing against the bytes left, not pos + width, cannot overflow even for a huge varint
    // length.
    if (width > s.size() - pos)
        return false;
    if (payload)
        *payload = s.substr(pos, width);
    if (null)
        *null = false;
    pos += width;
    return true;
}

[[noreturn]] void badValue(const FieldDef &f, const QVariant &v)
{
    throw DbError(QStringLiteral("Invalid value \"%1\" for field %2").arg(v.toString(), f.name));
}

} // namespace

// Only String counts as text and is collated; RichText and Text are blobs compared byte by byte.
bool isTextType(FieldType t) { return t == FieldType::String; }
bool isBlobType(FieldType t) { return t == FieldType::RichText || t == FieldType::Text; }

void RecordWriter::putInt32(int32_t v)
{
    m_bytes.push_back('\1');
    const uint32_t u = uint32_t(v);
    // Little-endian, so 0x01020304 is written as 04 03 02 01.
    const char b[4] = {char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
    putRaw(b, 4);
}

void RecordWriter::putInt16(int16_t v)
{
    m_bytes.push_back('\1');
    const uint16_t u = uint16_t(v);
    const char b[2] = {char(u), char(u >> 8)};
    putRaw(b, 2);
}

void RecordWriter::putBool(bool v)
{
    m_bytes.push_back('\1');
    m_bytes.push_back(v ? '\1' : '\0');
}

void RecordWriter::putBytes(const char *data, size_t size)
{
    m_bytes.push_back('\1');
    uint64_t n = size;
    // A length of 0 still writes one byte, 0x00; 300 writes 0xAC 0x02.
    do {
        uint8_t b = n & 0x7f;
        n >>= 7;
        if (n)
            b |= 0x80;
        m_bytes.push_back(char(b));
    } while (n);
    putRaw(data, size);
}

int32_t RecordLayout::readInt32(std::string_view p)
{
    uint32_t u = 0;
    // Rebuilds the little-endian value from p[3] down to p[0]; p must hold at least four bytes.
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | uint8_t(p[size_t(i)]);
    return int32_t(u);
}

int16_t RecordLayout::readInt16(std::string_view p)
{
    return int16_t(uint16_t(uint8_t(p[0]) | (uint16_t(uint8_t(p[1])) << 8)));
}

RecordLayout::RecordLayout(const QList<FieldDef> &fields) : m_fields(fields)
{
    for (const FieldDef &f : fields)
        m_types.push_back(f.type);
}

FieldBytes RecordLayout::field(std::string_view record, int index) const
{
    size_t pos = 0;
    // The skip results are not checked, so the record is assumed to be well formed (see
    // isWellFormed).
    for (int i = 0; i < index; ++i)
        skipField(record, pos, m_types[size_t(i)], nullptr, nullptr);
    FieldBytes out;
    skipField(record, pos, m_types[size_t(index)], &out.payload, &out.null);
    return out;
}

bool RecordLayout::isWellFormed(std::string_view record) const
{
    size_t pos = 0;
    for (FieldType t : m_types) {
        std::string_view payload;
        bool null = true;
        if (!skipField(record, pos, t, &payload, &null))
            return false;
        // A Time payload must lie within one day: 0 to 86,399,999 milliseconds.
        if (!null && t == FieldType::Time) {
            const int32_t ms = readInt32(payload);
            if (ms < 0 || ms >= 86400000)
                return false;
        }
    }
    // Bytes left over after the last field also make the record malformed.
    return pos == record.size();
}

QVariant RecordLayout::value(std::string_view record, int index) const
{
    const FieldBytes f = field(record, index);
    if (f.null)
        return {};
    const std::string_view p = f.payload;
    switch (type(index)) {
    case FieldType::AutoInc:
    case FieldType::Integer: return int(readInt32(p));
    case FieldType::SmallInt: return int(readInt16(p));
    case FieldType::Boolean: return p[0] != 0;
    // Dates are stored as Julian day numbers and times as milliseconds since midnight.
    case FieldType::Date: return QDate::fromJulianDay(readInt32(p));
    case FieldType::Time: return QTime::fromMSecsSinceStartOfDay(readInt32(p));
    case FieldType::String: return QString::fromUtf8(p.data(), qsizetype(p.size()));
    case FieldType::RichText:
    case FieldType::Text: return QByteArray(p.data(), qsizetype(p.size()));
    }
    return {};
}

std::vector<QVariant> RecordLayout::decode(std::string_view record) const
{
    std::vector<QVariant> out;
    out.reserve(m_types.size());
    for (int i = 0; i < fieldCount(); ++i)
        out.push_back(value(record, i));
    return out;
}

void RecordLayout::put(RecordWriter &w, int index, const QVariant &v) const
{
    // An invalid QVariant is written as an empty field, whatever the type.
    if (!v.isValid()) {
        w.putNull();
        return;
    }
    switch (type(index)) {
    case FieldType::AutoInc:
    case FieldType::Integer: w.putInt32(v.toInt()); break;
    case FieldType::SmallInt: w.putInt16(int16_t(v.toInt())); break;
    case FieldType::Boolean: w.putBool(v.toBool()); break;
    case FieldType::Date: w.putInt32(int32_t(v.toDate().toJulianDay())); break;
    case FieldType::Time: w.putInt32(v.toTime().msecsSinceStartOfDay()); break;
    case FieldType::String: {
        const QByteArray u = v.toString().toUtf8();
        w.putBytes(u.constData(), size_t(u.size()));
        break;
    }
    case FieldType::RichText:
    case FieldType::Text: {
        const QByteArray b = v.toByteArray();
        w.putBytes(b.constData(), size_t(b.size()));
        break;
    }
    }
}

std::string RecordLayout::encode(const std::vector<QVariant> &values) const
{
    RecordWriter w;
    for (int i = 0; i < fieldCount(); ++i)
        put(w, i, i < int(values.size()) ? values[size_t(i)] : QVariant());
    return w.bytes();
}

std::string RecordLayout::payloadOf(int index, const QVariant &normalized) const
{
    RecordWriter w;
    put(w, index, normalized);
    std::string_view s(w.bytes());
    size_t pos = 0;
    FieldBytes f;
    skipField(s, pos, type(index), &f.payload, &f.null);
    return std::string(f.payload);
}

QVariant RecordLayout::normalize(int index, const QVariant &v) const
{
    const FieldDef &f = m_fields[index];
    // Both invalid and null inputs become empty rather than raising.
    if (!v.isValid() || v.isNull())
        return {};
    switch (f.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt: {
        bool ok = false;
        // Strings are trimmed before parsing. The range is -32768..32767 for SmallInt and the
        // int32 range otherwise, so "40000" in a SmallInt field raises DbError.
        const qlonglong n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok)
                                                               : v.toLongLong(&ok);
        const qlonglong lo = f.type == FieldType::SmallInt ? -32768 : INT32_MIN;
        const qlonglong hi = f.type == FieldType::SmallInt ? 32767 : INT32_MAX;
        if (!ok || n < lo || n > hi)
            badValue(f, v);
        return int(n);
    }
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::QString) {
            // Only "true" or "false" in any case, "1" or "0" are accepted; any other string
            // raises. Non-string values go through toBool().
            const QString s = v.toString().trimmed();
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
                return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
                return false;
            badValue(f, v);
        }
        return v.toBool();
    case FieldType::Date: {
        // A null date or a blank string is stored as empty instead of raising.
        if ((v.typeId() == QMetaType::QDate && v.toDate().isNull())
            || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            return {};
        QDate d;
        // A QDateTime keeps only its date part.
        if (v.typeId() == QMetaType::QDateTime)
            d = v.toDateTime().date();
        else if (v.typeId() == QMetaType::QString)
            d = QDate::fromString(v.toString(), Qt::ISODate);
        else
            d = v.toDate();
        if (!d.isValid())
            badValue(f, v);
        // The table files hold four-digit years; anything else could never be read back.
        if (d.year() < 1 || d.year() > 9999)
            throw DbError(QStringLiteral("The date %1 in field %2 is outside the years 1 to 9999")
                              .arg(d.toString(Qt::ISODate), f.name));
        return d;
    }
    case FieldType::Time: {
        if ((v.typeId() == QMetaType::QTime && v.toTime().isNull())
            || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            return {};
        QTime t;
        if (v.typeId() == QMetaType::QDateTime)
            t = v.toDateTime().time();
        else if (v.typeId() == QMetaType::QString)
            t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
        else
            t = v.toTime();
        if (!t.isValid())
            badValue(f, v);
        return t;
    }
    case FieldType::String: {
        QString s = v.toString();
        if (s.isEmpty())
            return {};
        // Size counts UTF-16 units, and a size of 0 or less means no limit. With size 5 and a high
        // surrogate as the fifth unit, the cut moves to 4.
        if (f.size > 0 && s.size() > f.size) {
            qsizetype cut = f.size;
            if (s.at(cut - 1).isHighSurrogate())
                --cut; // never split a surrogate pair
            s.truncate(cut);
        }
        return s;
    }
    case FieldType::RichText:
    case FieldType::Text: {
        // Strings given to a blob field are stored as their UTF-8 bytes; empty bytes become an
        // empty field.
        const QByteArray b = v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
        if (b.isEmpty())
            return {};
        return b;
    }
    }
    return {};
}

} // namespace qb::db
