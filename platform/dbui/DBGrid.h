#pragma once

#include "platform/db/Table.h"
#include "platform/dbui/DBGridCell.h"
#include "platform/dbui/DBGridColumn.h"
#include "platform/dbui/DataSource.h"

#include <QHash>
#include <QPointer>
#include <QTableView>
#include <functional>

#include <QMenu>

namespace qb {

class DBGridModel;

// A grid over the current view of a data source's table. Its current row and the table's cursor
// follow each other; cells can be edited in place; with multi-selection the selected records are
// available as bookmarks in the order they were selected.
class DBGrid : public QTableView {
    Q_OBJECT

public:
    enum Option {
        Titles = 0x01,
        ColumnLines = 0x02,
        RowLines = 0x04,
        AlwaysShowSelection = 0x08,
        Editing = 0x10,               // in-place editing (not with RowSelect or while read-only)
        RowSelect = 0x20,             // whole-row selection
        MultiSelect = 0x40,           // several rows may be selected
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit DBGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const;
    Table *table() const;             // null unless the source is active
    DBGridModel *gridModel() const { return m_model; }

    void setColumns(const QList<DBGridColumn> &columns);
    const QList<DBGridColumn> &columns() const;
    QString columnField(int column) const;

    // Setting options without MultiSelect drops any multi-selection.
    void setOptions(Options options);
    Options options() const { return m_options; }
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    bool canEditInPlace() const;
    bool isEditingCell() const { return state() == EditingState; }   // an in-place editor is open

    // The records of the selected rows in the order the user selected them.
    QList<Bookmark> selectedBookmarks() const;
    int selectedCount() const { return int(m_selected.size()); }

    int currentColumn() const;
    void setCurrentColumn(int column);

    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    QMenu *popupMenu() const { return m_popupMenu; }

    // Called for every key press (also in the in-place editor) before the grid handles it;
    // returning true eats the key.
    using KeyHook = std::function<bool(QKeyEvent *)>;
    void setKeyHook(KeyHook hook) { m_keyHook = std::move(hook); }
    bool runKeyHook(QKeyEvent *event);
    // The same for keys arriving in the in-place editor; a key the grid passes on to the editor
    // it opens has been seen already.
    bool runEditorKeyHook(QKeyEvent *event) { return !m_inKeyPress && runKeyHook(event); }

    // Called to paint each cell; it may call cell.paintDefault() and paint over it. Returning
    // true means the cell is done; false lets the grid paint it as usual.
    using CellPaintHook = std::function<bool(QPainter *, const DBGridCell &)>;
    void setCellPaintHook(CellPaintHook hook) { m_cellPaintHook = std::move(hook); }
    const CellPaintHook &cellPaintHook() const { return m_cellPaintHook; }

    // Brings the table to the record of `row` and into edit state for an in-place editor.
    bool beginCellEdit(int row);

signals:
    void cellClicked(int column);
    void currentColumnChanged(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void syncFromTable();
    void applyOptions();
    void applyColumnWidths();
    int defaultColumnWidth(int column) const;
    void forgetSelection();

    DBGridModel *m_model;
    Options m_options;
    bool m_readOnly = false;
    bool m_syncing = false;
    bool m_inKeyPress = false;
    QPointer<QMenu> m_popupMenu;
    KeyHook m_keyHook;
    CellPaintHook m_cellPaintHook;
    QList<QMetaObject::Connection> m_connections;
    // Selection order: every selection appends (bookmark, serial); an entry counts while the
    // record is still selected under that serial.
    QHash<qint64, quint64> m_selected;
    QList<std::pair<Bookmark, quint64>> m_selectionOrder;
    quint64 m_serial = 0;
};

} // namespace qb

Q_DECLARE_OPERATORS_FOR_FLAGS(qb::DBGrid::Options)
