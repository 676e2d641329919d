#include "contacts/ContactsForm.h"

#include "shell/LayoutSettings.h"
#include "shell/MainForm.h"

namespace qb {

TContactsForm::TContactsForm(TMainForm &mainForm) : ModuleWindow(mainForm, Module::Contacts)
{
    setWidget(new QWidget);
    place(modulePlacement(mainForm.settings(), Module::Contacts));
}

QString TContactsForm::stateLine() const
{
    return QStringLiteral("Contacts: %1 rec.").arg(mainForm().dataStore().contactsTable().recordCount());
}

} // namespace qb
