/*
 * Detects RTF by its opening, runs RtfReader into an RtfDocumentBuilder to fill a document or
 * insert at a cursor, writes documents or selections with RtfWriter, and decodes anything else as
 * plain text. loadFormattedOrPlain tries RTF first and falls back to text.
 */
#include "platform/richtext/Rtf.h"

#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

namespace qb::rtf {

namespace {

QByteArrayView skipLeadingSpace(QByteArrayView bytes)
{
    // A leading UTF-8 byte-order mark and any spaces, tabs or line breaks are skipped before the
    // '{\rtf' check.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.sliced(i);
}

} // namespace

bool looksLikeRtf(QByteArrayView bytes)
{
    return skipLeadingSpace(bytes).startsWith("{\\rtf");
}

bool read(QByteArrayView bytes, QTextDocument &document)
{
    if (!looksLikeRtf(bytes))
        return false;
    const bool undo = document.isUndoRedoEnabled();
    // Undo is off while loading so the load adds no undo steps; the caller's setting is restored
    // afterwards and the document counts as unmodified.
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        QTextCursor cursor(&document);
        cursor.beginEditBlock();
        RtfDocumentBuilder builder(cursor, true);
        RtfReader reader(skipLeadingSpace(bytes), builder);
        reader.run();
        cursor.endEditBlock();
    }
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return true;
}

bool insert(QByteArrayView bytes, QTextCursor &cursor)
{
    if (!looksLikeRtf(bytes) || cursor.isNull())
        return false;
    // One edit block makes the removed selection and the inserted RTF a single undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    RtfDocumentBuilder builder(cursor, false);
    RtfReader reader(skipLeadingSpace(bytes), builder);
    reader.run();
    cursor.endEditBlock();
    return true;
}

QByteArray write(const QTextDocument &document)
{
    return RtfWriter(document, 0, -1).write();
}

QByteArray writeSelection(const QTextCursor &cursor)
{
    // Without a selection the RTF of an empty document is returned, so the caller still gets RTF
    // bytes.
    if (cursor.isNull() || !cursor.hasSelection()) {
        QTextDocument empty;
        return write(empty);
    }
    return RtfWriter(*cursor.document(), cursor.selectionStart(), cursor.selectionEnd()).write();
}

QString decodePlainText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        QStringDecoder utf16(bytes.startsWith("\xff\xfe") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16.decode(bytes.sliced(2));
    }
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Bytes that are not valid UTF-8 are read as windows-1251, or as Latin-1 when that codec is
    // unavailable.
    if (!utf8.hasError())
        return text;
    QStringDecoder cp1251("windows-1251");
    if (cp1251.isValid())
        return cp1251.decode(bytes);
    return QString::fromLatin1(bytes);
}

bool loadFormattedOrPlain(QByteArrayView bytes, QTextDocument &document)
{
    if (read(bytes, document))
        return true;
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.setPlainText(decodePlainText(bytes));
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return false;
}

} // namespace qb::rtf
