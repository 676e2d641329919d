#include "calls/CallsForm.h"

#include "data/DataStore.h"

namespace qb {

TCallsForm::TCallsForm(ModuleContext &context) : ModuleWindow(context)
{
    setWidget(new QWidget);
    place();
}

QString TCallsForm::stateLine() const
{
    return QStringLiteral("Calls: %1 rec.").arg(context().data().callsTable().recordCount());
}

} // namespace qb
