#pragma once

#include "platform/dbui/DBGridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qb {

// The search-field chooser: each entry names the index the search field looks in.
struct FindChoice {
    const char *caption;
    const char *indexName;
};
const QList<FindChoice> &contactsFindChoices();

inline const QString ContactsNameIndex = QStringLiteral("INDEX_NAME");
inline const QString ContactsNameDescIndex = QStringLiteral("INDEX_NAMEDESC");

// The columns of the contact list, in order.
QList<DBGridColumn> contactsGridColumns();

// One row of the overview page: the picture, the bold label, the field or fields shown (an
// address takes four lines), and the page and editor the picture opens.
struct OverviewRow {
    const char *ball;
    const char *label;
    QStringList fields;
    const char *page;
    const char *editor;
    bool ruleAbove = false;     // the pager rows are set apart by thin rules
    bool ruleBelow = false;
};
const QList<OverviewRow> &contactsOverviewRows();

// Page captions of the page control, in order.
inline const QString OverviewPageCaption = QStringLiteral("Overview");
inline const QString ContactPageCaption = QStringLiteral("Contact");
inline const QString PhonesPageCaption = QStringLiteral("Phones");
inline const QString NotesPageCaption = QStringLiteral("Notes");

} // namespace qb
