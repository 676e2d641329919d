#pragma once

class QWidget;

namespace qb {

class DataSource;

// The editing pages of the Contacts window, their editors bound to the contacts' fields. The
// window finds the editors and buttons by their names.
QWidget *createContactPage(DataSource *source, QWidget *parent);   // name, birth date, addresses
QWidget *createPhonesPage(DataSource *source, QWidget *parent);    // phones, pager, e-mail, URL

} // namespace qb
