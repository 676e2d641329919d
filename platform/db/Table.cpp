/*
 * Implements the reading and navigating side of Table through the private state d: schema lookups,
 * cursor moves, bookmarks, index and filter selection and value reads. Each move, and each change
 * of index or filter, calls post() first, so a pending edit or insert is stored before the view it
 * belongs to changes. Moves then set bof/eof and emit afterScroll, while index and filter changes
 * invalidate the view and emit viewReset. Reads in Edit or Insert state come from d->editValues;
 * in Browse state they decode the stored record's bytes through d->layout.
 */
#include "platform/db/Table.h"

#include "platform/db/FieldText.h"
#include "platform/db/TablePrivate.h"

namespace qb {

using namespace qb::db;

Table::Table(const TableSchema &schema, QObject *parent)
    : QObject(parent), d(std::make_unique<TablePrivate>(schema))
{
}

Table::~Table()
{
    waitForSave(); // a write may still read the records
}

// --- schema ---

const TableSchema &Table::schema() const { return d->schema; }
int Table::fieldCount() const { return int(d->schema.fields.size()); }

int Table::fieldIndex(QStringView name) const
{
    // Linear search that returns the first case-insensitive match, so of two names differing only
    // in case the earlier field wins.
    for (int i = 0; i < d->schema.fields.size(); ++i)
        if (QStringView(d->schema.fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef &Table::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(index));
    return d->schema.fields[index];
}

void Table::setValidChars(int f, const QString &chars) { d->validChars[f] = chars; }
QString Table::validChars(int f) const { return d->validChars.value(f); }

TableState Table::state() const { return d->state; }

// --- cursor ---

int Table::recordCount() const { return int(d->rows().size()); }

int Table::viewRowCount() const { return d->rowCount(); }

int Table::recNo() const
{
    // The pending insert row is not a record of rows(), so its row number is kept separately in
    // insertRow.
    if (d->state == TableState::Insert)
        return int(d->insertRow);
    const size_t p = d->position();
    // p means nothing when there is no current record; an empty view reports -1.
    return d->cur == NoSlot ? -1 : int(p);
}

bool Table::bof() const
{
    // ensureCursor() runs before the flag is read, as in every const reader here that looks at the
    // cursor.
    d->ensureCursor();
    return d->bof;
}

bool Table::eof() const
{
    d->ensureCursor();
    return d->eof;
}

void Table::first()
{
    post();
    d->moveToRow(0);
    d->bof = true;
    // On an empty view cur stays NoSlot, so first() leaves both bof and eof true.
    d->eof = d->cur == NoSlot;
    emit afterScroll();
}

void Table::last()
{
    post();
    // The row one past the end is passed; eof is set whatever row the cursor settles on.
    d->moveToRow(d->rows().size());
    d->eof = true;
    d->bof = d->cur == NoSlot;
    emit afterScroll();
}

void Table::next()
{
    post();
    const size_t p = d->position();
    // An empty view sets both flags and emits no afterScroll.
    if (d->cur == NoSlot) {
        d->bof = d->eof = true;
        return;
    }
    // With 3 rows and the cursor at row 2, p + 1 = 3 is not below 3: eof is set, the cursor stays
    // and no afterScroll is emitted.
    if (p + 1 < d->rows().size()) {
        d->moveToRow(p + 1);
        d->bof = d->eof = false;
        emit afterScroll();
    } else {
        d->eof = true;
    }
}

void Table::prior()
{
    post();
    const size_t p = d->position();
    if (d->cur == NoSlot) {
        d->bof = d->eof = true;
        return;
    }
    // At row 0 only bof is set and the cursor stays.
    if (p > 0) {
        d->moveToRow(p - 1);
        d->bof = d->eof = false;
        emit afterScroll();
    } else {
        d->bof = true;
    }
}

bool Table::moveTo(int position)
{
    post();
    // The range check comes after post(), so a pending edit is stored even when the move is
    // refused.
    if (position < 0 || position >= int(d->rows().size()))
        return false;
    d->moveToRow(size_t(position));
    d->bof = d->eof = false;
    emit afterScroll();
    return true;
}

Bookmark Table::bookmark() const
{
    // A record being inserted has no identity yet, so its bookmark is null.
    if (d->state == TableState::Insert)
        return {};
    d->ensureCursor();
    return d->bookmarkOf(d->cur);
}

BookmarkStatus Table::bookmarkStatus(const Bookmark &bm) const
{
    // Gone means the record no longer exists; Hidden means it exists but fails the active filter.
    const Slot s = d->slotOf(bm);
    if (s == NoSlot)
        return BookmarkStatus::Gone;
    return d->view.passes(s) ? BookmarkStatus::Visible : BookmarkStatus::Hidden;
}

bool Table::gotoBookmark(const Bookmark &bm)
{
    // Checked before post() so that a refused bookmark leaves a pending edit pending.
    if (bookmarkStatus(bm) != BookmarkStatus::Visible)
        return false;
    post();
    const Slot s = d->slotOf(bm);
    if (s == NoSlot || !d->view.passes(s)) // the post may have changed what passes
        return false;
    d->setCursor(s, d->view.positionOf(s));
    d->bof = d->eof = false;
    emit afterScroll();
    return true;
}

void Table::findNearest(const QVariant &key)
{
    const int index = d->view.currentIndex();
    // Natural order has no key to search by, so this is refused before anything is posted.
    if (index < 0)
        throw DbError(QStringLiteral("FindNearest needs a current index"));
    post();
    const std::vector<Slot> &r = d->rows();
    if (r.empty())
        return;
    const KeyOrder order = d->view.order();
    // The key is normalized like a stored value; an invalid key becomes a null FieldBytes with an
    // empty payload.
    const QVariant normalized = d->layout.normalize(order.keyField(), key);
    const std::string payload = normalized.isValid() ? d->layout.payloadOf(order.keyField(), normalized) : std::string();
    const FieldBytes keyBytes{!normalized.isValid(), payload};
    // The view is sorted by key, so the records "before" the key form a prefix.
    const auto it = std::partition_point(r.begin(), r.end(),
                                         [&](Slot s) { return order.compareToKey(s, keyBytes) < 0; });
    // A key above every record (40 in that example) lands on the last row, not past it, and eof
    // stays false.
    d->moveToRow(it == r.end() ? r.size() - 1 : size_t(it - r.begin()));
    d->bof = d->eof = false;
    emit afterScroll();
}

// --- index ---

QStringList Table::indexNames() const
{
    QStringList names;
    for (int i = 0; i < d->view.indexCount(); ++i)
        names << d->view.indexDef(i).name;
    return names;
}

void Table::setIndexName(const QString &name)
{
    // An empty name selects natural order (-1); an unknown name raises DbError before anything is
    // posted.
    const int index = name.isEmpty() ? -1 : d->view.findIndex(name);
    if (index < 0 && !name.isEmpty())
        throw DbError(QStringLiteral("Index %1 not found").arg(name));
    // Selecting the index already in use posts nothing and emits no signal.
    if (index == d->view.currentIndex())
        return;
    post();
    // The cursor is settled under the old order before the index is switched.
    d->ensureCursor();
    d->view.setCurrentIndex(index);
    d->invalidateView();
    emit viewReset();
}

QString Table::indexName() const
{
    const int i = d->view.currentIndex();
    return i < 0 ? QString() : d->view.indexDef(i).name;
}

// --- filter ---

void Table::setFilter(const QString &expression)
{
    // Parsing comes first, so a bad expression raises DbError while the filter, its text and the
    // view are still unchanged.
    const FilterExpression parsed = FilterExpression::parse(
        expression, d->layout, [this](QStringView name) { return fieldIndex(name); });
    post();
    d->filterText = expression;
    d->filter = parsed;
    // The view gets the parsed expression together with the current on/off flag; the text is kept
    // for filter().
    d->view.setFilter(parsed, d->filtered);
    d->wantFirst = true;
    d->invalidateView();
    emit viewReset();
    emit afterScroll();
}

QString Table::filter() const { return d->filterText; }

void Table::setFiltered(bool on)
{
    // An unchanged flag returns without posting or signalling.
    if (on == d->filtered)
        return;
    post();
    d->filtered = on;
    d->view.setFilter(d->filter, on);
    d->wantFirst = true;
    d->invalidateView();
    emit viewReset();
    emit afterScroll();
}

bool Table::filtered() const { return d->filtered; }

QString Table::dateLiteral(const QDate &date) { return formatDateLiteral(date); }

// --- values ---

QVariant Table::value(int f) const
{
    // Called only for its range check, which raises DbError.
    field(f);
    // In Edit and Insert state the unposted values are read, including their null entries.
    if (d->state != TableState::Browse)
        return d->editValues[size_t(f)];
    d->ensureCursor();
    // An empty view yields an invalid QVariant, which isNull() reports as null.
    return d->cur == NoSlot ? QVariant() : d->layout.value(d->store.bytes(d->cur), f);
}

QVariant Table::value(QStringView fieldName) const
{
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw DbError(QStringLiteral("Field %1 not found").arg(fieldName));
    return value(f);
}

bool Table::isNull(int f) const { return !value(f).isValid(); }

QString Table::text(int f) const { return fieldText(field(f), value(f)); }

QVariant Table::valueAt(int position, int f) const
{
    field(f);
    // The pending insert row shows the values being entered.
    if (d->isPendingRow(position))
        return d->editValues[size_t(f)];
    const Slot s = d->slotAtRow(position);
    if (s == NoSlot)
        return {};
    // The record being edited shows its unposted values at its own position, so a grid matches the
    // editor.
    if (d->state == TableState::Edit && s == d->editSlot)
        return d->editValues[size_t(f)];
    return d->layout.value(d->store.bytes(s), f);
}

QString Table::textAt(int position, int f) const { return fieldText(field(f), valueAt(position, f)); }

Bookmark Table::bookmarkAt(int position) const { return d->bookmarkOf(d->slotAtRow(position)); }

} // namespace qb
