#pragma once

#include "calendar/CalendarCommands.h"
#include "shell/CommandSet.h"
#include "shell/ModuleWindow.h"

#include <QDate>
#include <functional>
#include <optional>

class QDialog;

class QLabel;
class QSplitter;

namespace qb {

class CalendarListPanel;
class CalendarRules;
class DaySelector;
class MonthCalendar;
class RichNotePanel;
class Table;

// The calendar window: a month calendar picks the day, and two lists show that day's events, the
// to-do list on the left and the timed schedule on the right, with the notes of the event of
// whichever list had the focus last.
class TCalendarForm : public ModuleWindow {
    Q_OBJECT

public:
    explicit TCalendarForm(ModuleContext &context);
    ~TCalendarForm() override;

    QString stateLine() const override;
    void clipboardChanged() override;
    void storePanelSizes(Settings &settings) const override;
    QList<const CommandSet *> commandSets() const override { return {&m_commands}; }

    QDate selectedDay() const { return m_day; }
    CalendarListPanel &list(CalendarList which) const;
    Table &table(CalendarList which) const;
    MonthCalendar *selector() const { return m_selector; }
    QLabel *datePanel() const { return m_datePanel; }
    RichNotePanel &notesPanel() const { return *m_notesPanel; }
    const CalendarState &state() const { return m_state; }
    // The list the notes panel edits: the one whose grid had the focus last.
    CalendarList notesList() const { return m_notesList; }

    // The day commands.
    void selectDay(const QDate &day);
    void goToday();
    void stepMonths(int months);
    void stepYears(int years);

    // The event commands of a list.
    void newEvent(CalendarList which);
    void deleteEvents(CalendarList which);
    void markDone(CalendarList which);
    void deleteFinished(CalendarList which);
    void setPriority(CalendarList which, int priority);
    void toggleNotify();
    void moveEvents(CalendarList which);
    void makeRecurring(CalendarList which);
    void print(CalendarList which);

    // Runs the window's modal dialogs (Move, Recurring, recurring delete, meeting) in place of
    // exec(), so a test can answer them.
    using DialogRunner = std::function<int(QDialog &)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

private:
    template <class Dialog>
    std::function<int(Dialog &)> runnerFor() const
    {
        if (!m_runDialog)
            return {};
        return [runner = m_runDialog](Dialog &dialog) { return runner(dialog); };
    }

public:

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildDateBar(QWidget *owner);
    QWidget *buildLeftPanel();
    QWidget *buildRightPanel();
    void connectCommands();
    void connectList(CalendarList which);
    void applyStoredSizes();

    void dayChanged(const QDate &day);
    void postBoth();
    void updateEnabling();
    void enterList(CalendarList which);
    void cellClicked(CalendarList which, int column);
    bool gridKey(CalendarList which, QKeyEvent *event);
    void fitColumns();
    // Writes the list's table file at once and tells the other programs; a failure is shown.
    bool writeTableNow(CalendarList which);
    // Deletes the current event; a member of a series asks whether the whole series goes.
    void removeCurrentEvent(CalendarList which);
    // The meeting a contact asked for: the dialog, the event, then this window in front.
    void createMeeting(const QString &name);

    Commands<CalendarCommand> m_commands;
    CalendarRules &m_rules;
    CalendarState m_state;
    std::optional<CalendarEnabling> m_applied;
    QDate m_day;
    bool m_settingDay = false;
    CalendarList m_notesList = CalendarList::Schedule;

    DaySelector *m_days = nullptr;
    MonthCalendar *m_selector = nullptr;
    QLabel *m_datePanel = nullptr;
    QWidget *m_leftPanel = nullptr;
    QSplitter *m_splitter = nullptr;
    QSplitter *m_scheduleSplitter = nullptr;
    CalendarListPanel *m_schedule = nullptr;
    CalendarListPanel *m_toDo = nullptr;
    RichNotePanel *m_notesPanel = nullptr;
    int m_leftWidth = 242;
    int m_scheduleHeight = 217;
    DialogRunner m_runDialog;
};

} // namespace qb
