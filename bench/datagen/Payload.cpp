/*
 * Walks the schema's fields in order and adds either a fixed width or a measured length for each
 * value, so the sum depends only on the schema and the values.
 */
#include "bench/datagen/Payload.h"

namespace qb::bench {

qint64 payloadBytes(const TableSchema &schema, const QVariantList &record)
{
    qint64 bytes = 0;
    for (int i = 0; i < schema.fields.size(); ++i) {
        const FieldType type = schema.fields[i].type;
        if (type == FieldType::AutoInc) {
            bytes += 4;                                  // the table assigns it, but holds it all the same
            continue;
        }
        // A record shorter than the schema, or an invalid or null value, adds nothing, so trailing
        // fields may be left out.
        if (i >= record.size() || !record[i].isValid() || record[i].isNull())
            continue;
        switch (type) {
        case FieldType::String: bytes += record[i].toString().toUtf8().size(); break;
        case FieldType::RichText:
        case FieldType::Text: bytes += record[i].toByteArray().size(); break;
        case FieldType::SmallInt: bytes += 2; break;
        case FieldType::Boolean: bytes += 1; break;
        case FieldType::AutoInc:
        case FieldType::Integer:
        case FieldType::Date:
        case FieldType::Time: bytes += 4; break;
        }
    }
    return bytes;
}

} // namespace qb::bench
