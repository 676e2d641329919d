#pragma once

#include "platform/db/Table.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace qb {

// The six tables of the user's data, their files below the installation folder, and the rules
// that run when their records are posted, inserted or scrolled to. The windows attach the
// rules' answers (the selected folder, the selected day, ...) when they exist; until then a
// rule does nothing.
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

    // --- rule answers supplied by the windows ---
    // The folder a posted contact or note goes into; nothing while no window supplies one, no
    // folder is selected, the root is selected or the folder move guard is raised.
    using FolderAnswer = std::function<std::optional<int>()>;
    void setContactsFolderAnswer(FolderAnswer answer) { m_contactsFolder = std::move(answer); }
    void setNotesFolderAnswer(FolderAnswer answer) { m_notesFolder = std::move(answer); }
    // The day a posted calendar record takes; nothing while the date guard is raised.
    using DateAnswer = std::function<std::optional<QDate>()>;
    void setCalendarDateAnswer(DateAnswer answer) { m_calendarDate = std::move(answer); }

    // Binds a data set (an import set, or the table itself) to the rules of a table: the
    // rules run on the events of `source` and act on the main table `target`.
    void attachRules(Table &source, TableId target);

signals:
    // Hooks for the windows: a record of a calendar list was inserted or scrolled to, the mail
    // table changed in a way that the Mail window's commands depend on, the call list scrolled.
    void calendarRecordInserted(qb::DataStore::TableId table);
    void calendarRecordScrolled(qb::DataStore::TableId table);
    void mailCommandsChanged();
    void callsScrolled();

private:
    void applyFolderRule(TableId target, const FolderAnswer &answer);
    void applyCalendarDateRule(TableId target);
    void applyMailStateRule();

    std::array<std::unique_ptr<Table>, TableCount> m_tables;
    FolderAnswer m_contactsFolder;
    FolderAnswer m_notesFolder;
    DateAnswer m_calendarDate;
};

} // namespace qb
