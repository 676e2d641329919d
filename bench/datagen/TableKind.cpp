/*
 * Maps each table kind to its lowercase command-line name and to its schema from the shared schema
 * definitions. tableKindFromName searches AllTableKinds, so a kind missing from that array can
 * never be parsed.
 */
#include "bench/datagen/TableKind.h"

#include "data/TableSchemas.h"

namespace qb::bench {

QString tableKindName(TableKind kind)
{
    switch (kind) {
    case TableKind::Contacts: return QStringLiteral("contacts");
    case TableKind::Notes: return QStringLiteral("notes");
    case TableKind::ToDo: return QStringLiteral("todo");
    case TableKind::Schedule: return QStringLiteral("schedule");
    case TableKind::Calls: return QStringLiteral("calls");
    case TableKind::Mail: return QStringLiteral("mail");
    }
    // Reached only for a value outside the enumerators, giving an empty name.
    return {};
}

std::optional<TableKind> tableKindFromName(QStringView name)
{
    for (TableKind kind : AllTableKinds) {
        if (name.compare(tableKindName(kind), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

TableSchema schemaOf(TableKind kind)
{
    switch (kind) {
    case TableKind::Contacts: return schemas::contacts();
    case TableKind::Notes: return schemas::notes();
    case TableKind::ToDo: return schemas::toDo();
    case TableKind::Schedule: return schemas::schedule();
    case TableKind::Calls: return schemas::calls();
    case TableKind::Mail: return schemas::mail();
    }
    // Reached only for a value outside the enumerators, giving a default-constructed schema.
    return {};
}

} // namespace qb::bench
