#include "mail/MailRules.h"

namespace qb {

void addMailRules(DataStore &store)
{
    store.addRule(DataStore::Mail, [&store](Table &source, Table &target) {
        QObject::connect(&source, &Table::beforePost, &store, [&target] {
            // Only a record being edited or inserted: another data set's post leaves the table
            // in browse state.
            if (target.isEditing() && target.isNull(target.fieldIndex(u"STATE")))
                target.setValue(QStringView(u"STATE"), 1);
        });
    });
}

} // namespace qb
