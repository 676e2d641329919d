/*
 * Returns the descriptions of the five qbook modules, contacts first and mail last, built afresh
 * on each call.
 */
#include "programs/qbook/QbookModules.h"

#include "calendar/CalendarModule.h"
#include "calls/CallsModule.h"
#include "contacts/ContactsModule.h"
#include "mail/MailModule.h"
#include "notes/NotesModule.h"

namespace qb {

QList<ModuleDescription> qbookModules()
{
    return {contactsModule(), notesModule(), calendarModule(), callsModule(), mailModule()};
}

} // namespace qb
