#pragma once

#include "QtPrinters.h"

#include "platform/db/Table.h"
#include "platform/dbui/DataSource.h"
#include "platform/richtext/Rtf.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>

namespace richedittest {

// A notes table: a title and an RTF body.
inline qb::TableSchema notesSchema()
{
    qb::TableSchema s;
    s.name = QStringLiteral("Notes");
    s.fields = {{QStringLiteral("ID"), qb::FieldType::AutoInc},
                {QStringLiteral("TITLE"), qb::FieldType::String, 40},
                {QStringLiteral("BODY"), qb::FieldType::RichText}};
    return s;
}

enum NoteField { Id, Title, Body };

// RTF of one paragraph; `boldWord` (when found in `text`) is bold.
inline QByteArray rtfOf(const QString &text, const QString &boldWord = {})
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(text);
    if (const int at = boldWord.isEmpty() ? -1 : int(text.indexOf(boldWord)); at >= 0) {
        cursor.setPosition(at);
        cursor.setPosition(at + int(boldWord.size()), QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(bold);
    }
    return qb::rtf::write(document);
}

// The plain text of RTF (or plain) field bytes.
inline QString textOf(const QByteArray &bytes)
{
    QTextDocument document;
    qb::rtf::loadFormattedOrPlain(bytes, document);
    return document.toPlainText();
}

// Whether the characters of `word` in `document` are bold.
inline bool isBold(const QTextDocument &document, const QString &word)
{
    const int at = int(document.toPlainText().indexOf(word));
    if (at < 0)
        return false;
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    for (int i = 0; i < word.size(); ++i) {
        cursor.setPosition(at + i + 1); // format of the character before the position
        if (cursor.charFormat().fontWeight() < QFont::Bold)
            return false;
    }
    return true;
}

// A table of notes with the given bodies (titles "N0", "N1", ...), on the first record, and a
// source on it.
struct Notes {
    explicit Notes(const QList<QByteArray> &bodies = {})
        : table(std::make_unique<qb::Table>(notesSchema())), source(table.get())
    {
        for (int i = 0; i < bodies.size(); ++i) {
            table->append();
            table->setValue(Title, QStringLiteral("N%1").arg(i));
            table->setValue(Body, bodies[i]);
            table->post();
        }
        table->first();
    }

    QByteArray body() const { return table->value(Body).toByteArray(); }

    std::unique_ptr<qb::Table> table;
    qb::DataSource source;
};

} // namespace richedittest
