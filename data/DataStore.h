#pragma once

#include "platform/db/Table.h"

#include <QList>
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace qb {

// The six tables of the user's data, their files below the installation folder, and the rules
// that run when their records are posted, inserted or scrolled to: the folder rule of the tables
// with folders, and whatever rules the modules add.
class DataStore : public QObject {
    Q_OBJECT

public:
    enum TableId { Contacts, Notes, ToDo, Schedule, Calls, Mail };
    Q_ENUM(TableId)
    static constexpr int TableCount = 6;
    // Load and save order; the shutdown posts pending records in a slightly different one.
    static constexpr std::array<TableId, TableCount> FileOrder{Contacts, Notes, ToDo, Schedule, Calls, Mail};
    static constexpr std::array<TableId, TableCount> PostOrder{Contacts, Notes, ToDo, Schedule, Mail, Calls};

    explicit DataStore(QObject *parent = nullptr);
    ~DataStore() override;

    Table &table(TableId id) { return *m_tables[id]; }
    const Table &table(TableId id) const { return *m_tables[id]; }
    Table &contactsTable() { return table(Contacts); }
    Table &notesTable() { return table(Notes); }
    Table &toDoTable() { return table(ToDo); }
    Table &scheduleTable() { return table(Schedule); }
    Table &callsTable() { return table(Calls); }
    Table &mailTable() { return table(Mail); }

    static TableSchema schema(TableId id);
    // installDir + "/Data/contacts.dat" and so on.
    static QString filePath(const QString &installDir, TableId id);

    // Loads the six tables in file order. The first unreadable file raises DbError and stops
    // the load (the tables loaded before it keep their new records).
    void loadAll(const QString &installDir);
    void load(TableId id, const QString &installDir);

    // Posts a record still being edited or inserted, table by table in PostOrder.
    void postPending();

    // A table that could not be written, and why.
    struct SaveFailure {
        TableId table;
        QString error;
    };
    // Saves the six tables in file order. A table that cannot be written does not keep the
    // others from being written; its edits stay in memory. Returns the failures (none: all
    // written).
    QList<SaveFailure> saveAll(const QString &installDir);
    void save(TableId id, const QString &installDir);   // raises DbError
    // A name for messages: "Contacts", "Notes", "To-do list", ...
    static QString displayName(TableId id);
    // The file name alone: "contacts.dat", ...
    static QString fileName(TableId id);

    // --- rules ---
    // A rule binds a data set (an import set, or the table itself) to a table: it runs on the
    // events of `source` and acts on the table `target`. Modules add theirs at start-up; a rule
    // added now is bound to the table at once and to every data set bound later.
    using TableRule = std::function<void(Table &source, Table &target)>;
    void addRule(TableId target, TableRule rule);
    void attachRules(Table &source, TableId target);

    // The folder a posted record of a table with folders goes into; nothing while no window
    // supplies one, no folder is selected, the root is selected or a folder move is running.
    using FolderAnswer = std::function<std::optional<int>()>;
    void setFolderAnswer(TableId table, FolderAnswer answer);

private:
    void applyFolderRule(TableId target);

    std::array<std::unique_ptr<Table>, TableCount> m_tables;
    std::array<QList<TableRule>, TableCount> m_rules;
    std::array<FolderAnswer, TableCount> m_folderAnswers;
};

} // namespace qb
