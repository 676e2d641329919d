#pragma once

class QToolButton;
class QWidget;

namespace qb {

class DataSource;

// The editing pages of the Contacts window, their editors bound to the contacts' fields, and
// the controls the window works with.
struct ContactPage {                // name, birth date, addresses
    QWidget *page;
    QWidget *nameEdit;
    QToolButton *createEventButton;
};
struct PhonesPage {                 // phones, pager, e-mail, URL
    QWidget *page;
    // Beside H_PHONE1, H_PHONE2, C_PHONE1, C_PHONE2 and P_PHONE.
    QToolButton *dialHome1Button;
    QToolButton *dialHome2Button;
    QToolButton *dialBusiness1Button;
    QToolButton *dialBusiness2Button;
    QToolButton *dialPagerButton;
    QToolButton *sendMailButton;
    QToolButton *sendPagerMailButton;
    QToolButton *openUrlButton;
};

ContactPage createContactPage(DataSource *source, QWidget *parent);
PhonesPage createPhonesPage(DataSource *source, QWidget *parent);

} // namespace qb
