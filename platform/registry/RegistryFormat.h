#pragma once

#include "platform/registry/RegistryTree.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace qb {

// Reads the REGEDIT4 text of a hive: "REGEDIT4", then [key] sections with "name"="text",
// "name"=dword:xxxxxxxx and "name"=hex(N):xx,... lines (continued with a trailing backslash).
// CRLF or LF, blank lines and ";" comments are accepted. Returns nothing, with a reason in
// *error, when the text is not such a file; a hive is never half-read.
std::optional<RegistryTree> parseRegistryFile(const QByteArray &bytes, QString *error = nullptr);

// Writes the hive as REGEDIT4 text in UTF-8 that parseRegistryFile() reads back unchanged.
QByteArray writeRegistryFile(const RegistryTree &tree);

} // namespace qb
