/*
 * Describes the calls module to the shell. It supplies the menu tree under "Ca&lls", the
 * Window-menu item with its shortcut, the toolbar button name, the icon, the settings member that
 * stores the window's placement, and a factory for the window. Each window the factory creates
 * gets its own line service.
 */
#include "calls/CallsModule.h"

#include "calls/CallsCommands.h"
#include "calls/CallsForm.h"
#include "calls/CallsGlyphs.h"
#include "platform/telephony/SystemLineService.h"
#include "shell/SettingsStore.h"

namespace qb {

namespace {

using C = CallsCommand;

// Each row names its parent item. The dialer commands sit in the "NumItem" submenu and the two
// statistics variants in the Statistics submenu, which is itself bound to the Statistics command.
// Save and Clear rows start disabled.
QList<MenuEntry> callsMenu()
{
    return {
        menuRow("MMCallsItem", "", "Ca&lls", "", Disabled),
        menuRow("NumItem", "MMCallsItem", "&Number", "Phone numbers operations"),
        commandRow(C::Dial, "MMCallsDialItem", "NumItem", "&Dial", "", "Dial phone number"),
        commandRow(C::Incoming, "MMCallsOuterItem", "NumItem", "&Incoming", "", "Incoming call registration"),
        commandRow(C::Save, "MMCallsSaveItem", "NumItem", "&Save", "", "Save phone information", Disabled),
        commandRow(C::Clear, "MMCallsClearItem", "NumItem", "&Clear", "", "Delete phone number information", Disabled),
        separatorRow("MMCallsItem"),
        commandRow(C::Delete, "MMCallsDeleteItem", "MMCallsItem", "&Delete calls", "", "Delte selected calls"),
        commandMenuRow(C::Statistics, "MMCallsStatItem", "MMCallsItem", "&Statistics", "Show statistics"),
        commandRow(C::StatisticsByAbonent, "MMCallsStatByAbonentItem", "MMCallsStatItem", "&Abonent...", "Ctrl+Alt+A",
                   "Show statistics for specified abonent"),
        commandRow(C::StatisticsByNumber, "MMCallsStatByNumberItem", "MMCallsStatItem", "&Number...", "Ctrl+Alt+N",
                   "Show statistics for specified number"),
        separatorRow("MMCallsItem"),
        commandRow(C::Today, "MMCallsTodayItem", "MMCallsItem", "&Today", "", "Переход к сегоднящней дате"),
        commandRow(C::PreviousYear, "MMCallsPrevYItem", "MMCallsItem", "P&revious year", "", "Переход к предыдущему году"),
        commandRow(C::PreviousMonth, "MMCallsPrevMItem", "MMCallsItem", "Previ&ous month", "",
                   "Переход к предыдущему месяцу"),
        commandRow(C::NextMonth, "MMCallsNextMItem", "MMCallsItem", "N&ext month", "", "Переход к следующему месяцу"),
        commandRow(C::NextYear, "MMCallsNextYItem", "MMCallsItem", "Next &year", "", "Переход к следующему году"),
    };
}

// The line the dialer places its calls on: a voice modem of ModemManager, else the serial modem
// of the "Telephony\ModemPort" setting or the first that answers; with neither every dial fails
// with "Unable to dial number", and the call is still timed and can be logged.
std::unique_ptr<LineService> createLineService()
{
    // The settings key path is passed so the service can read its port setting.
    return createSystemLineService(nullptr, SettingsStore::keyPath());
}


} // namespace

ModuleDescription callsModule()
{
    return {
        .caption = "Calls",
        .helpContext = 38,
        .className = "TCallsForm",
        .menuName = "MMCallsItem",
        .menu = callsMenu(),
        .windowItem = itemRow("MMCallsModeItem", "", "Ca&lls", "Ctrl+F4", "Open Calls window"),
        .buttonName = "MCallsButton",
        .icon = &callsModuleIcon,
        .placement = &Settings::callsWindow,
        .tableRules = {},
        .createWindow = [](ModuleContext &context) -> ModuleWindow * {
            // A new line service is created for every window; TCallsForm takes ownership of it.
            return new TCallsForm(context, createLineService());
        },
    };
}

} // namespace qb
