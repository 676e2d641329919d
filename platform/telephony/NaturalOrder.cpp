#include "platform/telephony/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace qb {

void sortNaturally(QStringList &names)
{
    // The names are ASCII, so any language does; not the C locale's, which compares bytes.
    QCollator natural{QLocale(QLocale::English)};
    natural.setNumericMode(true);
    std::sort(names.begin(), names.end(), natural);
}

} // namespace qb
