#pragma once

#include "data/DataStore.h"

#include <QList>
#include <array>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace qb {

// The "Tables" group of the import and clearing dialogs: one check box per table and an "all"
// box below them. While the "all" box is checked the six are disabled and every table counts
// as chosen, whatever its own box shows.
class TableChoiceBoxes {
public:
    struct Names {
        const char *group;
        std::array<const char *, DataStore::TableCount> boxes;     // in TableId order
        std::array<const char *, DataStore::TableCount> captions;
        const char *allBox;
        const char *allCaption;
    };

    TableChoiceBoxes(const Names &names, QWidget *parent);

    QGroupBox *group() const { return m_group; }
    QCheckBox *box(DataStore::TableId id) const { return m_boxes[id]; }
    QCheckBox *allBox() const { return m_all; }

    // The chosen tables in file order.
    QList<DataStore::TableId> chosen() const;

private:
    void allToggled(bool all);

    QGroupBox *m_group;
    std::array<QCheckBox *, DataStore::TableCount> m_boxes{};
    QCheckBox *m_all;
};

} // namespace qb
