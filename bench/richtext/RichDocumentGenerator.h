#pragma once

#include <QtGlobal>

class QTextDocument;

namespace qb::bench {

// Fills the document with notes-like paragraphs until their RTF is about `targetBytes` long:
// mixed fonts, sizes, colours, bold, italic, underline, super- and subscript, Cyrillic and
// Latin text, alignments, indents and bullet lists. The same seed gives the same document.
void generateRichDocument(QTextDocument &document, qint64 targetBytes, quint32 seed = 1);

} // namespace qb::bench
