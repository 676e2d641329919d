#pragma once

class QPrinter;

namespace qb {

class Table;

// Prints the contact sheet of the record current in the contacts table, as it stands (an edit
// in progress included), on one A4 page. Reads only: the cursor stays and nothing is posted.
// Returns false without printing when the table shows no record, and false after the error box
// when the printer fails.
bool printContactSheet(const Table &contacts, QPrinter &printer);

} // namespace qb
