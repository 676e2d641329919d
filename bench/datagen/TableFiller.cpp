/*
 * Fills a table with generated records and counts the records and their payload bytes.
 * generateTableFile wraps this with a new table built from the kind's schema, then saves it to a
 * file.
 */
#include "bench/datagen/TableFiller.h"

#include "bench/datagen/Payload.h"
#include "bench/datagen/RecordGenerator.h"
#include "platform/db/Table.h"

namespace qb::bench {

GeneratedData fillTable(Table &table, TableKind kind, qint64 count, quint64 seed)
{
    RecordGenerator generator(kind, seed);
    const QString index = table.indexName();
    // With the index cleared, each post appends in natural order. The saved index name is put back
    // after the loop.
    table.setIndexName(QString());
    GeneratedData data;
    for (qint64 i = 0; i < count; ++i) {
        const QVariantList record = generator.next();
        table.append();
        for (int f = 0; f < record.size(); ++f) {
            // Invalid values, such as the empty ID, are not set, so the table keeps its own value
            // for those fields.
            if (record[f].isValid())
                table.setValue(f, record[f]);
        }
        table.post();
        ++data.records;
        data.payloadBytes += payloadBytes(generator.schema(), record);
    }
    table.setIndexName(index);
    return data;
}

GeneratedData generateTableFile(TableKind kind, qint64 count, quint64 seed, const QString &path)
{
    Table table(schemaOf(kind));
    const GeneratedData data = fillTable(table, kind, count, seed);
    table.saveToFile(path);
    return data;
}

} // namespace qb::bench
