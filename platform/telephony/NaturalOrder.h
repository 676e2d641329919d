#pragma once

#include <QStringList>

namespace qb {

// Sorts device and object names with their numbers as numbers: ttyACM2 before ttyACM10.
void sortNaturally(QStringList &names);

} // namespace qb
