#pragma once

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>

class QPrinter;

namespace qb {

// One print job of a printed report, laid out in millimetres: A4 portrait, margins of 10 mm,
// one copy, positions measured from the paper's top-left corner or from the origin a band
// sets. The printer's own page settings come back when the job ends, so the other print
// commands keep theirs. Printer failures are shown in the application's standard error box.
class ReportPage {
public:
    static constexpr qreal PaperWidth = 210.0;
    static constexpr qreal PaperHeight = 297.0;
    static constexpr qreal Margin = 10.0;

    ReportPage(QPrinter &printer, const QString &jobName);
    ~ReportPage();
    ReportPage(const ReportPage &) = delete;
    ReportPage &operator=(const ReportPage &) = delete;

    // Starts the job on its first page; false (reported) when the printer cannot print.
    bool begin();
    // Ends the page and starts the next; false (reported) when the printer failed.
    bool newPage();
    // Sends the job; false (reported) when the printer failed.
    bool end();
    bool isActive() const { return m_painter.isActive(); }

    // Where the positions below are measured from, in millimetres from the paper's corner.
    void setOrigin(QPointF origin) { m_origin = origin; }
    QPointF origin() const { return m_origin; }
    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }

    // Height of one line of text in the current font, in millimetres.
    qreal lineHeight() const;
    // Height that text broken into lines of at most `width` millimetres takes.
    qreal wrappedHeight(qreal width, const QString &text) const;

    // One line with its top at the top of `box`, cut with an ellipsis where it is wider.
    void text(const QRectF &box, const QString &text, Qt::Alignment alignment = Qt::AlignLeft);
    // Text broken into lines within `width` (between words, inside a word only when it is
    // longer than a line); returns the height it took.
    qreal wrappedText(QPointF topLeft, qreal width, const QString &text);
    void line(QPointF from, QPointF to);

    // The platform's sans-serif font, or `family` where the system has it, at a point size.
    static QFont sansSerif(qreal pointSize, QFont::Weight weight = QFont::Normal,
                           const QString &family = QString());

private:
    QPointF toDevice(QPointF mm) const;
    QRectF toDevice(const QRectF &mm) const;
    qreal toMm(qreal devicePixels) const { return devicePixels / m_dotsPerMmY; }
    bool fail(const QString &message);

    QPrinter &m_printer;
    QString m_jobName;
    QPainter m_painter;
    QFont m_font;
    QPointF m_origin;
    qreal m_dotsPerMmX = 1;
    qreal m_dotsPerMmY = 1;
    // What the printer had before the job.
    QPageLayout m_savedLayout;
    bool m_savedFullPage = false;
    int m_savedCopies = 1;
    QString m_savedJobName;
    bool m_settingsChanged = false;
};

// The bands of a list report, 190 mm wide between the margins and 5.8 mm high: a title before
// the first record, a column header at the top of every page, a band per record (higher when
// its text wraps) and a page footer at the bottom of every page. A record that no longer fits
// above the footer starts a new page.
class ReportBands {
public:
    static constexpr qreal Width = ReportPage::PaperWidth - 2 * ReportPage::Margin;
    static constexpr qreal Height = 5.8;

    // Draws one band with the page's origin at the band's top-left corner.
    using Draw = std::function<void(ReportPage &page)>;
    using DrawFooter = std::function<void(ReportPage &page, int pageNumber)>;

    // Prints the title and the first column header on the page that has begun.
    ReportBands(ReportPage &page, const Draw &title, Draw header, DrawFooter footer);

    // Adds the band of one record, at least Height high; false when a new page failed.
    bool add(qreal height, const Draw &draw);
    // Prints the footer of the last page.
    void finish();
    int pageNumber() const { return m_pageNumber; }

private:
    void place(qreal height, const Draw &draw);
    void finishPage();
    qreal footerTop() const { return ReportPage::PaperHeight - ReportPage::Margin - Height; }

    ReportPage &m_page;
    Draw m_header;
    DrawFooter m_footer;
    qreal m_top = ReportPage::Margin;
    int m_pageNumber = 1;
    int m_recordsOnPage = 0;
};

} // namespace qb
