#pragma once

#include "platform/db/FieldDef.h"

// The six tables of the address book, notes, calendar, call log and mail, field by field in
// file order, with their file names below the installation folder.
namespace qb::schemas {

qb::TableSchema contacts();
qb::TableSchema notes();
qb::TableSchema toDo();
qb::TableSchema schedule();
qb::TableSchema calls();
qb::TableSchema mail();

// File of each table, relative to the installation folder.
inline constexpr const char *ContactsFile = "Data/contacts.dat";
inline constexpr const char *NotesFile = "Data/notes.dat";
inline constexpr const char *ToDoFile = "Data/ctodo.dat";
inline constexpr const char *ScheduleFile = "Data/csched.dat";
inline constexpr const char *CallsFile = "Data/calls.dat";
inline constexpr const char *MailFile = "Data/mail.dat";

// Characters the phone and postal-index editors accept.
inline const QString PhoneChars = QStringLiteral("0123456789()-");
inline const QString DigitChars = QStringLiteral("0123456789");

} // namespace qb::schemas
