#pragma once

#include <QHash>
#include <QTextCursor>
#include <QTextFormat>
#include <QTextListFormat>

class QTextList;

namespace qb::rtf {

// Where a paragraph belongs in a list: the list it continues and its style. `key` names the
// list (consecutive paragraphs with the same key share one QTextList); 0 means no list.
struct ListMembership {
    qint64 key = 0;
    QTextListFormat::Style style = QTextListFormat::ListDisc;
};

// Puts the paragraphs and runs the reader finds into a document through one cursor.
// A paragraph mark only opens the next block once more content follows, so the closing \par
// of a file does not leave an empty paragraph behind.
class RtfDocumentBuilder {
public:
    // `ownsLastBlock`: the last paragraph read (the one without a closing mark) takes its
    // paragraph format too; false when inserting into the middle of a document.
    RtfDocumentBuilder(QTextCursor cursor, bool ownsLastBlock);

    void appendText(const QString &text, const QTextCharFormat &format);
    void appendImage(const QTextImageFormat &format);
    void endParagraph(const QTextBlockFormat &format, const ListMembership &list);
    void finish(const QTextBlockFormat &format, const ListMembership &list);

    bool hasContent() const { return m_hasContent; }
    QTextDocument *document() const { return m_cursor.document(); }

private:
    void openPendingBlock();
    void applyParagraph(const QTextBlockFormat &format, const ListMembership &list);

    QTextCursor m_cursor;
    bool m_ownsLastBlock;
    bool m_blockPending = false;
    bool m_blockHasContent = false;
    bool m_hasContent = false;
    bool m_firstBlock = true;
    qint64 m_previousListKey = 0;
    QHash<qint64, QTextList *> m_lists;
};

} // namespace qb::rtf
