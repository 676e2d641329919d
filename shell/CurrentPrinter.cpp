#include "shell/CurrentPrinter.h"

#include <QPrinter>

namespace qb {

QPrinter &currentPrinter()
{
    // Never destroyed: the print engine may need the application, which is gone at exit.
    static QPrinter *printer = new QPrinter;
    return *printer;
}

} // namespace qb
