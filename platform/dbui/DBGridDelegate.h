#pragma once

#include <QStyledItemDelegate>

namespace qb {

class DBGrid;

// Paints cells (offering each to the grid's painting hook first) and makes the in-place
// editors: line edits that honour the field's size, valid characters and the column's mask.
class DBGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit DBGridDelegate(DBGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DBGrid *m_grid;
};

} // namespace qb
