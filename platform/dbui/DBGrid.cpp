/*
 * A table view that keeps its current cell and the table's cursor in step in both directions, with
 * m_syncing stopping each direction from setting off the other. Cursor moves made by the program
 * arrive through syncFromTable (the source's scrolled signal, model resets, rowsRefreshed). Moves
 * made by the user leave through currentChanged, which moves the table while the model holds back
 * its resets. In-place editing runs through the delegate, which calls beginCellEdit to bring the
 * record into edit state; Escape cancels that edit. Selected records are tracked by bookmark id
 * with a serial per selection, so selectedBookmarks can report them in the order they were picked.
 */
#include "platform/dbui/DBGrid.h"

#include "platform/dbui/DBGridDelegate.h"
#include "platform/dbui/DBGridModel.h"
#include "platform/dbui/DataSource.h"
#include "platform/dbui/GuardedCall.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScopedValueRollback>

namespace qb {

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DBGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new DBGridDelegate(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 5);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(4);
    setWordWrap(false);
    setTabKeyNavigation(true);
    // The view drops its selection on a reset, so the remembered bookmarks are forgotten with it.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DBGrid::forgetSelection);
    // Columns may differ after a reset, so widths are applied again before the current cell is put
    // back on the table's record.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnWidths();
        syncFromTable();
    });
    connect(m_model, &DBGridModel::rowsRefreshed, this, &DBGrid::syncFromTable);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        emit cellClicked(index.column());
    });
    // Comes last because applyOptions works on the header, the selection model and the model, and
    // ends by syncing with the table.
    setOptions(Titles | ColumnLines | RowLines | Editing);
}

void DBGrid::setDataSource(DataSource *source)
{
    // A previous source's scrolls must no longer move this grid.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_model->setDataSource(source);
    if (source)
        m_connections = {connect(source, &DataSource::scrolled, this, &DBGrid::syncFromTable)};
    syncFromTable();
}

DataSource *DBGrid::dataSource() const { return m_model->dataSource(); }
Table *DBGrid::table() const { return m_model->table(); }

void DBGrid::setColumns(const QList<DBGridColumn> &columns) { m_model->setColumns(columns); }
const QList<DBGridColumn> &DBGrid::columns() const { return m_model->columns(); }

QString DBGrid::columnField(int column) const
{
    const DBGridColumn *c = m_model->columnAt(column);
    return c ? c->field : QString();
}

void DBGrid::setOptions(Options options)
{
    m_options = options;
    applyOptions();
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    applyOptions();
}

bool DBGrid::canEditInPlace() const
{
    // Editing alone is not enough: row selection or read-only switches in-place editing off.
    return (m_options & Editing) && !(m_options & RowSelect) && !m_readOnly;
}

void DBGrid::applyOptions()
{
    horizontalHeader()->setVisible(m_options & Titles);
    // Either line option turns the grid lines on; QTableView cannot show only one kind.
    setShowGrid(m_options & (ColumnLines | RowLines));
    setSelectionBehavior(m_options & RowSelect ? SelectRows : SelectItems);
    setSelectionMode(m_options & MultiSelect ? ExtendedSelection : SingleSelection);
    const bool editable = canEditInPlace();
    // Made read-only while a cell is being edited: keep what was typed and close the editor.
    if (!editable && state() == EditingState) {
        // commitData passes the editor's text to the model's setData; the base closeEditor is then
        // called with NoHint so no record edit is cancelled.
        if (QWidget *editor = indexWidget(currentIndex())) {
            commitData(editor);
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    // The model's flags follow, so no cell reports itself editable while editing is off.
    m_model->setEditable(editable);
    setEditTriggers(editable ? (DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);

    // Without AlwaysShowSelection the selection is shown only while the grid has the focus.
    QPalette pal = palette();
    // A default-constructed palette supplies reference colours, so repeated calls do not build on
    // colours changed earlier.
    const QPalette base;
    if (m_options & AlwaysShowSelection) {
        pal.setColor(QPalette::Inactive, QPalette::Highlight, base.color(QPalette::Active, QPalette::Highlight));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     base.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        // Without focus the highlight takes the base and text colours, so selected cells look
        // unselected.
        pal.setColor(QPalette::Inactive, QPalette::Highlight, base.color(QPalette::Inactive, QPalette::Base));
        pal.setColor(QPalette::Inactive, QPalette::HighlightedText, base.color(QPalette::Inactive, QPalette::Text));
    }
    setPalette(pal);

    if (!(m_options & MultiSelect) && selectedCount() > 1) {
        // Clearing makes selectionChanged forget all bookmarks; syncFromTable below then selects
        // the table's current record again.
        QScopedValueRollback guard(m_syncing, true);
        selectionModel()->clearSelection();
    }
    syncFromTable();
}

QList<Bookmark> DBGrid::selectedBookmarks() const
{
    QList<Bookmark> result;
    result.reserve(m_selected.size());
    // An entry counts only while its serial is the record's current one. Example: A gets 1, B gets
    // 2, A is deselected and selected again with 3; the list holds (A,1),(B,2),(A,3), m_selected
    // has A=3 and B=2, so the result is B then A.
    for (const auto &[bm, serial] : m_selectionOrder) {
        if (m_selected.value(bm.id()) == serial)
            result.append(bm);
    }
    return result;
}

void DBGrid::forgetSelection()
{
    m_selected.clear();
    m_selectionOrder.clear();
}

void DBGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    Table *t = table();
    if (!t)
        return;
    // Nothing left selected: everything is forgotten without walking the ranges.
    if (!selectionModel()->hasSelection()) {
        forgetSelection();
        return;
    }
    const int rows = m_model->rowCount();
    for (const QItemSelectionRange &range : deselected) {
        for (int row = range.top(); row <= range.bottom() && row < rows; ++row) {
            // With cell selection another cell of the row may still be selected; the record leaves
            // only when no cell of its row is.
            if (!selectionModel()->rowIntersectsSelection(row, {}))
                m_selected.remove(t->bookmarkAt(row).id());
        }
    }
    for (const QItemSelectionRange &range : selected) {
        for (int row = range.top(); row <= range.bottom() && row < rows; ++row) {
            const Bookmark bm = t->bookmarkAt(row);
            // A record already selected keeps its serial, so selecting another cell of its row
            // does not move it later in the order.
            if (bm.isNull() || m_selected.contains(bm.id()))
                continue;
            m_selected.insert(bm.id(), ++m_serial);
            m_selectionOrder.append({bm, m_serial});
        }
    }
    // Drop entries of records deselected long ago so the list does not grow without bound.
    if (m_selectionOrder.size() > 2 * m_selected.size() + 64) {
        QList<std::pair<Bookmark, quint64>> kept;
        for (const auto &entry : std::as_const(m_selectionOrder)) {
            if (m_selected.value(entry.first.id()) == entry.second)
                kept.append(entry);
        }
        m_selectionOrder = std::move(kept);
    }
}

int DBGrid::currentColumn() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DBGrid::setCurrentColumn(int column)
{
    Table *t = table();
    if (!t || column < 0 || column >= m_model->columnCount())
        return;
    // The column is set on the table's current row; without a valid cursor row nothing changes.
    const int row = t->recNo();
    if (row < 0 || row >= m_model->rowCount())
        return;
    QScopedValueRollback guard(m_syncing, true);
    // NoUpdate moves the current cell without touching the selection; m_syncing keeps
    // currentChanged from acting on it.
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
}

void DBGrid::syncFromTable()
{
    Table *t = table();
    if (m_syncing || !t)
        return;
    const int row = t->recNo();
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The column the user is in is kept; with no current cell the first column is used.
    int column = currentColumn();
    if (column < 0)
        column = 0;
    if (column >= m_model->columnCount())
        return;
    const QModelIndex target = m_model->index(row, column);
    QScopedValueRollback guard(m_syncing, true);
    // Nothing is redone when the target is already current and selected.
    if (target != currentIndex() || !selectionModel()->isSelected(target)) {
        // A multi-selection survives moves of the cursor made by the program.
        if (selectedCount() > 1) {
            selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        } else {
            // A single or empty selection is replaced by the target cell, or by its whole row
            // under RowSelect.
            QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
            if (m_options & RowSelect)
                flags |= QItemSelectionModel::Rows;
            selectionModel()->setCurrentIndex(target, flags);
        }
    }
    scrollTo(target);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Reported before the early returns, so column changes made during program syncs are announced
    // too.
    if (current.column() != previous.column() && current.isValid())
        emit currentColumnChanged(current.column());
    Table *t = table();
    if (m_syncing || !t || !current.isValid() || current.row() == t->recNo())
        return;
    // The user moved the grid: the table follows (posting a pending edit on the way).
    QScopedValueRollback guard(m_syncing, true);
    // A row-count change caused by the move, such as one from posting, then queues its model reset
    // instead of resetting the model inside this handler.
    m_model->setDeferResets(true);
    const bool moved = dbui::guardedCall(this, [&] { t->moveTo(current.row()); });
    m_model->setDeferResets(false);
    // When the move fails or the table ends on another record, the grid is put back on the table's
    // row later, after this handler and m_syncing have unwound.
    if (!moved || t->recNo() != current.row())
        QMetaObject::invokeMethod(this, &DBGrid::syncFromTable, Qt::QueuedConnection);
}

bool DBGrid::beginCellEdit(int row)
{
    Table *t = table();
    if (!t || !canEditInPlace())
        return false;
    // An edit is started only from browse state on a non-empty table; the result is true only when
    // the table ends in edit state, and otherwise no editor opens.
    return dbui::guardedCall(this, [&] {
        if (t->recNo() != row) {
            // Keeps the table's scroll from pulling the current cell around while the view is
            // opening the editor.
            QScopedValueRollback guard(m_syncing, true);
            t->moveTo(row);
        }
        if (t->state() == TableState::Browse && !t->isEmpty())
            t->edit();
    }) && t->isEditing();
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Escape in the editor gives up the whole edit of the record, as Escape in the grid does.
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        if (Table *t = table(); t && t->isEditing())
            dbui::guardedCall(this, [t] { t->cancel(); });
    }
}

bool DBGrid::runKeyHook(QKeyEvent *event)
{
    return m_keyHook && m_keyHook(event);
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    if (runKeyHook(event)) {
        event->accept();
        return;
    }
    // Escape without modifiers cancels a pending record edit; otherwise the key goes on to
    // QTableView.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (Table *t = table(); t && t->isEditing()) {
            dbui::guardedCall(this, [t] { t->cancel(); });
            event->accept();
            return;
        }
    }
    // Marks keys the grid itself handles, so a key QTableView passes to an editor it opens is not
    // given to the key hook a second time.
    QScopedValueRollback inKeyPress(m_inKeyPress, true);
    QTableView::keyPressEvent(event);
}

void DBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // m_popupMenu is a QPointer, so after the menu is deleted the default handling returns.
    if (m_popupMenu) {
        m_popupMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

int DBGrid::defaultColumnWidth(int column) const
{
    // Wide enough for the title and for a typical value of the field, as a data grid sizes
    // columns that were given no width.
    Table *t = m_model->dataSource() ? m_model->dataSource()->table() : nullptr;
    const int f = m_model->fieldOf(column);
    // Ten characters when there is no table or the column names no field.
    int chars = 10;
    if (t && f >= 0) {
        const FieldDef &def = t->field(f);
        switch (def.type) {
        // Example: a string of size 50 gets 30 characters, one of size 2 gets 4.
        case FieldType::String: chars = std::clamp(def.size, 4, 30); break;
        case FieldType::Date: chars = 10; break;
        case FieldType::Time: chars = 6; break;
        case FieldType::SmallInt: chars = 6; break;
        case FieldType::Boolean: chars = 3; break;
        default: chars = 10; break;
        }
    }
    const QFontMetrics fm = fontMetrics();
    const QString title = m_model->headerData(column, Qt::Horizontal).toString();
    const int titleWidth = horizontalHeader()->fontMetrics().horizontalAdvance(title) + 12;
    // Example: 10 characters at an average width of 7 px give 76 px, unless the title plus 12 px
    // padding is wider.
    return std::max(chars * fm.averageCharWidth() + 6, titleWidth);
}

void DBGrid::applyColumnWidths()
{
    const QList<DBGridColumn> &cols = m_model->columns();
    // A negative width in the column asks for the computed default.
    for (int i = 0; i < cols.size(); ++i)
        setColumnWidth(i, cols[i].width >= 0 ? cols[i].width : defaultColumnWidth(i));
}

} // namespace qb
