/*
 * Input for a QLineEdit is checked at two points. The event filter refuses key presses, paste
 * shortcuts and input-method commits that hold a character outside m_chars, so the edit never sees
 * them. checkEdit catches what still reaches textEdited by comparing the new text with m_known and
 * restoring it. The textChanged and cursorPositionChanged handlers keep m_known and m_knownCursor
 * current, so a refused edit is undone to the exact earlier text and cursor.
 */
#include "platform/dbui/ValidCharsGuard.h"

#include "platform/dbui/Beep.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace qb {

namespace {

// Text a key would insert: empty for keys that only move, delete or trigger shortcuts.
QString insertedText(const QKeyEvent *key)
{
    // Ctrl or Meta without Alt is a shortcut. Ctrl+Alt (AltGr on some keyboards) still types
    // characters, so it goes on to the text check.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if ((mods & (Qt::ControlModifier | Qt::MetaModifier)) && !(mods & Qt::AltModifier))
        return {};
    const QString text = key->text();
    for (QChar c : text) {
        if (!c.isPrint())
            return {};
    }
    return text;
}

} // namespace

ValidCharsGuard::ValidCharsGuard(QLineEdit *edit) : QObject(edit), m_edit(edit)
{
    m_known = edit->text();
    edit->installEventFilter(this);
    // Last line of defence for input that bypasses key events (context-menu paste, drops).
    connect(edit, &QLineEdit::textEdited, this, &ValidCharsGuard::checkEdit);
    // textChanged also fires for setText, so text the program sets becomes the baseline unchecked,
    // and so does the restore in checkEdit.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_known = text;
        m_knownCursor = m_edit->cursorPosition();
    });
    connect(edit, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        // Only moves on unchanged text are recorded; during an edit the text already differs, so
        // the cursor from before the edit survives.
        if (m_edit->text() == m_known)
            m_knownCursor = now;
    });
}

bool ValidCharsGuard::accepts(const QString &valid, QStringView input)
{
    if (valid.isEmpty())
        return true;
    for (QChar c : input) {
        if (!valid.contains(c))
            return false;
    }
    return true;
}

bool ValidCharsGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets the event reach the edit untouched.
    if (watched != m_edit || m_chars.isEmpty() || m_edit->isReadOnly())
        return false;
    QString input;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste))
            input = QGuiApplication::clipboard()->text();
        else
            input = insertedText(key);
    } else if (event->type() == QEvent::InputMethod) {
        input = static_cast<QInputMethodEvent *>(event)->commitString();
    }
    if (input.isEmpty() || !refuses(input))
        return false;
    dbui::beep();
    return true;
}

void ValidCharsGuard::checkEdit(const QString &newText)
{
    if (m_chars.isEmpty())
        return;
    // What the edit inserted lies between the common head and the common tail of old and new.
    const qsizetype shorter = std::min(m_known.size(), newText.size());
    qsizetype head = 0;
    while (head < shorter && m_known[head] == newText[head])
        ++head;
    qsizetype tail = 0;
    // The tail is limited to what the head left over, so the two never overlap. For old "abc" and
    // new "abXbc": head 2, limit 1, tail 1, inserted "Xb".
    while (tail < shorter - head && m_known[m_known.size() - 1 - tail] == newText[newText.size() - 1 - tail])
        ++tail;
    const QStringView inserted = QStringView(newText).mid(head, newText.size() - head - tail);
    if (!refuses(inserted))
        return;
    dbui::beep();
    const QString before = m_known;
    const int cursor = m_knownCursor;
    // setText emits textChanged, which overwrites m_knownCursor with the end position, hence the
    // local copies taken above.
    m_edit->setText(before);
    m_edit->setCursorPosition(cursor);
}

} // namespace qb
