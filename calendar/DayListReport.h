#pragma once

class QDate;
class QPrinter;

namespace qb {

class Table;

// Prints the events of `day` in a calendar table, in the table's order, done or not: the
// schedule (a table with a TIME field) as times and subjects, the to-do list as subjects.
// Reads through a view of its own, so the table's cursor and filter stay, an edit in progress
// is not posted and each event prints as it was last posted. Returns false without printing when the day has no
// events, and false after the error box when the printer fails.
bool printDayList(const Table &table, QDate day, QPrinter &printer);

} // namespace qb
