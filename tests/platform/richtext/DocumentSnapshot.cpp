/*
 * Reads a QTextDocument back into plain value structs, so tests can compare documents by what they
 * show rather than by how their formats are stored. snapshot walks every block, converts its
 * lengths from pixels to twips with pixelsToTwips, and hands each fragment to runOf. runOf
 * resolves an unset family or size from the document's default font. Neighbouring text runs that
 * differ only in their text are joined into one run. The stream operator and PrintTo let gtest
 * print a block when a comparison fails, and readFixture loads test input from the fixture
 * directory.
 */
#include "DocumentSnapshot.h"

#include "platform/richtext/RtfUnits.h"

#include <QFile>
#include <QImage>
#include <QUrl>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace qbtest {

using qb::rtf::pixelsToTwips;

namespace {

// Builds one run from one fragment. An image returns early with only its text and its "WxH" size,
// so its font fields keep the struct defaults, including charset -1.
RunSnapshot runOf(const QTextDocument &document, const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    RunSnapshot run;
    run.text = fragment.text();
    if (format.isImageFormat()) {
        // Missing sides are shown as Qt shows them: natural size, or scaled to the given side.
        const QTextImageFormat image = format.toImageFormat();
        // The picture's natural size comes from the document's resource, which is held either as a
        // QImage or as encoded bytes that QImage::fromData decodes.
        const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(image.name()));
        const QSize natural = resource.typeId() == QMetaType::QImage ? resource.value<QImage>().size()
                                                                     : QImage::fromData(resource.toByteArray()).size();
        qreal width = image.width(), height = image.height();
        // Example: a natural size of 200x100 with width 50 and height unset gives height = 50 *
        // 100 / 200 = 25, so the run records "50x25".
        if (width <= 0 && height <= 0) {
            width = natural.width();
            height = natural.height();
        } else if (width <= 0) {
            width = height * natural.width() / natural.height();
        } else if (height <= 0) {
            height = width * natural.height() / natural.width();
        }
        // std::lround rounds halves away from zero, so a computed 12.5 is written as 13.
        run.image = QStringLiteral("%1x%2").arg(std::lround(width)).arg(std::lround(height));
        return run;
    }
    // The first explicit family wins. Without one, the default font's first family is used, or its
    // family() when its family list is empty.
    run.family = format.fontFamilies().toStringList().value(0);
    if (run.family.isEmpty())
        run.family = document.defaultFont().families().value(0, document.defaultFont().family());
    // The charset comes from a custom property. A text run without that property records 0, never
    // the struct default -1.
    const QVariant charset = format.property(qb::rtf::FontCharsetProperty);
    run.charset = charset.isValid() ? charset.toInt() : 0;
    // An unset size falls back to the default font. halfPoints doubles and rounds it, so 10.5 pt
    // becomes 21.
    const qreal points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                         : document.defaultFont().pointSizeF();
    run.halfPoints = int(std::lround(points * 2));
    // DemiBold and anything heavier count as bold, so DemiBold and Bold compare equal.
    run.bold = format.fontWeight() >= QFont::DemiBold;
    run.italic = format.fontItalic();
    run.strike = format.fontStrikeOut();
    // An explicit underline style wins. Otherwise the plain underline flag maps to
    // SingleUnderline, and no underline gives 0, the value of NoUnderline.
    run.underline = format.hasProperty(QTextFormat::TextUnderlineStyle) ? int(format.underlineStyle())
                    : format.fontUnderline()                            ? int(QTextCharFormat::SingleUnderline)
                                                                        : 0;
    run.vertical = int(format.verticalAlignment());
    // A colour is recorded only when its brush property is set. Otherwise the QColor stays
    // invalid, and operator<< prints it as "(none)".
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        run.foreground = format.foreground().color();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        run.background = format.background().color();
    return run;
}

} // namespace

std::vector<BlockSnapshot> snapshot(const QTextDocument &document)
{
    std::vector<BlockSnapshot> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        BlockSnapshot b;
        // Only the horizontal bits are kept. Justify is tested first, then centre, then right;
        // anything else, such as left or no alignment at all, maps to 0.
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        b.alignment = (align & Qt::AlignJustify) ? 3 : (align & Qt::AlignHCenter) ? 2 : (align & Qt::AlignRight) ? 1 : 0;
        b.firstIndent = pixelsToTwips(format.textIndent());
        b.leftIndent = pixelsToTwips(qb::rtf::effectiveLeftIndent(block));
        b.rightIndent = pixelsToTwips(format.rightMargin());
        b.spaceBefore = pixelsToTwips(format.topMargin());
        b.spaceAfter = pixelsToTwips(format.bottomMargin());
        b.lineHeightType = format.lineHeightType();
        // Proportional spacing keeps its percent rounded (for example 150). Single spacing records
        // 0 whatever number the format holds. Any other type is a length converted to twips.
        b.lineHeight = b.lineHeightType == QTextBlockFormat::ProportionalHeight ? int(std::lround(format.lineHeight()))
                       : b.lineHeightType == QTextBlockFormat::SingleHeight    ? 0
                                                                              : pixelsToTwips(format.lineHeight());
        // listStyle stays 0 outside a list. This cannot clash with a list, because every
        // QTextListFormat::Style value is negative.
        if (const QTextList *list = block.textList())
            b.listStyle = list->format().style();
        for (const QTextOption::Tab &tab : format.tabPositions())
            b.tabs.push_back(pixelsToTwips(tab.position) * 10 + int(tab.type));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            RunSnapshot run = runOf(document, it.fragment());
            // A document may split same-looking text into several fragments. The new run gets the
            // previous run's text so that == compares only the formatting; if that matches, the
            // texts are joined. Runs holding images are never joined.
            if (!b.runs.empty() && run.image.isEmpty() && b.runs.back().image.isEmpty()) {
                RunSnapshot &last = b.runs.back();
                RunSnapshot probe = run;
                probe.text = last.text;
                if (probe == last) {
                    last.text += run.text;
                    continue;
                }
            }
            b.runs.push_back(run);
        }
        blocks.push_back(b);
    }
    return blocks;
}

std::ostream &operator<<(std::ostream &os, const BlockSnapshot &b)
{
    // Only the number of tabs is printed, not their positions. Booleans print as 0 or 1.
    os << "{align " << b.alignment << " fi " << b.firstIndent << " li " << b.leftIndent << " ri " << b.rightIndent
       << " sb " << b.spaceBefore << " sa " << b.spaceAfter << " sl " << b.lineHeightType << '/' << b.lineHeight
       << " list " << b.listStyle << " tabs " << b.tabs.size();
    for (const RunSnapshot &r : b.runs) {
        os << "\n  [" << r.text.toStdString() << "] " << r.family.toStdString() << '/' << r.charset << ' '
           << r.halfPoints << " b" << r.bold << " i" << r.italic << " s" << r.strike << " u" << r.underline << " v"
           << r.vertical << " fg " << r.foreground.name().toStdString() << (r.foreground.isValid() ? "" : "(none)")
           << " bg " << r.background.name().toStdString() << (r.background.isValid() ? "" : "(none)") << " img "
           << r.image.toStdString();
    }
    return os << '}';
}

// gtest looks this overload up to print a BlockSnapshot in failure messages.
void PrintTo(const BlockSnapshot &block, std::ostream *os) { *os << block; }

// QB_RICHTEXT_FIXTURES must expand to a string literal, since it is joined to "/" inside
// QStringLiteral. A file that cannot be opened yields an empty array, which callers check for.
QByteArray readFixture(const char *name)
{
    QFile file(QStringLiteral(QB_RICHTEXT_FIXTURES "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace qbtest
