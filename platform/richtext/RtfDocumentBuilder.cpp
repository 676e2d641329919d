#include "platform/richtext/RtfDocumentBuilder.h"

#include <QTextBlock>
#include <QTextList>

namespace qb::rtf {

RtfDocumentBuilder::RtfDocumentBuilder(QTextCursor cursor, bool ownsLastBlock)
    : m_cursor(std::move(cursor)), m_ownsLastBlock(ownsLastBlock)
{
}

void RtfDocumentBuilder::openPendingBlock()
{
    if (!m_blockPending)
        return;
    // A fresh format: the new block must not inherit the list or the indents of the last one.
    m_cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    m_blockPending = false;
    m_blockHasContent = false;
}

void RtfDocumentBuilder::appendText(const QString &text, const QTextCharFormat &format)
{
    if (text.isEmpty())
        return;
    openPendingBlock();
    m_cursor.insertText(text, format);
    m_blockHasContent = m_hasContent = true;
}

void RtfDocumentBuilder::appendImage(const QTextImageFormat &format)
{
    openPendingBlock();
    m_cursor.insertImage(format);
    m_blockHasContent = m_hasContent = true;
}

void RtfDocumentBuilder::applyParagraph(const QTextBlockFormat &format, const ListMembership &list)
{
    QTextBlock block = m_cursor.block();
    if (QTextList *old = block.textList())
        old->remove(block);
    m_cursor.setBlockFormat(format);
    if (list.key != 0) {
        QTextList *target = m_lists.value(list.key);
        // Old-style bullets have no list identity; they continue only the paragraph before.
        if (target && list.key < 0 && m_previousListKey != list.key)
            target = nullptr;
        if (target && target->format().style() != list.style)
            target = nullptr;
        if (!target) {
            QTextListFormat listFormat;
            listFormat.setStyle(list.style);
            // The paragraph's own left indent already holds the whole indentation.
            listFormat.setIndent(0);
            target = m_cursor.createList(listFormat);
            m_lists.insert(list.key, target);
        } else {
            target->add(m_cursor.block());
        }
    }
    m_previousListKey = list.key;
}

void RtfDocumentBuilder::endParagraph(const QTextBlockFormat &format, const ListMembership &list)
{
    openPendingBlock();
    // When inserting, the first paragraph read continues the block at the cursor: its mark
    // ends that block, so the mark's format is the one that block takes.
    applyParagraph(format, list);
    m_blockPending = true;
    m_firstBlock = false;
    m_hasContent = true;
}

void RtfDocumentBuilder::finish(const QTextBlockFormat &format, const ListMembership &list)
{
    if (m_blockPending || !m_ownsLastBlock)
        return;
    if (m_blockHasContent || m_firstBlock)
        applyParagraph(format, list);
}

} // namespace qb::rtf
