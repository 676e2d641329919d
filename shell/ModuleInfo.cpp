/*
 * Looks up the fixed caption, help context and object names of each of the five modules.
 */
#include "shell/ModuleInfo.h"

namespace qb {

const ModuleInfo &moduleInfo(Module module)
{
    static const std::array<ModuleInfo, 5> infos{{
        {Module::Contacts, "Contacts", 15, "TContactsForm", "MMContactsItem", "MMContactsModeItem", "MContactsButton"},
        {Module::Notes, "Notes", 27, "TNotesForm", "MMNotesItem", "MMNotesModeItem", "MNotesButton"},
        {Module::Calendar, "Calendar", 31, "TCalendarForm", "MMCalendarItem", "MMCalendarModeItem", "MCalendarButton"},
        {Module::Calls, "Calls", 38, "TCallsForm", "MMCallsItem", "MMCallsModeItem", "MCallsButton"},
        {Module::Mail, "Mail", 11, "TMailForm", "MMMailItem", "MMMailModeItem", "MMailButton"},
    }};
    // The array is indexed by enum value, so its rows must stay in enum order, from Contacts at 0
    // to Mail at 4.
    return infos[static_cast<int>(module)];
}

} // namespace qb
