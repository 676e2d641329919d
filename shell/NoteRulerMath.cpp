/*
 * Converts between paragraph indents in points and ruler marker pixels, rounding halves to even
 * through std::nearbyint.
 */
#include "shell/NoteRulerMath.h"

#include <cmath>

namespace qb::noteruler {

int roundHalfEven(double value)
{
    // The default floating-point environment rounds to nearest, ties to even.
    return int(std::nearbyint(value));
}

RulerMarkers markersFor(const ParagraphIndents &indents, int rulerWidth)
{
    // Example with width 400 and all indents 0: the markers are 2, 2 and 386, and
    // rightIndentFor(386, 400) = round(4 × 0.75) = 3.
    return {roundHalfEven(indents.first * Scale - 4 + Offset),
            roundHalfEven((indents.left + indents.first) * Scale - 4 + Offset),
            roundHalfEven(rulerWidth - 6 - (indents.right + Offset) * Scale)};
}

ParagraphIndents afterFirstMarkerMoved(const RulerMarkers &markers)
{
    ParagraphIndents indents;
    indents.first = roundHalfEven(markers.first / Scale);
    indents.left = leftIndentFor(markers.left, indents.first);
    return indents;
}

int leftIndentFor(int leftMarker, int firstIndent)
{
    return roundHalfEven(leftMarker / Scale - firstIndent);
}

int rightIndentFor(int rightMarker, int rulerWidth)
{
    return roundHalfEven((rulerWidth - rightMarker - 10) / Scale);
}

} // namespace qb::noteruler
