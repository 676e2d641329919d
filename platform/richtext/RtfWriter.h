/*
 * Holds the state of one RTF export: the source document and range, the output buffer, the
 * character attributes last written with the code page in force, and the font, colour and list
 * tables, each with a hash from key to table position.
 */
#pragma once

#include "platform/richtext/CodePages.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>

#include <functional>

class QTextBlock;
class QTextDocument;
class QTextList;

namespace qb::rtf {

// Writes the part [from, to) of a document as a complete RTF file: 7-bit text, font and colour
// tables, list tables, paragraphs with their attributes and embedded PNG/JPEG pictures.
class RtfWriter {
public:
    // Only a reference to the document is kept, so the document must outlive the writer and stay
    // unchanged until write() returns.
    RtfWriter(const QTextDocument &document, int from, int to);
    QByteArray write();

private:
    struct CharOut {
        int font = 0;
        // Font size in half points, as RTF counts it: 24 is 12 points, the same as
        // m_defaultPointSize.
        int halfPoints = 24;
        int foreground = 0;
        int background = 0;
        int underline = 0;
        int vertical = 0;
        bool bold = false, italic = false, strike = false;
    };
    struct FontKey {
        QString family;
        int charset = 0;
        bool operator==(const FontKey &) const = default;
    };
    // Hashes both fields that the defaulted operator== compares, as QHash requires, so one family
    // with two charsets gives two separate font keys.
    friend size_t qHash(const FontKey &key, size_t seed) { return qHashMulti(seed, key.family, key.charset); }

    using RunVisitor = std::function<void(const QTextBlock &, const QString &, const QTextCharFormat &)>;
    void forEachRun(const RunVisitor &visit) const;
    void collectTables();
    int fontIndex(const QTextCharFormat &format);
    int colorIndex(const QBrush &brush);
    FontKey fontKeyOf(const QTextCharFormat &format) const;
    CharOut charOutFor(const QTextCharFormat &format);

    void writeHeader();
    void writeListTables();
    void writeBlock(const QTextBlock &block, bool lastInRange);
    void writeParagraphFormat(const QTextBlock &block);
    void writeListMarks(const QTextBlock &block, const QTextList *list);
    void writeRun(const QString &text, const QTextCharFormat &format);
    void writeImage(const QTextImageFormat &format);
    void switchTo(const CharOut &next);
    void writeText(QStringView text, int codePage);

    void word(const char *w);
    void word(const char *w, qint64 value);
    void symbol(const char *s);
    void literal(char c);

    const QTextDocument &m_document;
    int m_from, m_to;
    QByteArray m_out;
    bool m_needSpace = false;
    CharOut m_current;
    // Starts at 1252 until a run needs another code page.
    int m_currentCodePage = 1252;

    QList<FontKey> m_fonts;
    QHash<FontKey, int> m_fontIndex;
    // -1 until a symbol font is given a table slot.
    int m_symbolFont = -1;
    QList<QColor> m_colors;                     // entry 0 is "auto"
    QHash<QRgb, int> m_colorIndex;
    QList<const QTextList *> m_lists;
    QString m_defaultFamily;
    qreal m_defaultPointSize = 12;
    CodePageEncoder m_encoder;
};

} // namespace qb::rtf
