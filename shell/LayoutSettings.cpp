/*
 * Maps a module to its WindowPlacement member in Settings; the reference lets callers read or
 * overwrite the stored placement in place.
 */
#include "shell/LayoutSettings.h"

namespace qb {

WindowPlacement &modulePlacement(Settings &settings, Module module)
{
    switch (module) {
    case Module::Contacts:
        return settings.contactsWindow;
    case Module::Notes:
        return settings.notesWindow;
    case Module::Calendar:
        return settings.calendarWindow;
    case Module::Calls:
        return settings.callsWindow;
    case Module::Mail:
        // Mail, and any value outside the listed cases, falls through to the mail window's
        // placement.
        break;
    }
    return settings.mailWindow;
}

const WindowPlacement &modulePlacement(const Settings &settings, Module module)
{
    // The non-const overload only selects a member and changes nothing, so the const one reuses
    // its switch.
    return modulePlacement(const_cast<Settings &>(settings), module);
}

} // namespace qb
