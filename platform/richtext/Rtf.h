#pragma once

// Rich Text Format for QTextDocument: every note and every qpad document is stored as RTF.
//
// What is kept: font names and their charsets, sizes, text and background colours, bold,
// italic, underline (with its dotted, dashed and wavy forms), strike-out, super- and
// subscript; paragraph alignment, first-line, left and right indents, space before and
// after, line spacing, tab stops, bullets and numbering, line breaks and embedded PNG and
// JPEG pictures with their size. Lengths convert as described in RtfUnits.h.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace qb::rtf {

// Whether the bytes are an RTF document (they open with "{\rtf", after optional white space
// or a UTF-8 byte order mark).
bool looksLikeRtf(QByteArrayView bytes);

// Replaces the document's content by the RTF document in `bytes`. Returns false, leaving the
// document untouched, when the bytes are not RTF. Damaged RTF gives whatever could be read.
// The undo history of the document is cleared.
bool read(QByteArrayView bytes, QTextDocument &document);

// Inserts the RTF document at the cursor (pasting), replacing its selection, as one undo step.
// Returns false, inserting nothing, when the bytes are not RTF.
bool insert(QByteArrayView bytes, QTextCursor &cursor);

// The whole document as RTF.
QByteArray write(const QTextDocument &document);

// The cursor's selection as an RTF document (copying); empty selection gives an empty document.
QByteArray writeSelection(const QTextCursor &cursor);

// Text of a file that is not RTF: UTF-8 (with or without byte order mark), UTF-16 with a byte
// order mark, otherwise the single-byte Windows-1251 code page of older files.
QString decodePlainText(QByteArrayView bytes);

// "Read as a formatted document if it is one, otherwise as plain text." Returns true when the
// bytes were RTF.
bool loadFormattedOrPlain(QByteArrayView bytes, QTextDocument &document);

} // namespace qb::rtf
