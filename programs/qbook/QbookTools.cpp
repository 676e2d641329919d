#include "programs/qbook/QbookTools.h"

#include "calendar/CalendarRules.h"
#include "shell/AboutForm.h"
#include "shell/DataMaintenance.h"
#include "shell/MainForm.h"
#include "tools/calculator/CalculatorCommand.h"
#include "tools/sync/SyncTool.h"
#include "tools/zones/TimeZonesCommand.h"

#include <memory>

namespace qb {

void installQbookTools(TMainForm &main)
{
    // Calculator and time zones: each command object is a child of the main window.
    new CalculatorCommand(main);
    new TimeZonesCommand(main);

    // Add data and Clear tables; imported calendar events keep their own days.
    auto *maintenance = new DataMaintenance(main);
    maintenance->setCopyHold([&main](DataStore::TableId id) -> TableImport::Hold {
        CalendarRules *rules = CalendarRules::of(main.dataStore());
        if (!rules || (id != DataStore::ToDo && id != DataStore::Schedule))
            return {};
        return std::make_shared<CalendarRules::DateGuard>(*rules);
    });
    main.bindMenuItem("MMImportItem", [maintenance] { maintenance->addData(); });
    main.bindMenuItem("MMClearItem", [maintenance] { maintenance->clearTables(); });

    // Help menu: the About box, made for each showing and gone when it closes.
    main.bindMenuItem("MMAboutItem", [&main] {
        TAboutForm box(&main);
        main.runDialog(box);
    });

    // Time synchronization: the dialog that sets the clock from a time server.
    main.bindMenuItem("MMSyncItem", [&main] { runTimeSynchronization(main.settings(), &main); });
}

} // namespace qb
