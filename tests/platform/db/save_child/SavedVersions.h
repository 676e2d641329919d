#pragma once

#include "platform/db/FieldDef.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The contents a table goes through, version after version, in the kill tests: the child
// process writes them in turn and the test checks that a file always holds one of them whole.
namespace savedversions {

inline qb::TableSchema schema()
{
    qb::TableSchema s;
    s.name = QStringLiteral("Versions");
    s.fields = {{QStringLiteral("ID"), qb::FieldType::AutoInc},
                {QStringLiteral("NAME"), qb::FieldType::String, 40},
                {QStringLiteral("VERSION"), qb::FieldType::Integer},
                {QStringLiteral("NOTES"), qb::FieldType::RichText}};
    return s;
}

// The names of version k: a window of 24 out of 40 names that slides with k, so each new version
// deletes some records, adds some and changes the rest.
inline std::vector<int> members(int version)
{
    std::vector<int> out;
    for (int i = 0; i < 24; ++i)
        out.push_back((version * 5 + i) % 40);
    return out;
}

inline QString name(int member) { return QStringLiteral("r%1").arg(member, 2, 10, QLatin1Char('0')); }

// A blob whose size and bytes depend on both, so a torn record cannot pass for a whole one.
inline QByteArray notes(int member, int version)
{
    return QByteArray(100 + (member * 37 + version * 11) % 900, char('a' + (member + version) % 26));
}

} // namespace savedversions
