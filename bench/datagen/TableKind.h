#pragma once

#include "platform/db/FieldDef.h"

#include <QString>
#include <optional>

namespace qb::bench {

// The six tables the generator can fill.
enum class TableKind { Contacts, Notes, ToDo, Schedule, Calls, Mail };

inline constexpr TableKind AllTableKinds[] = {TableKind::Contacts, TableKind::Notes, TableKind::ToDo,
                                              TableKind::Schedule, TableKind::Calls, TableKind::Mail};

// "contacts", "notes", "todo", "schedule", "calls", "mail"
QString tableKindName(TableKind kind);
std::optional<TableKind> tableKindFromName(QStringView name);
TableSchema schemaOf(TableKind kind);

} // namespace qb::bench
