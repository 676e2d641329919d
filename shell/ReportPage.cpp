/*
 * Prints reports through a QPainter on the caller's QPrinter. begin() saves the printer's page
 * layout, full-page flag, copy count and job name, sets the report's own and starts painting. The
 * destructor aborts a job that was never ended and puts the saved settings back. Drawing calls
 * take millimetres, add the current origin and scale by the printer's dots per millimetre.
 * ReportBands stacks the title, header, record bands and footer down the page. It moves the page
 * origin to each band's corner while that band's drawing function runs, and starts a new page when
 * a record no longer fits above the footer.
 */
#include "shell/ReportPage.h"

#include "platform/system/MessageBox.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPen>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace qb {

namespace {

constexpr qreal MmPerInch = 25.4;
constexpr qreal LineWidthMm = 0.2;

// A value printed on one line: line breaks and tabs become blanks.
QString oneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        // Each character is replaced in place, so the length and all other characters stay as they
        // were.
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

// Breaks `layout` into lines of `width` device pixels; returns the height they take.
qreal breakLines(QTextLayout &layout, qreal width)
{
    QTextOption option;
    // Lines break between words, and inside a word only when that word alone is wider than the
    // line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Line breaks of a stored text as QTextLayout understands them.
QString withLineSeparators(const QString &text)
{
    QString result = text;
    // CR LF is replaced first; if it came after the single-character passes, it would turn into
    // two separators.
    result.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    result.replace(QLatin1Char('\n'), QChar::LineSeparator);
    result.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return result;
}

} // namespace

ReportPage::ReportPage(QPrinter &printer, const QString &jobName)
    : m_printer(printer), m_jobName(jobName), m_font(sansSerif(10))
{
}

ReportPage::~ReportPage()
{
    // Only a job still painting is aborted; after end() the painter is inactive and this step is
    // skipped.
    if (m_painter.isActive()) {
        // Left unfinished: the pages so far are not sent.
        m_printer.abort();
        m_painter.end();
    }
    // The flag is set in begin() before painting starts, so the settings come back even when the
    // painter failed to start.
    if (m_settingsChanged) {
        m_printer.setPageLayout(m_savedLayout);
        m_printer.setFullPage(m_savedFullPage);
        m_printer.setCopyCount(m_savedCopies);
        m_printer.setDocName(m_savedJobName);
    }
}

bool ReportPage::fail(const QString &message)
{
    showErrorBox(message);
    return false;
}

bool ReportPage::begin()
{
    if (!m_printer.isValid())
        return fail(QStringLiteral("There is no default printer currently selected."));
    m_savedLayout = m_printer.pageLayout();
    m_savedFullPage = m_printer.fullPage();
    m_savedCopies = m_printer.copyCount();
    m_savedJobName = m_printer.docName();
    m_settingsChanged = true;

    m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(Margin, Margin, Margin, Margin), QPageLayout::Millimeter));
    // Positions are measured from the paper's corner; the margins are the report's own. (A new
    // page layout resets this, so it comes second.)
    m_printer.setFullPage(true);
    m_printer.setCopyCount(1);
    m_printer.setDocName(m_jobName);
    if (!m_painter.begin(&m_printer))
        return fail(QStringLiteral("Unable to start printing."));
    // These are logical dpi over 25.4; at 600 dpi that is about 23.62 device pixels per
    // millimetre.
    m_dotsPerMmX = m_printer.logicalDpiX() / MmPerInch;
    m_dotsPerMmY = m_printer.logicalDpiY() / MmPerInch;
    m_painter.setRenderHint(QPainter::Antialiasing);
    // This is a 0.2 mm pen, about 4.7 pixels at 600 dpi.
    m_painter.setPen(QPen(Qt::black, LineWidthMm * m_dotsPerMmY));
    m_painter.setFont(m_font);
    return true;
}

bool ReportPage::newPage()
{
    if (!m_printer.newPage())
        return fail(QStringLiteral("Unable to print."));
    return true;
}

bool ReportPage::end()
{
    const bool ended = m_painter.end();
    // A painter that ended cleanly can still leave the printer in its error state, so both are
    // checked.
    if (!ended || m_printer.printerState() == QPrinter::Error)
        return fail(QStringLiteral("Unable to print."));
    return true;
}

void ReportPage::setFont(const QFont &font)
{
    m_font = font;
    // Before begin(), the font is only stored; begin() applies it to the painter.
    if (m_painter.isActive())
        m_painter.setFont(font);
}

QPointF ReportPage::toDevice(QPointF mm) const
{
    // The origin is added before scaling. Origin (10, 20) and point (5, 0) at 23.62 dots per mm
    // give (354.3, 472.4).
    const QPointF p = m_origin + mm;
    return {p.x() * m_dotsPerMmX, p.y() * m_dotsPerMmY};
}

QRectF ReportPage::toDevice(const QRectF &mm) const
{
    // Width and height are only scaled; the origin moves the corner alone.
    return {toDevice(mm.topLeft()), QSizeF(mm.width() * m_dotsPerMmX, mm.height() * m_dotsPerMmY)};
}

qreal ReportPage::lineHeight() const
{
    // The height is measured with the printer as paint device, so it matches what is printed, then
    // divided by the vertical dots per millimetre.
    return toMm(QFontMetricsF(m_font, &m_printer).height());
}

qreal ReportPage::wrappedHeight(qreal width, const QString &text) const
{
    QTextLayout layout(withLineSeparators(text), m_font, &m_printer);
    return toMm(breakLines(layout, width * m_dotsPerMmX));
}

void ReportPage::text(const QRectF &box, const QString &text, Qt::Alignment alignment)
{
    const QRectF device = toDevice(box);
    const QString shown =
        QFontMetricsF(m_font, &m_printer).elidedText(oneLine(text), Qt::ElideRight, device.width());
    // Any vertical alignment asked for is dropped: the text always hangs from the box's top.
    const Qt::Alignment flags = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    m_painter.drawText(device, int(flags) | Qt::TextSingleLine, shown);
}

qreal ReportPage::wrappedText(QPointF topLeft, qreal width, const QString &text)
{
    QTextLayout layout(withLineSeparators(text), m_font, &m_printer);
    const qreal height = breakLines(layout, width * m_dotsPerMmX);
    // The lines were positioned from 0, so drawing at the converted top-left puts the first line
    // there.
    layout.draw(&m_painter, toDevice(topLeft));
    return toMm(height);
}

void ReportPage::line(QPointF from, QPointF to)
{
    m_painter.drawLine(toDevice(from), toDevice(to));
}

QFont ReportPage::sansSerif(qreal pointSize, QFont::Weight weight, const QString &family)
{
    QFont font(family.isEmpty() ? QStringLiteral("Sans Serif") : family);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

// --- bands ---------------------------------------------------------------------------------------

ReportBands::ReportBands(ReportPage &page, const Draw &title, Draw header, DrawFooter footer)
    : m_page(page), m_header(std::move(header)), m_footer(std::move(footer))
{
    // The title goes first at the top margin, then the header below it, so the first record starts
    // at 10 + 5.8 + 5.8 = 21.6 mm.
    place(Height, title);
    place(Height, m_header);
}

void ReportBands::place(qreal height, const Draw &draw)
{
    // The band's drawing code sees its own top-left corner as 0,0. The origin is reset afterwards,
    // so direct calls measure from the paper's corner again.
    m_page.setOrigin(QPointF(ReportPage::Margin, m_top));
    draw(m_page);
    m_page.setOrigin(QPointF());
    m_top += height;
}

bool ReportBands::add(qreal height, const Draw &draw)
{
    height = std::max(height, Height);
    // A band higher than a whole page is printed cut rather than pushed on forever.
    if (m_top + height > footerTop() && m_recordsOnPage > 0) {
        finishPage();
        if (!m_page.newPage())
            return false;
        ++m_pageNumber;
        m_recordsOnPage = 0;
        m_top = ReportPage::Margin;
        // Every new page repeats the column header at the top margin before its first record.
        place(Height, m_header);
    }
    place(height, draw);
    ++m_recordsOnPage;
    return true;
}

void ReportBands::finishPage()
{
    m_page.setOrigin(QPointF(ReportPage::Margin, footerTop()));
    // The footer is drawn at footerTop with the number of the page being closed.
    m_footer(m_page, m_pageNumber);
    m_page.setOrigin(QPointF());
}

void ReportBands::finish()
{
    // This is needed once after the last add(), since add() prints only the footers of pages it
    // leaves.
    finishPage();
}

} // namespace qb
