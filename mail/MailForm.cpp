#include "mail/MailForm.h"

namespace qb {

TMailForm::TMailForm(ModuleContext &context) : ModuleWindow(context)
{
    setWidget(new QWidget);
    place();
}

} // namespace qb
