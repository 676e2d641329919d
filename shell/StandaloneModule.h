#pragma once

#include "data/DataStore.h"
#include "shell/ModuleContext.h"
#include "shell/Settings.h"

#include <QMdiArea>
#include <QWidget>
#include <memory>

namespace qb {

class SharedDialogs;

// The least of a frame a module window needs when it lives without the main window: an MDI
// area of its own and a status line; activation changes no menu and no window hands anything
// over.
class StandaloneModuleHost : public ModuleHost {
public:
    QMdiArea *mdiArea() const override { return m_area.get(); }
    void addModuleWindow(ModuleWindow *window) override { m_added = window; }
    void moduleActivated(ModuleWindow &window) override;
    void setStateLine(const QString &text) override { m_stateLine = text; }
    bool isShuttingDown() const override { return false; }
    void saveChangedTables(SaveDone done) override;
    void setTableSaver(std::function<QStringList()> save) { m_save = std::move(save); }
    void setOutgoingMessageHandler(OutgoingMessageHandler) override {}
    void startOutgoingMessage(const QString &, const std::optional<QString> &) const override {}
    void setMeetingHandler(MeetingHandler) override {}
    void startMeeting(const QString &) const override {}
    void setDialHandler(DialHandler) override {}
    void startDial(const QString &, const QString &) const override {}

    ModuleWindow *addedWindow() const { return m_added; }
    QString stateLine() const { return m_stateLine; }

private:
    std::unique_ptr<QMdiArea> m_area = std::make_unique<QMdiArea>();
    ModuleWindow *m_added = nullptr;
    QString m_stateLine;
    std::function<QStringList()> m_save;
};

// One module on its own: its table rules, the tables of an installation folder, default
// settings naming that folder, and its window on a StandaloneModuleHost. Raises DbError when a
// table cannot be read.
class StandaloneModule {
public:
    StandaloneModule(ModuleDescription module, const QString &installDir);
    ~StandaloneModule();

    DataStore &data() { return m_data; }
    StandaloneModuleHost &host() { return m_host; }
    Settings &settings() { return m_settings; }
    ModuleWindow &window() const { return *m_window; }

private:
    ModuleDescription m_module;
    DataStore m_data;
    Settings m_settings;
    QWidget m_dialogParent;
    std::unique_ptr<SharedDialogs> m_dialogs;
    StandaloneModuleHost m_host;
    std::unique_ptr<ModuleContext> m_context;
    std::unique_ptr<ModuleWindow> m_window;
};

} // namespace qb
