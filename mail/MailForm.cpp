#include "mail/MailForm.h"

#include "shell/LayoutSettings.h"
#include "shell/MainForm.h"

namespace qb {

TMailForm::TMailForm(TMainForm &mainForm) : ModuleWindow(mainForm, Module::Mail)
{
    setWidget(new QWidget);
    place(modulePlacement(mainForm.settings(), Module::Mail));
}

} // namespace qb
