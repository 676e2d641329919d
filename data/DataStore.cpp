/*
 * Owns the six tables, created from their schemas and looked up by TableId, and ties each one to
 * its data file under the install folder. Loading, saving and posting walk the tables in fixed
 * orders. Save and post errors are caught table by table, so one bad table does not stop the rest.
 * Module rules are stored per target table and replayed on every data set attached later. The
 * folder rule sets FOLDER on a record being posted, from the answer a window registered.
 */
#include "data/DataStore.h"

#include "data/TableSchemas.h"

#include <QDir>
#include <QFileInfo>

namespace qb {

namespace {

struct TableFile {
    TableSchema (*schema)();
    const char *file;
};

const std::array<TableFile, DataStore::TableCount> &tableFiles()
{
    static const std::array<TableFile, DataStore::TableCount> files{{
        {&schemas::contacts, schemas::ContactsFile},
        {&schemas::notes, schemas::NotesFile},
        {&schemas::toDo, schemas::ToDoFile},
        {&schemas::schedule, schemas::ScheduleFile},
        {&schemas::calls, schemas::CallsFile},
        {&schemas::mail, schemas::MailFile},
    }};
    return files;
}

void setValidChars(Table &table, const char *fieldName, const QString &chars)
{
    table.setValidChars(table.fieldIndex(QString::fromLatin1(fieldName)), chars);
}

} // namespace

DataStore::DataStore(QObject *parent) : QObject(parent)
{
    for (TableId id : FileOrder) {
        m_tables[id] = std::make_unique<Table>(schema(id));
        m_tables[id]->setObjectName(m_tables[id]->schema().name);
        // Each table's own posts apply its folder rule; attachRules adds the same connection for
        // other data sets.
        connect(m_tables[id].get(), &Table::beforePost, this, [this, id] { applyFolderRule(id); });
    }

    Table &contacts = contactsTable();
    // Phone fields accept only PhoneChars, and the two postal index fields accept only DigitChars.
    for (const char *phone : {"H_PHONE1", "H_PHONE2", "C_PHONE1", "C_PHONE2", "P_PHONE"})
        setValidChars(contacts, phone, schemas::PhoneChars);
    for (const char *index : {"H_INDEX", "C_INDEX"})
        setValidChars(contacts, index, schemas::DigitChars);
}

DataStore::~DataStore() = default;

TableSchema DataStore::schema(TableId id)
{
    return tableFiles()[id].schema();
}

QString DataStore::filePath(const QString &installDir, TableId id)
{
    // cleanPath merges doubled separators, so an install folder ending in a slash still gives a
    // single one.
    return QDir::cleanPath(installDir + QLatin1Char('/') + QString::fromLatin1(tableFiles()[id].file));
}

void DataStore::load(TableId id, const QString &installDir)
{
    Table &t = table(id);
    // The sort order the windows start with holds before and after the load.
    t.setIndexName(t.schema().defaultIndex);
    t.loadFromFile(filePath(installDir, id));
    t.setIndexName(t.schema().defaultIndex);
}

void DataStore::loadAll(const QString &installDir)
{
    for (TableId id : FileOrder)
        load(id, installDir);
}

void DataStore::postPending()
{
    for (TableId id : PostOrder) {
        Table &t = table(id);
        if (!t.isEditing())
            continue;
        // A record that cannot be posted must not keep the other tables from being posted.
        try {
            t.post();
        } catch (const DbError &) {
            t.cancel();
        }
    }
}

void DataStore::save(TableId id, const QString &installDir)
{
    Table &t = table(id);
    t.mergeChangeLog();
    t.saveToFile(filePath(installDir, id));
}

QList<DataStore::SaveFailure> DataStore::saveAll(const QString &installDir)
{
    QList<SaveFailure> failures;
    for (TableId id : FileOrder) {
        try {
            save(id, installDir);
        } catch (const DbError &e) {
            // The error is recorded with its table, and the loop goes on to the next table.
            failures.append({id, e.message()});
        }
    }
    return failures;
}

QString DataStore::displayName(TableId id)
{
    switch (id) {
    case Contacts: return QStringLiteral("Contacts");
    case Notes: return QStringLiteral("Notes");
    case ToDo: return QStringLiteral("To-do list");
    case Schedule: return QStringLiteral("Schedule");
    case Calls: return QStringLiteral("Calls");
    case Mail: return QStringLiteral("Mail");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString DataStore::fileName(TableId id)
{
    return QFileInfo(QString::fromLatin1(tableFiles()[id].file)).fileName();
}

void DataStore::addRule(TableId target, TableRule rule)
{
    // The rule is bound to the table itself at once, then kept for every data set attached later.
    rule(table(target), table(target));
    m_rules[target].append(std::move(rule));
}

void DataStore::attachRules(Table &source, TableId target)
{
    // The table itself was connected in the constructor, so only a different data set gets a new
    // connection here.
    if (&source != &table(target))
        connect(&source, &Table::beforePost, this, [this, target] { applyFolderRule(target); });
    for (const TableRule &rule : m_rules[target])
        rule(source, table(target));
}

void DataStore::setFolderAnswer(TableId table, FolderAnswer answer)
{
    m_folderAnswers[table] = std::move(answer);
}

// The rules change only a record that is being edited or inserted: a rule raised by another
// data set never drags the main table out of browse state.
void DataStore::applyFolderRule(TableId target)
{
    Table &t = table(target);
    const FolderAnswer &answer = m_folderAnswers[target];
    if (!answer || !t.isEditing())
        return;
    // Nothing is set while the answer gives no folder.
    if (const std::optional<int> folder = answer())
        t.setValue(QStringView(u"FOLDER"), *folder);
}

} // namespace qb
