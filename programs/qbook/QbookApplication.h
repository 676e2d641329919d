#pragma once

#include <memory>

namespace qb {

class DataStore;
class TMainForm;

// Builds the main window over `data` and then the module windows Mail, Calls, Calendar, Notes
// and Contacts, in that order, so that Contacts is the active one. Raises DbError when a table
// cannot be read.
std::unique_ptr<TMainForm> createQbookWindows(DataStore &data);

// Start-up after the application object exists: the splash window when asked for, the data and
// the windows, then the splash goes. A failure is shown in the standard error box and gives no
// window. The program owns the data; the window goes first.
struct QbookStart {
    QbookStart();
    QbookStart(QbookStart &&) noexcept;
    QbookStart &operator=(QbookStart &&) noexcept;
    ~QbookStart();

    std::unique_ptr<DataStore> data;
    std::unique_ptr<TMainForm> mainForm;
    bool splashShown = false;
};
QbookStart openQbook(bool showSplash);

// The whole program: single instance, optional splash, the windows, the message loop.
int runQbook(int argc, char **argv);

} // namespace qb
