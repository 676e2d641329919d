/*
 * A date line edit that works bound to a record field through FieldLink or unbound in a dialog.
 * Typing is limited to digits and the date separator; a calendar popup offers a date to pick. In
 * bound use, typing starts the record's edit and writes the field once the text parses as a whole
 * date or is cleared. editingFinished commits and reports a bad date; posting commits silently.
 * m_shown holds the text that matches the record, so an unchanged text is never written back.
 */
#include "platform/dbui/DBDateEdit.h"

#include "platform/dbui/CalendarPopup.h"
#include "platform/dbui/FieldLink.h"
#include "platform/dbui/FieldText.h"
#include "platform/dbui/ValidCharsGuard.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Now.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>

namespace qb {

namespace {

// A small leaf of a wall calendar for the drop-down button.
QIcon calendarIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor ink(0x30, 0x30, 0x30);
    p.setPen(ink);
    p.setBrush(Qt::white);
    // A 13 by 12 outlined page with a blue band across its top and a 4 by 3 grid of short dashes
    // below it, at x = 3, 6, 9, 12 and y = 7, 9, 11.
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(0x3a, 0x6e, 0xa5));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.fillRect(3 + col * 3, 7 + row * 2, 2, 1, ink);
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace

DBDateEdit::DBDateEdit(QWidget *parent)
    : QLineEdit(parent), m_link(new FieldLink(this)), m_guard(new ValidCharsGuard(this)),
      m_popup(new CalendarPopup(this))
{
    m_guard->setValidChars(QStringLiteral("0123456789") + dbui::dateSeparator());
    // The text is never longer than the date format string.
    setMaxLength(int(dbui::dateFormat().size()));
    m_dropAction = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    connect(m_dropAction, &QAction::triggered, this, &DBDateEdit::showPopup);
    connect(m_popup, &CalendarPopup::picked, this, &DBDateEdit::pickDate);
    connect(this, &QLineEdit::textEdited, this, &DBDateEdit::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, [this] { commitText(true); });
    connect(this, &QLineEdit::textChanged, this, &DBDateEdit::noteDate);
    connect(m_link, &FieldLink::refresh, this, &DBDateEdit::refresh);
    // Before the record posts, a valid typed date is written to the field; an invalid one is left
    // out without a message.
    connect(m_link, &FieldLink::posting, this, [this] { commitText(false); });
}

void DBDateEdit::bind(DataSource *source, const QString &fieldName)
{
    m_link->bind(source, fieldName);
}

DataSource *DBDateEdit::dataSource() const { return m_link->source(); }
QString DBDateEdit::dataField() const { return m_link->fieldName(); }

QDate DBDateEdit::date() const { return dbui::parseDate(text()); }

void DBDateEdit::setDate(const QDate &date)
{
    // When bound, the field is written first and the text follows only if the write was accepted.
    if (m_link->source()) {
        if (m_link->setValue(date.isValid() ? QVariant(date) : QVariant()))
            showDate(date);
        return;
    }
    showDate(date);
}

void DBDateEdit::setCalendarTitle(const QString &title) { m_popup->setTitle(title); }
QString DBDateEdit::calendarTitle() const { return m_popup->title(); }

void DBDateEdit::setNavigationHints(const QString &prevYear, const QString &prevMonth, const QString &nextMonth,
                                    const QString &nextYear)
{
    m_popup->setHints(prevYear, prevMonth, nextMonth, nextYear);
}

void DBDateEdit::setReadOnly(bool on)
{
    m_readOnly = on;
    // A bound editor works out its read-only state in refresh, together with whether there is a
    // record; an unbound one sets it directly.
    if (m_link->source())
        refresh();
    else
        QLineEdit::setReadOnly(on);
    m_dropAction->setEnabled(!isReadOnly());
}

void DBDateEdit::showPopup()
{
    if (isReadOnly())
        return;
    const QDate shown = date();
    // An empty or invalid text opens the calendar on the current date.
    m_popup->setSelectedDate(shown.isValid() ? shown : currentDate());
    m_popup->popupBelow(this);
}

void DBDateEdit::pickDate(const QDate &date)
{
    m_popup->hide();
    if (isReadOnly() || !date.isValid())
        return;
    // m_acceptDate, when set, can turn down a picked date; the text is then left as it was.
    if (m_acceptDate && !m_acceptDate(date))
        return;
    setDate(date);
    setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    // F4 or Alt+Down opens the calendar, as in a combo box.
    const bool drop = event->key() == Qt::Key_F4
        || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (drop) {
        showPopup();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DBDateEdit::refresh()
{
    if (!m_link->source())
        return;
    // The editor is also read-only while the source has no current record.
    QLineEdit::setReadOnly(m_readOnly || !m_link->hasRecord());
    m_dropAction->setEnabled(!isReadOnly());
    // While the link is writing this editor's own value, the text being typed is not overwritten.
    if (m_link->isWriting())
        return;
    showDate(m_link->value().toDate());
}

void DBDateEdit::showDate(const QDate &date)
{
    const QString shown = date.isValid() ? date.toString(dbui::dateFormat()) : QString();
    m_shown = shown;
    if (text() != shown)
        setText(shown);
}

void DBDateEdit::onTextEdited()
{
    // Text still equal to m_shown holds nothing new for the field.
    if (!m_link->source() || text() == m_shown)
        return;
    // Typing starts the edit; the field takes the date once it is whole (or cleared).
    if (!m_link->edit())
        return;
    const QString typed = text();
    const QDate d = dbui::parseDate(typed);
    // A date only partly typed neither writes nor fails; a blank text writes a null field.
    if (typed.trimmed().isEmpty() || d.isValid()) {
        if (m_link->setValue(d.isValid() ? QVariant(d) : QVariant()))
            m_shown = typed;
    }
}

void DBDateEdit::commitText(bool reportErrors)
{
    const QString typed = text();
    const bool bound = m_link->source() != nullptr;
    // When bound, an unchanged text or a source without a record leaves nothing to commit.
    if (bound && (typed == m_shown || !m_link->hasRecord()))
        return;
    const QDate d = dbui::parseDate(typed);
    if (!typed.trimmed().isEmpty() && !d.isValid()) {
        if (!reportErrors)
            return;
        showErrorBox(QStringLiteral("'%1' is not a valid date").arg(typed.trimmed()), this);
        // A bound field goes back to what the record holds; a dialog's field keeps the text.
        if (bound)
            showDate(m_link->value().toDate());
        return;
    }
    if (bound && m_link->setValue(d.isValid() ? QVariant(d) : QVariant()))
        m_shown = typed;
}

void DBDateEdit::noteDate()
{
    const QDate d = date();
    // Only a change of the parsed date emits: keystrokes that leave the text unparsable keep an
    // invalid date and stay silent.
    if (d == m_lastDate)
        return;
    m_lastDate = d;
    emit dateChanged(d);
}

} // namespace qb
