/*
 * Drives a data source's table with four buttons and keeps their enabled state in step with the
 * table. Link follows the source's signals and calls updateButtons() after every move, state
 * change, activation change or loss of the source. A click, either from a button or through
 * click(), runs the matching table move and then updates the buttons before emitting clicked.
 * Icons are painted at run time, so no image resources are needed.
 */
#include "platform/dbui/DBNavigator.h"

#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

namespace qb {

// Follows the source so the buttons can be re-enabled after every move or change.
class DBNavigator::Link : public QObject {
public:
    explicit Link(DBNavigator *owner) : QObject(owner), m_owner(owner) {}

    void setSource(DataSource *source)
    {
        for (const auto &c : std::as_const(m_connections))
            disconnect(c);
        m_connections.clear();
        m_source = source;
        if (source) {
            // All four signals lead to the same full re-check of the buttons.
            auto update = [this] { m_owner->updateButtons(); };
            m_connections = {
                connect(source, &DataSource::activeChanged, this, update),
                connect(source, &DataSource::recordRefreshed, this, update),
                connect(source, &DataSource::stateChanged, this, update),
                connect(source, &QObject::destroyed, this, update),
            };
        }
        m_owner->updateButtons();
    }

    DataSource *source() const { return m_source; }
    Table *table() const { return m_source && m_source->isActive() ? m_source->table() : nullptr; }

private:
    DBNavigator *m_owner;
    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
};

namespace {

// Glyphs in the classic style: a bar for the ends and a triangle pointing the way.
QIcon glyph(DBNavigator::Button which)
{
    const int size = 16;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    const bool left = which == DBNavigator::First || which == DBNavigator::Prior;
    const bool bar = which == DBNavigator::First || which == DBNavigator::Last;
    // Centred at 8 with a half height of 4.5, the triangle and the bar both span y 3.5 to 12.5.
    const qreal mid = size / 2.0;
    const qreal half = 4.5;
    QPainterPath triangle;
    if (left) {
        triangle.moveTo(bar ? 11.5 : 10.5, mid - half);
        triangle.lineTo(bar ? 11.5 : 10.5, mid + half);
        triangle.lineTo(bar ? 6.5 : 5.5, mid);
    } else {
        triangle.moveTo(bar ? 4.5 : 5.5, mid - half);
        triangle.lineTo(bar ? 4.5 : 5.5, mid + half);
        triangle.lineTo(bar ? 9.5 : 10.5, mid);
    }
    triangle.closeSubpath();
    p.drawPath(triangle);
    if (bar)
        p.drawRect(QRectF(left ? 4.0 : 10.0, mid - half, 2.0, 2 * half));
    p.end();
    return QIcon(pixmap);
}

} // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent), m_link(new Link(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Buttons are created in the enum's order, so the layout reads First, Prior, Next, Last, and
    // m_buttons is indexed by Button.
    for (int i = 0; i < ButtonCount; ++i) {
        const auto which = Button(i);
        auto *b = new QToolButton(this);
        b->setIcon(glyph(which));
        b->setAutoRaise(false);
        // Without focus, a click leaves the keyboard focus on whichever control held it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(25, 25);
        // Held down, the arrows keep moving like the keyboard's auto-repeat.
        b->setAutoRepeat(which == Prior || which == Next);
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
        layout->addWidget(b);
        m_buttons[i] = b;
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // No source is set yet, so all four buttons start disabled.
    updateButtons();
}

void DBNavigator::setDataSource(DataSource *source) { m_link->setSource(source); }
DataSource *DBNavigator::dataSource() const { return m_link->source(); }

void DBNavigator::setHint(Button which, const QString &hint) { m_buttons[which]->setToolTip(hint); }
QString DBNavigator::hint(Button which) const { return m_buttons[which]->toolTip(); }

void DBNavigator::setHints(const QString &first, const QString &prior, const QString &next, const QString &last)
{
    setHint(First, first);
    setHint(Prior, prior);
    setHint(Next, next);
    setHint(Last, last);
}

void DBNavigator::click(Button which)
{
    Table *t = m_link->table();
    // A call from code obeys the same rules as a click on the button: nothing happens without an
    // active table or while the button is disabled.
    if (!t || !m_buttons[which]->isEnabled())
        return;
    dbui::guardedCall(this, [t, which] {
        switch (which) {
        case First: t->first(); break;
        case Prior: t->prior(); break;
        case Next: t->next(); break;
        case Last: t->last(); break;
        }
    });
    // The states are updated here before clicked is emitted, so listeners already see the buttons
    // for the new position.
    updateButtons();
    emit clicked(which);
}

void DBNavigator::updateButtons()
{
    Table *t = m_link->table();
    // Without an active table, count is 0 and pos is -1, so every button goes off.
    const int count = t ? t->viewRowCount() : 0;
    const int pos = t ? t->recNo() : -1;
    const bool any = count > 0;
    // With 5 rows, at pos 0 only Next and Last are enabled; at pos 4 only First and Prior; at pos
    // 2 all four. The bof/eof flags also switch off their side.
    const bool up = any && !t->bof() && pos > 0;
    const bool down = any && !t->eof() && pos >= 0 && pos < count - 1;
    m_buttons[First]->setEnabled(up);
    m_buttons[Prior]->setEnabled(up);
    m_buttons[Next]->setEnabled(down);
    m_buttons[Last]->setEnabled(down);
}

} // namespace qb
