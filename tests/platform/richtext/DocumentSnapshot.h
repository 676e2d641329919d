#pragma once

#include "QtPrinters.h"

#include <QColor>
#include <QString>
#include <QTextListFormat>

#include <ostream>
#include <vector>

class QTextDocument;

namespace qbtest {

// The attributes the editors show, read back from a document with defaults resolved, so two
// documents can be compared however their formats are stored. Lengths are in twips.
struct RunSnapshot {
    QString text;
    QString family;
    int charset = -1;
    int halfPoints = 0;
    bool bold = false, italic = false, strike = false;
    int underline = 0;
    int vertical = 0;
    QColor foreground, background;
    QString image;          // "WxH" of a picture, empty for text
    bool operator==(const RunSnapshot &) const = default;
};

struct BlockSnapshot {
    int alignment = 0;      // 0 left, 1 right, 2 centre, 3 justified
    int firstIndent = 0, leftIndent = 0, rightIndent = 0;
    int spaceBefore = 0, spaceAfter = 0;
    int lineHeightType = 0;
    int lineHeight = 0;     // twips, or percent for proportional spacing
    int listStyle = 0;      // QTextListFormat::Style, 0 when not in a list
    std::vector<int> tabs;
    std::vector<RunSnapshot> runs;
    bool operator==(const BlockSnapshot &) const = default;
};

std::vector<BlockSnapshot> snapshot(const QTextDocument &document);
std::ostream &operator<<(std::ostream &os, const BlockSnapshot &block);
void PrintTo(const BlockSnapshot &block, std::ostream *os);

QByteArray readFixture(const char *name);

} // namespace qbtest
