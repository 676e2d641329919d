#pragma once

#include "shell/ModuleDescription.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QMdiArea;

namespace qb {

class DataStore;
class ModuleWindow;
class SharedDialogs;
struct Settings;

// The frame a module window lives in, as far as the window needs it.
class ModuleHost {
public:
    virtual ~ModuleHost() = default;

    virtual QMdiArea *mdiArea() const = 0;
    virtual void addModuleWindow(ModuleWindow *window) = 0;
    // The bookkeeping every module window runs when it is activated.
    virtual void moduleActivated(ModuleWindow &window) = 0;
    virtual void setStateLine(const QString &text) = 0;
    virtual bool isShuttingDown() const = 0;
    // Writes every posted change to the files now and calls `done` from the event loop with
    // what could not be written (nothing: all on disk). For steps that may only follow a
    // save, such as letting a mail server delete what was received.
    using SaveDone = std::function<void(const QStringList &problems)>;
    virtual void saveChangedTables(SaveDone done) = 0;

    // Starts an outgoing message to `to`, with `subject` when given. The module that sends mail
    // supplies the handler; without one nothing happens.
    using OutgoingMessageHandler = std::function<void(const QString &to, const std::optional<QString> &subject)>;
    virtual void setOutgoingMessageHandler(OutgoingMessageHandler handler) = 0;
    virtual void startOutgoingMessage(const QString &to, const std::optional<QString> &subject) const = 0;

    // Puts a meeting with `name` on the user's schedule. The module that keeps the schedule
    // supplies the handler; without one nothing happens.
    using MeetingHandler = std::function<void(const QString &name)>;
    virtual void setMeetingHandler(MeetingHandler handler) = 0;
    virtual void startMeeting(const QString &name) const = 0;

    // Puts `number` and `abonent` into the dialer, which comes to the front; nothing is dialled.
    // The calls window supplies the handler; without one nothing happens.
    using DialHandler = std::function<void(const QString &number, const QString &abonent)>;
    virtual void setDialHandler(DialHandler handler) = 0;
    virtual void startDial(const QString &number, const QString &abonent) const = 0;
};

// Everything a module window may use: the data, the settings, the shared dialogs, its own
// main-menu items and the frame. Windows reach nothing else of the program.
class ModuleContext {
public:
    ModuleContext(const ModuleDescription &description, DataStore &data, Settings &settings, SharedDialogs &dialogs,
                  ModuleHost &host)
        : m_description(description), m_data(data), m_settings(settings), m_dialogs(dialogs), m_host(host)
    {
    }

    const ModuleDescription &description() const { return m_description; }
    DataStore &data() const { return m_data; }
    Settings &settings() const { return m_settings; }
    SharedDialogs &dialogs() const { return m_dialogs; }
    ModuleHost &host() const { return m_host; }
    QString installDir() const { return m_settings.path; }

    // The module's main-menu items, each with the command it runs.
    using MenuItem = std::pair<int, QAction *>;
    const QList<MenuItem> &menuItems() const { return m_menuItems; }
    void setMenuItems(QList<MenuItem> items) { m_menuItems = std::move(items); }

private:
    const ModuleDescription &m_description;
    DataStore &m_data;
    Settings &m_settings;
    SharedDialogs &m_dialogs;
    ModuleHost &m_host;
    QList<MenuItem> m_menuItems;
};

} // namespace qb
