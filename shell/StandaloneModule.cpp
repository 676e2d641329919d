#include "shell/StandaloneModule.h"

#include "shell/ModuleWindow.h"
#include "shell/SharedDialogs.h"

namespace qb {

void StandaloneModuleHost::moduleActivated(ModuleWindow &window)
{
    setStateLine(window.stateLine());
}

StandaloneModule::StandaloneModule(ModuleDescription module, const QString &installDir)
    : m_module(std::move(module))
{
    m_settings.path = installDir;
    if (m_module.tableRules)
        m_module.tableRules(m_data);
    m_data.loadAll(installDir);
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
