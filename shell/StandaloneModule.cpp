/*
 * Runs a single module without the main window. The constructor applies the module's table rules,
 * loads the tables from the installation folder and gives the host a saver that writes every table
 * back. It then builds the dialogs, the context and the window in that order, because each one
 * takes references to those built before it.
 */
#include "shell/StandaloneModule.h"

#include "shell/ModuleWindow.h"
#include "shell/SharedDialogs.h"

#include <QTimer>

namespace qb {

void StandaloneModuleHost::moduleActivated(ModuleWindow &window)
{
    setStateLine(window.stateLine());
}

void StandaloneModuleHost::saveChangedTables(SaveDone done)
{
    const QStringList problems = m_save ? m_save() : QStringList();
    // The problems are delivered from the event loop, never inside this call; with m_area as
    // context, the call is dropped if the area is destroyed first.
    QTimer::singleShot(0, m_area.get(), [done = std::move(done), problems] { done(problems); });
}

StandaloneModule::StandaloneModule(ModuleDescription module, const QString &installDir)
    : m_module(std::move(module))
{
    m_settings.path = installDir;
    if (m_module.tableRules)
        m_module.tableRules(m_data);
    m_data.loadAll(installDir);
    m_host.setTableSaver([this, installDir] {
        QStringList problems;
        for (const DataStore::SaveFailure &f : m_data.saveAll(installDir))
            problems << QStringLiteral("%1: %2").arg(DataStore::displayName(f.table), f.error);
        return problems;
    });
    m_dialogs = std::make_unique<SharedDialogs>(&m_dialogParent);
    m_context = std::make_unique<ModuleContext>(m_module, m_data, m_settings, *m_dialogs, m_host);
    m_window.reset(m_module.createWindow(*m_context));
}

// The window goes before the context, dialogs and data it uses.
StandaloneModule::~StandaloneModule()
{
    m_window.reset();
}

} // namespace qb
