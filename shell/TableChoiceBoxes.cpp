/*
 * Builds the table check boxes in file order and keeps them disabled while the "all" box is
 * checked.
 */
#include "shell/TableChoiceBoxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace qb {

TableChoiceBoxes::TableChoiceBoxes(const Names &names, QWidget *parent)
{
    m_group = new QGroupBox(QStringLiteral("Tables"), parent);
    m_group->setObjectName(QString::fromLatin1(names.group));
    auto *column = new QVBoxLayout(m_group);
    for (DataStore::TableId id : DataStore::FileOrder) {
        // Captions and object names are indexed by TableId, while the boxes are added in
        // FileOrder, so the on-screen order follows FileOrder.
        auto *box = new QCheckBox(QString::fromLatin1(names.captions[id]), m_group);
        box->setObjectName(QString::fromLatin1(names.boxes[id]));
        column->addWidget(box);
        m_boxes[id] = box;
    }
    // The "all" box belongs to the parent, not the group, so the dialog can place it outside the
    // group.
    m_all = new QCheckBox(QString::fromLatin1(names.allCaption), parent);
    m_all->setObjectName(QString::fromLatin1(names.allBox));
    // With m_group as context, the connection ends when the group is destroyed.
    QObject::connect(m_all, &QCheckBox::toggled, m_group, [this](bool all) { allToggled(all); });
}

void TableChoiceBoxes::allToggled(bool all)
{
    for (QCheckBox *box : m_boxes)
        box->setEnabled(!all);
}

QList<DataStore::TableId> TableChoiceBoxes::chosen() const
{
    QList<DataStore::TableId> ids;
    for (DataStore::TableId id : DataStore::FileOrder)
        if (m_all->isChecked() || m_boxes[id]->isChecked())
            ids.append(id);
    return ids;
}

} // namespace qb
