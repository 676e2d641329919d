/*
 * Runs pdftotext on a PDF and turns its output into either the non-blank lines of each page or
 * words with boxes in millimetres. A tool that fails or runs too long adds a non-fatal test
 * failure and yields empty text, so both readers then return no pages. PdfPage::find matches a
 * phrase word by word within one page.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace qbtest {

namespace {

// A PDF point is 1/72 inch, so one point is about 0.353 mm.
constexpr double MmPerPoint = 25.4 / 72.0;

QString pdftotext(const QStringList &options, const QString &path)
{
    QProcess process;
    // The trailing "-" makes pdftotext write to standard output, which is read back below.
    process.start(QStringLiteral("pdftotext"), QStringList(options) << path << QStringLiteral("-"));
    if (!process.waitForFinished(60'000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) could not read " << qPrintable(path) << ": "
                      << qPrintable(process.errorString());
        return {};
    }
    // Ligatures ("ﬁ") become their letters again.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

} // namespace

QList<PdfWord> PdfPage::find(const QString &phrase) const
{
    const QStringList parts = phrase.split(QLatin1Char(' '));
    QList<PdfWord> found;
    // Tries every start where all parts still fit: a 2-word phrase on a page of 5 words tries
    // starts 0 to 3.
    for (qsizetype i = 0; i + parts.size() <= words.size(); ++i) {
        PdfWord match{phrase, words[i].mm};
        // The first mismatch clears the text, which also ends the inner loop; the box grows as the
        // union of the words compared.
        for (qsizetype k = 0; k < parts.size() && match.text == phrase; ++k) {
            if (words[i + k].text != parts[k])
                match.text.clear();
            match.mm |= words[i + k].mm;
        }
        if (match.text == phrase)
            found << match;
    }
    return found;
}

QList<QStringList> pdfLines(const QString &path)
{
    QList<QStringList> pages;
    // Pages are separated by form feeds; the empty piece after the last one has no lines and is
    // dropped.
    for (const QString &page : pdftotext({QStringLiteral("-layout")}, path).split(QLatin1Char('\f'))) {
        QStringList lines;
        for (const QString &line : page.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        }
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

QList<PdfPage> pdfWords(const QString &path)
{
    QList<PdfPage> pages;
    QXmlStreamReader xml(pdftotext({QStringLiteral("-bbox")}, path));
    const auto mm = [&xml](const char *name) {
        return xml.attributes().value(QLatin1String(name)).toDouble() * MmPerPoint;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            // Words attach to the last page seen; a word before any page element is ignored.
            pages.append({QSizeF(mm("width"), mm("height")), {}});
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QRectF box(QPointF(mm("xMin"), mm("yMin")), QPointF(mm("xMax"), mm("yMax")));
            pages.last().words.append({xml.readElementText(), box});
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    return pages;
}

} // namespace qbtest
