/*
 * Converts document pixels to RTF twips and measures the left indent a block is shown with.
 */
#include "platform/richtext/RtfUnits.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace qb::rtf {

int pixelsToTwips(qreal pixels)
{
    const qreal twips = std::round(pixels * kTwipsPerPixel);
    return int(qBound<qreal>(-2147483647.0, twips, 2147483647.0));
}

qreal effectiveLeftIndent(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    qreal steps = format.indent();
    if (const QTextList *list = block.textList())
        steps += list->format().indent();
    // Example: margin 10 plus one block step and one list step at an indent width of 40 gives 90
    // pixels; without a document the width is taken as 40.
    const qreal stepWidth = block.document() ? block.document()->indentWidth() : 40.0;
    return format.leftMargin() + steps * stepWidth;
}

} // namespace qb::rtf
