#pragma once

#include <QTextFormat>
#include <QtGlobal>

class QTextBlock;

namespace qb::rtf {

// Lengths inside a QTextDocument are pixels at 96 dots per inch, the unit Qt's own layout uses;
// RTF measures in twips (1/1440 inch), so one pixel is 15 twips and one point 20 twips.
constexpr qreal kTwipsPerPixel = 15.0;
constexpr qreal kPixelsPerPoint = 4.0 / 3.0;

constexpr qreal twipsToPixels(qint64 twips) { return qreal(twips) / kTwipsPerPixel; }
constexpr qreal pointsToPixels(qreal points) { return points * kPixelsPerPoint; }
constexpr qreal pixelsToPoints(qreal pixels) { return pixels / kPixelsPerPoint; }
int pixelsToTwips(qreal pixels);

// Character set of a font as the font table gives it (\fcharsetN); the editors' font dialog
// sets it too. Kept on character formats so a written document names the same charset.
constexpr int FontCharsetProperty = QTextFormat::UserProperty + 0x5246;

// The left indent a paragraph is shown with, in pixels: its own margin plus the indentation
// steps of the block and of the list it belongs to. This is what RTF calls the left indent.
qreal effectiveLeftIndent(const QTextBlock &block);

} // namespace qb::rtf
