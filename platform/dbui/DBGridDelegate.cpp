/*
 * Paints grid cells and makes in-place editors for a DBGrid. Painting offers each cell with a
 * table field to the grid's cell-painting hook, passing a callback that paints it the default way.
 * Editor creation first asks the grid to move the table to the row and into edit state, then
 * builds a frameless line edit bounded by the field's size, the column's mask and the field's
 * valid characters. Key presses reaching an editor go to the grid's key hook before the delegate's
 * own handling.
 */
#include "platform/dbui/DBGridDelegate.h"

#include "platform/dbui/DBGrid.h"
#include "platform/dbui/DBGridModel.h"
#include "platform/dbui/ValidCharsGuard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace qb {

DBGridDelegate::DBGridDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void DBGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const DBGrid::CellPaintHook &hook = m_grid->cellPaintHook();
    DBGridModel *model = m_grid->gridModel();
    Table *t = model->table();
    const int f = model->fieldOf(index.column());
    // Without a hook, an active table or a field behind the column, the cell is painted as usual.
    if (!hook || !t || f < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    DBGridCell cell;
    cell.rect = option.rect;
    cell.column = index.column();
    cell.field = f;
    cell.fieldName = t->field(f).name;
    cell.position = index.row();
    cell.value = t->valueAt(index.row(), f);
    cell.state = option.state;
    // Captures by reference, so paintDefault is only usable during the hook call.
    cell.paintDefault = [&] { QStyledItemDelegate::paint(painter, option, index); };
    // Saved and restored so changes the hook makes to the painter reach neither the default paint
    // nor later cells.
    painter->save();
    const bool done = hook(painter, cell);
    painter->restore();
    if (!done)
        QStyledItemDelegate::paint(painter, option, index);
}

QWidget *DBGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    DBGridModel *model = m_grid->gridModel();
    Table *t = model->table();
    const int f = model->fieldOf(index.column());
    // beginCellEdit may move the table and start an edit; when it fails no editor opens.
    if (!t || f < 0 || !m_grid->beginCellEdit(index.row()))
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    const FieldDef &def = t->field(f);
    if (def.type == FieldType::String && def.size > 0)
        edit->setMaxLength(def.size);
    if (const DBGridColumn *column = model->columnAt(index.column()); column && !column->inputMask.isEmpty())
        edit->setInputMask(column->inputMask);
    // The guard is a child of the editor and goes with it.
    auto *guard = new ValidCharsGuard(edit);
    guard->setValidChars(t->validChars(f));
    return edit;
}

void DBGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // Editing again after a refused commit keeps what the user typed.
        if (!edit->isModified())
            edit->setText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

bool DBGridDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's key hook sees the editor's keys first, as it sees its own.
    if (event->type() == QEvent::KeyPress && m_grid->runEditorKeyHook(static_cast<QKeyEvent *>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace qb
