#pragma once

namespace qb::noteruler {

// Between a paragraph's indents (whole points) and the note panel ruler's marker positions
// (pixels from the ruler's left edge). Rounding is to the nearest integer, halves to even.
// The two directions are deliberately not exact inverses: a right marker dropped where it is
// shown moves the indent by three points, as users of the old program know it.
constexpr double Scale = 4.0 / 3.0;   // pixels per point
constexpr int Offset = 6;             // pixels

struct ParagraphIndents {
    int first = 0;   // first line, relative to the left indent
    int left = 0;
    int right = 0;
    bool operator==(const ParagraphIndents &) const = default;
};

struct RulerMarkers {
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const RulerMarkers &) const = default;
};

int roundHalfEven(double value);

RulerMarkers markersFor(const ParagraphIndents &indents, int rulerWidth);

// The first-line marker was dropped: sets both the first-line and the left indent.
ParagraphIndents afterFirstMarkerMoved(const RulerMarkers &markers);
// The left marker was dropped: the left indent, keeping the paragraph's first-line indent.
int leftIndentFor(int leftMarker, int firstIndent);
// The right marker was dropped.
int rightIndentFor(int rightMarker, int rulerWidth);

} // namespace qb::noteruler
