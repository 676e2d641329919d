#pragma once

#include "shell/DialogRunner.h"

#include <QObject>

namespace qb {

class TMainForm;
class TTZForm;

// The main window's "Time zones..." command: opens the time zones window modally over the main
// window, with the choices kept in its settings.
class TimeZonesCommand : public QObject
{
    Q_OBJECT
public:
    explicit TimeZonesCommand(TMainForm &main);

    void run();
    // Tests answer the window instead of a user.
    void setDialogRunner(DialogRunner<TTZForm> runner) { m_runner = std::move(runner); }

private:
    TMainForm &m_main;
    DialogRunner<TTZForm> m_runner;
};

} // namespace qb
