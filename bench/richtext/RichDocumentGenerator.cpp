/*
 * Fills a QTextDocument with random formatted paragraphs from a seeded generator, so the same seed
 * gives the same document. Each paragraph draws a kind that sets its alignment, hanging indent or
 * bottom margin, or makes it a bullet item. Each paragraph then gets 2–9 runs of random words,
 * every run with its own font family, size and at most one extra style. The loop stops once the
 * character count reaches a target estimated from the requested RTF size.
 */
#include "bench/richtext/RichDocumentGenerator.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace qb::bench {

namespace {

// The list is built once and split on single spaces; it mixes Cyrillic and accented Latin words
// with plain ones.
const QStringList &words()
{
    static const QStringList list = QString::fromUtf8(
        "meeting call notes project budget review office lunch travel report draft summer plan "
        "client invoice address phone schedule reminder birthday garden книга встреча звонок "
        "проект отчёт офис обед поездка план клиент счёт адрес телефон café naïve résumé")
                                        .split(QLatin1Char(' '));
    return list;
}

const char *const kFamilies[] = {"Arial", "Times New Roman", "Courier New", "Verdana"};

} // namespace

void generateRichDocument(QTextDocument &document, qint64 targetBytes, quint32 seed)
{
    QRandomGenerator random(seed);
    QTextCursor cursor(&document);
    // RTF of these paragraphs runs at roughly 3.3 bytes per character of text.
    const qint64 targetChars = targetBytes * 10 / 33;
    QTextList *list = nullptr;
    bool first = true;
    // The target is targetBytes × 10 / 33 characters; 5 MiB gives 52,428,800 / 33 = 1,588,751
    // characters after integer division.
    while (document.characterCount() < targetChars) {
        QTextBlockFormat block;
        // Kind 1 is centred, 2 right-aligned, 3 a hanging indent and 4 spaced below; kinds 8 and 9
        // make list items, and the rest are plain left-aligned paragraphs.
        const int kind = int(random.bounded(10));
        block.setAlignment(kind == 1 ? Qt::AlignHCenter : kind == 2 ? Qt::AlignRight : Qt::AlignLeft);
        if (kind == 3) {
            block.setLeftMargin(24);
            block.setTextIndent(-12);
        }
        block.setBottomMargin(kind == 4 ? 8 : 0);
        // The first paragraph reuses the document's existing empty block, so the document does not
        // start with an empty paragraph.
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        // Consecutive list paragraphs join one list, and any other kind ends it, so the next list
        // paragraph starts a new list.
        if (kind >= 8) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            list = nullptr;
        }
        const int runs = 2 + int(random.bounded(8));
        for (int r = 0; r < runs; ++r) {
            QTextCharFormat format;
            format.setFontFamilies({QString::fromLatin1(kFamilies[random.bounded(4)])});
            format.setFontPointSize(8 + random.bounded(10));
            // Styles 0–5 each set one attribute and styles 6–11 add none, so about half of the
            // runs carry only a family and size.
            const int style = int(random.bounded(12));
            if (style == 0) format.setFontWeight(QFont::Bold);
            if (style == 1) format.setFontItalic(true);
            if (style == 2) format.setFontUnderline(true);
            if (style == 3) format.setForeground(QColor(200, 0, 0));
            if (style == 4) format.setBackground(QColor(255, 255, 0));
            if (style == 5) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            QString text;
            const int count = 3 + int(random.bounded(15));
            for (int w = 0; w < count; ++w) {
                text += words().at(int(random.bounded(qsizetype(words().size()))));
                // A comma follows every ninth word of a run and a space follows the others, so
                // each run ends with a separator.
                text += QLatin1Char(w % 9 == 8 ? ',' : ' ');
            }
            cursor.insertText(text, format);
        }
    }
}

} // namespace qb::bench
