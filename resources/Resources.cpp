#include "resources/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE has to be used outside any namespace.
static void registerHelpPages()
{
    Q_INIT_RESOURCE(help);
}

namespace qb {

void initResources()
{
    static const bool registered = (registerHelpPages(), true);
    Q_UNUSED(registered);
}

} // namespace qb
