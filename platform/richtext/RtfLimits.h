#pragma once

// Bounds the reader keeps and the writer honours, so that what one writes the other reads back
// unchanged.

#include <QString>
#include <QStringView>

namespace qb::rtf {

// Lengths beyond 22 inches (Word's largest page) are damage, not layout.
constexpr int kMaxTwips = 31680;
constexpr int kMaxHalfPoints = 3276;

// Font names are cut after this many UTF-16 code units; a damaged table cannot grow them.
constexpr qsizetype kMaxFontNameLength = 256;

// A font name as a font table can hold it: characters that cannot be part of a name dropped
// (controls, line and paragraph separators, the ';' that ends an entry), broken surrogates and
// object markers replaced, no space at either end, and at most kMaxFontNameLength code units
// without splitting a surrogate pair. Applying it twice changes nothing.
QString storableFontName(QStringView name);

} // namespace qb::rtf
