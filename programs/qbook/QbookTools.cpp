#include "programs/qbook/QbookTools.h"

#include "shell/AboutForm.h"
#include "shell/MainForm.h"

namespace qb {

void installQbookTools(TMainForm &main)
{
    // Help menu: the About box, made for each showing and gone when it closes.
    main.bindMenuItem("MMAboutItem", [&main] {
        TAboutForm box(&main);
        main.runDialog(box);
    });
}

} // namespace qb
