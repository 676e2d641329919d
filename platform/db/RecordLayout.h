#pragma once

#include "platform/db/FieldDef.h"

#include <QVariant>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb::db {

// One field of an encoded record: `null`, or the raw payload bytes (little-endian integers,
// Julian day, milliseconds since midnight, or UTF-8 / blob bytes).
struct FieldBytes {
    bool null = true;
    std::string_view payload;
};

// Builds the compact form of one record: per field a tag byte (0 empty, 1 present) and its
// payload; variable-length values carry a varint length. No per-field objects are kept.
class RecordWriter {
public:
    void reserve(size_t n) { m_bytes.reserve(n); }
    void putNull() { m_bytes.push_back('\0'); }
    void putInt32(int32_t v);
    void putInt16(int16_t v);
    void putBool(bool v);
    void putBytes(const char *data, size_t size);
    const std::string &bytes() const { return m_bytes; }
    void clear() { m_bytes.clear(); }

private:
    void putRaw(const void *data, size_t size) { m_bytes.append(static_cast<const char *>(data), size); }
    std::string m_bytes;
};

// Knows the field types of one schema and reads, converts and compares encoded records.
class RecordLayout {
public:
    explicit RecordLayout(const QList<FieldDef> &fields);

    int fieldCount() const { return int(m_types.size()); }
    FieldType type(int field) const { return m_types[size_t(field)]; }
    int fieldSize(int field) const { return m_fields[field].size; }
    const QString &fieldName(int field) const { return m_fields[field].name; }

    FieldBytes field(std::string_view record, int field) const;
    QVariant value(std::string_view record, int field) const;
    std::vector<QVariant> decode(std::string_view record) const;
    // Values must already be normalised (see normalize()).
    std::string encode(const std::vector<QVariant> &values) const;
    // Checks that `record` is a well-formed encoding of this layout.
    bool isWellFormed(std::string_view record) const;

    // Converts an outside value to the stored form of the field: an invalid QVariant for empty,
    // else int / bool / QDate / QTime / QString (cut to size) / QByteArray. Raises DbError when the
    // value cannot be converted.
    QVariant normalize(int field, const QVariant &value) const;
    // The payload bytes a normalised non-empty value is stored as (filter and bucket keys).
    std::string payloadOf(int field, const QVariant &normalized) const;

    // Orders two values of one field: empty first, text by `collate`, the rest numerically.
    template <typename Collate>
    int compare(int field, const FieldBytes &a, const FieldBytes &b, const Collate &collate) const;

    static int32_t readInt32(std::string_view p);
    static int16_t readInt16(std::string_view p);

private:
    void put(RecordWriter &w, int field, const QVariant &v) const;
    const QList<FieldDef> m_fields;
    std::vector<FieldType> m_types;
};

bool isTextType(FieldType t);
bool isBlobType(FieldType t);

template <typename Collate>
int RecordLayout::compare(int fieldIndex, const FieldBytes &a, const FieldBytes &b, const Collate &collate) const
{
    const bool aEmpty = a.null || a.payload.empty();
    const bool bEmpty = b.null || b.payload.empty();
    if (aEmpty || bEmpty)
        return int(bEmpty) - int(aEmpty);
    switch (type(fieldIndex)) {
    case FieldType::String:
        return collate(a.payload, b.payload);
    case FieldType::SmallInt: {
        const int x = readInt16(a.payload), y = readInt16(b.payload);
        return (x > y) - (x < y);
    }
    case FieldType::Boolean:
        return int(uint8_t(a.payload[0])) - int(uint8_t(b.payload[0]));
    case FieldType::RichText:
    case FieldType::Text:
        return a.payload.compare(b.payload) < 0 ? -1 : (a.payload == b.payload ? 0 : 1);
    default: {
        const int32_t x = readInt32(a.payload), y = readInt32(b.payload);
        return (x > y) - (x < y);
    }
    }
}

} // namespace qb::db
