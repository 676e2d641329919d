#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Reading a printed PDF back with pdftotext (poppler-utils), for the tests of printed reports.
namespace qbtest {

struct PdfWord {
    QString text;
    QRectF mm;          // from the page's top-left corner
};

struct PdfPage {
    QSizeF mm;
    QList<PdfWord> words;

    // Where the words of `phrase` follow each other, each place as one box.
    QList<PdfWord> find(const QString &phrase) const;
};

// Each page's non-blank lines as `pdftotext -layout` lays them out, runs of blanks made one.
QList<QStringList> pdfLines(const QString &path);
// Each page's words with their boxes in millimetres (`pdftotext -bbox`).
QList<PdfPage> pdfWords(const QString &path);

} // namespace qbtest
