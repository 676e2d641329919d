/*
 * Binds the main window's "MMTZItem" menu entry to run. run builds the form on the settings' tzli
 * array, centres it on a screen and runs it through the runner.
 */
#include "tools/zones/TimeZonesCommand.h"

#include "shell/MainForm.h"
#include "tools/zones/TZForm.h"

#include <QGuiApplication>
#include <QScreen>

namespace qb {

TimeZonesCommand::TimeZonesCommand(TMainForm &main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("TimeZonesCommand"));
    main.bindMenuItem("MMTZItem", [this] { run(); });
}

void TimeZonesCommand::run()
{
    TTZForm form(m_main.settings().tzli, &m_main);
    // Sizes the form first so frameGeometry has its final size before centring.
    form.adjustSize();
    // Falls back to the primary screen; with no screen at all, the form keeps its default
    // position.
    if (const QScreen *screen = m_main.screen() ? m_main.screen() : QGuiApplication::primaryScreen()) {
        QRect frame = form.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        form.move(frame.topLeft());
    }
    runDialog(form, m_runner);
    // However the window ended, what it shows is what the user chose.
    form.keepChoices();
}

} // namespace qb
