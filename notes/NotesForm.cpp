#include "notes/NotesForm.h"

#include "shell/LayoutSettings.h"
#include "shell/MainForm.h"

namespace qb {

TNotesForm::TNotesForm(TMainForm &mainForm) : ModuleWindow(mainForm, Module::Notes)
{
    setWidget(new QWidget);
    place(modulePlacement(mainForm.settings(), Module::Notes));
}

QString TNotesForm::stateLine() const
{
    return QStringLiteral("Notes: %1 rec.").arg(mainForm().dataStore().notesTable().recordCount());
}

} // namespace qb
