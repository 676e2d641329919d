#include "calls/CallsForm.h"

#include "shell/LayoutSettings.h"
#include "shell/MainForm.h"

namespace qb {

TCallsForm::TCallsForm(TMainForm &mainForm) : ModuleWindow(mainForm, Module::Calls)
{
    setWidget(new QWidget);
    place(modulePlacement(mainForm.settings(), Module::Calls));
}

QString TCallsForm::stateLine() const
{
    return QStringLiteral("Calls: %1 rec.").arg(mainForm().dataStore().callsTable().recordCount());
}

} // namespace qb
