#pragma once

#include <QString>

namespace qb {

// A message body that arrived in KOI8-R but was read as Windows-1251, shown as it was meant:
// each of the 64 Cyrillic letters of the 1251 code page (bytes C0-FF) becomes the KOI8-R letter
// of the same byte. Everything else, including the KOI8-R pseudographics and the bytes A3 and
// B3, is kept, and so is any character that has no 1251 byte. The length does not change.
QString koi8rAsWindows1251(const QString &body);

} // namespace qb
