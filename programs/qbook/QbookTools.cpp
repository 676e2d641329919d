#include "programs/qbook/QbookTools.h"

#include "shell/MainForm.h"
#include "tools/calculator/CalculatorCommand.h"
#include "tools/zones/TimeZonesCommand.h"

namespace qb {

void installQbookTools(TMainForm &main)
{
    // Calculator and time zones: each command object is a child of the main window.
    new CalculatorCommand(main);
    new TimeZonesCommand(main);
}

} // namespace qb
