#pragma once

#include "calls/CallLog.h"
#include "calls/CallsCommands.h"
#include "shell/CommandSet.h"
#include "shell/ModuleWindow.h"

#include <QDate>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QSplitter;
class QToolButton;

namespace qb {

class CallsDialer;
class DBGrid;
class DaySelector;
class DataSource;
class LineService;
class MonthCalendar;
class RichNotePanel;
class Table;

// The calls window: a dialer that places calls on a telephone line and times them, and the log
// of the calls of the day picked in the month calendar, with the notes of the current call and
// lists of every call of one abonent or one number.
class TCallsForm : public ModuleWindow {
    Q_OBJECT

public:
    TCallsForm(ModuleContext &context, std::unique_ptr<LineService> line);
    ~TCallsForm() override;

    QString stateLine() const override;
    void clipboardChanged() override;
    void storePanelSizes(Settings &settings) const override;
    QList<const CommandSet *> commandSets() const override { return {&m_commands}; }

    // The line calls are placed on; the one given before is closed and dropped. No line: every
    // dial fails.
    void setLineService(std::unique_ptr<LineService> line);
    LineService &lineService() const { return *m_line; }

    Table &table() const;
    QDate selectedDay() const { return m_day; }
    CallsDialer &dialer() const { return *m_dialer; }
    DBGrid *grid() const { return m_grid; }
    MonthCalendar *selector() const;
    QLabel *datePanel() const;
    RichNotePanel &notesPanel() const { return *m_notesPanel; }
    const CallsState &state() const { return m_state; }

    // The day commands.
    void selectDay(const QDate &day);
    void goToday();
    void stepMonths(int months);
    void stepYears(int years);

    // The dialer's commands.
    void dial();
    void startIncoming();
    void saveCall();
    void clearCall();
    // Number and abonent from a contact, the window in front; nothing is dialled.
    void fillFromContact(const QString &number, const QString &abonent);

    // The log's commands.
    void deleteCalls();
    void showStatistics(CallField field);

    // Runs the statistics dialog in place of exec(), so a test can look at it and close it.
    void setDialogRunner(std::function<int(QDialog &)> runner) { m_runDialog = std::move(runner); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCoolBar(QWidget *owner);
    QWidget *buildLeftPanel();
    QWidget *buildRightPanel();
    void connectCommands();
    void applyStoredSizes();

    void dayChanged(const QDate &day);
    bool postPending();
    void updateEnabling();
    // The notes follow the current call: nothing to edit on an empty day.
    void updateNotesPanel();
    void fitAbonentColumn();
    void lineFailed();
    QList<Bookmark> targets() const;

    Commands<CallsCommand> m_commands;
    std::unique_ptr<LineService> m_line;
    CallsState m_state;
    std::optional<CallsEnabling> m_applied;
    QDate m_day;
    bool m_creating = true;

    DaySelector *m_days = nullptr;
    CallsDialer *m_dialer = nullptr;
    DataSource *m_source = nullptr;
    DBGrid *m_grid = nullptr;
    QToolButton *m_deleteButton = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_notesBox = nullptr;
    RichNotePanel *m_notesPanel = nullptr;
    int m_gridHeight = 245;
    std::function<int(QDialog &)> m_runDialog;
};

} // namespace qb
